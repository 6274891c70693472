#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../geometry/BlockModel.h"
#include "../geometry/LineTestSupport.h"
#include "../model/DataTextRoad.h"
#include "elements/Jacobian.h"
#include "elements/PropertySet.h"
#include "elements/ReferenceNodes.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::BlockModel;
using testing_support::MessageOf;

using Grid = std::array<int, 3>;

// Whether grid position (i, j, k) carries a node: at most one index off the cell corners for
// hexahedra, at most two for tetrahedra.
bool CarriesNode(const Grid& at, int p, bool tetrahedra) {
  int off = 0;
  for (int d = 0; d < 3; ++d) off += at[d] % p != 0;
  return off <= (tetrahedra ? 2 : 1);
}

std::unique_ptr<VolumeMapped<double>> GridOnly(int nu, int nv, int nw) {
  auto volume = std::make_unique<VolumeMapped<double>>();
  volume->DivisionsU = nu;
  volume->DivisionsV = nv;
  volume->DivisionsW = nw;
  return volume;
}

// The node-bearing positions, ranked k, then j, then i, are numbered 0, 1, 2, ... without gap.
TEST(VolumeMappedGrid, IndicesRankTheNodeBearingPositions) {
  struct Case {
    int p;
    bool tetrahedra;
    Grid divisions;
  };
  for (const Case& c : {Case{1, false, {2, 3, 4}}, Case{2, false, {3, 1, 2}}, Case{3, false, {2, 3, 2}},
                        Case{1, true, {3, 2, 2}}, Case{2, true, {2, 3, 2}}, Case{2, false, {1, 1, 1}}}) {
    const auto volume = GridOnly(c.divisions[0], c.divisions[1], c.divisions[2]);
    const int nu = c.p * c.divisions[0], nv = c.p * c.divisions[1], nw = c.p * c.divisions[2];
    int rank = 0;
    for (int k = 0; k <= nw; ++k)
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
          const int expected = CarriesNode({i, j, k}, c.p, c.tetrahedra) ? rank++ : -1;
          ASSERT_EQ(volume->GridNodeIndex(i, j, k, c.p, c.tetrahedra), expected)
              << "p " << c.p << " tetrahedra " << c.tetrahedra << " at " << i << "," << j << "," << k;
        }
  }
}

TEST(VolumeMappedGrid, ClosedFormsAndNodeCounts) {
  const auto box = GridOnly(2, 3, 4);
  for (bool tetrahedra : {false, true})
    for (int k = 0; k <= 4; ++k)
      for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 2; ++i) EXPECT_EQ(box->GridNodeIndex(i, j, k, 1, tetrahedra), i + 3 * (j + 4 * k));
  // Quadratic tetrahedra: the count of positions less those inside cells.
  const auto tet = GridOnly(2, 3, 2);
  for (int k = 0; k <= 4; ++k)
    for (int j = 0; j <= 6; ++j)
      for (int i = 0; i <= 4; ++i) {
        if (i % 2 && j % 2 && k % 2) continue;
        const int expected = i + 5 * (j + k * 7) - (k / 2) * 6 - (k % 2 ? (j / 2) * 2 : 0) - (j % 2 && k % 2 ? i / 2 : 0);
        EXPECT_EQ(tet->GridNodeIndex(i, j, k, 2, true), expected) << i << "," << j << "," << k;
      }
  const auto cell = GridOnly(1, 1, 1);
  EXPECT_EQ(cell->GridNodeIndex(2, 2, 2, 2, false) + 1, 20);
  EXPECT_EQ(cell->GridNodeIndex(2, 2, 2, 2, true) + 1, 26);
  EXPECT_EQ(cell->GridNodeIndex(3, 3, 3, 3, false) + 1, 32);
  EXPECT_EQ(cell->GridNodeIndex(1, 1, 1, 2, true), -1);
  EXPECT_EQ(cell->GridNodeIndex(1, 1, 0, 2, false), -1);
  EXPECT_EQ(GridOnly(2, 2, 2)->GridNodeIndex(1, 1, 1, 1, false), 13);
}

