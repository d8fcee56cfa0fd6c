#pragma once

namespace hb {

// Developer facilities of a run (--dev): the developer keys of the scenes.
struct DeveloperMode {
  static inline bool keysEnabled = false;
};

}  // namespace hb
