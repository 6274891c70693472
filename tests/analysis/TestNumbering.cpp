#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "MeshBuilders.h"
#include "SystemBuilders.h"
#include "analysis/Numbering.h"
#include "analysis/StorageEstimate.h"

namespace talu {
namespace {

using testing::BadlyNumberedGrid;
using testing::MeshFromElements;
using testing::NumberByPositions;
using testing::ProgressRecord;
using testing::RecordedProgress;
using testing::RecordProgress;

std::vector<int> Renumbered(const MeshConnectivity& mesh) {
  NumberingOwn numbering(mesh);
  numbering.Renumber(nullptr, 0);
  return numbering.Positions;
}

TEST(NumberingOwn, ClosedOrderings) {
  const struct {
    const char* name;
    int nodes;
    std::vector<std::vector<int>> elements;
    std::vector<int> positions;
  } cases[] = {
      {"chain", 4, {{0, 1}, {1, 2}, {2, 3}}, {3, 2, 1, 0}},
      // Centre 4 joined to the end nodes listed before it: the first end node starts.
      {"star", 5, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}, {4, 2, 1, 0, 3}},
      // 0 1 2 upwards row by row: a swap in the exchange sort on either side of the centre.
      {"grid of four quadrilaterals",
       9,
       {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}},
       {8, 7, 4, 6, 5, 3, 2, 1, 0}},
      // The part of the start node first, then the other part from its own start, all reversed.
      // A triangle listed first and a bar whose first node starts.
      {"two parts", 5, {{0, 1, 2}, {3, 4}}, {2, 1, 0, 4, 3}},
      // A node without elements starts and reaches nothing; the triangle follows from node 1.
      {"isolated start", 4, {{1, 2}, {2, 3}, {3, 1}}, {3, 2, 1, 0}},
      // A point mass starts; the chain 2-1-3 listed from its middle starts again at its end 2.
      {"point mass beside a chain", 4, {{0}, {2, 1}, {1, 3}}, {3, 1, 2, 0}},
      {"single node", 1, {}, {0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Renumbered(MeshFromElements(c.nodes, c.elements, 1)), c.positions) << c.name;
}

TEST(NumberingOwn, DegreesCountDistinctNeighbours) {
  const MeshConnectivity mesh = MeshFromElements(4, {{0, 1, 2}, {1, 2, 3}, {0, 1}}, 1);
  NumberingOwn numbering(mesh);
  numbering.Renumber(nullptr, 0);
  EXPECT_EQ(numbering.Degrees, (std::vector<int>{2, 3, 3, 2}));
}

TEST(NumberingOwn, LevelStructure) {
  // Node 2 is reached before node 1; the level lists them in list order all the same.
  const MeshConnectivity mesh = MeshFromElements(6, {{0, 2}, {0, 1}, {1, 3}, {2, 3}, {3, 4}}, 1);
  NumberingOwn numbering(mesh);
  std::vector<std::vector<int>> levels;
  numbering.BuildLevelStructure(0, levels);
  EXPECT_EQ(levels, (std::vector<std::vector<int>>{{0}, {1, 2}, {3}, {4}}));
  EXPECT_EQ(numbering.Marks[5], -1);
}

TEST(NumberingOwn, ProgressTexts) {
  RecordedProgress().clear();
  const MeshConnectivity chain = MeshFromElements(4, {{0, 1}, {1, 2}, {2, 3}}, 1);
  NumberingOwn(chain).Renumber(RecordProgress, 2);
  const std::vector<ProgressRecord> expected = {
      {2, "Renumerando grados de libertad", 1, false},
      {2, "Renumerando grados de libertad (1)", 1, true},
      {2, "Renumerando grados de libertad (2)", 1, true},
      {2, "Renumerando grados de libertad (3)", 1, true},
      {2, "Renumerados grados de libertad", 0, false},
  };
  EXPECT_EQ(RecordedProgress(), expected);

  // Separate parts count their levels on, one after the other.
  RecordedProgress().clear();
  const MeshConnectivity twoBars = MeshFromElements(4, {{0, 1}, {2, 3}}, 1);
  NumberingOwn(twoBars).Renumber(RecordProgress, 2);
  const std::vector<ProgressRecord> expectedTwoBars = {
      {2, "Renumerando grados de libertad", 1, false},
      {2, "Renumerando grados de libertad (1)", 1, true},
      {2, "Renumerando grados de libertad (2)", 1, true},
      {2, "Renumerados grados de libertad", 0, false},
  };
  EXPECT_EQ(RecordedProgress(), expectedTwoBars);

  RecordedProgress().clear();
  const MeshConnectivity single = MeshFromElements(1, {}, 1);
  NumberingOwn(single).Renumber(RecordProgress, 2);
  EXPECT_EQ(RecordedProgress().size(), 2u);

  RecordedProgress().clear();
  const MeshConnectivity empty;
  NumberingOwn(empty).Renumber(RecordProgress, 2);
  EXPECT_TRUE(RecordedProgress().empty());
}

TEST(NumberingOwn, NarrowsTheProfileOfABadlyNumberedGrid) {
  MeshConnectivity mesh = BadlyNumberedGrid(12, 2);
  const int dofs = 12 * 12 * 2;
  const auto sum = [](const std::vector<std::uint64_t>& lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), std::uint64_t{0});
  };
  const std::uint64_t before = sum(ProfileRowLengths(mesh, dofs, true));
  const std::vector<int> positions = Renumbered(mesh);
  std::vector<int> sorted = positions;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(positions.size());
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(sorted, identity);
  NumberByPositions(mesh, positions);
  const std::uint64_t after = sum(ProfileRowLengths(mesh, dofs, false));
  EXPECT_LT(after * 3, before) << before << " -> " << after;
}

