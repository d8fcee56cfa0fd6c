#pragma once

#include <memory>

namespace hb {

// Base of everything a scene owns (entities and components). Its life token is
// what Ref<T> watches: once the object is destroyed every Ref to it reads empty.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsDestroyed() const { return life_ == nullptr; }
  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  // Ends the object's life for every Ref at once; memory is released later.
  void MarkDestroyed() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

// Weak handle to an entity or component. A destroyed target counts as absent.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target != nullptr ? static_cast<const Object*>(target)->LifeToken() : std::weak_ptr<const void>();
  }

  T* Get() const { return target_ != nullptr && !life_.expired() ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> life_;
};

}  // namespace hb
