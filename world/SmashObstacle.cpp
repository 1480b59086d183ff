/*
 * Switches a set of box colliders off when the obstacle is hit and back on when it is disabled.
 * Configure stores paths, Awake turns them into pointers on the live object, and RemapReferences
 * redirects already resolved pointers to the clone's own colliders. OnHit and OnDisable then work
 * on that list and share beenHit.
 */
#include "world/SmashObstacle.hpp"

#include "engine/base/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Scene.hpp"

SmashObstacle::SmashObstacle(const SmashObstacle& other)
    : ComponentOf<SmashObstacle>(other),
      beenHit(other.beenHit),
      boxColliders(other.boxColliders),
      Ignore(other.Ignore),
      colliderPaths_(other.colliderPaths_) {}

void SmashObstacle::Configure(const engine::JsonValue& json) {
  const engine::JsonValue paths = json["boxColliders"];
  colliderPaths_.clear();
  for (std::size_t i = 0; i < paths.size(); ++i) colliderPaths_.push_back(paths[i].AsString());
  Ignore = json["Ignore"].AsInt(Ignore);
}

void SmashObstacle::RemapReferences(const engine::CloneMap& map) {
  for (engine::BoxCollider*& collider : boxColliders) {
    if (engine::BoxCollider* copy = map.FindComponent(collider)) collider = copy;
  }
}

void SmashObstacle::Awake() {
  // Colliders named in the template are found once the copy exists.
  if (!boxColliders.empty() || colliderPaths_.empty()) return;
  // A list that is already filled never gets here; resolving the paths again would append each
  // collider a second time.
  boxColliders.reserve(colliderPaths_.size());
  for (const std::string& path : colliderPaths_) {
    engine::Transform* at = path.empty() ? &transform() : transform().Find(path);
    engine::BoxCollider* collider = at ? at->sceneObject().GetComponent<engine::BoxCollider>() : nullptr;
    // A gap stays in the list so that Ignore still counts the template's entries.
    if (!collider) {
      engine::Log::Warning("SmashObstacle on {}: no box collider at \"{}\"", sceneObject().name(), path);
    }
    boxColliders.push_back(collider);
  }
}

void SmashObstacle::OnHit(bool /*smash*/) {
  beenHit = true;
  for (std::size_t i = 0; i < boxColliders.size(); ++i) {
    // With Ignore at 1 and three entries, 0 and 2 are switched off; -1 matches no index.
    if (static_cast<std::int64_t>(i) == Ignore) continue;
    if (boxColliders[i]) boxColliders[i]->SetEnabled(false);
  }
}

void SmashObstacle::OnDisable() {
  // Without a hit, the colliders keep whatever state they have.
  if (!beenHit) return;
  beenHit = false;
  for (engine::BoxCollider* collider : boxColliders) {
    if (collider) collider->SetEnabled(true);
  }
}
