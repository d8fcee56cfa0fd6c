#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace hb::test {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a shared journal as "<label>.<hook>".
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  Journal& journal_;
  std::string label_;
};

// The journal outlives the engine, whose teardown still calls hooks: put this
// base before the engine fixture.
struct JournalHolder {
  Journal journal;
};

}  // namespace hb::test
