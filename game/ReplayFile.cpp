/*
 * Turns a recorded run into one string of bytes and back. Encode sends the fields through a Writer
 * in a fixed order and closes with a checksum over all that came before. Decode checks the opening
 * bytes, the format and that checksum, then pulls the same fields in the same order through a
 * Reader. Nothing in the bytes names a field, so the two must change together. A Reader notes bad
 * data in a flag instead of stopping, and Decode turns that flag into an error line.
 */
#include "game/ReplayFile.hpp"

#include "engine/base/Fnv1a.hpp"

#include "engine/base/Format.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr std::string_view kMagic = "PDRP";
// Bounds that no real run comes near; a damaged count cannot ask for more.
constexpr std::uint64_t kMaxString = 1u << 20;
constexpr std::uint64_t kMaxFrames = 1u << 28;

// Not std::bit_cast: the web toolchain's library lacks it.
std::uint32_t BitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FloatOf(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

class Writer {
 public:
  void Byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void Var(std::uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<std::uint8_t>(v));
  }
  void SignedVar(std::int64_t v) {
    // Zigzag: the sign moves to the lowest bit so that small negatives stay short. 0, -1, 1, -2
    // become 0, 1, 2, 3; a plain cast would make -1 ten bytes long.
    Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
  }
  void Fixed(std::uint64_t v, int bytes) {
    // Shifting puts the lowest byte first whatever the machine's own byte order.
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Float(float f) { Fixed(BitsOf(f), 4); }
  void Str(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Once ok_ is false it stays so, and a byte read past the end is 0, so a caller may read on and
// test once later. at_ never passes the end of in_, which keeps the size subtractions below from
// wrapping.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool done() const { return at_ == in_.size(); }

  std::uint8_t Byte() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t Var() {
    std::uint64_t v = 0;
    // Ten bytes at most, enough for 64 bits; a tenth that still announces more is a failure. Past
    // the end, Byte's 0 has no top bit and ends the loop.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = Byte();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok_ = false;
    return 0;
  }
  std::int64_t SignedVar() {
    const std::uint64_t v = Var();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::uint64_t Fixed(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
    return v;
  }
  float Float() { return FloatOf(static_cast<std::uint32_t>(Fixed(4))); }
  std::string Str() {
    const std::uint64_t n = Var();
    if (!ok_ || n > kMaxString || n > in_.size() - at_) {
      ok_ = false;
      return {};
    }
    const auto length = static_cast<std::size_t>(n);
    std::string s(in_.substr(at_, length));
    at_ += length;
    return s;
  }
  // A count of items each at least `minBytes` long: never more than the
  // bytes left could hold.
  std::uint64_t Count(std::uint64_t minBytes, std::uint64_t max) {
    const std::uint64_t n = Var();
    // Dividing the bytes left, rather than multiplying n, cannot overflow. With 100 bytes left and
    // items of 58, a count of 2 is refused.
    if (!ok_ || n > max || n > (in_.size() - at_) / minBytes) {
      ok_ = false;
      return 0;
    }
    return n;
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

using Kind = engine::InputRecord::Kind;

bool HasPoint(Kind k) {
  return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp || k == Kind::MouseMove ||
         k == Kind::Acceleration;
}

}  // namespace

std::string ReplayFile::Encode() const {
  Writer w;
  w.out().append(kMagic);
  w.Byte(kFormat);
  w.Str(build);
  w.Fixed(contentHash, 8);
  w.Fixed(seed, 8);
  w.Byte(startAfterStep ? 1 : 0);
  w.Var(static_cast<std::uint64_t>(screenWidth));
  w.Var(static_cast<std::uint64_t>(screenHeight));
  w.Float(dpi);
  for (const float edge : {safeArea.top, safeArea.right, safeArea.bottom, safeArea.left}) w.Float(edge);
  w.Str(savedValues);

  // Equal steps in a row are one entry.
  std::vector<std::pair<std::uint64_t, float>> runs;
  for (const float dt : steps) {
    // Compared by bits, so only exact repeats merge and each step comes back unchanged: 0.5, 0.5,
    // 0.25 is stored as two of 0.5 and one of 0.25.
    if (!runs.empty() && BitsOf(runs.back().second) == BitsOf(dt)) {
      ++runs.back().first;
    } else {
      runs.emplace_back(1, dt);
    }
  }
  w.Var(runs.size());
  for (const auto& [count, dt] : runs) {
    w.Var(count);
    w.Float(dt);
  }

  w.Var(inputs.size());
  long frame = 0;
  for (const ReplayInput& input : inputs) {
    const engine::InputRecord& r = input.record;
    // Frames are stored as gaps, so the inputs must be in frame order: 10, 10, 13 is written as
    // 10, 0, 3. A step backwards would wrap to a huge unsigned number.
    w.Var(static_cast<std::uint64_t>(input.frame - frame));
    frame = input.frame;
    w.Byte(static_cast<std::uint8_t>(r.kind));
    // Widget events carry a name in place of the code, button state and point. Decode has to
    // branch the same way.
    if (r.kind == Kind::Press || r.kind == Kind::Set) {
      w.Str(r.widget);
      if (r.kind == Kind::Set) w.Float(r.z);
      continue;
    }
    w.SignedVar(r.code);
    w.Byte(r.down ? 1 : 0);
    if (HasPoint(r.kind)) {
      w.Float(r.point.x);
      w.Float(r.point.y);
    }
    if (r.kind == Kind::Acceleration) w.Float(r.z);
  }

  w.Var(checks.size());
  frame = 0;
  for (const ReplayStateCheck& check : checks) {
    w.Var(static_cast<std::uint64_t>(check.frame - frame));
    frame = check.frame;
    w.Var(static_cast<std::uint64_t>(check.second));
    for (const std::uint64_t field : check.fields) w.Fixed(field, 8);
  }
  w.Str(result);
  // Taken before it is appended itself; it covers the magic and format bytes too.
  const std::uint32_t sum = engine::Fnv1a32(w.out());
  w.Fixed(sum, 4);
  return std::move(w.out());
}

std::optional<ReplayFile> ReplayFile::Decode(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string line) -> std::optional<ReplayFile> {
    if (error) *error = std::move(line);
    return std::nullopt;
  };
  if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic) {
    return fail("not a replay file");
  }
  const auto format = static_cast<std::uint8_t>(bytes[kMagic.size()]);
  // Tested before the checksum, so that a file of a newer format is reported as newer and not as
  // damaged.
  if (format > kFormat) {
    return fail(fmt::format("replay format {} is newer than this build reads ({})", format, kFormat));
  }
  if (format == 0) return fail("not a replay file");
  // Magic, format and checksum take 9 bytes; with fewer, the cuts below would overlap or run out
  // of range.
  if (bytes.size() < kMagic.size() + 1 + 4) return fail("replay is truncated");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (engine::Fnv1a32(body) != static_cast<std::uint32_t>(tail.Fixed(4))) {
    return fail("replay is damaged or truncated (its checksum does not match)");
  }

  Reader r(body.substr(kMagic.size() + 1));
  ReplayFile f;
  f.build = r.Str();
  f.contentHash = r.Fixed(8);
  f.seed = r.Fixed(8);
  f.startAfterStep = r.Byte() != 0;
  const std::uint64_t width = r.Var(), height = r.Var();
  // Capped while still unsigned, so that the cast to int cannot overflow.
  f.screenWidth = static_cast<int>(std::min<std::uint64_t>(width, 1u << 16));
  f.screenHeight = static_cast<int>(std::min<std::uint64_t>(height, 1u << 16));
  f.dpi = r.Float();
  f.safeArea.top = r.Float();
  f.safeArea.right = r.Float();
  f.safeArea.bottom = r.Float();
  f.safeArea.left = r.Float();
  f.savedValues = r.Str();

  const std::uint64_t runs = r.Count(5, kMaxFrames);
  for (std::uint64_t i = 0; i < runs && r.ok(); ++i) {
    const std::uint64_t count = r.Var();
    const float dt = r.Float();
    // The limit is on the total over all entries, not on each one. The steps so far never exceed
    // kMaxFrames, so the subtraction cannot wrap.
    if (count == 0 || count > kMaxFrames - f.steps.size() || !std::isfinite(dt) || dt < 0.0f) {
      return fail("replay is damaged: a bad time step");
    }
    f.steps.insert(f.steps.end(), static_cast<std::size_t>(count), dt);
  }

  const std::uint64_t inputs = r.Count(2, kMaxFrames);
  long frame = 0;
  for (std::uint64_t i = 0; i < inputs && r.ok(); ++i) {
    frame += static_cast<long>(std::min<std::uint64_t>(r.Var(), kMaxFrames));
    ReplayInput input;
    input.frame = frame;
    const std::uint8_t kind = r.Byte();
    // Checked before the cast; Kind::Count is the bound and is refused as well.
    if (kind >= static_cast<std::uint8_t>(Kind::Count)) return fail("replay is damaged: an unknown input");
    input.record.kind = static_cast<Kind>(kind);
    if (input.record.kind == Kind::Press || input.record.kind == Kind::Set) {
      input.record.widget = r.Str();
      if (input.record.kind == Kind::Set) input.record.z = r.Float();
    } else {
      const std::int64_t code = r.SignedVar();
      if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max()) {
        return fail("replay is damaged: an input out of range");
      }
      input.record.code = static_cast<int>(code);
      input.record.down = r.Byte() != 0;
      if (HasPoint(input.record.kind)) {
        input.record.point.x = r.Float();
        input.record.point.y = r.Float();
      }
      if (input.record.kind == Kind::Acceleration) input.record.z = r.Float();
    }
    f.inputs.push_back(std::move(input));
  }

  // The smallest check is two one-byte varints and seven fields of 8 bytes, 58 in all.
  const std::uint64_t checks = r.Count(2 + 8 * kStateFields, kMaxFrames);
  frame = 0;
  for (std::uint64_t i = 0; i < checks && r.ok(); ++i) {
    ReplayStateCheck check;
    frame += static_cast<long>(std::min<std::uint64_t>(r.Var(), kMaxFrames));
    check.frame = frame;
    check.second = static_cast<int>(std::min<std::uint64_t>(r.Var(), kMaxFrames));
    for (std::uint64_t& field : check.fields) field = r.Fixed(8);
    f.checks.push_back(check);
  }
  f.result = r.Str();
  // Covers the reads above that were not tested on the spot, since a failed Reader never recovers.
  if (!r.ok()) return fail("replay is damaged or truncated");
  if (!r.done()) return fail("replay is damaged: bytes after its end");
  // Gaps are never negative, so the last event has the highest frame and testing it is enough.
  // With 100 steps the highest frame allowed is 99.
  const auto frames = static_cast<long>(f.steps.size());
  if ((!f.inputs.empty() && f.inputs.back().frame >= frames) ||
      (!f.checks.empty() && f.checks.back().frame >= frames)) {
    return fail("replay is damaged: an event past its last frame");
  }
  return f;
}
