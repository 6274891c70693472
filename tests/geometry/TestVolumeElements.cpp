#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LineTestSupport.h"
#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "elements/Material.h"
#include "geometry/AreaMapped.h"
#include "geometry/Node.h"
#include "geometry/Volume.h"
#include "geometry/VolumeCoupling.h"

namespace talu {
namespace {

using testing_support::MessageOf;

// A volume whose mesher hands over given cells and records what it was asked for.
class GivenCellsVolume : public Volume<double> {
 public:
  explicit GivenCellsVolume(std::vector<std::vector<Node<double>*>> cells)
      : Volume<double>(VolumeMeshMapped), cells_(std::move(cells)) {}

  int Calls = 0;
  std::vector<int> Arguments;  // dofs, results, states, properties, order, tetrahedra, progress id

  // Stands in for the real mesher and fills the two lists the elements are made from. Each cell
  // gets six face flags with flag i % 6 set, so neighbouring elements differ and a mix-up of cells
  // would show.
  void MeshNodes(NodeOwnerList<double>&, int dofs, int results, int states, int properties, int order, bool tetrahedra,
                 ProgressCallback, int progressId) override {
    ++Calls;
    Arguments = {dofs, results, states, properties, order, tetrahedra ? 1 : 0, progressId};
    ElementNodes = cells_;
    ElementFaces.assign(cells_.size(), std::vector<unsigned char>(6, 0));
    for (std::size_t i = 0; i < cells_.size(); ++i) ElementFaces[i][i % 6] = 1;
  }
  // Leaves the output untouched; the given nodes already carry their coordinates.
  void ComputePosition(double, double, double, std::vector<double>&) const override {}

 private:
  std::vector<std::vector<Node<double>*>> cells_;
};

// The defaulted comparison lets a test compare the whole sequence of reports at once.
struct ProgressText {
  std::string text;
  int busy;
  bool throttle;
  bool operator==(const ProgressText&) const = default;
};
// Shared by the callback and the test that reads it, so it must be cleared before a run.
std::vector<ProgressText> progressTexts;
void RecordProgress(int progressId, const std::string& text, int busy, bool throttle) {
  EXPECT_EQ(progressId, 4);
  progressTexts.push_back({text, busy, throttle});
}

// The nodes are declared before the elements, so the elements, which point at them, are destroyed
// first.
struct VolumeElements : testing::Test {
  NodeOwnerList<double> nodes;
  std::vector<std::unique_ptr<Element<double>>> elements;

