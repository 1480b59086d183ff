/*
 * Turns sound recipes into clips by adding enveloped waves into one mono buffer. Render first
 * reads and checks the JSON, reduces each voice to a tone or a melody, and learns the length from
 * End without making a sample. The samples come later from a function handed to the clip, which
 * calls Mix for each part; Mix reaches AddTone directly or through AddMelody, which calls it once
 * per sounding note. End repeats the timing sums of AddTone and AddMelody, so a change to the
 * timing of either has to be made in End too.
 */
#include "engine/audio/Synth.hpp"

#include "engine/base/Format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Our own noise source: sounds stay the same on every library, and making
// them never moves the game's seeded generator.
struct NoiseSource {
  // A state of 0 would stay 0 through every shift and xor, so a zero seed is swapped for a fixed
  // nonzero one.
  explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 spreads the 32-bit state over 0 to 2, and the subtraction centres it: a
    // state of 2^31 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
  std::uint32_t state;
};

}  // namespace

float Synth::Envelope::LevelAt(float t, float duration) const {
  if (t < 0.0f || t >= duration || duration <= 0.0f) return 0.0f;
  float a = std::max(attack, 0.0f);
  float r = std::max(release, 0.0f);
  // A sound shorter than its attack and release keeps their proportions.
  if (a + r > duration) {
    // With attack 0.1, release 0.3 and a duration of 0.1, k is 0.25: the attack shrinks to 0.025
    // and the release to 0.075, which fill the duration exactly.
    const float k = duration / (a + r);
    a *= k;
    r *= k;
  }
  float level;
  // With no attack this is false from t = 0 on, so the division never meets a zero.
  if (t < a) {
    level = t / a;
  } else {
    const float s = std::clamp(sustain, 0.0f, 1.0f);
    // Falls in a straight line from 1 to the sustain level, then holds it. With decay 0.1 and
    // sustain 0.5, the level 0.05 seconds after the attack is 0.75. A decay of 0 jumps to the
    // sustain level and avoids the division.
    level = decay > 0.0f ? 1.0f + (s - 1.0f) * std::min((t - a) / decay, 1.0f) : s;
  }
  const float left = duration - t;
  // The release scales the level reached so far instead of starting from sustain, so one that
  // overlaps the decay causes no jump. With release 0.02 and 0.005 seconds left, a quarter
  // remains.
  if (r > 0.0f && left < r) level *= left / r;
  return level;
}

std::size_t Synth::Samples(float seconds) const {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0.0f)) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate_));
}

void Synth::AddTone(std::vector<float>& mix, const Tone& tone) const {
  const std::size_t first = Samples(tone.start);
  const std::size_t count = Samples(tone.duration);
  if (count == 0) return;
  if (mix.size() < first + count) mix.resize(first + count, 0.0f);

  const double rate = rate_;
  // The floor of 1 Hz keeps the ratio and its root below defined; a zero or negative frequency
  // would break them.
  const double from = std::max(tone.fromHz, 1.0f);
  const double to = std::max(tone.toHz, 1.0f);
  // The slide is exponential: equal steps in pitch, as the ear hears them.
  const double step = std::pow(to / from, 1.0 / static_cast<double>(count));
  double hz = from;
  // Counted in periods and advanced by hz / rate for each sample, so the wave stays continuous
  // while the frequency slides. Working it out afresh from the current hz and t would make it
  // jump.
  double phase = 0.0;
  NoiseSource noise(tone.seed);
  float filtered = 0.0f;
  float cutoff = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(static_cast<double>(i) / rate);
    const double frac = phase - std::floor(phase);
    float value = 0.0f;
    switch (tone.wave) {
      case Wave::Sine:
        value = static_cast<float>(std::sin(kTwoPi * frac));
        break;
      case Wave::Square:
        value = frac < tone.duty ? 1.0f : -1.0f;
        break;
      case Wave::Triangle:
        // Starts at its peak: 1 at frac 0, 0 at 0.25, -1 at 0.5.
        value = static_cast<float>(4.0 * std::abs(frac - 0.5) - 1.0);
        break;
      case Wave::Saw:
        value = static_cast<float>(2.0 * frac - 1.0);
        break;
      case Wave::Noise: {
        // One-pole low-pass: the cut-off sweeps with the "frequency".
        if (i == 0 || step != 1.0)
          cutoff = static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(hz, rate / 2.0) / rate));
        // Each sample closes the share `cutoff` of the gap to a new random value. The frequency is
        // capped at half the sample rate, where the share is 1 - e^-π, about 0.96; low frequencies
        // give a small share and a duller sound.
        filtered += cutoff * (noise.Next() - filtered);
        value = filtered;
        break;
      }
    }
    // Voices add up, so the sum may pass 1; Render clamps after the last one. The envelope counts
    // t from the tone's own start, not the clip's.
    mix[first + i] += value * tone.gain * tone.envelope.LevelAt(t, tone.duration);
    phase += hz / rate;
    // Multiplying gives the geometric mean halfway: a slide from 220 to 880 passes 440 there, not
    // 550.
    hz *= step;
  }
}

