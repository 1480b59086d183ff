#pragma once
// A small synthesiser: the game's sounds are made at start-up from recipes
// (text), so no sound files are needed.
//
// A recipe is a clip made of voices mixed together:
//   { "length": 0.3, "voices": [
//       { "wave": "square", "from": 220, "to": 660, "duration": 0.2, "gain": 0.4,
//         "attack": 0.005, "decay": 0.05, "sustain": 0.7, "release": 0.08 },
//       { "wave": "noise", "from": 400, "to": 3000, "start": 0.05, "duration": 0.2 },
//       { "wave": "triangle", "bpm": 140, "notes": "E5:1 G5:0.5 -:0.5 C6:2" } ] }
// A voice is one tone (frequency "from", sliding to "to", or "note": "A4")
// or a melody ("notes": name:beats, "-" a rest, at "bpm", 60 by default).
// For noise "from"/"to" is the low-pass cut-off. The envelope shapes every
// tone and note within its duration, so a clip is exactly as long as its
// voices (or "length" when given): a looping melody loops seamlessly.
#include "engine/audio/AudioClip.hpp"
#include "engine/base/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Synth {
 public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };

  struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
    // Level at `t` seconds into a sound of `duration` seconds, 0..1.
    float LevelAt(float t, float duration) const;
  };

  struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;     // seconds into the clip
    float duration = 0.1f;  // seconds
    float fromHz = 440.0f;
    float toHz = 440.0f;  // exponential slide from fromHz
    float gain = 0.5f;
    float duty = 0.5f;  // square waves: fraction of the period that is high
    Envelope envelope;
    std::uint32_t seed = 1;  // noise: the same seed gives the same burst
  };

  // One note of a melody; hz 0 is a rest.
  struct Note {
    float hz = 0.0f;
    float beats = 1.0f;
  };

  explicit Synth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 22050) {}

  int sampleRate() const { return rate_; }
  // Mixes a tone into `mix` (mono), growing it as needed.
  void AddTone(std::vector<float>& mix, const Tone& tone) const;
  // The notes one after another from `shape.start`, each `beats` × 60 / bpm
  // seconds long, with `shape`'s wave, gain and envelope. Answers the end time.
  float AddMelody(std::vector<float>& mix, const Tone& shape, const std::vector<Note>& notes,
                  float bpm) const;

  // A mono clip from a recipe (above), its length known at once and its
  // samples made on first use; nothing, with the fault and its JSON
  // path in `error`, for an unknown wave, a bad note or a clip of no length.
  std::optional<AudioClipPtr> Render(const std::string& name, const JsonValue& recipe,
                                     std::string* error) const;

  // "A4" is 440; "C#5", "Db5", "E2" and so on, octaves 0 to 9. Nothing for other texts.
  static std::optional<float> NoteFrequency(std::string_view name);
  // "C5:1 -:0.5 E5:0.5" into notes; nothing when a token is malformed.
  static std::optional<std::vector<Note>> ParseNotes(std::string_view text, std::string* bad);
  static std::optional<Wave> ParseWave(std::string_view name);

 private:
  // One voice of a recipe, read: a tone, or a melody in that tone's shape.
  struct Voice {
    Tone tone;
    std::vector<Note> notes;
    float bpm = 60.0f;
    bool melody = false;
  };
  std::size_t End(const Voice& part) const;
  void Mix(std::vector<float>& mix, const Voice& part) const;
  std::size_t Samples(float seconds) const;
  int rate_;
};

}  // namespace engine