  // The list owns the node. The returned pointer stays good as the list grows, because just the
  // owning pointers are moved.
  Node<double>* MakeNode(double x, double y, double z) {
    nodes.push_back(std::make_unique<Node<double>>(3, 3, 6, 1, 0));
    nodes.back()->Coordinates = {x, y, z};
    return nodes.back().get();
  }
  // cellCount unit cells side by side along x, each given as its 8 corners or its 4-node
  // tetrahedra.
  std::vector<std::vector<Node<double>*>> Cells(int cellCount, bool tetrahedra) {
    std::vector<std::vector<Node<double>*>> cells;
    for (int c = 0; c < cellCount; ++c) {
      std::vector<Node<double>*> n;
      // Corners run around the bottom face and then around the top one. Corner 6 of cell 2 has 6 %
      // 4 = 2, which gives (3, 1, 1). Touching cells do not share nodes; each makes its own eight.
      for (int k = 0; k < 8; ++k) n.push_back(MakeNode(c + (k % 4 == 1 || k % 4 == 2), k % 4 >= 2, k >= 4));
      if (!tetrahedra) {
        cells.push_back(n);
        continue;
      }
      // Four tetrahedra cut off corners 0, 2, 5 and 7, and the last one is the core between them.
      // Together they fill the unit cube: 4/6 + 1/3 = 1.
      const int tets[5][4] = {{0, 1, 3, 4}, {1, 2, 3, 6}, {1, 4, 5, 6}, {3, 4, 6, 7}, {1, 3, 4, 6}};
      for (const auto& t : tets) cells.push_back({n[t[0]], n[t[1]], n[t[2]], n[t[3]]});
    }
    return cells;
  }
};

TEST_F(VolumeElements, IdenticalElementsShareTheFirstCellsMatrices) {
  for (bool tetrahedra : {true, false}) {
    GivenCellsVolume volume(Cells(3, tetrahedra));
    volume.Number = 7;
    volume.ElementKind = ElementKindSolid;
    volume.Tetrahedra = tetrahedra;
    volume.IdenticalElements = true;
    volume.MeshElements(nodes, elements, 1, nullptr, 4);
    ASSERT_EQ(volume.Elements.size(), tetrahedra ? 15u : 3u);
    // The five tetrahedra of one cell repeat in every cell.
    for (std::size_t i = 0; i < volume.Elements.size(); ++i) {
      // The pattern repeats after one cell, which is five tetrahedra or one hexahedron. Elements
      // of the first cell have no source. Later ones point straight back to the first cell and not
      // to the cell before: element 10 shares with 0, not with 5.
      const std::size_t period = tetrahedra ? 5 : 1;
      const Element<double>* source = i < period ? nullptr : volume.Elements[i % period];
      EXPECT_EQ(volume.Elements[i]->SharedSource, source) << tetrahedra << " element " << i;
    }
    if (tetrahedra) {
      EXPECT_EQ(volume.Elements[7]->SharedSource, volume.Elements[2]);
      EXPECT_EQ(volume.Elements[10]->SharedSource, volume.Elements[0]);
    }

    // IdenticalElements is left at its default here, so equal cells alone do not lead to sharing.
    GivenCellsVolume unlike(Cells(2, tetrahedra));
    unlike.ElementKind = ElementKindSolid;
    unlike.Tetrahedra = tetrahedra;
    unlike.MeshElements(nodes, elements, 1, nullptr, 4);
    for (const Element<double>* element : unlike.Elements) EXPECT_EQ(element->SharedSource, nullptr);
  }
}

// Each element takes its cell's nodes and face flags, the volume's material and kind, and lives in
// the model's element list.
TEST_F(VolumeElements, ElementsTakeTheCellsAndTheVolumesMaterial) {
  const auto cells = Cells(2, false);
  Material<double> steel;
  GivenCellsVolume volume(cells);
  volume.ElementKind = ElementKindField;
  volume.ElementOrder = 2;
  volume.Material = &steel;
  volume.MeshElements(nodes, elements, 3, nullptr, 4);
  // A field element asks for 1 degree of freedom and 3 results per node, a solid one below for 3
  // and 6. The third argument of MeshElements arrives as the number of states, 3 here and 2 below.
  EXPECT_EQ(volume.Arguments, (std::vector<int>{1, 3, 3, 0, 2, 0, 4}));
  ASSERT_EQ(elements.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    auto* element = dynamic_cast<ElementFinite<double>*>(volume.Elements[i]);
    ASSERT_NE(element, nullptr);
    // The owning list was empty before this call, so its places match the volume's.
    EXPECT_EQ(element, elements[i].get());
    EXPECT_EQ(element->Nodes, cells[i]);
    EXPECT_EQ(element->FaceFlags, volume.ElementFaces[i]);
    EXPECT_EQ(element->Material, &steel);
    EXPECT_EQ(element->Kind, ElementKindField);
    EXPECT_EQ(element->DofsPerNode, 1);
    EXPECT_EQ(element->NodeCoordinates.size(), 8u);  // taken from the nodes
    EXPECT_TRUE(element->ResultsEnabled);
  }

  GivenCellsVolume solid(Cells(1, true));
  solid.ElementKind = ElementKindSolid;
  solid.Tetrahedra = true;
  solid.MeshElements(nodes, elements, 2, nullptr, 4);
  // ElementOrder was not set, and its default reaches the mesher as order 1.
  EXPECT_EQ(solid.Arguments, (std::vector<int>{3, 6, 2, 0, 1, 1, 4}));
  EXPECT_EQ(solid.Elements.at(0)->DofsPerNode, 3);
}

TEST_F(VolumeElements, RefusesAKindThatIsNoVolumeElementBeforeAnyNode) {
  for (int kind : {ElementKindNone, ElementKindAxisymmetric, ElementKindLink}) {
    GivenCellsVolume volume(Cells(1, false));
    volume.Number = 7;
    volume.ElementKind = kind;
    EXPECT_EQ(MessageOf([&] { volume.MeshElements(nodes, elements, 1, nullptr, 4); }),
              "Error en datos: Volumen [7] con tipo de elemento incorrecto")
        << kind;
    // The kind is tested before the mesher runs, so a refused volume leaves neither nodes nor
    // elements behind.
    EXPECT_EQ(volume.Calls, 0) << kind;
    EXPECT_TRUE(elements.empty()) << kind;
  }
}

TEST_F(VolumeElements, ReportsProgressOfEveryElement) {
  GivenCellsVolume volume(Cells(2, false));
  volume.Number = 12;
  volume.ElementKind = ElementKindSolid;
  progressTexts.clear();
  volume.MeshElements(nodes, elements, 1, RecordProgress, 4);
  // The opening and closing reports are not throttled, so they cannot be dropped as the counting
  // ones may be. Busy falls to 0 with the last report.
  const std::vector<ProgressText> expected = {{"Mallando elementos volumen 12", 1, false},
                                              {"Mallando elementos volumen 12 (1)", 1, true},
                                              {"Mallando elementos volumen 12 (2)", 1, true},
                                              {"Mallados elementos volumen 12 (2)", 0, false}};
  EXPECT_EQ(progressTexts, expected);
}

TEST_F(VolumeElements, NegativeNumberHidesTheElements) {
  GivenCellsVolume volume(Cells(2, true));
  volume.Number = -3;
  volume.ElementKind = ElementKindSolid;
  volume.Tetrahedra = true;
  volume.MeshElements(nodes, elements, 1, nullptr, 4);
  ASSERT_EQ(volume.Elements.size(), 10u);
  // The sign of the volume's number acts as a switch: the 2 x 5 tetrahedra are still made, but
  // without results.
  for (const Element<double>* element : volume.Elements) EXPECT_FALSE(element->ResultsEnabled);
}

// A coupling group gathers the nodes of its areas once each, and only the first time.
TEST_F(VolumeElements, CouplingGroupGathersSharedNodesOnce) {
  Node<double>* n[5];
  for (int k = 0; k < 5; ++k) n[k] = MakeNode(k, 0, 0);
  AreaMapped<double> first, second;
  first.Nodes = {n[0], n[1], n[2]};
  // Repeats two nodes in another order, so the expected list shows that a node keeps the place of
  // its first appearance.
  second.Nodes = {n[2], n[1], n[3]};
  VolumeCoupling<double> group;
  group.Areas = {&first, &second};
  group.MeshNodes(nodes, 3, 6, 1, 0, 1, false, nullptr, 4);
  EXPECT_EQ(group.Nodes, (std::vector<Node<double>*>{n[0], n[1], n[2], n[3]}));
  second.Nodes.push_back(n[4]);
  // The group already has nodes, so this call leaves them alone and n[4] is not picked up.
  group.MeshNodes(nodes, 3, 6, 1, 0, 1, false, nullptr, 4);
  EXPECT_EQ(group.Nodes.size(), 4u);
}

}  // namespace
}  // namespace talu
