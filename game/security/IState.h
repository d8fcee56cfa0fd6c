#pragma once

namespace hb {

// One state of a guard's behaviour. A new state object is made for every
// transition; the guard calls Exit on the old one and Enter on the new one,
// then Execute once a frame.
class IState {
 public:
  virtual ~IState() = default;

  virtual void Enter() = 0;
  virtual void Execute() = 0;
  virtual void Exit() = 0;
  // The state's class name (kept by the guard for inspection).
  virtual const char* Name() const = 0;
};

}  // namespace hb
