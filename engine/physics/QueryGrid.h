#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Geometry.h"
#include "engine/physics/Layers.h"

namespace hb {

class Collider;

// The query structure behind Physics::Raycast and OverlapSphere: every
// collider's world shape binned in a uniform grid over the ground plane (x, z),
// since the game's rays are short and level and its stages are flat. A ray
// walks the cells it crosses and runs exact shape tests, nearest first, so a
// 6-unit view-cone ray touches a handful of cells and boxes. Shapes spanning
// many cells (a ground slab) are kept on a short list tested for every query.
// Queries allocate nothing; edits happen when colliders move (once per step).
class QueryGrid {
 public:
  struct Entry {
    WorldShape shape;
    Aabb bounds;
    LayerMask layerBit = 0;
    bool isTrigger = false;
    Collider* collider = nullptr;
  };
  struct RayHit {
    int entry = -1;
    RayContact contact;
  };

  // `cellSize`: edge of a cell in world units; about a third of the usual ray suits.
  explicit QueryGrid(float cellSize = 2.0f);

  int Add(const Entry& entry);
  // Replaces an entry's shape, layer and trigger flag.
  void Update(int id, const Entry& entry);
  void Remove(int id);
  const Entry& Get(int id) const { return slots_[id].entry; }

  // Nearest hit of a ray (unit `direction`) within `maxDistance` on `mask`.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool hitTriggers,
               RayHit& hit);
  // Every hit along the ray, nearest first, appended to `hits` (cleared first).
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask, bool hitTriggers,
                  std::vector<RayHit>& hits);
  // Ids of the entries whose bounds overlap `box` (each once, in grid order), appended to `ids` (cleared first).
  void QueryBounds(const Aabb& box, std::vector<int>& ids);

 private:
  struct Slot {
    Entry entry;
    std::uint32_t stamp = 0;               // query that last visited it
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells it is listed in
    bool large = false;
    bool used = false;
  };
  struct CellKey {
    std::int64_t key = 0;
    int cell = -1;  // index into cells_, -1 for a free table slot
  };

  // Visits every entry the ray may hit within `limit()`, which the visitor may shrink.
  template <typename Visit, typename Limit>
  void WalkRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit, Limit&& limit);
  bool Accepts(Slot& slot, LayerMask mask, bool hitTriggers);
  std::uint32_t NextStamp();
  void Insert(int id);
  void Erase(int id);
  const std::vector<int>* FindCell(int x, int z) const;
  std::vector<int>& CellAt(int x, int z);
  void GrowTable();

  float cellSize_;
  float inverseCellSize_;
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  std::vector<int> large_;
  std::vector<std::vector<int>> cells_;
  std::vector<CellKey> table_;  // open addressing, power-of-two size
  // Cells that ever held an entry: rays are clipped to them.
  int minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1;
  std::uint32_t stamp_ = 0;
};

}  // namespace hb
