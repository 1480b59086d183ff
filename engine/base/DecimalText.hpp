#pragma once
// Decimal numbers written as text: -?digits[.digits], or with the integer part
// left out (".5"), and optionally an exponent ((e|E)[+-]digits). The grammar
// is checked by hand so that what is accepted depends neither on the C
// library's locale nor on its leniency (hex, "inf", "nan").
#include <string_view>

namespace engine {

enum class Exponent { Refused, Allowed };

bool IsDecimalText(std::string_view text, Exponent exponent);

}  // namespace engine
