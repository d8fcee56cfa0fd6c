#pragma once

#include <memory>

namespace hb {

// The plain-object counterpart of SceneSingleton: one T, made on first use.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (instance == nullptr) instance = std::make_unique<T>();
    return *instance;
  }

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace hb
