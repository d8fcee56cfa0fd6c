/*
 * Builds physics stages in a fixed order: the entity is placed in the active scene and given its
 * layer first, then its collider is added and sized. Trigger events end up in a list of strings
 * that the test owns and journal components append to in the order they hear them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Layers.h"
#include "support/TestEngine.h"

namespace hb::test {

// An engine with a physics world and helpers to build small stages.
class PhysicsTest : public EngineTest {
 protected:
  PhysicsTest() { engine.AddSystem(std::make_unique<PhysicsWorld>()); }

  Entity& MakeEntity(const std::string& name, const Vector3& position, int layer = Layers::Default,
                     Entity* parent = nullptr) {
    Entity& e = ActiveScene().CreateEntity(name, parent);
    e.SetLayer(layer);
    // World position, even under a parent: a child made at x = 20 below a parent at x = 20 stands
    // at 20, not 40.
    e.GetTransform().SetPosition(position);
    return e;
  }
  BoxCollider& MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                       int layer = Layers::Obstacle) {
    BoxCollider& box = MakeEntity(name, position, layer).AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }
  // Unlike boxes, spheres default to the Default layer, so an obstacle mask passes over them
  // unless a layer is given.
  SphereCollider& MakeSphere(const std::string& name, const Vector3& position, float radius,
                             int layer = Layers::Default) {
    SphereCollider& sphere = MakeEntity(name, position, layer).AddComponent<SphereCollider>();
    sphere.radius = radius;
    return sphere;
  }
};

// Writes the trigger events its entity hears as "<entity> enter <other>".
class ContactJournal : public Component {
 public:
  explicit ContactJournal(std::vector<std::string>& journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    journal_.push_back(GetEntity().Name() + " " + what + " " + other.GetEntity().Name());
  }
  // Held by reference: the list must outlive the component, and several journals can share one to
  // record order across entities.
  std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

}  // namespace hb::test
