#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace hb {

class Entity;
class Text;

// The strip at the top of the screen that tells the player what went wrong
// outside play (PlayerNotices): a save that failed, a saved game that was
// damaged. One message at a time, each for `showSeconds` of real time, so it
// is read in a paused game too.
class NoticeBanner : public Component {
 public:
  Ref<Entity> panel;  // shown while a message is up
  Ref<Text> label;
  float showSeconds = 6;

  void Update() override;

 private:
  float shownFor_ = 0;
  bool showing_ = false;
};

// The banner as a child of `canvas`, hidden until a message comes.
NoticeBanner& AddNoticeBanner(Entity& canvas);

}  // namespace hb