float Synth::AddMelody(std::vector<float>& mix, const Tone& shape, const std::vector<Note>& notes,
                       float bpm) const {
  const float beat = 60.0f / (bpm > 0.0f ? bpm : 60.0f);
  // Note starts are counted in samples so that rounding never adds up to drift.
  double at = shape.start;
  std::uint32_t seed = shape.seed;
  for (const Note& note : notes) {
    const double length = static_cast<double>(note.beats) * beat;
    if (note.hz > 0.0f) {
      Tone tone = shape;
      tone.start = static_cast<float>(at);
      tone.duration = static_cast<float>(length);
      tone.fromHz = tone.toHz = note.hz;
      // Each sounding note takes the next seed, so repeated noise notes differ from one another
      // yet come out the same on every run. Rests use none.
      tone.seed = seed++;
      AddTone(mix, tone);
    }
    // The sum stays in unrounded seconds and AddTone rounds each start by itself, so one note's
    // rounding is not carried into the next.
    at += length;
  }
  const std::size_t end = Samples(static_cast<float>(at));
  // A closing rest adds no tone, so its silence has to be appended here or a looping melody would
  // come round too early.
  if (mix.size() < end) mix.resize(end, 0.0f);
  return static_cast<float>(at);
}

std::optional<float> Synth::NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  // Semitones above C of the letters C D E F G A B.
  static constexpr std::array<int, 7> kOffsets{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kOffsets[static_cast<std::size_t>(letter - 'A')];
  std::size_t i = 1;
  if (name.size() == 3) {
    if (name[1] == '#') {
      ++semitone;
    } else if (name[1] == 'b') {
      // The octave stays that of the letter, so a flat C may drop to -1: "Cb4" becomes note 59,
      // the same as "B3".
      --semitone;
    } else {
      return std::nullopt;
    }
    i = 2;
  }
  if (name[i] < '0' || name[i] > '9') return std::nullopt;
  const int octave = name[i] - '0';
  // MIDI numbering: A4 is note 69 at 440 Hz.
  const int midi = (octave + 1) * 12 + semitone;
  // Twelve notes double the frequency. "C#5" is note 73, four above A4, and gives about 554.4 Hz.
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

std::optional<std::vector<Synth::Note>> Synth::ParseNotes(std::string_view text, std::string* bad) {
  std::vector<Note> notes;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(pos, end - pos);
    // Stops on the space itself, which the next round skips, so runs of spaces yield no empty
    // tokens.
    pos = end;
    const std::size_t colon = token.find(':');
    const std::string_view pitch = token.substr(0, colon);
    Note note;
    if (colon != std::string_view::npos) {
      // strtof needs a terminated string, which a piece of a string_view is not.
      const std::string beats(token.substr(colon + 1));
      char* parsedEnd = nullptr;
      note.beats = std::strtof(beats.c_str(), &parsedEnd);
      // strtof stops at the first character it cannot read, so "C5:1x" is refused for its leftover
      // x. "C5:" leaves nothing over and needs the empty test. The negated comparison refuses NaN
      // along with zero and negative beats.
      if (beats.empty() || *parsedEnd != '\0' || !(note.beats > 0.0f)) {
        if (bad) *bad = std::string(token);
        return std::nullopt;
      }
    }
    // A "-" keeps the note's default hz of 0, which marks a rest.
    if (pitch != "-") {
      const std::optional<float> hz = NoteFrequency(pitch);
      if (!hz) {
        if (bad) *bad = std::string(token);
        return std::nullopt;
      }
      note.hz = *hz;
    }
    notes.push_back(note);
  }
  return notes;
}

std::optional<Synth::Wave> Synth::ParseWave(std::string_view name) {
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  return std::nullopt;
}

