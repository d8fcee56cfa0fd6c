/*
 * Bins shapes by the x and z cells their bounds cover and answers ray and box queries from those
 * bins; height is left out of the cells and tested per shape. Insert and Erase keep a slot's
 * stored cell range, the per-cell id lists and the list of large shapes in step. Cells are found
 * through an open-addressed hash table that gains keys but never drops one. A query first takes a
 * new stamp and marks each slot it meets, so a shape listed in several cells is handled once.
 * Because queries write those marks, two of them must not overlap in time.
 */
#include "engine/physics/QueryGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hb {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Bounds are widened by this much when binned, so a hit computed a rounding
// error outside its shape's box still lies in a cell that lists the shape.
constexpr float kBinPadding = 1e-3f;
// A shape over more cells than this goes on the list tested by every query.
constexpr int kMaxCellsPerEntry = 64;
// Cell indices are clamped to this, so a far-flung or broken shape cannot overflow them.
constexpr float kCellLimit = 1 << 24;

// Rounds down rather than towards zero, so -0.5 with cells of size 4 lands in cell -1, not 0. The
// negated comparison catches NaN, for which every comparison is false, before the cast to int.
int ToCell(float coordinate, float inverseCellSize) {
  const float cell = std::floor(coordinate * inverseCellSize);
  if (!(cell > -kCellLimit)) return -static_cast<int>(kCellLimit);  // also NaN
  return cell < kCellLimit ? static_cast<int>(cell) : static_cast<int>(kCellLimit);
}

// The cast to unsigned keeps a negative z from spreading its sign bits over the half that holds x,
// so different cells get different keys.
std::int64_t KeyOf(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }

// The mask must be a power of two minus one, which the table sizes in GrowTable ensure.
size_t HashOf(std::int64_t key, size_t mask) {
  return static_cast<size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Parameter range [enter, exit] where the ray lies between `low` and `high` on one axis.
bool ClipAxis(float origin, float direction, float low, float high, float& enter, float& exit) {
  // A ray parallel to this axis is inside for its whole length or not at all; dividing would give
  // 0/0 when it starts on a border.
  if (direction == 0) return origin >= low && origin <= high;
  float t1 = (low - origin) / direction;
  float t2 = (high - origin) / direction;
  if (t1 > t2) std::swap(t1, t2);
  // Narrows the range passed in, so calls for several axes intersect. With origin 0, direction 1
  // and borders 2 and 6, a range of [0, 4] becomes [2, 4].
  enter = std::max(enter, t1);
  exit = std::min(exit, t2);
  return enter <= exit;
}

// Whether the ray's height over [0, length] meets the box's height range.
bool SpansHeight(const Vector3& origin, const Vector3& direction, float length, const Aabb& bounds) {
  // A level ray skips the multiplication, since 0 times an infinite length would be NaN.
  float low = origin.y, high = origin.y;
  if (direction.y != 0) {
    const float end = origin.y + direction.y * length;
    low = std::min(low, end);
    high = std::max(high, end);
  }
  return high >= bounds.min.y && low <= bounds.max.y;
}

}  // namespace

QueryGrid::QueryGrid(float cellSize) : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize) {}