// A block whose twelve edges carry the divisions given by edge number (0 for none).
struct DividedBlock {
  BlockModel block;
  std::unique_ptr<VolumeMapped<double>> volume = std::make_unique<VolumeMapped<double>>();

  explicit DividedBlock(const std::array<int, 12>& divisions, std::array<double, 3> sizes = {2, 3, 4})
      : block(sizes) {
    volume->Number = 7;
    volume->Areas = block.Faces();
    for (int e = 0; e < 12; ++e)
      if (divisions[e] != 0) block.EdgeNumbered(e)->Divisions = divisions[e];
  }
  int Of(int edge) const { return block.EdgeNumbered(edge)->Divisions; }
  int Number(int edge) const { return block.EdgeNumbered(edge)->Number; }
};

// Edges: 0 c0c1, 1 c1c2, 2 c2c3, 3 c3c0, 4 c4c5, 5 c5c6, 6 c6c7, 7 c7c4, 8 c0c4, 9 c1c5, 10 c2c6, 11 c3c7.
TEST(VolumeMappedDivisions, OppositeEdgesShareTheirCounts) {
  // The top's c5c6 is not shared with c1c2, only compared: the faces' own sharing gives it.
  DividedBlock d({4, 3, 0, 0, 0, 3, 0, 0, 2, 2, 2, 0});
  d.volume->CheckDivisions(true);
  EXPECT_EQ(d.volume->DivisionsU, 4);
  EXPECT_EQ(d.volume->DivisionsV, 3);
  EXPECT_EQ(d.volume->DivisionsW, 2);
  for (int e : {0, 2, 4, 6}) EXPECT_EQ(d.Of(e), 4) << "edge " << e;
  for (int e : {1, 3, 5, 7}) EXPECT_EQ(d.Of(e), 3) << "edge " << e;
  // The side edges are left to the faces' own sharing.
  EXPECT_EQ(d.Of(11), Line<double>::UnsetNumber);
  for (const Area<double>* area : d.volume->Areas) {
    const auto* face = static_cast<const AreaMapped<double>*>(area);
    EXPECT_EQ(face->DivisionsU, face->Lines[0]->Divisions);
    EXPECT_EQ(face->DivisionsV, face->Lines[1]->Divisions);
  }
  // Without check and with the counts set, nothing is redone.
  d.block.EdgeNumbered(2)->Divisions = 9;
  d.volume->CheckDivisions(false);
  EXPECT_EQ(d.volume->DivisionsU, 4);
}

TEST(VolumeMappedDivisions, MissingAndIncompatibleCountsAreRefused) {
  struct Case {
    std::array<int, 12> divisions;
    std::vector<int> named;  // one edge: missing; two: incompatible
  };
  const std::vector<Case> cases = {
      {{0, 3, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2}, {0}},
      {{4, 3, 5, 0, 0, 0, 0, 0, 2, 2, 2, 2}, {0, 2}},
      {{4, 3, 0, 0, 5, 0, 0, 0, 2, 2, 2, 2}, {4, 0}},
      {{4, 3, 4, 0, 4, 0, 5, 0, 2, 2, 2, 2}, {6, 2}},
      {{4, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2}, {1}},
      {{4, 3, 0, 2, 0, 0, 0, 0, 2, 2, 2, 2}, {1, 3}},
      {{4, 3, 0, 0, 0, 0, 0, 0, 2, 2, 0, 2}, {10}},
      {{4, 3, 0, 0, 0, 0, 0, 0, 2, 2, 1, 2}, {10, 9}},
      {{4, 3, 0, 0, 0, 4, 0, 0, 2, 2, 2, 2}, {5, 1}},
  };
  for (const Case& c : cases) {
    DividedBlock d(c.divisions);
    const std::string message = MessageOf([&] { d.volume->CheckDivisions(true); });
    const std::string expected =
        c.named.size() == 1
            ? "Error en mallado: Volumen mapeado [7] con línea [" + std::to_string(d.Number(c.named[0])) +
                  "] sin número de divisiones definido"
            : "Error en mallado: Volumen mapeado [7] con líneas [" + std::to_string(d.Number(c.named[0])) + " y " +
                  std::to_string(d.Number(c.named[1])) + "] con número de divisiones incompatible";
    EXPECT_EQ(message, expected);
  }
}

