#pragma once
// fmt's formatting, for every file that formats. Include this, not
// <fmt/format.h>: with the shared fmt library, the header alone makes each
// file compile its own copy of the whole formatter (some 80 KB of code
// each, dozens of copies in the game) where one in the library serves all.
#include <fmt/format.h>

// The library was built by GCC: its name for the formatter, a template's,
// is GCC's spelling, which clang does not share; clang builds (the fuzzers)
// keep their own copies.
#if !defined(FMT_HEADER_ONLY) && FMT_VERSION < 100000 && defined(__GNUC__) && !defined(__clang__)
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>&, string_view,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
}  // namespace detail
FMT_END_NAMESPACE
#endif
