// Results at arbitrary coordinates: node matches, interpolation inside continuum elements, the
// averaging over elements sharing the point, and the element location itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "ListingText.h"
#include "BarModel.h"
#include "elements/ElementFactory.h"
#include "elements/ElementFinite.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/Fem.h"
#include "results/ResultsAtPoint.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing::Cells;
using talu::testing::CellValue;
using talu::testing::ListingLines;

namespace {

constexpr double Tol = 1e-6;
// The location iteration stops within 1e-8 of the target: values interpolated there are off by
// up to that distance times their gradient.
constexpr double Located = 2e-8;
constexpr double Young = 2e8, Poisson = 0.3, Stress = 100;

// A plane-stress strip [0, 2] x [0, 1], 0.1 thick, pulled by 10 over its end line x = 2 and held
// along x on x = 0: the uniform stress 100, u = 100 x / E, v = -nu 100 y / E. Its left half
// [0, 1] has Young's modulus E1, its right half E2, each meshed 2 by 2; the halves share line 2.
std::string StripText(const std::string& shape, double leftYoung, double rightYoung, double poisson) {
  const auto number = [](double v) { return std::to_string(v); };
  return "ÁREAS\r\n"
         "  1   RECTÁNGULO  0 0 1 1\r\n"
         "  2   RECTÁNGULO  1 0 1 1\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1 2\r\n  2 2\r\n  3 2\r\n  4 2\r\n  5 2\r\n  6 2\r\n  7 2\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG " +
         number(leftYoung) + "  POISSON " + number(poisson) + "\r\n  2   YOUNG " + number(rightYoung) +
         "  POISSON " + number(poisson) +
         "\r\n"
         "PROPIEDADES\r\n"
         "  1   0.1\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1   TENSIÓN_PLANA  " +
         shape + "  1  1\r\n  2   TENSIÓN_PLANA  " + shape +
         "  2  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
         "  4   0   0.0  LIBRE\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
         "  1   0   0.0  0.0\r\n"
         // The end line runs upwards: its second local component points back.
         "CARGAS_LOCALES_LÍNEAS\r\n"
         "  6   1   UNIFORME  0.0  -10.0\r\n";
}

// Two moduli are taken without lateral contraction, which would differ between the halves and
// spoil the uniform stress.
void BuildStrip(Fem<double>& fem, const std::string& shape, double leftYoung = Young, double rightYoung = Young) {
  ASSERT_EQ(ReadAndMesh(fem, StripText(shape, leftYoung, rightYoung, leftYoung == rightYoung ? Poisson : 0)), "");
  ASSERT_FALSE(Analyse(fem, false));
}

// A linear field is reproduced exactly by every shape: the interpolated displacements, strains,
// stresses and von Mises value equal the closed form at points inside elements.
TEST(ResultsAtPoint, UniformTensionIsInterpolatedExactly) {
  for (const char* shape : {"CUADRÁNGULO_LINEAL", "TRIÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO", "TRIÁNGULO_CÚBICO"}) {
    Fem<double> fem(0);
    BuildStrip(fem, shape);
    for (const std::vector<double>& at : {std::vector<double>{0.7, 0.3}, {1.37, 0.81}, {0.123, 0.456}}) {
      SCOPED_TRACE(std::string(shape) + " at " + std::to_string(at[0]) + ", " + std::to_string(at[1]));
      PointResults<double> r;
      ASSERT_TRUE(EvaluateResultsAtPoint(fem, at, 1, r, Tol));
      EXPECT_EQ(r.Node, nullptr);
      const double strain = Stress / Young;
      ASSERT_EQ(r.Displacements.size(), 2u);
      EXPECT_NEAR(r.Displacements[0], strain * at[0], Located * strain);
      EXPECT_NEAR(r.Displacements[1], -Poisson * strain * at[1], Located * strain);
      ASSERT_EQ(r.Stresses.size(), 3u);
      EXPECT_NEAR(r.Stresses[0], Stress, 1e-9 * Stress);
      EXPECT_NEAR(r.Stresses[1], 0, 1e-9 * Stress);
      EXPECT_NEAR(r.Stresses[2], 0, 1e-9 * Stress);
      ASSERT_EQ(r.Strains.size(), 3u);
      EXPECT_NEAR(r.Strains[0], strain, 1e-9 * strain);
      EXPECT_NEAR(r.Strains[1], -Poisson * strain, 1e-9 * strain);
      EXPECT_NEAR(r.Equivalent, Stress, 1e-9 * Stress);

      const Node<double>* node = &*fem.Nodes.front();
      std::vector<double> moved;
      ASSERT_TRUE(FindNodeAtCoordinates(fem, at, 1, node, moved, Tol));
      EXPECT_EQ(node, nullptr);
      EXPECT_EQ(moved, r.Displacements);
    }
  }
}

// On the interface of the two materials the stress is 100 on both sides but the strain is 100 / E
// of each side: a point on the shared edge gets their mean. With the widest tolerance the drawing
// uses (1), the left element above the point accepts it as well: the search stops at that second
// element, both of the left half, which is scanned first, before the right half is reached.
TEST(ResultsAtPoint, SharedEdgeAveragesTwoElementsAndStops) {
  const double leftYoung = 1e8, rightYoung = 4e8;
  Fem<double> fem(0);
  BuildStrip(fem, "CUADRÁNGULO_LINEAL", leftYoung, rightYoung);
  PointResults<double> r;
  ASSERT_TRUE(EvaluateResultsAtPoint(fem, {1.0, 0.3}, 1, r, Tol));
  EXPECT_EQ(r.Node, nullptr);
  const double mean = (Stress / leftYoung + Stress / rightYoung) / 2;
  EXPECT_NEAR(r.Strains.at(0), mean, 1e-9 * mean);
  EXPECT_NEAR(r.Stresses.at(0), Stress, 1e-9 * Stress);
  EXPECT_NEAR(r.Displacements.at(0), Stress / leftYoung, Located * Stress / leftYoung);

  ASSERT_TRUE(EvaluateResultsAtPoint(fem, {1.0, 0.45}, 1, r, 1.0));
  EXPECT_NEAR(r.Strains.at(0), Stress / leftYoung, 1e-9 * mean);
}

// A node within 1e-6 gives its own smoothed results and itself, though it lies inside elements;
// away from nodes the error is the largest nodal error of the element holding the point.
TEST(ResultsAtPoint, NodesArePreferredAndTheErrorIsTheLargestNodalOne) {
  Fem<double> fem(0);
  BuildStrip(fem, "CUADRÁNGULO_LINEAL", 1e8, 4e8);
  for (auto& node : fem.Nodes) node->ErrorEstimate.at(1) = node->Coordinates[0] + 10 * node->Coordinates[1];
  const Node<double>* middle = nullptr;
  for (const auto& node : fem.Nodes)
    if (node->Coordinates[0] == 1 && node->Coordinates[1] == 0.5) middle = node.get();
  ASSERT_NE(middle, nullptr);
  PointResults<double> r;
  ASSERT_TRUE(EvaluateResultsAtPoint(fem, {1 + 5e-7, 0.5 - 5e-7}, 1, r, Tol));
  EXPECT_EQ(r.Node, middle);
  EXPECT_EQ(r.Strains, middle->Strains[1]);
  EXPECT_EQ(r.Stresses, middle->Stresses[1]);
  EXPECT_EQ(r.Displacements, middle->Displacements[1]);
  EXPECT_EQ(r.Equivalent, middle->EquivalentStress[1]);
  EXPECT_EQ(r.Error, middle->ErrorEstimate[1]);

  // The element [0.5, 1] x [0, 0.5]: corners 0.5, 1, 5.5 and 6.
  ASSERT_TRUE(EvaluateResultsAtPoint(fem, {0.7, 0.3}, 1, r, Tol));
  EXPECT_EQ(r.Node, nullptr);
  EXPECT_EQ(r.Error, 6);
}

// The results listing gives a free point inside an area a row marked "I" with the values
// interpolated there; a free point outside every element gives no row.
TEST(ResultsAtPoint, ListingRowOfAPointInsideAnArea) {
  Fem<double> fem(0);
  const std::string text =
      StripText("CUADRÁNGULO_LINEAL", Young, Young, Poisson) + "PUNTOS\r\n  50  0.7  0.3\r\n  51  2.5  0.5\r\n";
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, false));
  std::vector<std::string> inside, outside;
  for (const std::string& line : ListingLines(fem.WriteResultsListing(1))) {
    if (line.rfind("I\xA0" "50\xA0", 0) == 0) inside = Cells(line);
    if (const auto cells = Cells(line); !cells.empty() && cells.front() == "51") outside = cells;
  }
  ASSERT_GE(inside.size(), 3u);
  const double strain = Stress / Young;
  EXPECT_NEAR(CellValue(inside[1]), strain * 0.7, 5.0001e-5 * strain * 0.7);
  EXPECT_NEAR(CellValue(inside[2]), -Poisson * strain * 0.3, 5.0001e-5 * Poisson * strain * 0.3);
  EXPECT_TRUE(outside.empty());
}