// A box [0, 2] x [0, 3] x [0, 4] of nu x nv x nw cells, its twelve edges divided accordingly.
struct MeshedBox {
  DividedBlock d;
  int p;
  bool tetrahedra;
  std::array<double, 3> size{2, 3, 4};

  MeshedBox(Grid cells, int order, bool tets, int kind = 18)
      : d({cells[0], cells[1], cells[0], cells[1], cells[0], cells[1], cells[0], cells[1], cells[2], cells[2],
           cells[2], cells[2]}),
        p(order),
        tetrahedra(tets) {
    d.volume->ElementKind = kind;
  }
  VolumeMapped<double>& V() { return *d.volume; }
  void Mesh() { V().MeshNodes(d.block.fem.Nodes, 3, 6, 1, 0, p, tetrahedra, nullptr, 0); }
  // The point at grid position (i, j, k) of the evenly divided box.
  std::array<double, 3> At(int i, int j, int k) {
    const std::array<int, 3> n{p * V().DivisionsU, p * V().DivisionsV, p * V().DivisionsW};
    return {size[0] * i / n[0], size[1] * j / n[1], size[2] * k / n[2]};
  }
};

void ExpectAt(const Node<double>* node, const std::array<double, 3>& at, const std::string& where) {
  ASSERT_NE(node, nullptr) << where;
  ASSERT_EQ(node->Coordinates.size(), 3u) << where;
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(node->Coordinates[c], at[c], 1e-12) << where << " coordinate " << c;
}

TEST(VolumeMappedMeshing, BoxNodesStandOnTheGridAndFacesLendTheirs) {
  struct Case {
    Grid cells;
    int p;
    bool tetrahedra;
    std::size_t nodes;
  };
  for (const Case& c : {Case{{1, 1, 1}, 1, false, 8}, Case{{2, 2, 2}, 1, false, 27}, Case{{1, 1, 1}, 2, false, 20},
                        Case{{1, 1, 1}, 2, true, 26}, Case{{2, 1, 3}, 2, false, 0}, Case{{2, 3, 2}, 3, false, 0},
                        Case{{2, 2, 3}, 2, true, 0}}) {
    MeshedBox box(c.cells, c.p, c.tetrahedra);
    box.Mesh();
    VolumeMapped<double>& volume = box.V();
    const std::string label = "p " + std::to_string(c.p) + " tetrahedra " + std::to_string(c.tetrahedra);
    const int nu = c.p * c.cells[0], nv = c.p * c.cells[1], nw = c.p * c.cells[2];
    ASSERT_EQ(volume.Nodes.size(), static_cast<std::size_t>(volume.GridNodeIndex(nu, nv, nw, c.p, c.tetrahedra) + 1));
    if (c.nodes != 0) {
      EXPECT_EQ(volume.Nodes.size(), c.nodes) << label;
    }
    for (int k = 0; k <= nw; ++k)
      for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
          const int index = volume.GridNodeIndex(i, j, k, c.p, c.tetrahedra);
          if (index >= 0) {
            ExpectAt(volume.Nodes[index], box.At(i, j, k),
                     label + " at " + std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k));
          }
        }
    // One node per place: the faces' nodes are taken, not made again.
    std::set<const Node<double>*> distinct(volume.Nodes.begin(), volume.Nodes.end());
    EXPECT_EQ(distinct.size(), volume.Nodes.size()) << label;
    std::set<const Node<double>*> faceNodes;
    for (const Area<double>* area : volume.Areas)
      for (const Node<double>* node : area->Nodes) {
        EXPECT_TRUE(distinct.count(node)) << label << " face node missing from the volume";
        faceNodes.insert(node);
      }
    // The model holds the face nodes and, besides them, exactly the interior ones.
    std::size_t interior = 0;
    for (int k = 1; k < nw; ++k)
      for (int j = 1; j < nv; ++j)
        for (int i = 1; i < nu; ++i) interior += volume.GridNodeIndex(i, j, k, c.p, c.tetrahedra) >= 0;
    EXPECT_EQ(faceNodes.size() + interior, volume.Nodes.size()) << label;
    EXPECT_EQ(box.d.block.fem.Nodes.size(), volume.Nodes.size()) << label;

    // Meshing again makes nothing new.
    box.Mesh();
    EXPECT_EQ(box.d.block.fem.Nodes.size(), volume.Nodes.size()) << label;
  }
}

