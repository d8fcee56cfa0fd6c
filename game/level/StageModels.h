#pragma once

#include "engine/render/CpuTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/level/MissionDesigns.h"
#include "game/prefabs/TreeShapes.h"

#include <array>
#include <memory>
#include <string_view>

namespace hb {

// The low-poly meshes, pictures and neutral materials of stage pieces, made
// once per StageLibrary and shared by every renderer that shows them. Pieces
// whose look follows the mission's colour profile (platforms, floors, walls,
// trees, water) start with the neutral look and are re-themed by the level
// builder.
class StageModels {
 public:
  StageModels();
  StageModels(const StageModels&) = delete;
  StageModels& operator=(const StageModels&) = delete;

  // A unit cube centred on its origin: scaled by its entity to a box.
  const std::shared_ptr<Mesh>& Box() const { return box_; }
  // A unit cylinder (radius 0.5, height 1) about y.
  const std::shared_ptr<Mesh>& Cylinder() const { return cylinder_; }
  // A clump of leaves filling a unit footprint, standing on y = 0 when the
  // entity's origin is at the bush's mid-height.
  const std::shared_ptr<Mesh>& Bush() const { return bush_; }
  // A tree of one of the shapes of kTreeShapeNames (index taken modulo their count).
  const std::shared_ptr<Mesh>& Tree(int shape) const;
  // A plank deck of unit width and length, 0.1 thick, its top at y = 0.
  const std::shared_ptr<Mesh>& Planks() const { return planks_; }
  // A flat ring marking the way out.
  const std::shared_ptr<Mesh>& EndRing() const { return endRing_; }

  // Neutral looks before theming, and the fixed ones (vertex colours show through `painted`).
  const std::shared_ptr<Material>& PlatformMat() const { return platformMat_; }
  const std::shared_ptr<Material>& FloorMat() const { return floorMat_; }
  const std::shared_ptr<Material>& WallMat() const { return wallMat_; }
  const std::shared_ptr<Material>& Painted() const { return painted_; }
  const std::shared_ptr<Material>& Wood() const { return wood_; }
  const std::shared_ptr<Material>& Decoration() const { return decoration_; }
  const std::shared_ptr<Material>& Marker() const { return marker_; }

  // A material made from profile data; its texture is one of kStageTextureNames.
  // The water surfaces take Shading::Water.
  std::shared_ptr<Material> MakeMaterial(const MaterialData& data, std::string name,
                                         Shading shading = Shading::Lit) const;
  // The procedural picture of a texture name, or nullptr for an unknown one.
  std::shared_ptr<CpuTexture> Texture(std::string_view name) const;

 private:
  std::shared_ptr<Mesh> box_, cylinder_, bush_, planks_, endRing_;
  std::array<std::shared_ptr<Mesh>, kTreeShapeCount> trees_;
  std::shared_ptr<Material> platformMat_, floorMat_, wallMat_, painted_, wood_, decoration_, marker_;
  std::array<std::shared_ptr<CpuTexture>, 2> textures_;
};

}  // namespace hb
