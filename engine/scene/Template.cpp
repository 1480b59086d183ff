/*
 * Turns a JSON tree into a prototype tree held in the template's own dormant scene. FromJson
 * creates the template and passes the root node to Build, which makes one object, applies the
 * node's fields, adds its components and then calls itself for each child. A node that names
 * another template starts as a copy of that template's tree, and its own fields are laid over the
 * copy.
 */
#include "engine/scene/Template.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/JsonFields.hpp"

namespace engine {

namespace {
// Deep enough for any sane model, shallow enough to stop a template that includes itself.
constexpr int kMaxDepth = 32;
}  // namespace

std::unique_ptr<Template> Template::FromJson(const JsonValue& json, const std::string& path,
                                             const ComponentRegistry& registry, Resolver resolve) {
  // The constructor is private, out of make_unique's reach. The path is set before Build because
  // the warnings there print it.
  std::unique_ptr<Template> t(new Template());
  t->path_ = path;
  t->root_ = &t->Build(json, nullptr, registry, resolve, 0);
  return t;
}

SceneObject& Template::Build(const JsonValue& node, Transform* parent, const ComponentRegistry& registry,
                             Resolver resolve, int depth) {
  SceneObject* object = nullptr;
  const std::string base = node["template"].AsString();
  if (!base.empty() && depth < kMaxDepth && resolve) {
    if (auto other = resolve(base)) {
      object = &scene_.Instantiate(other->root(), parent);
    } else {
      Log::Warning("Template {} at {}: nested template \"{}\" not found", path_, node.Path(), base);
    }
  } else if (!base.empty()) {
    Log::Warning("Template {} at {}: nested template \"{}\" not followed", path_, node.Path(), base);
  }
  // A node whose nested template could not be used still gets a plain object, so its components
  // and children are built.
  if (!object) object = &scene_.CreateObject(node["name"].AsString("Object"), parent);

  if (!node["name"].IsMissing()) object->SetName(node["name"].AsString(object->name()));
  if (!node["tag"].IsMissing()) object->SetTag(node["tag"].AsString(kUntagged));
  // The current value is the fallback, so a key left out keeps what the nested template gave:
  // layer 3 stays 3.
  object->SetLayer(node["layer"].AsInt(object->layer()));
  Transform& t = object->transform();
  t.SetLocalPosition(ReadVector3(node["position"], t.localPosition()));
  if (node["rotation"].IsArray()) t.SetLocalEulerAngles(ReadVector3(node["rotation"], Vector3(0.0f)));
  t.SetLocalScale(ReadVector3(node["scale"], t.localScale()));
  object->SetActive(node["active"].AsBool(object->activeSelf()));

  const JsonValue components = node["components"];
  for (std::size_t i = 0; i < components.size(); ++i) {
    const JsonValue entry = components[i];
    const std::string type = entry["type"].AsString();
    std::unique_ptr<Component> c = registry.Create(type);
    if (!c) {
      Log::Warning("Template {} at {}: unknown component type \"{}\"", path_, entry.Path(), type);
      continue;
    }
    // Fields and the enabled flag are set before the object takes ownership.
    c->Configure(entry);
    if (!entry["enabled"].IsMissing()) c->SetEnabled(entry["enabled"].AsBool(true));
    object->AddComponent(std::move(c));
  }
  const JsonValue children = node["children"];
  for (std::size_t i = 0; i < children.size(); ++i) {
    Build(children[i], &t, registry, resolve, depth + 1);
  }
  return *object;
}

}  // namespace engine