int QueryGrid::Add(const Entry& entry) {
  int id;
  if (!freeSlots_.empty()) {
    id = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    id = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after emplace_back, which may move the slots.
  Slot& slot = slots_[id];
  slot = Slot{};
  slot.entry = entry;
  slot.used = true;
  Insert(id);
  return id;
}

void QueryGrid::Update(int id, const Entry& entry) {
  Slot& slot = slots_[id];
  const Aabb& b = entry.bounds;
  const int x0 = ToCell(b.min.x - kBinPadding, inverseCellSize_);
  const int z0 = ToCell(b.min.z - kBinPadding, inverseCellSize_);
  const int x1 = ToCell(b.max.x + kBinPadding, inverseCellSize_);
  const int z1 = ToCell(b.max.z + kBinPadding, inverseCellSize_);
  if (x0 == slot.x0 && z0 == slot.z0 && x1 == slot.x1 && z1 == slot.z1) {
    slot.entry = entry;  // same cells: nothing to re-bin
    return;
  }
  // Erase finds the old lists through the cell range stored in the slot, so it must run before
  // Insert overwrites that range.
  Erase(id);
  slot.entry = entry;
  Insert(id);
}

// The id must be in the grid. Afterwards it is free, and a later Add may hand it out again for
// another shape.
void QueryGrid::Remove(int id) {
  Erase(id);
  slots_[id].used = false;
  slots_[id].entry.collider = nullptr;
  freeSlots_.push_back(id);
}

void QueryGrid::Insert(int id) {
  Slot& slot = slots_[id];
  const Aabb& b = slot.entry.bounds;
  slot.x0 = ToCell(b.min.x - kBinPadding, inverseCellSize_);
  slot.z0 = ToCell(b.min.z - kBinPadding, inverseCellSize_);
  slot.x1 = ToCell(b.max.x + kBinPadding, inverseCellSize_);
  slot.z1 = ToCell(b.max.z + kBinPadding, inverseCellSize_);
  const long cellCount = (static_cast<long>(slot.x1) - slot.x0 + 1) * (static_cast<long>(slot.z1) - slot.z0 + 1);
  // A shape over 8 by 8 cells is still binned; one over 9 by 8, which makes 72, goes on the large
  // list.
  slot.large = cellCount > kMaxCellsPerEntry;
  if (slot.large) {
    large_.push_back(id);
    return;
  }
  for (int x = slot.x0; x <= slot.x1; ++x)
    for (int z = slot.z0; z <= slot.z1; ++z) CellAt(x, z).push_back(id);
  // The rectangle of used cells starts out inverted, meaning empty. It only grows: Erase leaves it
  // alone, so it may be wider than the present shapes need.
  if (maxX_ < minX_) {
    minX_ = slot.x0, maxX_ = slot.x1, minZ_ = slot.z0, maxZ_ = slot.z1;
  } else {
    minX_ = std::min(minX_, slot.x0), maxX_ = std::max(maxX_, slot.x1);
    minZ_ = std::min(minZ_, slot.z0), maxZ_ = std::max(maxZ_, slot.z1);
  }
}

void QueryGrid::Erase(int id) {
  Slot& slot = slots_[id];
  if (slot.large) {
    large_.erase(std::find(large_.begin(), large_.end(), id));
    return;
  }
  for (int x = slot.x0; x <= slot.x1; ++x)
    for (int z = slot.z0; z <= slot.z1; ++z) {
      std::vector<int>& cell = CellAt(x, z);
      cell.erase(std::find(cell.begin(), cell.end(), id));
    }
}

const std::vector<int>* QueryGrid::FindCell(int x, int z) const {
  if (table_.empty()) return nullptr;
  const std::int64_t key = KeyOf(x, z);
  const size_t mask = table_.size() - 1;
  for (size_t i = HashOf(key, mask);; i = (i + 1) & mask) {
    const CellKey& slot = table_[i];
    // Keys are never removed, so a free slot proves the key is absent. CellAt keeps at least half
    // the table free, which also guarantees that this loop ends.
    if (slot.cell < 0) return nullptr;
    if (slot.key == key) return &cells_[slot.cell];
  }
}

std::vector<int>& QueryGrid::CellAt(int x, int z) {
  // Runs before the probe, so the table is never empty or full there. With 64 slots, the 32nd cell
  // still fits and the next call doubles the table.
  if ((cells_.size() + 1) * 2 > table_.size()) GrowTable();
  const std::int64_t key = KeyOf(x, z);
  const size_t mask = table_.size() - 1;
  for (size_t i = HashOf(key, mask);; i = (i + 1) & mask) {
    CellKey& slot = table_[i];
    if (slot.cell < 0) {
      slot.key = key;
      slot.cell = static_cast<int>(cells_.size());
      return cells_.emplace_back();
    }
    if (slot.key == key) return cells_[slot.cell];
  }
}

// Only the keys are placed anew, as their position depends on the mask; the indices into cells_
// stay valid.
void QueryGrid::GrowTable() {
  std::vector<CellKey> old;
  old.swap(table_);
  table_.assign(std::max<size_t>(64, old.size() * 2), CellKey{});
  const size_t mask = table_.size() - 1;
  for (const CellKey& entry : old) {
    if (entry.cell < 0) continue;
    size_t i = HashOf(entry.key, mask);
    while (table_[i].cell >= 0) i = (i + 1) & mask;
    table_[i] = entry;
  }
}

std::uint32_t QueryGrid::NextStamp() {
  // When the counter wraps to 0, old marks could match new stamps, so all are cleared and counting
  // restarts at 1.
  if (++stamp_ == 0) {
    for (Slot& slot : slots_) slot.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

bool QueryGrid::Accepts(Slot& slot, LayerMask mask, bool hitTriggers) {
  if (slot.stamp == stamp_) return false;
  // Marked before the filters, so a rejected shape is not examined again in its other cells.
  slot.stamp = stamp_;
  return (slot.entry.layerBit & mask) != 0 && (hitTriggers || !slot.entry.isTrigger);
}

template <typename Visit, typename Limit>
void QueryGrid::WalkRay(const Vector3& origin, const Vector3& direction, float maxDistance, Visit&& visit,
                        Limit&& limit) {
  // Large shapes are in no cell, so they are visited apart. Going first, they can also shorten the
  // walk through limit.
  for (size_t i = 0; i < large_.size(); ++i) visit(large_[i]);
  if (maxX_ < minX_) return;

  // Clip the ray to the cells that ever held a shape, so an endless ray ends.
  float enter = 0, exit = maxDistance;
  if (!ClipAxis(origin.x, direction.x, minX_ * cellSize_, (maxX_ + 1) * cellSize_, enter, exit) ||
      !ClipAxis(origin.z, direction.z, minZ_ * cellSize_, (maxZ_ + 1) * cellSize_, enter, exit))
    return;

  const Vector3 start = origin + direction * enter;
  // Rounding, or a start exactly on the upper border, can give a cell just outside the rectangle;
  // the clamp brings it back.
  int x = std::clamp(ToCell(start.x, inverseCellSize_), minX_, maxX_);
  int z = std::clamp(ToCell(start.z, inverseCellSize_), minZ_, maxZ_);
  const int stepX = direction.x > 0 ? 1 : -1;
  const int stepZ = direction.z > 0 ? 1 : -1;
  const float deltaX = direction.x != 0 ? cellSize_ / std::abs(direction.x) : kInfinity;
  const float deltaZ = direction.z != 0 ? cellSize_ / std::abs(direction.z) : kInfinity;
  // Distances to the next borders count from the origin, not from the clipped start, so they
  // compare directly with limit. With cells of size 4, origin 1 and direction 0.5 in cell 0, the
  // first border is at 6 and the next at 14. Infinity keeps an axis without movement from being
  // stepped.
  float nextX = direction.x != 0 ? ((x + (direction.x > 0 ? 1 : 0)) * cellSize_ - origin.x) / direction.x : kInfinity;
  float nextZ = direction.z != 0 ? ((z + (direction.z > 0 ? 1 : 0)) * cellSize_ - origin.z) / direction.z : kInfinity;

  for (;;) {
    if (const std::vector<int>* cell = FindCell(x, z))
      for (size_t i = 0; i < cell->size(); ++i) visit((*cell)[i]);
    // Shapes in later cells are hit no nearer than where the ray leaves this one.
    if (std::min(nextX, nextZ) >= std::min(limit(), exit)) return;
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
      if (x < minX_ || x > maxX_) return;
    } else {
      z += stepZ;
      nextZ += deltaZ;
      if (z < minZ_ || z > maxZ_) return;
    }
  }
}

bool QueryGrid::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                        bool hitTriggers, RayHit& hit) {
  NextStamp();
  float nearest = maxDistance;
  bool found = false;
  WalkRay(
      origin, direction, maxDistance,
      [&](int id) {
        Slot& slot = slots_[id];
        if (!Accepts(slot, mask, hitTriggers) || !SpansHeight(origin, direction, nearest, slot.entry.bounds)) return;
        RayContact contact;
        // The first hit may lie exactly at maxDistance; later ones must be strictly nearer, so
        // ties keep the shape visited first. Shrinking nearest shortens both the following shape
        // tests and the walk.
        if (RayShape(origin, direction, nearest, slot.entry.shape, contact) && (!found || contact.distance < nearest)) {
          nearest = contact.distance;
          hit = {id, contact};
          found = true;
        }
      },
      [&] { return nearest; });
  return found;
}

void QueryGrid::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           bool hitTriggers, std::vector<RayHit>& hits) {
  hits.clear();
  NextStamp();
  WalkRay(
      origin, direction, maxDistance,
      [&](int id) {
        Slot& slot = slots_[id];
        if (!Accepts(slot, mask, hitTriggers) || !SpansHeight(origin, direction, maxDistance, slot.entry.bounds))
          return;
        RayContact contact;
        if (RayShape(origin, direction, maxDistance, slot.entry.shape, contact)) hits.push_back({id, contact});
      },
      [&] { return maxDistance; });
  // Hits come in cell order, which is not distance order; equal distances keep the order of the
  // visit.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.contact.distance < b.contact.distance; });
}