// Outside every element, or in a model of bars only, nothing is found and the outputs stay.
TEST(ResultsAtPoint, NothingOutsideTheContinuum) {
  Fem<double> plate(0);
  BuildStrip(plate, "CUADRÁNGULO_LINEAL");

  talu::testing::BarModel bars{200e6, {0.01, 1e-4}};
  Point<double>* left = bars.AddPoint(1, {0, 0});
  Point<double>* right = bars.AddPoint(2, {4, 0});
  bars.AddLine(1, 3, 4, left, right);
  bars.Mesh();
  bars.Support(left, {1, 1, 0});
  bars.Support(right, {0, 1, 0});
  bars.Load(bars.NodeAt({2, 0}), {0, -1, 0});
  bars.Solve();

  struct Case {
    const Fem<double>& fem;
    std::vector<double> at;
  };
  for (const Case& c : {Case{plate, {2.5, 0.5}}, Case{plate, {1.0, -0.01}}, Case{bars.fem, {1.5, 0}}}) {
    PointResults<double> r;
    r.Node = &*c.fem.Nodes.front();
    r.Displacements = {7};
    r.Error = 3;
    EXPECT_FALSE(EvaluateResultsAtPoint(c.fem, c.at, 1, r, Tol));
    EXPECT_EQ(r.Node, nullptr);
    EXPECT_EQ(r.Displacements, std::vector<double>{7});
    EXPECT_EQ(r.Error, 3);
    const Node<double>* node = nullptr;
    std::vector<double> moved{7};
    EXPECT_FALSE(FindNodeAtCoordinates(c.fem, c.at, 1, node, moved, Tol));
    EXPECT_EQ(moved, std::vector<double>{7});
  }
}

