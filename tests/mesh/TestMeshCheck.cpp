// The check of a finished plane mesh: an element whose Jacobian determinant turns negative at a
// node, or is not positive at an integration point, folds and is refused; thin curved elements
// and collapsed corners pass. The verdicts do not change when the model is moved or scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "../model/TestFemMeshModel.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Node.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::Analyse;
using testing_support::ProgressText;
using testing_support::ReadAndMesh;
using testing_support::RecordedProgress;
using testing_support::RecordedTexts;
using testing_support::RecordProgress;

namespace {

const std::string kRefused = "Error en datos: Elemento con demasiada distorsión en área [1]";

// Where a model stands: its coordinates scaled about the origin, then moved.
struct Placement {
  const char* name;
  double scale, x, y;

  std::vector<double> Map(double u, double v) const { return {x + scale * u, y + scale * v}; }
  // A length or a point as a data text carries it, every bit kept.
  static std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  std::string Point(double u, double v) const {
    const std::vector<double> p = Map(u, v);
    return Text(p[0]) + " " + Text(p[1]);
  }
};

const Placement kAtOrigin{"at the origin", 1, 0, 0};
// Powers of two scale exactly; site coordinates keep about ten digits of an element's size.
const std::vector<Placement> kPlacements{
    kAtOrigin, {"moved", 1, 5e5, 4.6e6}, {"scaled down", 0x1p-10, 0, 0}, {"scaled up", 0x1p10, 0, 0}};

// "PUNTOS" rows numbered from first, of the placed points.
std::string PointRows(const Placement& at, int first, const std::vector<std::vector<double>>& points) {
  std::string rows;
  for (const auto& p : points) rows += "  " + std::to_string(first++) + "  " + at.Point(p[0], p[1]) + "\r\n";
  return rows;
}

// Area 1, the rectangle [0, 2] x [0, 1] in one element of the shape, in plane stress; rectangle
// asks for the rectangle area, whose elements share one element's matrices, instead of the mapped
// area of four lines.
std::string PlateText(const std::string& shape, bool rectangle = false, const Placement& at = kAtOrigin) {
  const std::string geometry =
      rectangle ? "ÁREAS\r\n  1   RECTÁNGULO  " + at.Point(0, 0) + " " + Placement::Text(2 * at.scale) + " " +
                      Placement::Text(at.scale) + "\r\n"
                : "PUNTOS\r\n" + PointRows(at, 1, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}) +
                      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
                      "3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
                      "ÁREAS\r\n  1   MAPEADA 1:4\r\n";
  return geometry +
         "MALLADO_LÍNEAS\r\n  1:4 1\r\n"
         "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
         "PROPIEDADES\r\n  1   0.1\r\n"
         "ELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  " +
         shape + "  1  1\r\n";
}

class MeshCheck : public testing::Test {
 protected:
  std::unique_ptr<Fem<double>> model = std::make_unique<Fem<double>>(0);

  void SetUp() override { RecordedProgress().clear(); }

  // Reads and meshes the text in a new model and hands its first element to change, before the
  // check runs.
  Element<double>& Meshed(const std::string& text) {
    model = std::make_unique<Fem<double>>(0);
    model->ReadData(text);
    model->GenerateMesh(nullptr);
    return *model->Elements.at(0);
  }

  // The message of the check, "" when the mesh passes.
  std::string Checked() {
    try {
      model->CheckMesh(nullptr);
    } catch (const Error<std::string>& error) {
      return error.message;
    }
    return "";
  }
};

// The bottom side node of a quadratic quadrilateral pulled up towards the right corner: its
// boundary folds there (the Jacobian is negative at that corner), yet the Jacobian is positive at
// every point where the stiffness and the volume are integrated, so nothing else refuses it.
TEST_F(MeshCheck, AFoldWithAPositiveJacobianAtTheIntegrationPointsStopsTheMeshPhase) {
  Element<double>& element = Meshed(PlateText("CUADRÁNGULO_CUADRÁTICO"));
  element.Nodes.at(4)->Coordinates = {1.55, 0.5};
  EXPECT_NO_THROW(element.ComputeStiffness(0));
  EXPECT_NO_THROW(element.ComputeVolumeMass());

  try {
    model->Mesh(RecordProgress);
    FAIL() << "the folded element was meshed";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, kRefused);
    EXPECT_EQ(error.element, &element);
  }
  EXPECT_EQ(model->ErrorElement, &element);
  // The check ends the phase: no closing text, no numbering.
  EXPECT_EQ(RecordedProgress(), (std::vector<ProgressText>{{"Chequeando mallado", 1, false}}));
  EXPECT_EQ(model->DofCount, 0);
}

