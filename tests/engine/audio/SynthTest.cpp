// The synthesiser: lengths, levels, envelopes, pitches and recipe faults.
#include "engine/audio/Synth.hpp"

#include "engine/base/Json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Synth;

// The low rate keeps the sums round: 0.1 seconds is 800 samples, and a 200 Hz tone has 40 samples
// to a cycle.
constexpr int kRate = 8000;

// `to` is clamped to the size, so the default runs to the end. An empty stretch gives 0, the same
// as silence, so a check for silence means something only beside a check of the length.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

// Sums in double so that thousands of small squares lose no precision. It needs at least one
// sample, since the sum is divided by the size.
float Rms(const std::vector<float>& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Upward zero crossings: the cycles of a tone in a stretch of samples.
int Cycles(const std::vector<float>& s, std::size_t from, std::size_t to) {
  // Each sample is compared with the one before it, and `to` is not clamped here, so it must not
  // pass the size. A tone that begins at zero has no negative sample before it, so its first rise
  // is not counted; callers allow one cycle either way.
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
  return n;
}

// No attack, decay or release and a full sustain hold the level at the gain from first sample to
// last, which lets the tests predict peaks and lengths exactly.
Synth::Tone Flat(Synth::Wave wave, float hz, float seconds, float gain) {
  Synth::Tone t;
  t.wave = wave;
  t.fromHz = t.toHz = hz;
  t.duration = seconds;
  t.gain = gain;
  t.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
  return t;
}

// The JSON must parse, since the result is dereferenced unchecked. A failed render is recorded
// with its error text and gives a null clip, so callers assert on the clip before they use it.
engine::AudioClipPtr RenderOk(const char* json) {
  std::string error;
  auto clip = Synth(kRate).Render("Test", *engine::JsonValue::Parse(json), &error);
  EXPECT_TRUE(clip.has_value()) << error;
  return clip ? *clip : nullptr;
}

TEST(SynthTest, ToneLengthsAndLevelsFollowTheirWave) {
  struct Case {
    Synth::Wave wave;
    float rms;  // relative to the gain
  };
  // A sine's RMS is 1/sqrt(2) of its peak; a triangle and a saw move evenly between -1 and 1,
  // whose mean square is 1/3. At gain 0.5 that makes about 0.354 for the sine, 0.5 for the square
  // and 0.289 for the other two.
  const Case cases[] = {{Synth::Wave::Sine, 1.0f / std::sqrt(2.0f)},
                        {Synth::Wave::Square, 1.0f},
                        {Synth::Wave::Triangle, 1.0f / std::sqrt(3.0f)},
                        {Synth::Wave::Saw, 1.0f / std::sqrt(3.0f)}};
  const Synth synth(kRate);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    std::vector<float> mix;
    synth.AddTone(mix, Flat(c.wave, 200.0f, 0.25f, 0.5f));
    // A quarter of a second at 8000 samples a second is 2000 samples, and at 200 Hz it holds 50
    // cycles.
    EXPECT_EQ(mix.size(), 2000u);
    EXPECT_NEAR(Peak(mix), 0.5f, 0.01f);
    EXPECT_NEAR(Rms(mix), 0.5f * c.rms, 0.01f);
    EXPECT_NEAR(Cycles(mix, 0, mix.size()), 50, 1);
  }
}

TEST(SynthTest, AStartTimeOffsetsTheToneAndVoicesMix) {
  const Synth synth(kRate);
  std::vector<float> mix;
  Synth::Tone late = Flat(Synth::Wave::Square, 100.0f, 0.1f, 0.25f);
  late.start = 0.1f;
  synth.AddTone(mix, late);
  // The buffer began empty, so the tone has to grow it to its own end: 0.1 s of start plus 0.1 s
  // of sound is 1600 samples, the first 800 of them silent.
  ASSERT_EQ(mix.size(), 1600u);
  EXPECT_EQ(Peak(mix, 0, 800), 0.0f);
  EXPECT_FLOAT_EQ(Peak(mix, 800), 0.25f);
  // The late tone starts 0.1 s in, which is ten whole cycles at 100 Hz, so the two squares are in
  // step there and their peaks add up to 0.5 instead of cancelling.
  synth.AddTone(mix, Flat(Synth::Wave::Square, 100.0f, 0.2f, 0.25f));
  EXPECT_FLOAT_EQ(Peak(mix, 800), 0.5f);
}