// The natural position of an element node in the element library's reference shape.
const std::vector<std::vector<double>>& ReferenceOf(std::size_t nodes) {
  const auto& table = ElementReferenceNodes();
  switch (nodes) {
    case 4: return table[9];
    case 8: return table[10];
    case 10: return table[11];
    case 20: return table[12];
    default: return table[14];
  }
}

NodeCoordinateList<double> CoordinatesOf(const std::vector<Node<double>*>& list) {
  NodeCoordinateList<double> x;
  for (const Node<double>* node : list) x.push_back(&node->Coordinates);
  return x;
}

// Every element's nodes stand where its reference shape puts them, mapped through its corners
// (trilinearly for a hexahedron, affinely for a tetrahedron), and its Jacobian is positive.
TEST(VolumeMappedMeshing, ElementNodesFollowTheLibraryOrder) {
  struct Case {
    Grid cells;
    int p;
    bool tetrahedra;
    std::size_t perElement;
  };
  for (const Case& c : {Case{{2, 1, 2}, 1, false, 8}, Case{{2, 2, 1}, 2, false, 20}, Case{{1, 2, 2}, 3, false, 32},
                        Case{{2, 2, 2}, 1, true, 4}, Case{{2, 1, 2}, 2, true, 10}}) {
    MeshedBox box(c.cells, c.p, c.tetrahedra);
    box.Mesh();
    const VolumeMapped<double>& volume = box.V();
    const std::size_t cells = static_cast<std::size_t>(c.cells[0] * c.cells[1] * c.cells[2]);
    ASSERT_EQ(volume.ElementNodes.size(), cells * (c.tetrahedra ? 5 : 1));
    ASSERT_EQ(volume.ElementFaces.size(), volume.ElementNodes.size());
    double total = 0;
    for (const auto& list : volume.ElementNodes) {
      ASSERT_EQ(list.size(), c.perElement);
      const auto& reference = ReferenceOf(list.size());
      const std::vector<double>& o = list[0]->Coordinates;
      for (std::size_t n = 0; n < list.size(); ++n) {
        const auto& r = reference[n];
        std::array<double, 3> expected{};
        for (int d = 0; d < 3; ++d) {
          if (c.tetrahedra) {
            expected[d] = o[d] + r[0] * (list[1]->Coordinates[d] - o[d]) + r[1] * (list[2]->Coordinates[d] - o[d]) +
                          r[2] * (list[3]->Coordinates[d] - o[d]);
          } else {
            const double low = list[0]->Coordinates[d], high = list[6]->Coordinates[d];
            expected[d] = low + (r[d] + 1) / 2 * (high - low);
          }
        }
        ExpectAt(list[n], expected, "element node " + std::to_string(n));
      }
      const double det = c.tetrahedra ? ComputeJacobianDeterminantVolume(0.25, 0.25, 0.25, CoordinatesOf(list))
                                      : ComputeJacobianDeterminantVolume(0.0, 0.0, 0.0, CoordinatesOf(list));
      EXPECT_GT(det, 0);
      total += c.tetrahedra ? det / 6 : det * 8;
    }
    EXPECT_NEAR(total, 2 * 3 * 4, 1e-9) << "the elements fill the box once";
  }
}

// The corner node lists of the element library's faces.
std::vector<std::vector<int>> FacesOf(bool tetrahedra) {
  if (tetrahedra) return {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  return {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4}, {3, 2, 6, 7}, {1, 2, 6, 5}, {4, 5, 6, 7}};
}

// A face is on the box's boundary when all its corners share one of the box's six planes.
bool OnBoxBoundary(const std::vector<const Node<double>*>& corners, const std::array<double, 3>& size) {
  for (int d = 0; d < 3; ++d)
    for (double plane : {0.0, size[d]}) {
      bool all = true;
      for (const Node<double>* node : corners) all = all && std::abs(node->Coordinates[d] - plane) < 1e-12;
      if (all) return true;
    }
  return false;
}

