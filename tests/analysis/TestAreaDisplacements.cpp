// Prescribed displacements of areas carried onto their nodes: the whole row, the window of a
// partial row, local axes in space, the area meshed by Gmsh, and a block pulled through its face.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../model/DataTextRoad.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::ReadAndMesh;

namespace {

using Raise = Error<std::string>;

// The rectangle [0, 4] x [0, 2] in 4 x 2 bilinear cells; state 1 exists through a point row.
const std::string kRectangle =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 4 2\r\n"
    "MALLADO_LÍNEAS\r\n"
    "  1 4\r\n  2 2\r\n  3 4\r\n  4 2\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  1   1   0.0  0.0\r\n";

// The block [0, 2] x [0, 1] x [0, 1], every edge in two divisions, in linear hexahedra. The face
// x = 0 is free along x; its corners hold the rigid motions across it. State 1 is given, empty.
const std::string kBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "MALLADO_LÍNEAS\r\n"
    "  1 2\r\n  2 2\r\n  3 2\r\n  4 2\r\n  5 2\r\n  6 2\r\n  7 2\r\n  8 2\r\n  9 2\r\n  10 2\r\n  11 2\r\n  12 2\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  1   0   LIBRE  0.0    0.0\r\n"
    "  4   0   LIBRE  LIBRE  0.0\r\n"
    "  5   0   LIBRE  0.0    LIBRE\r\n"
    "  1   1   LIBRE  LIBRE  LIBRE\r\n";

// The area whose middle (u = v = 0) lies at the place.
Area<double>& AreaAt(Fem<double>& fem, const std::vector<double>& place) {
  for (const auto& area : fem.Areas) {
    std::vector<double> middle;
    area->ComputePosition(0, 0, middle);
    double gap = 0;
    for (std::size_t k = 0; k < place.size(); ++k) gap += std::fabs(middle.at(k) - place[k]);
    if (gap < 1e-9) return *area;
  }
  throw Raise(ErrorCodeInternal, "no area there");
}

void SetRow(Area<double>& area, int state, std::vector<double> values, std::vector<char> flags, bool local) {
  const auto s = static_cast<std::size_t>(state);
  area.PrescribedValues.resize(s + 1);
  area.PrescribedFlags.resize(s + 1);
  area.PrescribedLocal.resize(s + 1);
  area.PrescribedValues[s] = std::move(values);
  area.PrescribedFlags[s] = std::move(flags);
  area.PrescribedLocal[s] = local ? 1 : 0;
}

using Corner = std::pair<double, double>;

// The nodes of the faces whose first nodes are the given corners.
std::set<const Node<double>*> NodesOfFacesAt(const Area<double>& area, const std::set<Corner>& firsts) {
  std::set<const Node<double>*> nodes;
  for (const auto& face : area.ElementNodes)
    if (firsts.count({face.at(0)->Coordinates.at(0), face.at(0)->Coordinates.at(1)}) != 0)
      nodes.insert(face.begin(), face.end());
  return nodes;
}

// Every cell of the rectangle has its lower left corner first and the last cell ends at (3, 2), so
// a cell whose first node is (x, y) stands at u = 2x/3 - 1, v = y - 1 against the window of the
// first line (4 long) and the second (2 long), widened by 0.001.
struct WindowCase {
  const char* name;
  std::vector<double> distances;  // none: a whole row
  std::set<Corner> faces;         // first nodes of the faces the row reaches
};

TEST(AreaDisplacements, RowReachesTheFacesOfItsWindow) {
  const std::set<Corner> all{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
  const std::vector<WindowCase> cases{
      {"whole row", {}, all},
      {"partial row of zero distances", {0, 0, 0, 0}, all},
      // u in [-0.5, 0.5], v in [-1, -0.5]
      {"middle of the bottom row", {1, 1, 0, 1.5}, {{1, 0}, {2, 0}}},
      // u from -1/3 + 0.0005: the cells at x = 1 lie 0.0005 outside
      {"just inside the widening", {4.0 / 3 + 0.001, 0, 0, 0}, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}}},
      // u from -1/3 + 0.002
      {"beyond the widening", {4.0 / 3 + 0.004, 0, 0, 0}, {{2, 0}, {3, 0}, {2, 1}, {3, 1}}},
  };
  for (const WindowCase& c : cases) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kRectangle, true), "");
    Area<double>& area = *fem.Areas.at(0);
    std::vector<double> values{0.5, 0.7};
    values.insert(values.end(), c.distances.begin(), c.distances.end());
    SetRow(area, 0, values, {1, 0}, false);
    fem.ImposeAreaDisplacements(area, 0);
    const auto reached = NodesOfFacesAt(area, c.faces);
    for (const auto& node : fem.Nodes) {
      const bool inside = reached.count(node.get()) != 0;
      const std::string where = std::string(c.name) + " at (" + std::to_string(node->Coordinates[0]) + ", " +
                                std::to_string(node->Coordinates[1]) + ")";
      EXPECT_EQ(node->PrescribedFlags[0], (std::vector<char>{inside ? char(1) : char(0), 0})) << where;
      EXPECT_EQ(node->PrescribedValues[0][0], inside ? 0.5 : 0.0) << where;
      // The free component keeps its value.
      EXPECT_EQ(node->PrescribedValues[0][1], 0.0) << where;
      EXPECT_TRUE(node->PrescribedLocal[0].empty()) << where;
    }
  }
}