// In a solid, nodes sharing x and y are told apart by z; a point inside a tetrahedron of the
// stretched block gets the exact uniform field.
TEST(ResultsAtPoint, SolidBlockNodesByZAndInteriorPoints) {
  for (const char* shape : {"HEXAEDRO_LINEAL", "TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO"}) {
    SCOPED_TRACE(shape);
    Fem<double> fem(0);
    const std::string text = std::string(
                                 "VOLÚMENES\r\n"
                                 "  1   BLOQUE  0 0 0 2 1 1\r\n"
                                 "MALLADO_LÍNEAS\r\n"
                                 "  1 2\r\n  3 2\r\n  9 2\r\n  11 2\r\n"
                                 "  2 1\r\n  4 1\r\n  5 1\r\n  6 1\r\n  7 1\r\n  8 1\r\n  10 1\r\n  12 1\r\n"
                                 "MATERIALES\r\n"
                                 "  1   YOUNG 2e8  POISSON 0.3\r\n"
                                 "ELEMENTOS_VOLÚMENES\r\n"
                                 "  1   SÓLIDO  ") +
                             shape +
                             "  1\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
                             "  5   0   0.0   LIBRE  LIBRE\r\n"
                             "  3   1   1e-7  LIBRE  LIBRE\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
                             "  1   0   LIBRE  0.0    0.0\r\n"
                             "  4   0   LIBRE  LIBRE  0.0\r\n"
                             "  5   0   LIBRE  0.0    LIBRE\r\n";
    ASSERT_EQ(ReadAndMesh(fem, text), "");
    ASSERT_FALSE(Analyse(fem, false));
    const double strain = 1e-7 / 2;
    for (double z : {0.0, 1.0}) {
      PointResults<double> r;
      ASSERT_TRUE(EvaluateResultsAtPoint(fem, {2, 1, z}, 1, r, Tol));
      ASSERT_NE(r.Node, nullptr);
      EXPECT_EQ(r.Node->Coordinates, (std::vector<double>{2, 1, z}));
      EXPECT_EQ(r.Displacements, r.Node->Displacements[1]);
    }
    PointResults<double> r;
    const std::vector<double> at{1.3, 0.35, 0.6};
    ASSERT_TRUE(EvaluateResultsAtPoint(fem, at, 1, r, Tol));
    EXPECT_EQ(r.Node, nullptr);
    ASSERT_EQ(r.Displacements.size(), 3u);
    EXPECT_NEAR(r.Displacements[0], strain * at[0], Located * strain);
    EXPECT_NEAR(r.Displacements[1], -Poisson * strain * at[1], Located * strain);
    EXPECT_NEAR(r.Displacements[2], -Poisson * strain * at[2], Located * strain);
    ASSERT_EQ(r.Stresses.size(), 6u);
    EXPECT_NEAR(r.Stresses[0], Young * strain, 1e-9 * Young * strain);
    EXPECT_NEAR(r.Equivalent, Young * strain, 1e-9 * Young * strain);
  }
}

