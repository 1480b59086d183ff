#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <memory>
#include <vector>

namespace engine {
class Template;
}  // namespace engine
class KitManagedObject;

// Places the clouds above the cells. One per game scene; the instance is the
// one that woke last.
class Clouds : public engine::ComponentOf<Clouds> {
 public:
  // Slots per cell: three columns across, two rows along.
  static constexpr int GridSlots = 6;
  static constexpr float GridSpacing = 17.5f;
  static constexpr float Height = 24.0f;

  static Clouds* Instance() { return s_instance; }

  std::vector<std::shared_ptr<const engine::Template>> CloudObjects;

  // A pooled cloud for one slot of the grid around `pos`, jittered. Null
  // when there are no cloud templates.
  KitManagedObject* SpawnCloud(const engine::Vector3& pos, const engine::Quaternion& rot, int posInGrid);

  // Field "CloudObjects": template paths.
  void Configure(const engine::JsonValue& json) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Clouds* s_instance = nullptr;
};
