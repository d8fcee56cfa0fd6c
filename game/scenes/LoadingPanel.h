#pragma once

namespace hb {

class Entity;
class Image;

// The loading screen of the scene loads: a full-screen panel (inactive; it
// takes every touch while shown) with a title and a bar whose "Bar/Fill"
// image fills from the left. Returns the panel; `fill` receives the bar.
Entity& BuildLoadingPanel(Entity& canvas, Image*& fill);

}  // namespace hb
