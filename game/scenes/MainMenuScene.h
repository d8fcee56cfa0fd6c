#pragma once

#include "game/menu/MenuPrefabs.h"

namespace hb {

class Scene;

// Builds the "MainMenu" scene: the services entity (the entry scene starts
// the services), the player record's manager, the menu's sounds, the sea with
// the six boats, the shop camera, the menu manager and the interface (the
// three popups, the cash counter, flying coins, the loading panel and the fade).
void BuildMainMenuScene(Scene& scene);

}  // namespace hb
