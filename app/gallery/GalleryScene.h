#pragma once

namespace hb {

class SceneManager;

// "Gallery": a developer scene that shows every renderer and interface feature
// at once — lit shapes on a platform, a translucent fan rebuilt each frame,
// lines, particles, water, a panel with text, a radial fill, a faded group and
// a button that counts taps. With --dev, C writes a capture to the data folder.
void RegisterGalleryScene(SceneManager& scenes);

}  // namespace hb
