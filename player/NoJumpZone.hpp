#pragma once
#include "engine/base/Math.hpp"
#include "engine/scene/Component.hpp"

#include <cstddef>
#include <vector>

// A spot where a jump is refused (before a duck sign, say). Every zone that
// has started is listed; inactive ones (back in the pool) do not count.
class NoJumpZone : public engine::ComponentOf<NoJumpZone> {
 public:
  float Radius = 1.0f;

  // Every zone made has room in the list from the start, so a zone that
  // starts later (its obstacle populated) allocates nothing.
  NoJumpZone() { MakeRoom(); }
  NoJumpZone(const NoJumpZone& other) : ComponentOf(other), Radius(other.Radius) { MakeRoom(); }
  ~NoJumpZone() override { --s_existing; }

  static bool IsInNoJumpZone(const engine::Vector3& position);
  bool IsVectorInZone(const engine::Vector3& position) const;

  static const std::vector<NoJumpZone*>& JumpZones() { return s_jumpZones; }

  void Configure(const engine::JsonValue& json) override;

 protected:
  void Start() override;
  // Leaves the list when freed, so the list never holds a dangling zone.
  void OnDestroy() override;

 private:
  engine::SceneObject* m_CachedSceneObject = nullptr;
  engine::Transform* m_CachedTransform = nullptr;

  static void MakeRoom() {
    if (++s_existing > s_jumpZones.capacity()) s_jumpZones.reserve(s_existing * 2);
  }

  static inline std::vector<NoJumpZone*> s_jumpZones;
  static inline std::size_t s_existing = 0;
  static inline std::size_t zi = 0;
};
