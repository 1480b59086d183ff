#include "world/ObstacleAudioSource.hpp"

void ObstacleAudioSource::Configure(const engine::JsonValue& json) {
  clip = json["clip"].AsString(clip);
  loop = json["loop"].AsBool(loop);
  volume = json["volume"].AsFloat(volume);
}
