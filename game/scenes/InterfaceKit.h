#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace hb {

class Entity;
class Image;
class RectTransform;
class Text;

// Small builders for the scenes' interface: elements in canvas units of the
// 1080 × 1920 reference (y up), pictures drawn in code.
namespace InterfaceKit {

// Colours of the game's interface.
inline const Vector4 kInk{0.10f, 0.11f, 0.16f, 1};
inline const Vector4 kPanel{0.08f, 0.09f, 0.14f, 0.55f};
inline const Vector4 kAccent{1.0f, 0.78f, 0.24f, 1};

// A child with a RectTransform anchored at `anchor` of its parent, its pivot
// at `pivot`, placed at `position` from the anchor with `size`.
RectTransform& AddRect(Entity& parent, std::string name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Vector2& pivot = {0.5f, 0.5f});
// A child filling its parent.
RectTransform& AddStretched(Entity& parent, std::string name);
// A rounded rectangle picture (sliced, so it keeps its corners at any size).
Image& AddRoundedImage(Entity& entity, const Vector4& color, float cornerRadius = 24);
// White bold text with a dark outline.
Text& AddLabel(Entity& entity, std::string text, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter);

// The loading screen: a full-screen panel (inactive; it blocks touches when
// shown) with a title and a bar whose "Bar/Fill" image fills from the left.
// Returns the panel; `fill` receives the bar's image.
Entity& AddLoadingPanel(Entity& canvas, Image*& fill);

}  // namespace InterfaceKit
}  // namespace hb
