#pragma once
#include "engine/base/Json.hpp"
#include "engine/scene/Scene.hpp"

#include <memory>
#include <string>

namespace engine {

class ComponentRegistry;

// A prototype tree of scene objects (a prefab), kept in a dormant scene of its
// own; Scene::Instantiate copies it.
//
// JSON form of a node:
//   { "name": "Barricade", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//     "template": "Other/Path",            (optional: start from another template)
//     "components": [ { "type": "BoxCollider", ...fields... } ],
//     "children": [ ...nodes... ] }
class Template {
 public:
  // Builds the prototype; unknown component types are logged and skipped.
  // Nested "template" references are resolved through `resolve` (may be null).
  using Resolver = std::shared_ptr<const Template> (*)(const std::string& path);
  static std::unique_ptr<Template> FromJson(const JsonValue& json, const std::string& path,
                                            const ComponentRegistry& registry, Resolver resolve = nullptr);

  const SceneObject& root() const { return *root_; }
  const std::string& path() const { return path_; }

 private:
  Template() : scene_(Scene::Dormant{}) {}
  SceneObject& Build(const JsonValue& node, Transform* parent, const ComponentRegistry& registry,
                     Resolver resolve, int depth);

  Scene scene_;
  SceneObject* root_ = nullptr;
  std::string path_;
};

}  // namespace engine
