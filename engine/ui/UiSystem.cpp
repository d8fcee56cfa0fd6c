/*
 * Runs the interface each frame: BeginFrame turns the pointer into button presses and clicks, and
 * EndFrame turns the canvases into a draw list for the sink. Both rely on Walk, which descends an
 * entity tree in paint order, carrying placement, opacity and touch flags, so the graphic painted
 * last is also the one hit first. SortCanvases rebuilds sorted_ before each use. The press in
 * progress is kept in pressed_ between frames. The default font and the textures shared by key are
 * created on first request and kept here.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace hb {
namespace {

// The search starts at the parent, so an entity's own canvas does not count.
bool HasCanvasAbove(const Entity& entity) {
  for (const Entity* e = entity.Parent(); e != nullptr; e = e->Parent())
    if (e->GetComponent<Canvas>() != nullptr) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem() : UiSystem(AssetFolder().parent_path()) {}

UiSystem::UiSystem(std::filesystem::path assetRoot) : assetRoot_(std::move(assetRoot)) {}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Get() { return Engine::Exists() ? Engine::Current().GetSystem<UiSystem>() : nullptr; }

void UiSystem::SetSink(UiSink* sink) {
  sink_ = sink;
  // A default font loaded while there was no sink has put off its glyphs; they are baked now,
  // before the first draw.
  if (sink_ != nullptr && defaultFont_) defaultFont_->Bake();
}

const Font& UiSystem::DefaultFont() {
  if (!defaultFont_)
    defaultFont_ = Font::Load(assetRoot_ / kDefaultFontFile,
                              sink_ != nullptr ? Font::Glyphs::BakedAtLoad : Font::Glyphs::BakedWhenFirstDrawn);
  return *defaultFont_;
}

const CpuTexture& UiSystem::SharedTexture(const std::string& key, const std::function<CpuTexture()>& make) {
  auto it = sharedTextures_.find(key);
  // make runs only for a new key; later calls get the first texture, whatever they pass. Each
  // texture has its own allocation, so returned references survive growth of the map.
  if (it == sharedTextures_.end()) it = sharedTextures_.emplace(key, std::make_unique<CpuTexture>(make())).first;
  return *it->second;
}

const CpuTexture& UiSystem::SharedTexture(const std::string& key, int width, int height,
                                          std::function<CpuTexture()> make) {
  auto it = sharedTextures_.find(key);
  if (it == sharedTextures_.end()) {
    auto texture = std::make_unique<CpuTexture>();
    texture->width = width;
    texture->height = height;
    // Stores the painter without running it, so the size is known at once while the pixels wait.
    // For a key already present, the size and painter passed in are ignored.
    texture->paint = std::move(make);
    it = sharedTextures_.emplace(key, std::move(texture)).first;
  }
  return *it->second;
}

const CpuTexture* UiSystem::FindSharedTexture(const std::string& key) const {
  const auto it = sharedTextures_.find(key);
  return it != sharedTextures_.end() ? it->second.get() : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_)
    if (c == &canvas) return;
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  canvas.enableOrder_ = nextEnableOrder_++;
  canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == &canvas; });
}

void UiSystem::SortCanvases() {
  if (!scanned_) {
    // Canvases enabled before this system was added never registered.
    scanned_ = true;
    Engine::Current().Scenes().ForEachLoadedScene([this](Scene& scene) {
      scene.ForEachEntity([this](Entity& e) {
        if (Canvas* c = e.GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) Register(*c);
        return true;
      });
    });
  }
  sorted_.clear();
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* c = ref.Get(); c != nullptr && c->IsActiveAndEnabled() && !HasCanvasAbove(c->GetEntity()))
      sorted_.push_back(c);
  // Insertion sort: a handful of canvases, and no allocation.
  for (size_t i = 1; i < sorted_.size(); ++i)
    for (size_t j = i; j > 0; --j) {
      const Canvas& a = *sorted_[j - 1];
      const Canvas& b = *sorted_[j];
      // Ascending order means back to front, with ties going to the canvas enabled first. Orders
      // 0, 5, 0 for A, B, C become A, C, B.
      if (a.sortOrder < b.sortOrder || (a.sortOrder == b.sortOrder && a.enableOrder_ < b.enableOrder_)) break;
      std::swap(sorted_[j - 1], sorted_[j]);
    }
}

// Visits the graphics of an entity and its descendants, parents before children. All components
// are read before any graphic is visited, so a CanvasGroup or RectTransform counts wherever it
// stands in the list. Each node works on its own copy of the parent's state, so siblings don't
// affect each other. An inactive entity ends its whole branch.
template <typename Visit>
void UiSystem::Walk(Entity& entity, const NodeState& parent, WalkFor purpose, Visit& visit) {
  if (entity.IsDestroyed() || !entity.ActiveSelf()) return;
  NodeState node = parent;
  const RectTransform* rect = nullptr;
  Button* button = nullptr;
  bool isCanvas = false;
  for (const auto& c : entity.Components()) {
    Component* component = c.get();
    if (component->IsDestroyed()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(component)) {
      if (!group->Enabled()) continue;
      // Group effects accumulate downwards: alpha 0.5 inside 0.5 gives 0.25, and a flag turned off
      // by an ancestor cannot be turned on again below.
      node.alpha *= Math::Clamp01(group->alpha);
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
      node.interactable = node.interactable && group->interactable;
    } else if (auto* r = dynamic_cast<RectTransform*>(component)) {
      rect = r;
    } else if (auto* b = dynamic_cast<Button*>(component)) {
      if (b->Enabled()) button = b;
    } else if (dynamic_cast<Canvas*>(component) != nullptr) {
      isCanvas = true;
    }
  }
  const bool drawing = purpose == WalkFor::Drawing;
  // The pressed scale is part of this node's drawn placement, so the look comes first.
  if (drawing && button != nullptr) button->ApplyLook(node.interactable);
  if (isCanvas) {
    // A nested canvas starts from the full canvas placement but keeps the inherited alpha and
    // flags. An entity with neither Canvas nor RectTransform passes on its parent's placement.
    node.placement = CanvasPlacement();
  } else if (rect != nullptr) {
    node.placement = rect->PlaceIn(parent.placement, drawing);
  }
  if (node.placement.IsDegenerate()) return;  // scaled to nothing: invisible and untouchable

  for (const auto& c : entity.Components())
    if (auto* graphic = dynamic_cast<Graphic*>(c.get());
        graphic != nullptr && graphic->Enabled() && !graphic->IsDestroyed())
      visit(*graphic, node);
  const auto& children = entity.Children();
  for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], node, purpose, visit);
}

// Returns the top-most raycast target under a window point, or null. Canvases are tried front to
// back, but within one the walk runs to its end, because a later hit replaces an earlier one.
// Alpha is not considered, so a fully faded graphic still takes touches unless blocksRaycasts is
// off.
Graphic* UiSystem::Raycast(const Vector2& windowPoint) {
  SortCanvases();
  const Vector2 point = Canvas::WindowToCanvas(windowPoint);
  for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
    // The last target drawn under the point is the top-most one.
    Graphic* hit = nullptr;
    auto visit = [&](Graphic& graphic, const NodeState& state) {
      if (graphic.raycastTarget && state.blocksRaycasts && state.placement.Contains(point)) hit = &graphic;
    };
    Walk((*it)->GetEntity(), NodeState{}, WalkFor::Touch, visit);
    if (hit != nullptr) return hit;
  }
  return nullptr;
}

// Climbs from the graphic, so touching a label or icon inside a button counts as touching the
// button. A disabled button is passed over in favour of one further up. The canvas's own entity is
// the last one checked.
Button* UiSystem::ButtonFor(const Graphic& graphic) {
  for (const Entity* e = &graphic.GetEntity(); e != nullptr; e = e->Parent()) {
    if (Button* button = e->GetComponent<Button>(); button != nullptr && button->Enabled()) return button;
    if (e->GetComponent<Canvas>() != nullptr) break;
  }
  return nullptr;
}

void UiSystem::BeginFrame() { DispatchPointer(); }

// Follows one press from down to release. A new press picks its button, later frames update the
// pressed look, and the release decides whether it was a tap. pressed_ is a Ref, so a button
// destroyed in the meantime reads as null and the press simply ends.
void UiSystem::DispatchPointer() {
  const Vector2 pointer = Input::PointerPosition();
  if (Input::GetPointerDown()) {
    // A press whose release never came (focus lost) ends here.
    if (Button* stale = pressed_.Get()) stale->SetPressed(false);
    pressed_ = nullptr;
    if (Graphic* hit = Raycast(pointer)) {
      // Any raycast target consumes the pointer, button or not, so a plain panel also keeps
      // touches from the game.
      Input::ConsumePointer();
      Button* button = ButtonFor(*hit);
      if (button != nullptr && button->IsInteractable()) pressed_ = button;
    }
  }
  Button* button = pressed_.Get();
  if (button == nullptr) return;
  const Graphic* over = Raycast(pointer);
  // Checked again each frame: sliding off the button, or another target covering it, drops the
  // pressed look, and sliding back restores it.
  const bool onButton = over != nullptr && ButtonFor(*over) == button;
  if (Input::GetPointer()) {
    button->SetPressed(onButton);
    return;
  }
  // Released (or the press was lost): a tap if it came up on the same button.
  button->SetPressed(false);
  // Cleared before Click(), so a handler that changes the interface finds no press in progress.
  pressed_ = nullptr;
  if (Input::GetPointerUp() && onButton && button->IsInteractable()) button->Click();
}

// Clicks a button from code, but only if a real touch at its centre would reach it. Each refusal
// logs its reason and returns false. The pressed look is skipped.
bool UiSystem::TapButton(std::string_view path) {
  Entity* entity = Engine::Current().Scenes().Find(path);
  if (entity == nullptr) {
    Log::Error("Cannot tap '{}': no such entity", path);
    return false;
  }
  Button* button = entity->GetComponent<Button>();
  if (button == nullptr) {
    Log::Error("Cannot tap '{}': it has no Button", path);
    return false;
  }
  if (!button->IsInteractable()) {
    Log::Error("Cannot tap '{}': the button is not interactable", path);
    return false;
  }
  const Vector2 center = Canvas::CanvasToWindow(ChildSpaceOf(entity).CanvasCenter());
  const Graphic* hit = Raycast(center);
  if (hit == nullptr) {
    Log::Error("Cannot tap '{}': nothing at its centre takes touches", path);
    return false;
  }
  // The hit may be a child such as the label, so the buttons are compared, not the graphics.
  if (ButtonFor(*hit) != button) {
    Log::Error("Cannot tap '{}': its centre is covered by '{}'", path, hit->GetEntity().Path());
    return false;
  }
  button->Click();
  return true;
}

void UiSystem::EndFrame() {
  // Without a sink no geometry is built at all.
  if (sink_ == nullptr) return;
  SortCanvases();
  drawList_.Clear();
  UiMeshBuilder mesh(drawList_, Canvas::ScaleFactor(), static_cast<float>(Screen::Height()));
  auto visit = [&](Graphic& graphic, const NodeState& state) {
    Vector4 modulate = graphic.FeedbackTint();
    modulate.w *= state.alpha;
    if (modulate.w <= 0) return;
    // Has to precede Build, which hands over local coordinates and, for text, reads the pixel
    // scale from this placement.
    mesh.SetPlacement(state.placement.toCanvas);
    graphic.Build(mesh, state.placement.rect, modulate);
  };
  for (Canvas* canvas : sorted_) Walk(canvas->GetEntity(), NodeState{}, WalkFor::Drawing, visit);
  sink_->SubmitUi(drawList_);
}

}  // namespace hb
