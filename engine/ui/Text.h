#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace hb {

class Font;

// A line or block of text in the element's rect (see TextLayout for the
// rules). Not a touch target unless raycastTarget is set, so labels and
// floating texts never swallow a touch meant for the game.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  // UTF-8.
  std::string text;
  // Em height in canvas units.
  float fontSize = 48;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  // Break lines at spaces to stay inside the rect's width.
  bool wrap = false;
  float lineSpacing = 1;
  // nullptr: the interface's default font (UiSystem::DefaultFont).
  const Font* font = nullptr;
  // A ring of copies behind the text, `outlineWidth` canvas units out; off at width 0.
  Vector4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  // A copy behind the text moved by `shadowOffset` (canvas units, y up); off at alpha 0.
  Vector4 shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{0, -4};

  // Width of the widest line at fontSize, canvas units.
  float PreferredWidth() const;
  // The font used: `font`, or the default one. Throws FontError when neither exists.
  const Font& ResolvedFont() const;

  void Build(UiMeshBuilder& mesh, const UiRect& rect, const Vector4& modulate) override;

 private:
  void AddGlyphs(UiMeshBuilder& mesh, const CpuTexture& atlas, const Vector2& origin, const Vector4& tint) const;

  TextLayout layout_;
};

}  // namespace hb