// Flags mark exactly the element faces on the boundary; inside, every triangle of the tetrahedral
// split is shared by exactly two tetrahedra, so the mesh is conforming.
TEST(VolumeMappedMeshing, BoundaryFlagsAndConformingSplit) {
  for (bool tetrahedra : {false, true})
    for (int p : {1, 2}) {
      MeshedBox box({2, 3, 2}, p, tetrahedra);
      box.Mesh();
      const VolumeMapped<double>& volume = box.V();
      std::map<std::vector<const Node<double>*>, int> uses;
      for (std::size_t e = 0; e < volume.ElementNodes.size(); ++e) {
        const auto faces = FacesOf(tetrahedra);
        ASSERT_EQ(volume.ElementFaces[e].size(), faces.size());
        for (std::size_t f = 0; f < faces.size(); ++f) {
          std::vector<const Node<double>*> corners;
          for (int n : faces[f]) corners.push_back(volume.ElementNodes[e][n]);
          EXPECT_EQ(volume.ElementFaces[e][f] != 0, OnBoxBoundary(corners, box.size))
              << "tetrahedra " << tetrahedra << " element " << e << " face " << f;
          std::sort(corners.begin(), corners.end());
          ++uses[corners];
        }
      }
      for (const auto& [corners, count] : uses)
        EXPECT_EQ(count, OnBoxBoundary(corners, box.size) ? 1 : 2) << "tetrahedra " << tetrahedra << " p " << p;
    }
  // A single cell: every hexahedron face is on the boundary; the first split's inner tetrahedron none.
  MeshedBox cell({1, 1, 1}, 1, false);
  cell.Mesh();
  EXPECT_EQ(cell.V().ElementFaces.at(0), std::vector<unsigned char>(6, 1));
  MeshedBox tets({1, 1, 1}, 1, true);
  tets.Mesh();
  const auto& flags = tets.V().ElementFaces;
  const std::vector<std::vector<unsigned char>> expected = {
      {0, 0, 0, 0}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}};
  EXPECT_EQ(flags, expected);
}

// The nodes of each face of the element library's tetrahedron: its corners, then its side nodes.
constexpr int kTetrahedronFaceNodes[4][6] = {{0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 8, 7}, {0, 2, 3, 6, 9, 7}, {1, 2, 3, 5, 9, 8}};

using NodeSet = std::set<const Node<double>*>;

// The triangles of the faces are exactly the tetrahedra's faces on the boundary, side nodes
// included, whatever the parity of the counts: the loads and supports of the faces reach the
// nodes the tetrahedra have there.
TEST(VolumeMappedMeshing, FaceTrianglesAreTheTetrahedraFacesOnTheBoundary) {
  for (int p : {1, 2})
    for (const Grid& cells : {Grid{2, 3, 2}, Grid{3, 1, 1}, Grid{1, 2, 3}}) {
      MeshedBox box(cells, p, true);
      box.Mesh();
      const VolumeMapped<double>& volume = box.V();
      const std::size_t perFace = p == 1 ? 3 : 6;
      std::multiset<NodeSet> tetrahedraFaces, areaFaces;
      for (std::size_t e = 0; e < volume.ElementNodes.size(); ++e)
        for (std::size_t f = 0; f < 4; ++f) {
          if (volume.ElementFaces[e][f] == 0) continue;
          NodeSet nodes;
          for (std::size_t k = 0; k < perFace; ++k) nodes.insert(volume.ElementNodes[e][kTetrahedronFaceNodes[f][k]]);
          tetrahedraFaces.insert(nodes);
        }
      for (const Area<double>* area : volume.Areas)
        for (const auto& list : area->ElementNodes) {
          ASSERT_EQ(list.size(), perFace);
          areaFaces.insert(NodeSet(list.begin(), list.end()));
        }
      EXPECT_EQ(areaFaces, tetrahedraFaces) << "p " << p << " cells " << cells[0] << cells[1] << cells[2];
    }
}