// The area comes after the lines: at the nodes of the bottom line its x wins, the line's y stays.
TEST(AreaDisplacements, AreaRowOverwritesALineRowAtSharedNodes) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, kRectangle, true), "");
  Line<double>& bottom = *fem.Lines.at(0);
  bottom.PrescribedValues = {{0.1, 0.2}};
  bottom.PrescribedFlags = {{1, 1}};
  SetRow(*fem.Areas.at(0), 0, {0.5, 0.7}, {1, 0}, false);
  fem.ImposeDisplacements(nullptr);
  for (const auto& node : fem.Nodes) {
    const bool onBottom = node->Coordinates[1] == 0;
    EXPECT_EQ(node->PrescribedValues[0][0], 0.5);
    EXPECT_EQ(node->PrescribedValues[0][1], onBottom ? 0.2 : 0.0);
    EXPECT_EQ(node->PrescribedFlags[0], (std::vector<char>{1, onBottom ? char(1) : char(0)}));
  }
}

TEST(AreaDisplacements, UnmeshedAreaIsRefusedEvenWhenAllFree) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, kRectangle, false), "");
  SetRow(*fem.Areas.at(0), 1, {0, 0}, {0, 0}, false);
  try {
    fem.ImposeAreaDisplacements(*fem.Areas[0], 1);
    FAIL();
  } catch (const Raise& error) {
    EXPECT_EQ(error.message, "Error en datos: Área no mallada [1] con desplazamiento global");
  }
}

// A local row on the end face x = 2 gives every node of the face the face's axes: two unit
// tangents in the face and the normal along x, right-handed.
TEST(AreaDisplacements, LocalRowInSpaceGivesTheFaceAxes) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, kBlock, true), "");
  Area<double>& face = AreaAt(fem, {2, 0.5, 0.5});
  SetRow(face, 1, {0, 0, 0.01}, {0, 0, 1}, true);
  fem.ImposeAreaDisplacements(face, 1);
  int reached = 0;
  for (const auto& node : fem.Nodes) {
    const auto& axes = node->PrescribedLocal[1];
    if (node->Coordinates[0] != 2) {
      EXPECT_TRUE(axes.empty());
      continue;
    }
    ++reached;
    EXPECT_EQ(node->PrescribedFlags[1], (std::vector<char>{0, 0, 1}));
    EXPECT_EQ(node->PrescribedValues[1][2], 0.01);
    ASSERT_EQ(axes.size(), 9u);
    const std::vector<double> t0(axes.begin(), axes.begin() + 3), t1(axes.begin() + 3, axes.begin() + 6);
    EXPECT_NEAR(std::fabs(axes[6]), 1, 1e-12);
    EXPECT_NEAR(axes[7], 0, 1e-12);
    EXPECT_NEAR(axes[8], 0, 1e-12);
    EXPECT_NEAR(t0[0], 0, 1e-12);
    EXPECT_NEAR(t1[0], 0, 1e-12);
    EXPECT_NEAR(t0[1] * t0[1] + t0[2] * t0[2], 1, 1e-12);
    EXPECT_NEAR(t0[1] * t1[1] + t0[2] * t1[2], 0, 1e-12);
    EXPECT_NEAR(t0[1] * t1[2] - t0[2] * t1[1], axes[6], 1e-12);
  }
  EXPECT_EQ(reached, 9);
}

