/*
 * Places pooled clouds on a grid three cells wide around a position, each picked at random from
 * the templates that Configure loads. Awake publishes the component through s_instance and
 * OnDestroy withdraws it.
 */
#include "track/Clouds.hpp"

#include "engine/base/Random.hpp"
#include "engine/scene/Resources.hpp"
#include "world/PoolingManager.hpp"

KitManagedObject* Clouds::SpawnCloud(const engine::Vector3& pos, const engine::Quaternion& rot,
                                     int posInGrid) {
  // The offsets are drawn before the empty check, so an empty list still uses up three random
  // numbers.
  const float jx = engine::Random::Range(-2.5f, 2.5f);
  const float jz = engine::Random::Range(-2.5f, 2.5f);
  const float jy = engine::Random::Range(0.0f, 5.0f);
  if (CloudObjects.empty()) return nullptr;
  const int pick = engine::Random::Range(0, static_cast<int>(CloudObjects.size()));
  const std::shared_ptr<const engine::Template>& cloud = CloudObjects[static_cast<std::size_t>(pick)];
  if (!cloud) return nullptr;
  // Index 4 sits over pos; index 5 gives column 2 and row 1, one GridSpacing along x.
  const engine::Vector3 at(pos.x + static_cast<float>(posInGrid % 3) * GridSpacing - GridSpacing + jx,
                           pos.y + Height + jy,
                           pos.z + static_cast<float>(posInGrid / 3) * GridSpacing - GridSpacing + jz);
  return PoolingManager::Create(cloud, at, rot);
}

void Clouds::Configure(const engine::JsonValue& json) {
  const engine::JsonValue paths = json["CloudObjects"];
  CloudObjects.clear();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string path = paths[i].AsString();
    // Paths that do not load are skipped, leaving fewer choices.
    if (auto tmpl = engine::Resources::LoadTemplate(path)) CloudObjects.push_back(std::move(tmpl));
  }
}

void Clouds::Awake() { s_instance = this; }

void Clouds::OnDestroy() {
  // Leaves a newer instance in place if one has taken over.
  if (s_instance == this) s_instance = nullptr;
}