// Two unit blocks side by side, along each axis, in odd and even counts: the second volume cuts the
// face they share as the first one did, so every triangle inside the pair belongs to two
// tetrahedra.
TEST(VolumeMappedMeshing, BlocksSharingAFaceCutItAlike) {
  for (const char* shape : {"TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO"})
    for (int axis = 0; axis < 3; ++axis)
      for (int divisions : {1, 2, 3}) {
        std::array<double, 3> size{1, 1, 1}, corner{0, 0, 0};
        size[axis] = 2;
        corner[axis] = 1;
        const std::string text = "VOLÚMENES\r\n  1  BLOQUE  0 0 0  1 1 1\r\n  2  BLOQUE  " +
                                 std::to_string(corner[0]) + " " + std::to_string(corner[1]) + " " +
                                 std::to_string(corner[2]) + "  1 1 1\r\nMALLADO_LÍNEAS\r\n  1:20  " +
                                 std::to_string(divisions) +
                                 "\r\nMATERIALES\r\n  1  YOUNG 2e5  POISSON 0.3\r\n"
                                 "ELEMENTOS_VOLÚMENES\r\n  1:2  SÓLIDO  " +
                                 shape + "  1\r\n";
        Fem<double> fem(0);
        ASSERT_EQ(testing_support::ReadAndMesh(fem, text), "");
        std::map<std::vector<const Node<double>*>, int> uses;
        for (const auto& volume : fem.Volumes)
          for (const auto& list : volume->ElementNodes)
            for (const auto& face : FacesOf(true)) {
              std::vector<const Node<double>*> corners;
              for (int n : face) corners.push_back(list[n]);
              std::sort(corners.begin(), corners.end());
              ++uses[corners];
            }
        for (const auto& [corners, count] : uses)
          EXPECT_EQ(count, OnBoxBoundary(corners, size) ? 1 : 2) << shape << " axis " << axis << " divisions " << divisions;
      }
}

// Patch test: a linear displacement field gives the same constant strain in every tetrahedron.
TEST(VolumeMappedMeshing, TetrahedralBoxPassesThePatchTest) {
  const double gradient[3][3] = {{1e-3, 2e-4, -3e-4}, {5e-4, -2e-3, 1e-4}, {-4e-4, 3e-4, 7e-4}};
  for (int p : {1, 2}) {
    MeshedBox box({2, 3, 2}, p, true);
    box.Mesh();
    for (const auto& list : box.V().ElementNodes) {
      const NodeCoordinateList<double> x = CoordinatesOf(list);
      DenseMatrix<double> G(3, std::vector<double>(list.size()));
      for (const auto& at : {std::array<double, 3>{0.25, 0.25, 0.25}, std::array<double, 3>{0.1, 0.6, 0.2}}) {
        ASSERT_GT(ComputeShapeDerivativesGlobalVolume(at[0], at[1], at[2], x, G), 0);
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) {
            double dudx = 0;
            for (std::size_t n = 0; n < list.size(); ++n) {
              double u = 0.01 * a;
              for (int c = 0; c < 3; ++c) u += gradient[a][c] * list[n]->Coordinates[c];
              dudx += G[b][n] * u;
            }
            EXPECT_NEAR(dudx, gradient[a][b], 1e-12) << "p " << p;
          }
      }
    }
  }
}

// Graded edges carry their spacing inside: interior nodes take the edges' own natural coordinates.
TEST(VolumeMappedMeshing, GradedEdgesPlaceTheInteriorNodes) {
  MeshedBox box({3, 2, 2}, 1, false);
  // c2c3 and c6c7 run the other way in space.
  for (int e : {0, 4}) box.d.block.EdgeNumbered(e)->SpacingRatio = 4;
  for (int e : {2, 6}) box.d.block.EdgeNumbered(e)->SpacingRatio = 0.25;
  box.Mesh();
  const VolumeMapped<double>& volume = box.V();
  const Line<double>& bottom = *box.d.block.EdgeNumbered(0);
  ASSERT_EQ(bottom.Nodes.size(), 4u);
  for (int i = 0; i <= 3; ++i) {
    const Node<double>* centre = volume.Nodes[volume.GridNodeIndex(i, 1, 1, 1, false)];
    EXPECT_NEAR(centre->Coordinates[0], bottom.Nodes[i]->Coordinates[0], 1e-12) << "column " << i;
    EXPECT_NEAR(centre->Coordinates[1], 1.5, 1e-12);
    EXPECT_NEAR(centre->Coordinates[2], 2, 1e-12);
  }
  EXPECT_GT(bottom.Nodes[2]->Coordinates[0] - bottom.Nodes[1]->Coordinates[0],
            bottom.Nodes[1]->Coordinates[0] - bottom.Nodes[0]->Coordinates[0]);
}