// The rows are asked, not the nodes, so the answer holds before meshing; a field has no inclined
// supports whatever its rows say.
TEST(AreaDisplacements, InclinedSupportsOfLocalAreaRowsAndFields) {
  {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kBlock, false), "");
    EXPECT_FALSE(fem.HasInclinedSupports());
    SetRow(AreaAt(fem, {2, 0.5, 0.5}), 1, {0, 0, 0.01}, {0, 0, 1}, true);
    EXPECT_TRUE(fem.HasInclinedSupports());
    fem.Areas.at(0)->ElementKind = 14;
    EXPECT_FALSE(fem.HasInclinedSupports());
  }
  {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kRectangle, false), "");
    fem.Points.at(0)->PrescribedLocal = {{0.3}};
    EXPECT_TRUE(fem.HasInclinedSupports());
    fem.Areas.at(0)->ElementKind = 14;
    EXPECT_FALSE(fem.HasInclinedSupports());
  }
}

// An area meshed by Gmsh whose axes at every node are the given rows.
class AreaOfGmsh : public Area<double> {
 public:
  explicit AreaOfGmsh(DenseMatrix<double> axes) : Area<double>(AreaMeshGmsh), axes_(std::move(axes)) {}
  void MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback, int) override {}
  void ComputePosition(double, double, std::vector<double>& point) const override { point.assign(3, 0); }
  void ComputeAxes(double, double, DenseMatrix<double>& axes, const std::vector<double>&, bool) const override {
    axes = axes_;
  }
  void ComputeNormal(double, double, std::vector<double>& normal, const std::vector<double>&, bool,
                     int) const override {
    normal = axes_.at(2);
  }

 private:
  DenseMatrix<double> axes_;
};

struct GmshCase {
  const char* name;
  DenseMatrix<double> axes;
  std::vector<double> values;
  std::vector<char> flags;
  bool local;
  std::vector<double> nodeValues;
  std::vector<char> nodeFlags;
  std::vector<double> nodeAxes;
};