// One element placed by hand in a plane model of its own nodes.
class HandQuadrilateral : public ::testing::Test {
 protected:
  Fem<double> fem{0};
  ElementFinite<double>* element = nullptr;

  void Place(const std::vector<std::vector<double>>& corners) {
    auto point = std::make_unique<Point<double>>();
    point->Coordinates = {0, 0};
    fem.Points.push_back(std::move(point));
    auto made = MakeAreaElement<double>(ElementKindPlaneStress, 4, 2, nullptr);
    for (std::size_t k = 0; k < corners.size(); ++k) {
      auto node = std::make_unique<Node<double>>(2, 2, 3, 2, 0);
      node->Coordinates = corners[k];
      made->Nodes.at(k) = node.get();
      fem.Nodes.push_back(std::move(node));
    }
    made->Kind = ElementKindPlaneStress;
    made->UpdateFromNodes(false);
    element = made.get();
    fem.Elements.push_back(std::move(made));
  }

  std::vector<double> At(double xi, double eta) const {
    std::vector<double> x(2);
    element->ComputePosition(xi, eta, 0, x);
    return x;
  }
};

// The edges from node 0 of this quadrilateral nearly line up, so the first iteration drifts past
// the bound; the retry from node 1 finds the point. A point outside fails the quick bounds test
// and leaves the natural coordinates as they were.
TEST_F(HandQuadrilateral, DriftingIterationIsRetriedFromNodeOne) {
  Place({{0, 0}, {1, 0}, {2.9, 0.1}, {0.2, 2.9}});
  const std::vector<double> target = At(0.1, 0.8);
  EXPECT_TRUE(IsPointInElementBounds(fem, *element, target, Tol));
  double xi = 5, eta = 5, zeta = 5;
  ASSERT_TRUE(LocatePointInElement(fem, *element, target, xi, eta, zeta, Tol));
  EXPECT_NEAR(xi, 0.1, 1e-6);
  EXPECT_NEAR(eta, 0.8, 1e-6);
  EXPECT_EQ(zeta, 0);

  xi = eta = zeta = 5;
  EXPECT_FALSE(IsPointInElementBounds(fem, *element, At(1.2, 0), Tol));
  EXPECT_FALSE(LocatePointInElement(fem, *element, At(1.2, 0), xi, eta, zeta, Tol));
  EXPECT_EQ(xi, 5);
  EXPECT_EQ(eta, 5);
}

// The displacements interpolated at a natural point are the shape-weighted nodal values: the
// bilinear field u = 1 + 2 xi + 3 xi eta is reproduced.
TEST_F(HandQuadrilateral, InterpolatedDisplacementsFollowTheShapeFunctions) {
  Place({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  const double naturals[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const auto field = [](double xi, double eta) { return 1 + 2 * xi + 3 * xi * eta; };
  for (std::size_t k = 0; k < 4; ++k)
    fem.Nodes[k]->Displacements[1] = {field(naturals[k][0], naturals[k][1]), -naturals[k][1]};
  std::vector<double> out{9, 9, 9};
  element->InterpolateDisplacements(1, 0.3, -0.6, 0, out);
  EXPECT_DOUBLE_EQ(out[0], field(0.3, -0.6));
  EXPECT_DOUBLE_EQ(out[1], 0.6);
  EXPECT_EQ(out[2], 0);
}

}  // namespace