std::optional<AudioClipPtr> Synth::Render(const std::string& name, const JsonValue& recipe,
                                          std::string* error) const {
  const auto fail = [error](const JsonValue& at, const std::string& what) {
    if (error) *error = fmt::format("{} at {}", what, at.Path());
    return std::nullopt;
  };
  std::vector<Voice> parts;
  const JsonValue voices = recipe["voices"];
  for (std::size_t i = 0; i < voices.size(); ++i) {
    const JsonValue v = voices[i];
    const std::optional<Wave> wave = ParseWave(v["wave"].AsString());
    if (!wave) return fail(v["wave"], fmt::format("unknown wave \"{}\"", v["wave"].Text()));
    Tone tone;
    tone.wave = *wave;
    tone.start = std::max(v["start"].AsFloat(0.0f), 0.0f);
    tone.gain = v["gain"].AsFloat(tone.gain);
    tone.duty = std::clamp(v["duty"].AsFloat(tone.duty), 0.01f, 0.99f);
    tone.seed = static_cast<std::uint32_t>(v["seed"].AsInt(1));
    tone.envelope.attack = v["attack"].AsFloat(tone.envelope.attack);
    tone.envelope.decay = v["decay"].AsFloat(tone.envelope.decay);
    tone.envelope.sustain = v["sustain"].AsFloat(tone.envelope.sustain);
    tone.envelope.release = v["release"].AsFloat(tone.envelope.release);
    if (!v["notes"].IsMissing()) {
      std::string bad;
      const std::optional<std::vector<Note>> notes = ParseNotes(v["notes"].AsString(), &bad);
      if (!notes) return fail(v["notes"], fmt::format("bad note \"{}\"", bad));
      // Leaves the tone's duration and frequencies unread, because AddMelody sets them for each
      // note.
      parts.push_back({tone, *notes, v["bpm"].AsFloat(60.0f), true});
      continue;
    }
    if (!v["note"].IsMissing()) {
      const std::optional<float> hz = NoteFrequency(v["note"].AsString());
      if (!hz) return fail(v["note"], fmt::format("bad note \"{}\"", v["note"].Text()));
      tone.fromHz = *hz;
      tone.toHz = v["to"].AsFloat(*hz);
    } else {
      tone.fromHz = v["from"].AsFloat(tone.fromHz);
      // Falls back to the "from" just read, so a voice that gives only "from": 220 holds 220
      // instead of sliding to the default 440.
      tone.toHz = v["to"].AsFloat(tone.fromHz);
    }
    tone.duration = v["duration"].AsFloat(tone.duration);
    if (!(tone.duration > 0.0f)) return fail(v["duration"], "a voice needs a duration above 0");
    parts.push_back({tone, {}, 0.0f, false});
  }
  std::size_t size = 0;
  for (const Voice& part : parts) size = std::max(size, End(part));
  const float length = recipe["length"].AsFloat(0.0f);
  // A given length wins over the voices: a shorter one cuts them off, a longer one pads with
  // silence.
  if (length > 0.0f) size = Samples(length);
  if (size == 0) return fail(recipe, "the clip has no length");
  // The length is known now; the samples are made when something first
  // plays them, which a silent backend never does.
  return std::make_shared<const AudioClip>(name, size, rate_, 1,
                                           [synth = *this, parts = std::move(parts), size] {
                                             // Works on its own copies of the synth and the parts,
                                             // so it can run after this Synth and the recipe are
                                             // gone.
                                             std::vector<float> mix;
                                             for (const Voice& part : parts) synth.Mix(mix, part);
                                             // Brings the mix to exactly the size already
                                             // announced for the clip, cutting or padding as
                                             // needed.
                                             mix.resize(size, 0.0f);
                                             for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
                                             return mix;
                                           });
}

// Where a voice's last sample falls: the same sums that mixing it makes.
std::size_t Synth::End(const Voice& part) const {
  if (!part.melody) {
    const std::size_t count = Samples(part.tone.duration);
    // Start and count are rounded separately, as AddTone does. At 1000 samples a second, a start
    // and duration of 0.0014 give 1 + 1 = 2, while rounding their sum would give 3.
    return count == 0 ? 0 : Samples(part.tone.start) + count;
  }
  const float beat = 60.0f / (part.bpm > 0.0f ? part.bpm : 60.0f);
  double at = part.tone.start;
  std::size_t end = 0;
  for (const Note& note : part.notes) {
    const double length = static_cast<double>(note.beats) * beat;
    if (note.hz > 0.0f) {
      const std::size_t count = Samples(static_cast<float>(length));
      if (count > 0) end = std::max(end, Samples(static_cast<float>(at)) + count);
    }
    at += length;
  }
  // Either side can be larger: the last note's rounded end may lie a sample past the summed time,
  // and a closing rest runs on after the last note.
  return std::max(end, Samples(static_cast<float>(at)));
}

void Synth::Mix(std::vector<float>& mix, const Voice& part) const {
  if (part.melody) {
    AddMelody(mix, part.tone, part.notes, part.bpm);
  } else {
    AddTone(mix, part.tone);
  }
}

}  // namespace engine