TEST_F(MeshCheck, ASoundMeshPassesWithBothTexts) {
  model->ReadData(PlateText("CUADRÁNGULO_CÚBICO"));
  model->Mesh(RecordProgress);
  EXPECT_EQ(model->ErrorElement, nullptr);
  const std::vector<std::string> texts = RecordedTexts();
  const auto checking = std::find(texts.begin(), texts.end(), "Chequeando mallado");
  ASSERT_NE(checking, texts.end());
  ASSERT_NE(checking + 1, texts.end());
  EXPECT_EQ(*(checking + 1), "Chequeado mallado");
  EXPECT_EQ(RecordedProgress()[static_cast<std::size_t>(checking - texts.begin()) + 1],
            (ProgressText{"Chequeado mallado", 0, false}));
}

// Each case moves nodes of the first element of a sound one-element (two for triangles) mesh;
// positions are given as the model at the origin has them.
struct Change {
  const char* what;
  std::string shape;
  bool rectangle;
  std::function<void(Element<double>&, const Placement&)> change;
  bool refused;
};

// Node k's coordinates.
std::vector<double>& At(Element<double>& element, std::size_t k) { return element.Nodes.at(k)->Coordinates; }

// The point t of the way from node a's to node b's position (t beyond 1 lies past b).
std::vector<double> Along(Element<double>& element, std::size_t a, std::size_t b, double t) {
  const auto& p = At(element, a);
  const auto& q = At(element, b);
  return {p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])};
}

// Node k at the point (x, y) of the model as it stands at the origin.
void Put(Element<double>& element, std::size_t k, const Placement& at, double x, double y) {
  At(element, k) = at.Map(x, y);
}

