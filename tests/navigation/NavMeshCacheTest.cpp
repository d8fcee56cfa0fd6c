/*
 * Checks that built navigation meshes are kept on disk, read back unchanged and never taken from a
 * file that does not fit. A small fixed world is built and its file located through a cache object
 * that looks at the same folder as the navigation system, so tests can age, swap or damage that
 * file between two builds. The system uses the folder only once KeepMeshesIn has named it. Tile
 * data is also altered in memory to test the checks made before Detour gets it.
 */
#include "NavTestWorld.h"

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

namespace hb::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty result, the same as an empty file.
std::vector<unsigned char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t FileCount(const fs::path& folder) {
  // Counts the direct entries of the folder, which has to exist: the iterator throws otherwise.
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Two islands joined by a bridge, with a wall on the first: a mesh of a few
// dozen polygons, built in a few milliseconds.
NavBuildInput Islands(float wallX = 0) {
  NavBuildInput input;
  // The bridge overlaps each island by 1 unit so that they form one surface. wallX shifts just the
  // wall, which gives tests inputs that differ in a single number.
  input.walkableBoxes = {Slab(-5, 5, 0, 10), Slab(-5, 5, 14, 24), Slab(-1.5f, 1.5f, 9, 15)};
  input.obstacleBoxes = {NavBox::FromCenterSize({wallX, 0.5f, 5}, {4, 1, 0.4f})};
  return input;
}

class NavMeshCacheTest : public NavigationTest {
 protected:
  NavMeshCacheTest() {
    // The process id in the name keeps test runs in parallel apart, but ids are reused, so
    // leftovers are removed before the test as well as after it.
    fs::remove_all(folder);
    input = Islands();
  }
  ~NavMeshCacheTest() override { fs::remove_all(folder); }

  // The path between two fixed points on the current mesh.
  std::vector<Vector3> Corners() {
    EXPECT_EQ(navigation.CalculatePath({-4, 0, 1}, {4, 0, 22}, path), NavPathStatus::Complete);
    return path.corners;
  }

  // Has to be declared before the cache, which is constructed from it.
  const fs::path folder = fs::temp_directory_path() / fmt::format("hushblade-navmesh-cache-{}", getpid());
  const NavMeshCache cache{folder};
};

TEST_F(NavMeshCacheTest, ALaterBuildReadsBackTheSameMesh) {
  navigation.KeepMeshesIn(folder);
  ASSERT_TRUE(Build());
  const fs::path file = cache.KeyFor(input, settings).file;
  ASSERT_TRUE(fs::exists(file)) << "the first build keeps its mesh";
  const int polygons = navigation.PolygonCount();
  const std::vector<Vector3> corners = Corners();

  std::string error;
  // Built directly, past the cache, to have something independent to compare the file with.
  const std::vector<unsigned char> built = BuildNavMeshData(input, settings, error);
  EXPECT_EQ(cache.Find(cache.KeyFor(input, settings)), built) << "the kept tile is the one a build makes";

  // A fresh system, as at the next launch: it reads the file, builds nothing.
  NavigationSystem later;
  later.KeepMeshesIn(folder);
  // Set back by an hour so that a refreshed time shows up clearly, however coarse the file
  // system's clock is. It is then read back rather than remembered, because the stored value may
  // have been rounded.
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = fs::last_write_time(file);
  ASSERT_TRUE(later.Build(input, settings));
  EXPECT_GT(fs::last_write_time(file), before) << "a file read back counts as used";
  EXPECT_EQ(later.PolygonCount(), polygons);
  NavPath again;
  EXPECT_EQ(later.CalculatePath({-4, 0, 1}, {4, 0, 22}, again), NavPathStatus::Complete);
  EXPECT_EQ(again.corners, corners);
  // The second system found the file under the same name and added none of its own.
  EXPECT_EQ(FileCount(folder), 1u);
}

TEST_F(NavMeshCacheTest, AnotherInputOrSettingIsAnotherMesh) {
  std::string error;
  const NavMeshCache::Key key = cache.KeyFor(input, settings);
  cache.Store(key, BuildNavMeshData(input, settings, error));
  ASSERT_FALSE(cache.Find(key).empty());

  // Three changes, one at a time: a wall moved by 0.5, a wider agent, and an extra triangle away
  // from the islands. Each must lead to another file name.
  const NavBuildInput moved = Islands(0.5f);
  NavBuildSettings wider = settings;
  wider.agentRadius = 0.6f;
  NavBuildInput bigger = input;
  bigger.walkableTriangles.push_back({{0, 0, 30}, {0, 0, 32}, {2, 0, 30}});
  for (const auto& [what, otherInput, otherSettings] :
       {std::tuple{"a moved wall", moved, settings}, std::tuple{"a wider agent", input, wider},
        std::tuple{"one more triangle", bigger, settings}}) {
    EXPECT_NE(cache.KeyFor(otherInput, otherSettings).file, key.file) << what;
    EXPECT_TRUE(cache.Find(cache.KeyFor(otherInput, otherSettings)).empty()) << what;
  }
  // Same name, other contents (as two inputs with one hash would be): not
  // taken for this input's mesh, and not treated as damage either.
  cache.Store(cache.KeyFor(moved, settings), BuildNavMeshData(moved, settings, error));
  // Puts the moved wall's file under this input's name. Find can refuse it only by comparing what
  // the file says about its input, not by the name.
  fs::copy_file(cache.KeyFor(moved, settings).file, key.file, fs::copy_options::overwrite_existing);
  EXPECT_TRUE(cache.Find(key).empty());
  EXPECT_TRUE(fs::exists(key.file));
}

TEST_F(NavMeshCacheTest, ADamagedFileIsRemovedAndTheMeshBuiltAgain) {
  std::string error;
  const std::vector<unsigned char> tile = BuildNavMeshData(input, settings, error);
  const NavMeshCache::Key key = cache.KeyFor(input, settings);
  cache.Store(key, tile);
  const fs::path& file = key.file;
  const std::vector<unsigned char> good = ReadBytes(file);
  // The file holds more than the tile, so damage can hit either the header in front or the tile
  // itself.
  ASSERT_GT(good.size(), tile.size());

  // The fixed offsets 8 and 24 follow the layout of the file's header, so they have to change
  // along with it. Cutting to 12 bytes ends the file before the tile size at 24 to 31.
  const std::vector<std::pair<const char*, std::function<void(std::vector<unsigned char>&)>>> damages = {
      {"empty", [](auto& b) { b.clear(); }},
      {"cut in the header", [](auto& b) { b.resize(12); }},
      {"cut in the tile", [](auto& b) { b.resize(b.size() - 9); }},
      {"another magic", [](auto& b) { b[0] = 'X'; }},
      {"another file version", [](auto& b) { b[8] = 99; }},
      {"a byte of the tile flipped", [](auto& b) { b[b.size() - 40] ^= 0x10; }},
      {"a tile size past the end", [](auto& b) { std::memset(b.data() + 24, 0xff, 8); }},
  };
  for (const auto& [what, damage] : damages) {
    std::vector<unsigned char> bytes = good;
    damage(bytes);
    WriteBytes(file, bytes);
    EXPECT_TRUE(cache.Find(key).empty()) << what;
    EXPECT_FALSE(fs::exists(file)) << what << ": removed";

    // Find has just removed the file, so the damage is written again to let Build meet it by
    // itself.
    WriteBytes(file, bytes);
    navigation.KeepMeshesIn(folder);
    EXPECT_TRUE(Build()) << what << ": built again";
    // Equality byte by byte also requires that building the same input twice gives the same tile.
    EXPECT_EQ(ReadBytes(file), good) << what << ": and kept whole";
  }
}

// The checks a tile passes before Detour reads it: Detour trusts its counts
// and indices, so a file that lies about them must not get that far.
TEST_F(NavMeshCacheTest, ATileIsCheckedBeforeDetourReadsIt) {
  std::string error;
  const std::vector<unsigned char> tile = BuildNavMeshData(input, settings, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(CheckNavMeshData(tile), "");

  dtMeshHeader header;
  std::memcpy(&header, tile.data(), sizeof header);
  // Finds the polygons the way Detour lays out a tile: the header, then the vertices at three
  // floats or 12 bytes each, both rounded up to a multiple of 4, then the polygons.
  const size_t polysAt = ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) + ((12 * header.vertCount + 3) & ~3);
  const auto poly = [&](std::vector<unsigned char>& b) { return reinterpret_cast<dtPoly*>(b.data() + polysAt); };
  // Each text must appear in the message of the check its change is meant to trip. The neighbour
  // 0x7fff leaves the top bit clear, since Detour reads that bit as a link to another tile. The
  // four 0xff bytes just before the polygons turn the last vertex's z into NaN, which a plain
  // greater-than test would let through.
  const std::vector<std::pair<const char*, std::function<void(std::vector<unsigned char>&)>>> lies = {
      {"shorter than a tile header", [](auto& b) { b.resize(10); }},
      {"not a tile of Detour's format", [](auto& b) { b[0] ^= 1; }},
      {"a negative count", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->polyCount = -1; }},
      {"its header's counts make", [](auto& b) { reinterpret_cast<dtMeshHeader*>(b.data())->vertCount += 1; }},
      {"names a corner past the last", [&](auto& b) { poly(b)->verts[1] = 0xfff0; }},
      {"corners", [&](auto& b) { poly(b)->vertCount = DT_VERTS_PER_POLYGON + 1; }},
      {"names a neighbour outside the tile", [&](auto& b) { poly(b)->neis[0] = 0x7fff; }},
      {"is not ground", [&](auto& b) { poly(b)->setType(DT_POLYTYPE_OFFMESH_CONNECTION); }},
      {"a corner beyond a level's reach", [&](auto& b) { std::memset(b.data() + polysAt - 4, 0xff, 4); }},
      {"narrower than a walkable strip",
       [](auto& b) {
         auto* h = reinterpret_cast<dtMeshHeader*>(b.data());
         h->bmax[0] = h->bmin[0];
       }},
  };
  for (const auto& [what, lie] : lies) {
    std::vector<unsigned char> bytes = tile;
    lie(bytes);
    EXPECT_NE(CheckNavMeshData(bytes).find(what), std::string::npos) << CheckNavMeshData(bytes);
    // Loading has to refuse the tile as well, not just the separate check.
    EXPECT_EQ(LoadNavMeshData(bytes, error), nullptr) << what;
  }
}

