/*
 * Keeps one process-wide map from clip name to shared clip, created on first use. Sources that
 * already hold a clip keep it alive through their own reference, whether the entry is replaced or
 * the map cleared.
 */
#include "engine/audio/AudioClipLibrary.hpp"

#include <functional>
#include <map>

namespace engine {

namespace {
// The transparent comparator lets Find and Has search by string_view without building a string.
std::map<std::string, AudioClipPtr, std::less<>>& Clips() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}
}  // namespace

void AudioClipLibrary::Add(AudioClipPtr clip) {
  // Null clips never enter the map, so a null from Find means the name is absent.
  if (!clip) return;
  std::string name = clip->name();
  Clips()[std::move(name)] = std::move(clip);
}

AudioClipPtr AudioClipLibrary::Find(std::string_view name) {
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : it->second;
}

bool AudioClipLibrary::Has(std::string_view name) { return Clips().find(name) != Clips().end(); }

std::size_t AudioClipLibrary::size() { return Clips().size(); }

void AudioClipLibrary::Clear() { Clips().clear(); }

}  // namespace engine