TEST_F(MeshCheck, AnElementIsRefusedWhereItsJacobianTurnsNegativeWhereverTheModelStands) {
  const auto mirror = [](Element<double>& element, const Placement& at) {
    for (Node<double>* node : element.Nodes) node->Coordinates[1] = 2 * at.y - node->Coordinates[1];
  };
  const auto none = [](Element<double>&, const Placement&) {};
  // Every node of the plate (u, v) to the polar point r = 1.004 - 0.004 v, angle u pi / 32: a
  // strip along the unit arc, its elements as thin as those beside the arc of a graded ring. Their
  // Jacobian hardly changes over them, yet their boundary does not turn counter-clockwise at every
  // step about their centre.
  const auto ontoArc = [this](Element<double>&, const Placement& at) {
    for (const auto& node : model->Nodes) {
      const double u = (node->Coordinates[0] - at.x) / at.scale, v = (node->Coordinates[1] - at.y) / at.scale;
      const double r = 1.004 - 0.004 * v, angle = u * std::numbers::pi / 32;
      node->Coordinates = at.Map(r * std::cos(angle), r * std::sin(angle));
    }
  };
  const std::vector<Change> cases{
      {"a sound element", "CUADRÁNGULO_LINEAL", false, none, false},
      {"corners clockwise", "CUADRÁNGULO_LINEAL", false, mirror, true},
      {"side nodes clockwise too", "CUADRÁNGULO_CUADRÁTICO", false, mirror, true},
      // The corners alone would pass; the side node of 0-1 lies past corner 1 on the side's line.
      {"a side node past its corner", "TRIÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement&) { At(e, 3) = Along(e, 0, 1, 1.25); }, true},
      // Nearer corner 1 than a quarter of the side, the side runs back at that corner.
      {"a side node between its corners but near one", "TRIÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement&) { At(e, 3) = Along(e, 0, 1, 0.8); }, true},
      {"a side node off the middle, no nearer a corner than a quarter of the side", "TRIÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement&) { At(e, 3) = Along(e, 0, 1, 0.7); }, false},
      // A quarter of the way from the corner the determinant is 0 there and positive elsewhere.
      {"a quarter-point side node", "TRIÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement&) { At(e, 3) = Along(e, 0, 1, 0.75); }, false},
      // The bottom side node pulled up towards the right corner; see the fold above.
      {"a fold at a corner of a quadratic quadrilateral", "CUADRÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement& at) { Put(e, 4, at, 1.55, 0.5); }, true},
      // The first node of side 0-1 moved past the second one.
      {"cubic side nodes out of turn", "CUADRÁNGULO_CÚBICO", false,
       [](Element<double>& e, const Placement&) { At(e, 4) = Along(e, 0, 1, 0.8); }, true},
      {"a cubic triangle's second side node past its corner", "TRIÁNGULO_CÚBICO", false,
       [](Element<double>& e, const Placement&) { At(e, 7) = Along(e, 2, 1, -0.2); }, true},
      // A quadrilateral standing for a triangle: the determinant is 0 at both ends of the side.
      {"a collapsed side", "CUADRÁNGULO_CUADRÁTICO", false,
       [](Element<double>& e, const Placement&) { At(e, 3) = At(e, 7) = At(e, 0); }, false},
      {"thin quadratic triangles along an arc", "TRIÁNGULO_CUADRÁTICO", false, ontoArc, false},
      {"thin cubic triangles along an arc", "TRIÁNGULO_CÚBICO", false, ontoArc, false},
      {"a thin cubic quadrilateral along an arc", "CUADRÁNGULO_CÚBICO", false, ontoArc, false},
      // Elements of the rectangle share one element's matrices: the area is not checked.
      {"a fold in a rectangle", "CUADRÁNGULO_CUADRÁTICO", true,
       [](Element<double>& e, const Placement& at) { Put(e, 4, at, 1.55, 0.5); }, false},
  };
  for (const Placement& at : kPlacements)
    for (const Change& c : cases) {
      c.change(Meshed(PlateText(c.shape, c.rectangle, at)), at);
      EXPECT_EQ(Checked(), c.refused ? kRefused : "") << c.what << ", " << at.name;
    }
}

// The quarter of the ring 1 <= r <= 2 in plane stress under the inner pressure 1000, held on its
// straight sides: line 1 from (1, 0) to (2, 0) in the divisions and spacing ratio of grading, the
// arcs in eight. Points 1 to 5: the centre, (1, 0), (2, 0), (0, 2), (0, 1).
std::string AnnulusText(const std::string& shape, const std::string& grading, const Placement& at) {
  return "PUNTOS\r\n" + PointRows(at, 1, {{0, 0}, {1, 0}, {2, 0}, {0, 2}, {0, 1}}) +
         "LÍNEAS\r\n  1 POLINOMIAL 2 3\r\n  2 ARCO 1 3 4\r\n  3 POLINOMIAL 4 5\r\n  4 ARCO 1 2 5\r\n"
         "ÁREAS\r\n  1 MAPEADA 1:4\r\n"
         "MALLADO_LÍNEAS\r\n  1 " +
         grading +
         "\r\n  2 8\r\n"
         "MATERIALES\r\n  1 YOUNG 2e8 POISSON 0.3\r\n"
         "PROPIEDADES\r\n  1 1.0\r\n"
         "ELEMENTOS_ÁREAS\r\n  1 TENSIÓN_PLANA " +
         shape +
         " 1 1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  1 1 LIBRE 0.0\r\n  3 1 0.0 LIBRE\r\n"
         "CARGAS_LOCALES_LÍNEAS\r\n  4 1 UNIFORME 0.0 -1000\r\n";
}

// The square [0, 10]^2 less the circle of radius 3 about its centre, a free area of quadratic
// triangles of the size given at its points (the circle in four quarter arcs from (8, 5)).
std::string PlateWithHoleText(double size, const Placement& at) {
  return "PUNTOS\r\n" + PointRows(at, 1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}) +
         PointRows(at, 10, {{5, 5}, {8, 5}, {5, 8}, {2, 5}, {5, 2}}) +
         "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 4\r\n  4 POLINOMIAL 4 1\r\n"
         "  10 ARCO 10 11 12\r\n  11 ARCO 10 12 13\r\n  12 ARCO 10 13 14\r\n  13 ARCO 10 14 11\r\n"
         "ÁREAS\r\n  1 LIBRE 1 2 3 4 10 11 12 13\r\n"
         "MALLADO_PUNTOS\r\n  1,2,3,4,11,12,13,14 " +
         Placement::Text(size * at.scale) +
         "\r\n"
         "MATERIALES\r\n  1 YOUNG 2e8 POISSON 0.3\r\n"
         "PROPIEDADES\r\n  1 1.0\r\n"
         "ELEMENTOS_ÁREAS\r\n  1 TENSIÓN_PLANA TRIÁNGULO_CUADRÁTICO 1 1\r\n";
}

// Lamé's ring in plane stress, a = 1, b = 2, p = 1000: sr = A - B / r^2, sc = A + B / r^2 with
// A = p a^2 / (b^2 - a^2), B = A b^2, and u = ((1 - nu) A r + (1 + nu) B / r) / E.
constexpr double kYoung = 2e8, kPoisson = 0.3, kA = 1000.0 / 3, kB = 4 * kA;
double LameDisplacement(double r) { return ((1 - kPoisson) * kA * r + (1 + kPoisson) * kB / r) / kYoung; }

// Thin elements beside the arcs, graded towards either arc: at the inner arc u = 9.8333e-6 and the
// von Mises stress sqrt(sr^2 - sr sc + sc^2) = 2333.3. Graded away from the inner arc the
// elements there are coarse, and the stress at the arc only comes within a percent.
TEST(MeshCheckModels, CurvedElementsOfAGradedQuarterAnnulusMeetLame) {
  struct Case {
    const char* shape;
    const char* grading;
    double displacementTolerance, stressTolerance;  // relative
  };
  const double vonMises = std::sqrt(1000.0 * 1000 + 1000 * (kA + kB) + (kA + kB) * (kA + kB));
  for (const Case c : {Case{"TRIÁNGULO_CÚBICO", "10 50", 1e-4, 1e-4}, Case{"TRIÁNGULO_CUADRÁTICO", "20 1000", 1e-4, 1e-4},
                       Case{"CUADRÁNGULO_CÚBICO", "8 1000", 1e-4, 1e-4},
                       Case{"TRIÁNGULO_CÚBICO", "10 0.01", 1e-3, 1e-2}}) {
    const std::string where = std::string(c.shape) + " " + c.grading;
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, AnnulusText(c.shape, c.grading, kAtOrigin)), "") << where;
    ASSERT_FALSE(Analyse(fem, false)) << where;
    int inner = 0;
    for (const auto& node : fem.Nodes) {
      const double x = node->Coordinates[0], y = node->Coordinates[1];
      if (std::abs(y) > 1e-12) continue;
      // Along the held side y = 0 the displacement is radial.
      EXPECT_NEAR(node->Displacements[1][0], LameDisplacement(x), 1e-3 * LameDisplacement(1)) << where << ", x " << x;
      if (std::abs(x - 1) > 1e-12) continue;
      ++inner;
      EXPECT_NEAR(node->Displacements[1][0], LameDisplacement(1), c.displacementTolerance * LameDisplacement(1))
          << where;
      EXPECT_NEAR(node->EquivalentStress.at(1), vonMises, c.stressTolerance * vonMises) << where;
    }
    EXPECT_EQ(inner, 1) << where;
  }
}

// The annulus passes at every scale. The hole's arcs in one element a quarter each put side
// nodes on the arc that fold the triangles beside it, which are refused with the one named; a
// smaller size meshes soundly.
TEST(MeshCheckModels, VerdictsOnCurvedMeshesStandWhereverTheModelStands) {
  for (const Placement& at : kPlacements) {
    Fem<double> annulus(0);
    EXPECT_EQ(ReadAndMesh(annulus, AnnulusText("TRIÁNGULO_CÚBICO", "10 50", at)), "") << at.name;
    Fem<double> fine(0);
    EXPECT_EQ(ReadAndMesh(fine, PlateWithHoleText(4, at)), "") << at.name;
    Fem<double> coarse(0);
    EXPECT_EQ(ReadAndMesh(coarse, PlateWithHoleText(5, at)), kRefused) << at.name;
    // The element named has a side node on the hole.
    const Element<double>* named = coarse.ErrorElement;
    ASSERT_NE(named, nullptr) << at.name;
    const std::vector<double> centre = at.Map(5, 5);
    const auto onHole = [&](const Node<double>* node) {
      const double r = std::hypot(node->Coordinates[0] - centre[0], node->Coordinates[1] - centre[1]);
      return std::abs(r - 3 * at.scale) < 1e-9 * at.scale;
    };
    EXPECT_TRUE(std::any_of(named->Nodes.begin() + 3, named->Nodes.end(), onHole)) << at.name;
  }
}

}  // namespace