TEST_F(NavMeshCacheTest, TheOldestFilesGoWhenTheFolderIsFull) {
  std::string error;
  const std::vector<unsigned char> tile = BuildNavMeshData(input, settings, error);
  // Steps of 0.01 in the wall's position give every number its own key. The same tile is stored
  // under all of them, since only the files are counted here.
  const auto inputNumber = [](int n) { return Islands(0.01f * static_cast<float>(n)); };
  const int stored = static_cast<int>(NavMeshCache::kMaxFiles) + 3;
  for (int n = 0; n < stored; ++n) {
    cache.Store(cache.KeyFor(inputNumber(n), settings), tile);
    // Apart in time, as stages played one after another are.
    fs::last_write_time(cache.KeyFor(inputNumber(n), settings).file,
                        fs::file_time_type::clock::now() - std::chrono::minutes(stored - n));
  }
  EXPECT_EQ(FileCount(folder), NavMeshCache::kMaxFiles);
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(fs::exists(cache.KeyFor(inputNumber(n), settings).file)) << n;
  for (int n = 3; n < stored; ++n) EXPECT_TRUE(fs::exists(cache.KeyFor(inputNumber(n), settings).file)) << n;
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheBuild) {
  fs::create_directories(folder.parent_path());
  // With a plain file in the way, the folder can be neither created nor filled. The build must
  // still give a mesh and leave that file alone.
  WriteBytes(folder, {1, 2, 3});  // a file where the folder should be
  navigation.KeepMeshesIn(folder);
  EXPECT_TRUE(Build());
  EXPECT_TRUE(navigation.HasMesh());
  EXPECT_TRUE(fs::is_regular_file(folder));
}

}  // namespace
}  // namespace hb::test
