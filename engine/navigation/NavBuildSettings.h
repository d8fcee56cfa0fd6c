#pragma once

#include <string>

namespace hb {

// How Recast splits the walkable area into regions before making polygons.
enum class NavPartition {
  Watershed,  // fewer, rounder polygons; the slowest of the two
  Monotone,   // fastest; long thin polygons
};

// Parameters of one navigation-mesh build, sized for the agents that will walk
// it. Plain data: the game fills it from its tuning values. Lengths are world
// units (metres), angles degrees, areas square world units.
struct NavBuildSettings {
  // Horizontal size of one voxel. Smaller follows walls more closely and costs
  // time and memory in proportion to the area over the square of this.
  float cellSize = 0.2f;
  // Vertical size of one voxel; heights and climbs are rounded to it.
  float cellHeight = 0.1f;

  // Radius of the agents: the walkable area is shrunk by it from every wall
  // and edge (open edges lose one cell more), so an agent's centre on the
  // mesh keeps its body off them.
  float agentRadius = 0.4f;
  // Clearance an agent needs under anything overhead.
  float agentHeight = 1.8f;
  // Highest step an agent walks up or down (a ledge higher than this blocks).
  float agentMaxClimb = 0.4f;
  // Steepest walkable slope, in degrees from horizontal (0..90).
  float agentMaxSlope = 45.0f;

  NavPartition partition = NavPartition::Watershed;
  // Islands of walkable area smaller than this are dropped.
  float regionMinArea = 0.5f;
  // Regions smaller than this are merged into a neighbour where possible.
  float regionMergeArea = 4.0f;

  // Longest polygon edge along a wall or edge (0: no limit).
  float edgeMaxLength = 12.0f;
  // How far a simplified wall outline may stray from the voxel outline; at
  // wall corners paths may come this much closer than agentRadius.
  float edgeMaxError = 0.25f;

  // Spacing of the height samples of the detail mesh (0: polygon corners only).
  float detailSampleDistance = 1.2f;
  // How far the detail mesh may stray from the voxel surface in height.
  float detailSampleMaxError = 0.1f;
};

// Empty when the settings can be built with, otherwise a message naming the
// first bad field and what it should be.
std::string ValidateNavBuildSettings(const NavBuildSettings& settings);

}  // namespace hb
