/*
 * Keeps finished runs in the browser's localStorage as base64 text, offers a run as a download,
 * and plays a replay file to check it. AfterFrame watches the recorder's count of runs and, when
 * it changes, hands the encoded run to the page's script, which evicts old items to make room.
 * ReplayCheck works apart from that: it decodes bytes, plays them on its own scene and answers
 * with JSON.
 */
#include "WebReplays.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/FrameLoop.hpp"
#include "engine/scene/Scene.hpp"
#include "game/ContentHash.hpp"
#include "game/GameBoot.hpp"
#include "game/ReplayFile.hpp"
#include "game/ReplayPlayback.hpp"
#include "game/ReplayRecorder.hpp"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

namespace {

// clang-format off
// Keeps a run: evicts the oldest runs until it fits under the cap with the
// best, and answers 0 when it still cannot be stored (full storage).
EM_JS(int, PedalosaurKeepReplay, (const char* text, int size, double score, int keep, int cap), {
  const run = new TextDecoder().decode(HEAPU8.subarray(text, text + size));
  try {
    // Inside the try because merely reading localStorage can throw when the browser denies
    // storage.
    const ls = window.localStorage;
    const names = [];
    for (let i = 0; i < ls.length; ++i) {
      const key = ls.key(i);
      const rest = key.startsWith("pedalosaur.replay.") ? key.slice(18) : "";
      // The round trip through Number lets only plainly written numbers by: "7" passes, while
      // "007", "best" and "best-score" do not.
      if (rest !== "" && String(Number(rest)) === rest) names.push(Number(rest));
    }
    // Numbers rise with age, so the oldest run comes first. The default sort compares as text and
    // would put 10 before 9.
    names.sort((a, b) => a - b);
    const next = names.length ? names[names.length - 1] + 1 : 1;
    const bestItem = ls.getItem("pedalosaur.replay.best");
    // With no best yet this is -1, so a first run scoring 0 still becomes the best. A tie keeps
    // the older one.
    const bestScore = +(ls.getItem("pedalosaur.replay.best-score") ?? -1);
    const takesBest = score > bestScore;
    // Counts characters as they would stand after storing. A new best is stored twice, so a run of
    // 10,000 characters then counts as 20,000.
    const used = () => names.reduce((sum, n) => sum + (ls.getItem("pedalosaur.replay." + n) ?? "").length, 0) +
                       (takesBest ? run.length : (bestItem ?? "").length) + run.length;
    while (names.length && (names.length >= keep || used() > cap)) ls.removeItem("pedalosaur.replay." + names.shift());
    // Still over the cap here means no numbered run is left to evict: the best and the new run
    // alone are too long.
    if (used() > cap) return 0;
    ls.setItem("pedalosaur.replay." + next, run);
    if (takesBest) {
      ls.setItem("pedalosaur.replay.best", run);
      ls.setItem("pedalosaur.replay.best-score", String(score));
    }
    Module.lastReplay = run;
    return 1;
  } catch (e) {
    return 0;
  }
});

// Decodes the text first, so the saved file holds the replay's raw bytes. atob gives one character
// per byte, hence charCodeAt.
EM_JS(void, PedalosaurDownloadReplay, (const char* text, int size), {
  const b64 = new TextDecoder().decode(HEAPU8.subarray(text, text + size));
  const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = "pedalosaur-run.pdr";
  document.body.appendChild(link);
  link.click();
  link.remove();
});
// clang-format on

}  // namespace

// Three bytes become four digits, and a short last group is padded: "M" (77) gives digits 19 and
// 16, so "TQ==".
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto b = [&](std::size_t k) {
      // Through unsigned char first: a signed char of 0x80 or more would extend its sign over the
      // neighbouring bytes' bits.
      return k < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[k])) : 0u;
    };
    const unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

// Gathers six bits a digit and emits a byte once eight are there. For "TQ==", 19 and 16 make 1232
// in 12 bits; shifted right by 4 that is 77, "M", and the four spare bits are dropped.
std::string FromBase64(const std::string& text) {
  std::string out;
  unsigned v = 0;
  int bits = 0;
  for (const char c : text) {
    int d = 0;
    if (c >= 'A' && c <= 'Z') {
      d = c - 'A';
    } else if (c >= 'a' && c <= 'z') {
      d = c - 'a' + 26;
    } else if (c >= '0' && c <= '9') {
      d = c - '0' + 52;
    } else if (c == '+' || c == '/') {
      d = c == '+' ? 62 : 63;
    } else if (c == '=') {
      break;
    } else {
      // One foreign character, even a line break, discards everything decoded so far.
      return {};
    }
    v = (v << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 0xffu);
    }
  }
  return out;
}

std::string ReplayCheck(const std::string& bytes) {
  std::string error;
  std::optional<ReplayFile> file = ReplayFile::Decode(bytes, &error);
  if (!file) return nlohmann::json{{"refused", error}}.dump();
  if (file->contentHash != ContentHash::Get()) return nlohmann::json{{"refused", "other content"}}.dump();
  ReplayPlayback playback(std::move(*file));
  playback.ApplyScreen();
  if (!playback.RestoreSavedValues()) return nlohmann::json{{"refused", "its saved values"}}.dump();
  nlohmann::json result;
  {
    // The scene and loop live only in this block, so the result is declared outside it.
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    playback.Attach(loop, scene);
    bool failed = false;
    StartBootScene(scene, &failed);
    const bool played = playback.Play(loop, {});
    playback.Detach();
    // Stays JSON null when the playback reports no divergence.
    nlohmann::json divergence = nullptr;
    if (const auto& d = playback.divergence()) {
      divergence = {{"second", d->second}, {"field", d->field}, {"frame", d->frame}};
    }
    result = {{"played", played && !failed},
              {"checks", playback.file().checks.size()},
              {"checks_passed", playback.checksPassed()},
              {"frames_played", playback.framesPlayed()},
              {"divergence", divergence}};
    // The scene is about to be destroyed, so it must not remain the current one.
    engine::Scene::SetCurrent(nullptr);
  }
  return result.dump();
}

void WebReplays::AfterFrame() {
  if (recorder_.runsRecorded() == kept_) return;
  // Noted before storing, so a run that cannot be kept is warned of once and not tried again each
  // frame.
  kept_ = recorder_.runsRecorded();
  const std::string text = Base64(recorder_.lastRun());
  if (!PedalosaurKeepReplay(text.data(), static_cast<int>(text.size()), recorder_.lastScore(), kKeep,
                            static_cast<int>(kCapChars))) {
    engine::Log::Warning("Replay: the run could not be kept in the page's storage ({} bytes)", text.size());
  }
}

void WebReplays::ExportLastRun() {
  const std::string text = Base64(recorder_.SoFar());
  // Nothing recorded yet encodes to empty text, and no download is offered.
  if (text.empty()) return;
  PedalosaurDownloadReplay(text.data(), static_cast<int>(text.size()));
  engine::Log::Info("Replay: the last run is offered as a download");
}
