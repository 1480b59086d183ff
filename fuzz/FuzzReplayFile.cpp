// Feeds arbitrary bytes to the replay reader. A refusal must be one line;
// whatever it takes must write back to bytes that read the same. Anything
// else (a sanitizer report, a broken invariant) is a find.
#include "game/ReplayFile.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
  if (!file) {
    Check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  Check(error.empty());
  const std::optional<ReplayFile> again = ReplayFile::Decode(file->Encode(), &error);
  Check(again.has_value());
  Check(again->steps.size() == file->steps.size() && again->inputs == file->inputs &&
        again->checks == file->checks && again->savedValues == file->savedValues &&
        again->result == file->result && again->seed == file->seed);
  return 0;
}