TEST(AreaDisplacements, GmshAreaTakesTheWholeRowAndAxisNormalsDirectly) {
  const DenseMatrix<double> down{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  const DenseMatrix<double> slanted{{0, 0, 1}, {0.8, -0.6, 0}, {0.6, 0.8, 0}};
  const std::vector<GmshCase> cases{
      {"normal along -z", down, {0, 0, 0.01}, {0, 0, 1}, true, {0, 0, -0.01}, {0, 0, 1}, {}},
      {"slanted normal", slanted, {0, 0, 0.01}, {0, 0, 1}, true, {0, 0, 0.01}, {0, 0, 1},
       {0, 0, 1, 0.8, -0.6, 0, 0.6, 0.8, 0}},
      {"more than the normal", down, {0.02, 0, 0.01}, {1, 0, 1}, true, {0.02, 0, 0.01}, {1, 0, 1},
       {1, 0, 0, 0, -1, 0, 0, 0, -1}},
      // The distances of a partial row are not applied: the whole area takes the row.
      {"global partial row", slanted, {0.02, 0.03, 0, 5, 5, 5, 5}, {1, 1, 0}, false, {0.02, 0.03, 0}, {1, 1, 0},
       {0.5}},
  };
  for (const GmshCase& c : cases) {
    std::vector<std::unique_ptr<Node<double>>> nodes;
    AreaOfGmsh area(c.axes);
    area.Number = 7;
    for (int k = 0; k < 3; ++k) {
      nodes.push_back(std::make_unique<Node<double>>(3, 3, 6, 1, 0));
      nodes.back()->Coordinates = {double(k), 1, 2};
      nodes.back()->EquationsCoupled = {0, 1, 2};
      // An earlier angle, to be replaced or dropped where the row is local.
      nodes.back()->PrescribedLocal.assign(1, {0.5});
    }
    area.ElementNodes = {{nodes[0].get(), nodes[1].get(), nodes[2].get()}};
    SetRow(area, 0, c.values, c.flags, c.local);
    Fem<double> fem(0);
    fem.ImposeAreaDisplacements(area, 0);
    for (const auto& node : nodes) {
      EXPECT_EQ(node->PrescribedValues[0], c.nodeValues) << c.name;
      EXPECT_EQ(node->PrescribedFlags[0], c.nodeFlags) << c.name;
      EXPECT_EQ(node->PrescribedLocal[0], c.nodeAxes) << c.name;
    }
  }
}

// The block pulled by 1e-7 at its end face, the face x = 0 held along x by an area row: the
// uniform stretch gives the reactions E A u / L on both faces. The end face's row may be global or
// the normal component of a local row (every node of the face an inclined support).
TEST(AreaDisplacements, BlockPulledThroughItsEndFace) {
  const double pull = 1e-7, force = 2e8 * 1 * pull / 2, contraction = -0.3 * (pull / 2) * 1;
  for (bool local : {false, true}) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kBlock, false), "");
    SetRow(AreaAt(fem, {0, 0.5, 0.5}), 0, {0, 0, 0}, {1, 0, 0}, false);
    Area<double>& end = AreaAt(fem, {2, 0.5, 0.5});
    if (local) {
      DenseMatrix<double> axes;
      end.ComputeAxes(0, 0, axes, {}, true);
      SetRow(end, 1, {0, 0, pull * axes.at(2).at(0)}, {0, 0, 1}, true);
    } else {
      SetRow(end, 1, {pull, 0, 0}, {1, 0, 0}, false);
    }
    fem.Mesh(nullptr);
    EXPECT_EQ(fem.HasInclinedSupports(), local);
    fem.Iterative = 0;
    fem.MatrixStorage = MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
    double pulled = 0, held = 0;
    for (const auto& node : fem.Nodes) {
      const double x = node->Coordinates[0];
      if (x == 2) {
        pulled += node->Loads[1][0];
        EXPECT_NEAR(node->Displacements[1][0], pull, 1e-9 * pull) << "local " << local;
      }
      if (x == 0) held += node->Loads[1][0];
    }
    EXPECT_NEAR(pulled, force, 1e-9 * force) << "local " << local;
    EXPECT_NEAR(held, -force, 1e-9 * force) << "local " << local;
    EXPECT_NEAR(fem.Points.at(6)->Node->Displacements[1][1], contraction, 1e-9 * std::abs(contraction))
        << "local " << local;
  }
}

}  // namespace

// A partial row read from the data text: the mesher puts nodes at the window's edges and exactly
// the nodes inside the window are prescribed, with cells of several widths.
TEST(AreaDisplacements, PartialRowFromTheTextHoldsTheNodesOfItsWindow) {
  const std::string text =
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 10 4\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 5\r\n  2 3\r\n  3 5\r\n  4 3\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
      "  1   1   0.5  LIBRE  1.5  2.0  1.0  0.0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text, true), "");
  std::set<double> xs, ys;
  int held = 0;
  for (const auto& node : fem.Nodes) {
    const double x = node->Coordinates[0], y = node->Coordinates[1];
    xs.insert(x);
    ys.insert(y);
    const bool inside = x > 1.5 - 1e-9 && x < 8 + 1e-9 && y > 1 - 1e-9;
    held += inside;
    EXPECT_EQ(node->PrescribedFlags[1], (std::vector<char>{inside ? char(1) : char(0), 0}))
        << "(" << x << ", " << y << ")";
  }
  EXPECT_EQ(xs.count(1.5) + xs.count(8.0) + ys.count(1.0), 3u);
  EXPECT_GT(held, 4);
}