void QueryGrid::QueryBounds(const Aabb& box, std::vector<int>& ids) {
  ids.clear();
  NextStamp();
  auto consider = [&](int id) {
    Slot& slot = slots_[id];
    // Like Accepts but without layer or trigger filters, so the caller has to apply its own.
    if (slot.stamp == stamp_) return;
    slot.stamp = stamp_;
    if (slot.entry.bounds.Overlaps(box)) ids.push_back(id);
  };
  for (size_t i = 0; i < large_.size(); ++i) consider(large_[i]);
  if (maxX_ < minX_) return;
  // The box needs no padding because the binned shapes have it. A box beyond the rectangle gives
  // an empty loop: cells 8 to 9 against a maximum of 5 run from 8 to 5.
  const int x0 = std::max(minX_, ToCell(box.min.x, inverseCellSize_));
  const int z0 = std::max(minZ_, ToCell(box.min.z, inverseCellSize_));
  const int x1 = std::min(maxX_, ToCell(box.max.x, inverseCellSize_));
  const int z1 = std::min(maxZ_, ToCell(box.max.z, inverseCellSize_));
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z)
      if (const std::vector<int>* cell = FindCell(x, z))
        for (size_t i = 0; i < cell->size(); ++i) consider((*cell)[i]);
}

}  // namespace hb
