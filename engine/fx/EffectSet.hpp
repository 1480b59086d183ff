#pragma once
// The particle systems and trails of a scene that are live, for the renderer
// to walk without searching every object per frame.
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <vector>

namespace engine {

class ParticleSystem;
class TrailRenderer;

class EffectSet final : public SceneExtension {
 public:
  explicit EffectSet(Scene& /*scene*/) {}

  void Add(ParticleSystem& system) { systems_.push_back(&system); }
  void Remove(ParticleSystem& system) { std::erase(systems_, &system); }
  void Add(TrailRenderer& trail) { trails_.push_back(&trail); }
  void Remove(TrailRenderer& trail) { std::erase(trails_, &trail); }

  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }

  // The share, 0 to 1, of what the scene's particle systems ask to emit that
  // they do emit; 1 unless the application thins them.
  float emissionScale() const { return emissionScale_; }
  void SetEmissionScale(float share) { emissionScale_ = std::clamp(share, 0.0f, 1.0f); }

 private:
  float emissionScale_ = 1.0f;
  // A handful at a time, so a plain search on removal is cheapest.
  std::vector<ParticleSystem*> systems_;
  std::vector<TrailRenderer*> trails_;
};

}  // namespace engine
