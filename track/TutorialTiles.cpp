/*
 * Maps a tile name to the prompt it stands for by testing the prefix, then the known endings, then
 * one phrase anywhere in the name.
 */
#include "track/TutorialTiles.hpp"

#include <array>
#include <utility>

namespace {
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter name.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

TutorialPrompt PromptForTile(std::string_view name) {
  // A name shorter than eight characters yields a shorter substr and simply fails to match.
  if (name.substr(0, 8) != "Tutorial") return TutorialPrompt::None;
  constexpr std::array<std::pair<std::string_view, TutorialPrompt>, 8> kSuffixes{{
      {"Introduction", TutorialPrompt::Introduction},
      {"Swipe Left", TutorialPrompt::SwipeLeft},
      {"Swipe Right", TutorialPrompt::SwipeRight},
      {"Jumping", TutorialPrompt::Jumping},
      {"Jumping 2", TutorialPrompt::Jumping2},
      {"Swipe Left 2", TutorialPrompt::SwipeLeft2},
      {"Coins", TutorialPrompt::Coins},
      {"End", TutorialPrompt::End},
  }};
  for (const auto& [suffix, prompt] : kSuffixes) {
    if (EndsWith(name, suffix)) return prompt;
  }
  if (name.find("FreeMove fill") != std::string_view::npos) return TutorialPrompt::FreeMoveFill;
  return TutorialPrompt::Unknown;
}