TEST(SynthTest, TheEnvelopeShapesEveryToneWithinItsDuration) {
  // The fields are attack, decay, sustain level and release. At 0.2 s the decay from 1 to 0.5 is
  // half done, giving 0.75; the release fills the last 0.2 s, so 0.9 s is halfway down from 0.5,
  // giving 0.25. With only 0.15 s for 0.3 s of attack and release, both halve, and the peak comes
  // at 0.05 s.
  const Synth::Envelope env{0.1f, 0.2f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(env.LevelAt(0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(env.LevelAt(0.05f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.LevelAt(0.1f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(env.LevelAt(0.2f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(env.LevelAt(0.5f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(env.LevelAt(0.9f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(env.LevelAt(1.0f, 1.0f), 0.0f);
  // Too short for its attack and release: both shrink alike.
  EXPECT_FLOAT_EQ(env.LevelAt(0.05f, 0.15f), 1.0f);

  std::vector<float> mix;
  Synth::Tone tone = Flat(Synth::Wave::Square, 100.0f, 1.0f, 1.0f);
  tone.envelope = env;
  Synth(kRate).AddTone(mix, tone);
  EXPECT_EQ(mix.size(), static_cast<std::size_t>(kRate));
  EXPECT_NEAR(std::abs(mix.front()), 0.0f, 1e-3f);
  // The last sample lies one sample before the end of the tone, so its level is almost but not
  // quite zero.
  EXPECT_LT(std::abs(mix.back()), 0.01f);
  // Samples 3000 to 5000 are 0.375 to 0.625 s, after the decay ends at 0.3 s and before the
  // release begins at 0.8 s, so only the sustain level shows.
  EXPECT_NEAR(Peak(mix, 3000, 5000), 0.5f, 1e-3f);
}

TEST(SynthTest, ASlideRisesExponentially) {
  std::vector<float> mix;
  Synth::Tone tone = Flat(Synth::Wave::Sine, 200.0f, 1.0f, 0.5f);
  tone.toHz = 800.0f;
  Synth(kRate).AddTone(mix, tone);
  // Near the start 200 Hz; halfway 400 Hz (a straight slide would be at
  // 500); over the last 50 ms from 747 to 800 Hz.
  EXPECT_NEAR(Cycles(mix, 0, 400), 10, 1);
  // 400 samples are 0.05 s, so 400 Hz makes 20 cycles where a straight slide at 500 Hz would make
  // 25, well outside the slack.
  EXPECT_NEAR(Cycles(mix, 3800, 4200), 20, 1);
  EXPECT_NEAR(Cycles(mix, 7600, 8000), 39, 1);
}

TEST(SynthTest, NoiseIsBoundedAndTheSameForTheSameSeed) {
  const Synth synth(kRate);
  // For noise the frequency acts as a cut-off, and 4000 Hz is half the sample rate, the highest
  // frequency these samples can hold.
  Synth::Tone burst = Flat(Synth::Wave::Noise, 4000.0f, 0.5f, 0.6f);
  std::vector<float> a, b, c;
  synth.AddTone(a, burst);
  synth.AddTone(b, burst);
  burst.seed = 2;
  synth.AddTone(c, burst);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_LE(Peak(a), 0.6f);
  // Silence would pass the bound on the peak too, so the noise must also have some strength.
  EXPECT_GT(Rms(a), 0.1f);
  // A low cut-off takes the hiss out: far quieter.
  std::vector<float> dull;
  synth.AddTone(dull, Flat(Synth::Wave::Noise, 100.0f, 0.5f, 0.6f));
  EXPECT_LT(Rms(dull), Rms(a) / 3.0f);
}

TEST(SynthTest, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  // Notes are equal-tempered from A4 at 440 Hz: C4 is nine semitones lower, 440 * 2^(-9/12) =
  // 261.626. Octave numbers change at C, so B3 lies just under C4, and C sharp and D flat share
  // one pitch.
  const Case good[] = {{"A4", 440.0f},    {"A5", 880.0f},    {"A0", 27.5f},    {"C4", 261.626f},
                       {"C#4", 277.183f}, {"Db4", 277.183f}, {"B3", 246.942f}, {"E6", 1318.51f}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Synth::NoteFrequency(c.name));
    EXPECT_NEAR(*Synth::NoteFrequency(c.name), c.hz, 0.01f);
  }
  // In turn: no text, no octave, a letter past G, a small letter, a sharp without an octave, an
  // unknown accidental, a two-digit octave and a negative one.
  for (const char* bad : {"", "A", "H4", "a4", "A#", "Ax4", "A44", "A-1"}) {
    EXPECT_FALSE(Synth::NoteFrequency(bad)) << bad;
  }
}

TEST(SynthTest, AMelodyLastsItsBeatsExactly) {
  // A beat is 0.5 s, or 4000 samples, so the first A4 fills 0 to 4000, the rest 4000 to 8000, A5
  // 8000 to 10000 and the last A4 the 6000 up to 16000.
  auto clip = RenderOk(R"({"voices": [{"wave": "square", "bpm": 120, "notes": "A4:1 -:1 A5:0.5 A4:1.5"}]})");
  ASSERT_TRUE(clip);
  // Four beats at 120 to the minute.
  EXPECT_EQ(clip->frameCount(), 2u * kRate);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  const std::vector<float>& s = clip->samples();
  EXPECT_EQ(Peak(s, 4000, 8000), 0.0f);  // the rest
  EXPECT_NEAR(Cycles(s, 0, 4000), 220, 1);
  // A5 has twice the pitch over half the time, 880 * 0.25, hence the same 220 cycles as the first
  // note.
  EXPECT_NEAR(Cycles(s, 8000, 10000), 220, 1);
}

TEST(SynthTest, RecipeFaultsNameTheirPlace) {
  struct Case {
    const char* json;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"voices": [{"wave": "organ"}]})", "unknown wave \"organ\" at /voices/0/wave"},
      {R"({"voices": [{"wave": "sine", "duration": 0.1}, {"wave": "sine", "notes": "C4:1 Q9:1"}]})",
       "bad note \"Q9:1\" at /voices/1/notes"},
      {R"({"voices": [{"wave": "sine", "notes": "C4:0"}]})", "bad note \"C4:0\" at /voices/0/notes"},
      {R"({"voices": [{"wave": "sine", "note": "C44"}]})", "bad note \"C44\" at /voices/0/note"},
      {R"({"voices": [{"wave": "sine", "duration": 0}]})",
       "a voice needs a duration above 0 at /voices/0/duration"},
      {R"({"voices": []})", "the clip has no length at "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Synth(kRate).Render("Bad", *engine::JsonValue::Parse(c.json), &error)) << c.json;
    // The whole text is compared, so the wording and the path, with its zero-based voice index,
    // are both pinned.
    EXPECT_EQ(error, c.fault);
  }
}

TEST(SynthTest, AGivenLengthCutsOrPadsAndSamplesStayInRange) {
  // Two equal squares at 0.9 would add up to 1.8, so the peak stays within 1 only if the mix is
  // limited. The length wins over the voices' two seconds.
  auto cut = RenderOk(R"({"length": 0.5, "voices": [{"wave": "square", "duration": 2, "gain": 0.9},
                                                    {"wave": "square", "duration": 2, "gain": 0.9}]})");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frameCount(), 4000u);
  EXPECT_LE(Peak(cut->samples()), 1.0f);
  auto padded = RenderOk(R"({"length": 1, "voices": [{"wave": "sine", "duration": 0.25}]})");
  ASSERT_TRUE(padded);
  EXPECT_EQ(padded->frameCount(), 8000u);
  // The voice ends at sample 2000, and the padding after it must be exactly zero.
  EXPECT_EQ(Peak(padded->samples(), 2000), 0.0f);
}

// A recipe's clip knows its length before any sample is made, and the
// samples made later are what mixing its voices there and then gives.
TEST(SynthTest, AClipsLengthIsKnownBeforeItsSamplesAreMade) {
  const Synth synth(kRate);
  Synth::Tone late = Flat(Synth::Wave::Saw, 300.0f, 0.3f, 0.4f);
  late.start = 0.25f;
  // Pitch and duration stay at zero because the melody's notes supply them; the shape lends its
  // wave, gain and envelope.
  Synth::Tone shape = Flat(Synth::Wave::Square, 0.0f, 0.0f, 0.3f);
  // Beats that do not fall on whole samples: the notes' own rounding decides the end.
  const std::vector<Synth::Note> odd = {{440.0f, 0.302f}, {*Synth::NoteFrequency("E5"), 0.022f}};
  struct Case {
    const char* json;
    // A plain function pointer takes only lambdas without captures, so the synth, tones and notes
    // are passed in as arguments.
    std::vector<float> (*mix)(const Synth&, const Synth::Tone&, const Synth::Tone&,
                              const std::vector<Synth::Note>&);
  };
  // Each recipe and its lambda must describe the same voices number for number. At 7 beats a
  // minute a beat is about 68571.43 samples, so the notes last about 20708.57 and 1508.57 samples,
  // neither of them whole. In the last case the melody outlasts the tone, which ends at 0.55 s.
  const Case cases[] = {
      {R"({"voices": [{"wave": "saw", "from": 300, "start": 0.25, "duration": 0.3, "gain": 0.4,
                       "attack": 0, "release": 0}]})",
       [](const Synth& sy, const Synth::Tone& t, const Synth::Tone&, const std::vector<Synth::Note>&) {
         std::vector<float> m;
         sy.AddTone(m, t);
         return m;
       }},
      {R"({"voices": [{"wave": "square", "gain": 0.3, "attack": 0, "release": 0, "bpm": 7,
                       "notes": "A4:0.302 E5:0.022"}]})",
       [](const Synth& sy, const Synth::Tone&, const Synth::Tone& sh, const std::vector<Synth::Note>& n) {
         std::vector<float> m;
         sy.AddMelody(m, sh, n, 7.0f);
         return m;
       }},
      {R"({"voices": [{"wave": "square", "gain": 0.3, "attack": 0, "release": 0, "bpm": 7,
                       "notes": "A4:0.302 E5:0.022"},
                      {"wave": "saw", "from": 300, "start": 0.25, "duration": 0.3, "gain": 0.4,
                       "attack": 0, "release": 0}]})",
       [](const Synth& sy, const Synth::Tone& t, const Synth::Tone& sh, const std::vector<Synth::Note>& n) {
         std::vector<float> m;
         sy.AddMelody(m, sh, n, 7.0f);
         sy.AddTone(m, t);
         return m;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const engine::AudioClipPtr clip = RenderOk(c.json);
    ASSERT_TRUE(clip);
    // This has to come before the call to samples(), which makes them.
    EXPECT_FALSE(clip->samplesMade());
    const std::vector<float> expected = c.mix(synth, late, shape, odd);
    EXPECT_EQ(clip->frameCount(), expected.size());
    // Exact equality is possible because the gains add up to 0.7 at most, so no limiting alters
    // the mix.
    EXPECT_EQ(clip->samples(), expected);
    EXPECT_TRUE(clip->samplesMade());
    EXPECT_EQ(clip->frameCount(), expected.size());
  }
}

}  // namespace
