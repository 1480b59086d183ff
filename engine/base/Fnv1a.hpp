#pragma once
// FNV-1a, a small fixed byte hash. Integer steps only, so every platform
// computes the same value: content and state checks, replay checksums, the
// day's seed.
#include <cstdint>
#include <string_view>

namespace engine {

class Fnv1a64 {
 public:
  Fnv1a64& Byte(std::uint8_t b) {
    h_ = (h_ ^ b) * kPrime;
    return *this;
  }
  Fnv1a64& Bytes(std::string_view bytes) {
    for (const char c : bytes) Byte(static_cast<unsigned char>(c));
    return *this;
  }
  // Low byte first, whatever the machine's byte order.
  Fnv1a64& U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::uint64_t value() const { return h_; }

 private:
  static constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t h_ = 14695981039346656037ull;
};

inline std::uint32_t Fnv1a32(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace engine