// Parts side by side in one mesh: their nodes listed part after part, or taken in turn one
// from each part while it has any; the elements part after part.
MeshConnectivity Joined(const std::vector<MeshConnectivity>& parts, bool interleaved, int dofsPerNode) {
  std::vector<std::vector<int>> listIndex(parts.size());
  int listed = 0;
  std::size_t longest = 0;
  for (const MeshConnectivity& part : parts) longest = std::max(longest, part.Nodes.size());
  for (std::size_t taken = 0; taken < (interleaved ? longest : 1); ++taken) {
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const std::size_t count = parts[p].Nodes.size();
      if (!interleaved)
        for (std::size_t i = 0; i < count; ++i) listIndex[p].push_back(listed++);
      else if (taken < count)
        listIndex[p].push_back(listed++);
    }
  }
  std::vector<std::vector<int>> elements;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (const MeshConnectivityElement& element : parts[p].Elements) {
      elements.emplace_back();
      for (int node : element.Nodes) elements.back().push_back(listIndex[p][node]);
    }
  }
  return MeshFromElements(listed, elements, dofsPerNode);
}

std::uint64_t RenumberedProfile(MeshConnectivity mesh, int dofsPerNode) {
  NumberByPositions(mesh, Renumbered(mesh));
  const std::vector<std::uint64_t> lengths =
      ProfileRowLengths(mesh, static_cast<int>(mesh.Nodes.size()) * dofsPerNode, false);
  return std::accumulate(lengths.begin(), lengths.end(), std::uint64_t{0});
}

TEST(NumberingOwn, SeparatePartsAreEachNumberedAsAlone) {
  const int dofs = 2;
  // A large shuffled grid, a 2 x 2 panel and a small grid, which share their smallest degree
  // (a corner's), and a point mass (a node of a one-node element).
  const std::vector<MeshConnectivity> parts = {BadlyNumberedGrid(12, dofs), BadlyNumberedGrid(3, dofs),
                                               BadlyNumberedGrid(5, dofs), MeshFromElements(1, {{0}}, dofs)};
  const struct {
    const char* name;
    std::vector<int> parts;
    bool interleaved;
  } cases[] = {
      {"grid, panel", {0, 1}, false},
      {"panel, grid", {1, 0}, false},
      {"grid and panel interleaved", {0, 1}, true},
      {"panel, grid, small grid", {1, 0, 2}, false},
      {"three parts interleaved", {2, 1, 0}, true},
      {"point mass, grid", {3, 0}, false},
      {"grid, point mass", {0, 3}, false},
      {"panel, point mass, grid interleaved", {1, 3, 0}, true},
  };
  for (const auto& c : cases) {
    std::vector<MeshConnectivity> chosen;
    std::uint64_t alone = 0;
    for (int p : c.parts) {
      chosen.push_back(parts[p]);
      alone += RenumberedProfile(parts[p], dofs);
    }
    EXPECT_EQ(RenumberedProfile(Joined(chosen, c.interleaved, dofs), dofs), alone) << c.name;
  }
}

}  // namespace
}  // namespace talu
