#pragma once

#include "engine/core/Engine.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiGeometry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Button;
class Canvas;
class Entity;
class Font;
class Graphic;

// The interface's frame work. Add it after the window (or scripted input)
// system, so that its BeginFrame sees this frame's pointer:
//   BeginFrame: the pointer is tested against the raycast targets of the
//     active canvases, top-most first; a press that lands on one is consumed
//     (Input::ConsumePointer) and never reaches game controls; button presses
//     and taps are dispatched here, before any Update.
//   EndFrame: every active canvas is turned into one UiDrawList (canvases in
//     sortOrder, each in tree order) and handed to the sink. With no sink
//     nothing is built.
class UiSystem : public EngineSystem {
 public:
  static constexpr const char* kDefaultFontFile = "assets/fonts/Quicksand-Bold.ttf";

  // `assetRoot` holds assets/ (by default the folder AssetFolder() finds).
  UiSystem();
  explicit UiSystem(std::filesystem::path assetRoot);
  ~UiSystem() override;

  // The engine's interface system, or nullptr when there is none.
  static UiSystem* Get();

  // The renderer; may be nullptr (headless). A default font loaded without
  // one has its glyphs drawn here (and may throw FontError, as loading would).
  void SetSink(UiSink* sink);
  // The list built in the last EndFrame that had a sink.
  const UiDrawList& DrawList() const { return drawList_; }

  // assets/fonts/Quicksand-Bold.ttf, loaded on first use. Throws FontError
  // naming the path when it is missing or damaged. Without a sink nothing is
  // drawn, so its glyphs wait (Font::Glyphs::BakedWhenFirstDrawn).
  const Font& DefaultFont();

  // A texture made once by `make` and kept for the engine's life under `key`
  // (the procedural panel and button pictures).
  const CpuTexture& SharedTexture(const std::string& key, const std::function<CpuTexture()>& make);
  // The same painted only when first drawn (CpuTexture::paint): `make` must
  // give a picture of `width` × `height`. A headless run never paints it.
  const CpuTexture& SharedTexture(const std::string& key, int width, int height, std::function<CpuTexture()> make);
  // The texture kept under `key`, or nullptr when none has been made: tells
  // which picture an element shows without making the others.
  const CpuTexture* FindSharedTexture(const std::string& key) const;

  // The top-most raycast target under a window point, or nullptr.
  Graphic* Raycast(const Vector2& windowPoint);
  // The Button a touch on `graphic` goes to: the nearest one at or above it.
  static Button* ButtonFor(const Graphic& graphic);

  // Taps the button at an entity path (active scene, then persistent) as a
  // finger would at its centre: it must exist, be interactable and not be
  // covered. Returns whether it was tapped; logs why not.
  bool TapButton(std::string_view path);

  void BeginFrame() override;
  void EndFrame() override;

  // Canvases register while active and enabled.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  struct NodeState {
    UiPlacement placement;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
  };

  // Active top-level canvases in draw order, into sorted_.
  void SortCanvases();
  enum class WalkFor { Touch, Drawing };
  // Visits the graphics under `entity` in draw order: visit(graphic, state).
  // Drawing also brings the buttons' pressed and disabled looks up to date.
  template <typename Visit>
  void Walk(Entity& entity, const NodeState& parent, WalkFor purpose, Visit& visit);
  void DispatchPointer();

  std::filesystem::path assetRoot_;
  UiSink* sink_ = nullptr;
  UiDrawList drawList_;
  std::unique_ptr<Font> defaultFont_;
  std::map<std::string, std::unique_ptr<CpuTexture>> sharedTextures_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  uint64_t nextEnableOrder_ = 1;
  bool scanned_ = false;
  Ref<Button> pressed_;
};

}  // namespace hb