TEST(VolumeMappedMeshing, PropertySetsGiveTheNodesTheirValues) {
  std::vector<std::unique_ptr<PropertySet<double>>> owned;
  auto sets = [&](int count, std::size_t values) {
    std::vector<PropertySet<double>*> list;
    for (int e = 0; e < count; ++e) {
      owned.push_back(std::make_unique<PropertySet<double>>());
      for (std::size_t m = 0; m < values; ++m) owned.back()->Values.push_back(10.0 * e + m);
      list.push_back(owned.back().get());
    }
    return list;
  };
  MeshedBox one({2, 2, 2}, 1, false);
  one.V().PropertySets = sets(1, 2);
  one.Mesh();
  for (const Node<double>* node : one.V().Nodes) EXPECT_EQ(node->Properties, (std::vector<double>{0, 1}));

  // Eight sets at the corners: the centre takes their mean, a corner its own set, a face node the
  // blend of its face's corners.
  MeshedBox eight({2, 2, 2}, 2, false);
  eight.V().PropertySets = sets(8, 2);
  eight.Mesh();
  const VolumeMapped<double>& v = eight.V();
  auto valuesAt = [&](int i, int j, int k) { return v.Nodes[v.GridNodeIndex(i, j, k, 2, false)]->Properties; };
  EXPECT_EQ(valuesAt(2, 2, 2), (std::vector<double>{35, 36}));
  EXPECT_EQ(valuesAt(4, 4, 0), (std::vector<double>{20, 21}));
  EXPECT_EQ(valuesAt(4, 4, 4), (std::vector<double>{60, 61}));
  EXPECT_EQ(valuesAt(2, 2, 0), (std::vector<double>{15, 16}));

  // A field volume interpolates as well; a volume of no continuum kind keeps the nodes bare.
  MeshedBox bare({1, 1, 1}, 1, false, 0);
  bare.V().PropertySets = sets(1, 2);
  bare.Mesh();
  for (const Node<double>* node : bare.V().Nodes) EXPECT_TRUE(node->Properties.empty());

  MeshedBox nine({1, 1, 1}, 1, false);
  nine.V().PropertySets = sets(9, 2);
  EXPECT_EQ(MessageOf([&] { nine.Mesh(); }),
            "Error en datos: Volumen mapeado [7] con número de conjuntos de propiedades incorrecto");
  MeshedBox shorter({1, 1, 1}, 1, false);
  shorter.V().PropertySets = sets(2, 3);
  shorter.V().PropertySets[1]->Values.pop_back();
  EXPECT_EQ(MessageOf([&] { shorter.Mesh(); }), "Error en datos: Volumen mapeado [7] con número de propiedades incorrecto");
  EXPECT_TRUE(shorter.d.block.fem.Nodes.empty());
}

TEST(VolumeMappedMeshing, RefusesCubicTetrahedraAndFacesMeshedOtherwise) {
  MeshedBox cubic({1, 1, 1}, 3, true);
  EXPECT_EQ(MessageOf([&] { cubic.Mesh(); }), "Error en datos: Volumen [7] con tipo de elemento incorrecto");

  // The bottom meshed before as a quadratic area cannot lend its nodes to a linear volume.
  MeshedBox box({1, 1, 1}, 1, false);
  Area<double>* bottom = box.V().Areas[0];
  bottom->MeshNodes(box.d.block.fem.Nodes, 3, 6, 1, 0, 2, false, nullptr, 0);
  EXPECT_EQ(MessageOf([&] { box.Mesh(); }), "Error en mallado: Volumen mapeado [7] con área [" +
                                                std::to_string(bottom->Number) +
                                                "] con número de divisiones incompatible");
}

}  // namespace
}  // namespace talu
