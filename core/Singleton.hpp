#pragma once
#include "engine/base/Log.hpp"
#include "engine/scene/Scene.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <typeinfo>

// Base of scene components of which exactly one exists. Instance() finds the
// one in the current scene or, failing that, creates it with a warning.
// The cached instance is cleared when that component is destroyed, so a
// stale pointer is never handed out.
template <typename T>
class Singleton : public engine::ComponentOf<T> {
 public:
  static T* Instance() {
    std::lock_guard<std::mutex> guard(Lock());
    if (!s_instance) {
      if (engine::Scene* scene = engine::Scene::Current()) {
        s_instance = scene->FindObjectOfType<T>(/*includeInactive=*/true);
        if (!s_instance) {
          const std::string name = TypeName();
          engine::Log::Warning(
              "An instance of {} was needed in the scene, but there is none, so one was created", name);
          s_instance = &scene->CreateObject(name).AddComponent<T>();
        }
      }
    }
    return s_instance;
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = default;

  void OnDestroy() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
  }

  static std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
  }

  static inline T* s_instance = nullptr;
};
