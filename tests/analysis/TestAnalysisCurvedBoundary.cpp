// An area bounded by arcs, taken from a data text through mesh and analysis: its boundary nodes lie
// on its arcs, so that refining them brings the answer closer to the closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../mesh/EntitiesByPlace.h"
#include "../model/DataTextRoad.h"
#include "analysis/AnalysisStaticLineal.h"
#include "elements/Element.h"
#include "elements/Integration.h"
#include "elements/ShapeFunctions.h"
#include "elements/Integration.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Line.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::LineWhere;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::ReadAndMeshThroughGmsh;

namespace {

// A quarter of a thick cylinder, radii 1 and 2, in plane stress (E 2e8, nu 0.3, thickness 1), held
// on its straight lines by rollers and pressed by 1000 on its inner arc (line 4). Line 1 runs out
// from (1, 0) with the radial divisions and spacing ratio given; both arcs take the same divisions.
std::string QuarterAnnulus(int radial, const std::string& ratio, int round, const std::string& shape) {
  const std::string arcs = std::to_string(round);
  return "PUNTOS\r\n"
         "  1  0 0\r\n  2  1 0\r\n  3  2 0\r\n  4  0 2\r\n  5  0 1\r\n"
         "LÍNEAS\r\n"
         "  1  POLINOMIAL 2 3\r\n  2  ARCO 1 3 4\r\n  3  POLINOMIAL 4 5\r\n  4  ARCO 1 2 5\r\n"
         "ÁREAS\r\n"
         "  1  MAPEADA 1:4\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1 " + std::to_string(radial) + " " + ratio + "\r\n  2 " + arcs + "\r\n  4 " + arcs + "\r\n"
         "MATERIALES\r\n"
         "  1  YOUNG 2e8  POISSON 0.3\r\n"
         "PROPIEDADES\r\n"
         "  1  1\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1  TENSIÓN_PLANA  " + shape + "  1  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
         "  1  0  LIBRE 0.0\r\n  3  0  0.0 LIBRE\r\n"
         "CARGAS_LOCALES_LÍNEAS\r\n"
         "  4  1  UNIFORME 0.0 -1000\r\n";
}

// Lamé at the bore: radial stress -p, hoop stress p (b² + a²)/(b² - a²), von Mises of the two.
double LameVonMises() {
  const double p = 1000, a = 1, b = 2;
  const double radial = -p, hoop = p * (b * b + a * a) / (b * b - a * a);
  return std::sqrt(radial * radial - radial * hoop + hoop * hoop);
}

// Meshes and solves the model; checks that every node of both arcs lies on its circle to
// round-off and returns the von Mises stress at (1, 0) from the plane stresses there.
double VonMisesAtTheBore(const std::string& text, const std::string& where) {
  Fem<double> fem(0);
  EXPECT_EQ(ReadAndMesh(fem, text), "") << where;
  if (fem.Nodes.empty()) return 0;
  for (const auto& line : fem.Lines) {
    if (line->Number != 2 && line->Number != 4) continue;
    const double radius = line->Number == 2 ? 2 : 1;
    for (const Node<double>* node : line->Nodes)
      EXPECT_NEAR(std::hypot(node->Coordinates[0], node->Coordinates[1]), radius, 4e-16 * radius)
          << where << ", line " << line->Number;
  }
  EXPECT_FALSE(Analyse(fem, false)) << where;
  for (const auto& node : fem.Nodes)
    if (node->Coordinates[0] == 1 && node->Coordinates[1] == 0) {
      const auto& s = node->Stresses.at(1);
      return std::sqrt(s.at(0) * s.at(0) - s[0] * s.at(1) + s[1] * s[1] + 3 * s.at(2) * s[2]);
    }
  ADD_FAILURE() << where << ": no node at (1, 0)";
  return 0;
}

const char* const kShapes[] = {"CUADRÁNGULO_CUADRÁTICO", "CUADRÁNGULO_CÚBICO"};

}  // namespace

// Refined alike in both directions, the quarter annulus closes in on Lamé from one mesh to the next.
TEST(CurvedBoundary, RefiningTheQuarterAnnulusClosesInOnLame) {
  const double exact = LameVonMises();
  for (const char* shape : kShapes) {
    std::vector<double> errors;
    for (int round : {8, 16, 32}) {
      const std::string where = std::string(shape) + " " + std::to_string(round);
      errors.push_back(std::fabs(VonMisesAtTheBore(QuarterAnnulus(round / 2, "1", round, shape), where) - exact));
    }
    EXPECT_LT(errors[1], errors[0] / 2) << shape;
    EXPECT_LT(errors[2], errors[1] / 2) << shape;
    EXPECT_LT(errors[2], 1e-3 * exact) << shape;
  }
}

// With the radial divisions kept, dividing the arcs more changes the answer ever less, one way,
// and it stays within the radial divisions' own error of Lamé.
TEST(CurvedBoundary, MoreArcDivisionsChangeTheAnswerEverLessOneWay) {
  const double exact = LameVonMises();
  for (const char* shape : kShapes) {
    std::vector<double> found;
    for (int round : {8, 16, 32})
      found.push_back(VonMisesAtTheBore(QuarterAnnulus(20, "1", round, shape), std::string(shape) + " " +
                                                                                  std::to_string(round)));
    const double first = found[1] - found[0], second = found[2] - found[1];
    EXPECT_GE(first * second, 0) << shape;
    EXPECT_LT(std::fabs(second), std::fabs(first) / 2) << shape;
    for (double value : found) EXPECT_NEAR(value, exact, 5e-4 * exact) << shape;
  }
}

// A first row of elements thinner than the arc's sagitta per division meshes and solves: the arc's
// nodes stay on it, so the thin row cannot fold against them.
TEST(CurvedBoundary, AStronglyGradedRowAtTheArcMeshesAndSolves) {
  const double exact = LameVonMises();
  for (const char* ratio : {"1000", "0.001"}) {
    const double found = VonMisesAtTheBore(QuarterAnnulus(20, ratio, 32, kShapes[0]), ratio);
    EXPECT_NEAR(found, exact, 0.02 * exact) << ratio;
  }
}

namespace {

// The quarter plate 0..3 x 0..3 less the quarter disc of radius 1.2 about the origin, 0.5 thick in
// plane stress (E 2e5, nu 0.3), held by rollers on x = 0 and y = 0 and pulled by a uniform stress of
// 60 along x: 30 per unit of projected length (the stress times the thickness) on x = 3, and -30 on
// the arc, whose outward normal turns away from x. Own road: the free mesher; Gmsh's: the square
// extruded from its base less the disc.
constexpr double kPull = 60, kPlateYoung = 2e5, kPlatePoisson = 0.3;

std::string HoledQuarterPlateRest(int area, int base, int side, int pulled, int arc, const std::string& shape) {
  const auto row = [](int number, const std::string& rest) { return "  " + std::to_string(number) + "  " + rest + "\r\n"; };
  return "MALLADO_ÁREAS\r\n" + row(area, "0.3") +
         "MATERIALES\r\n  1  YOUNG 2e5  POISSON 0.3\r\nPROPIEDADES\r\n  1  0.5\r\nELEMENTOS_ÁREAS\r\n" +
         row(area, "TENSIÓN_PLANA  " + shape + "  1  1") + "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" +
         row(base, "0  LIBRE 0.0") + row(side, "0  0.0 LIBRE") + "CARGAS_GLOBALES_LÍNEAS\r\n" +
         row(pulled, "1  UNIFORME 30 0") + row(arc, "1  UNIFORME -30 0");
}

std::string HoledQuarterPlateOwn(const std::string& shape) {
  return "PUNTOS\r\n  1  1.2 0\r\n  2  3 0\r\n  3  3 3\r\n  4  0 3\r\n  5  0 1.2\r\n  6  0 0\r\n"
         "LÍNEAS\r\n  1  POLINOMIAL 1 2\r\n  2  POLINOMIAL 2 3\r\n  3  POLINOMIAL 3 4\r\n  4  POLINOMIAL 4 5\r\n"
         "  5  ARCO 6 1 5\r\n"
         "ÁREAS\r\n  1  LIBRE 1:5\r\n" +
         HoledQuarterPlateRest(1, 1, 4, 2, 5, shape);
}

// The Gmsh road names its entities itself: they are found by place on a first reading.
std::string HoledQuarterPlateGmsh(const std::string& shape) {
  const std::string geometry = "PUNTOS\r\n  1  0 0\r\n  2  3 0\r\nLÍNEAS\r\n  1  POLINOMIAL 1 2\r\n"
                               "ÁREAS\r\n  1  EXTRUSIÓN 1 0 3\r\n  2  CÍRCULO 0 0 1.2\r\n  3  RESTA 1 2\r\n";
  Fem<double> fem(0);
  if (!ReadAndMesh(fem, geometry, false).empty() || fem.Areas.size() != 1) return "";
  const auto on = [](std::size_t axis, double value) {
    return [=](const std::vector<double>& at) { return std::fabs(at.at(axis) - value) < 1e-9; };
  };
  const auto round = [](const std::vector<double>& at) { return std::fabs(std::hypot(at.at(0), at.at(1)) - 1.2) < 1e-9; };
  return geometry + HoledQuarterPlateRest(fem.Areas[0]->Number, LineWhere(fem, on(1, 0)), LineWhere(fem, on(0, 0)),
                                          LineWhere(fem, on(0, 3)), LineWhere(fem, round), shape);
}

}  // namespace

// Any isoparametric element holds a uniform stress exactly, curved sides and all, when the loads on
// its sides are integrated along their own shape: every node moves as the uniform strain says and
// holds the pull, on either road and for every shape.
TEST(CurvedBoundary, AUniformStressIsExactOnTheHoledPlateForEveryShapeAndRoad) {
  const double strain = kPull / kPlateYoung;
  const char* const shapes[] = {"TRIÁNGULO_LINEAL",   "TRIÁNGULO_CUADRÁTICO",   "TRIÁNGULO_CÚBICO",
                                "CUADRÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO", "CUADRÁNGULO_CÚBICO"};
  for (bool gmsh : {false, true})
    for (const char* shape : shapes) {
      SCOPED_TRACE(std::string(gmsh ? "Gmsh " : "own ") + shape);
      Fem<double> fem(0);
      ASSERT_EQ(gmsh ? ReadAndMeshThroughGmsh(fem, HoledQuarterPlateGmsh(shape)) : ReadAndMesh(fem, HoledQuarterPlateOwn(shape)), "");
      ASSERT_FALSE(Analyse(fem, false));
      double worstMove = 0, worstStress = 0;
      for (const auto& node : fem.Nodes) {
        const double x = node->Coordinates[0], y = node->Coordinates[1];
        const auto& u = node->Displacements.at(1);
        const auto& s = node->Stresses.at(1);
        worstMove = std::max({worstMove, std::fabs(u.at(0) - strain * x), std::fabs(u.at(1) + kPlatePoisson * strain * y)});
        worstStress = std::max({worstStress, std::fabs(s.at(0) - kPull), std::fabs(s.at(1)), std::fabs(s.at(2))});
      }
      EXPECT_LT(worstMove, 1e-9 * 3 * strain);
      EXPECT_LT(worstStress, 1e-9 * kPull);
    }
}

namespace {

// Lamé's thick cylinder in plane strain (radii 1 and 2, E 2e5, nu 0.3, an inner pressure of 100) as
// a quarter annulus in free cubic triangles of the size given, held by rollers on its straight
// lines. Own road: the free mesher; Gmsh's: the square extruded from its base cut by both discs.
std::string LameQuarterRest(int area, int base, int side, int bore, const std::string& size) {
  const auto row = [](int number, const std::string& rest) { return "  " + std::to_string(number) + "  " + rest + "\r\n"; };
  return "MALLADO_ÁREAS\r\n" + row(area, size) + "MATERIALES\r\n  1  YOUNG 2e5  POISSON 0.3\r\nELEMENTOS_ÁREAS\r\n" +
         row(area, "DEFORMACIÓN_PLANA  TRIÁNGULO_CÚBICO  1") + "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" +
         row(base, "0  LIBRE 0.0") + row(side, "0  0.0 LIBRE") + "CARGAS_LOCALES_LÍNEAS\r\n" +
         row(bore, "1  UNIFORME 0.0 -100");
}

std::string LameQuarterOwn(const std::string& size) {
  return "PUNTOS\r\n  1  0 0\r\n  2  1 0\r\n  3  2 0\r\n  4  0 2\r\n  5  0 1\r\n"
         "LÍNEAS\r\n  1  POLINOMIAL 2 3\r\n  2  ARCO 1 3 4\r\n  3  POLINOMIAL 4 5\r\n  4  ARCO 1 2 5\r\n"
         "ÁREAS\r\n  1  LIBRE 1:4\r\n" +
         LameQuarterRest(1, 1, 3, 4, size);
}

std::string LameQuarterGmsh(const std::string& size) {
  const std::string geometry = "PUNTOS\r\n  1  0 0\r\n  2  2 0\r\nLÍNEAS\r\n  1  POLINOMIAL 1 2\r\n"
                               "ÁREAS\r\n  1  EXTRUSIÓN 1 0 2\r\n  2  CÍRCULO 0 0 2\r\n  3  INTERSECCIÓN 1 2\r\n"
                               "  4  CÍRCULO 0 0 1\r\n  5  RESTA 3 4\r\n";
  Fem<double> fem(0);
  if (!ReadAndMesh(fem, geometry, false).empty() || fem.Areas.size() != 1) return "";
  const auto on = [](std::size_t axis) { return [=](const std::vector<double>& at) { return std::fabs(at.at(axis)) < 1e-9; }; };
  const auto bore = [](const std::vector<double>& at) { return std::fabs(std::hypot(at.at(0), at.at(1)) - 1) < 1e-9; };
  return geometry + LameQuarterRest(fem.Areas[0]->Number, LineWhere(fem, on(1)), LineWhere(fem, on(0)),
                                    LineWhere(fem, bore), size);
}

// Lamé's radial displacement u(r) = (1 + nu) p a^2 / (E (b^2 - a^2)) ((1 - 2 nu) r + b^2 / r).
double LameRadial(double r) { return 1.3 * 100 / (2e5 * 3) * (0.4 * r + 4 / r); }

// The mean-square norm of the displacement error over the model, integrated on every element by a
// ninth-degree rule through the element's own map: unlike the error at single nodes it does not
// hang on the shape of the few cells where it peaks.
double DisplacementErrorNorm(const std::string& text, bool gmsh) {
  Fem<double> fem(0);
  EXPECT_EQ(gmsh ? ReadAndMeshThroughGmsh(fem, text) : ReadAndMesh(fem, text), "");
  EXPECT_FALSE(Analyse(fem, true));
  double sum = 0;
  for (const auto& element : fem.Elements) {
    const auto& nodes = element->Nodes;
    const std::size_t n = nodes.size();
    EXPECT_EQ(n, 10u);
    std::vector<double> N(n);
    DenseMatrix<double> dN(2, std::vector<double>(n));
    ForEachIntegrationPointArea(5, true, [&](double xi, double eta, double weight) {
      ComputeShapeFunctionsArea(xi, eta, N);
      ComputeShapeDerivativesArea(xi, eta, dN);
      double at[2] = {0, 0}, u[2] = {0, 0}, jacobian[2][2] = {{0, 0}, {0, 0}};
      for (std::size_t k = 0; k < n; ++k)
        for (std::size_t c = 0; c < 2; ++c) {
          at[c] += N[k] * nodes[k]->Coordinates[c];
          u[c] += N[k] * nodes[k]->Displacements.at(1).at(c);
          for (std::size_t d = 0; d < 2; ++d) jacobian[d][c] += dN[d][k] * nodes[k]->Coordinates[c];
        }
      const double r = std::hypot(at[0], at[1]), radial = LameRadial(r);
      const double area = std::fabs(jacobian[0][0] * jacobian[1][1] - jacobian[0][1] * jacobian[1][0]);
      sum += weight * area * (std::pow(u[0] - radial * at[0] / r, 2) + std::pow(u[1] - radial * at[1] / r, 2));
    });
  }
  return std::sqrt(sum);
}

}  // namespace

// A cubic triangle with a side on the bore keeps its order when its centre node stands where the
// map of its side nodes puts it: halving the size divides the error by about 2^4 on either road
// (4.1 and 4.0 from 0.2 to 0.1; 3.3 and 3.7 with the centre at the straight cell's or Gmsh's place).
TEST(CurvedBoundary, CubicTrianglesKeepTheirOrderOnLamesCylinder) {
  for (bool gmsh : {false, true}) {
    SCOPED_TRACE(gmsh ? "Gmsh" : "own");
    const auto text = [&](const char* size) { return gmsh ? LameQuarterGmsh(size) : LameQuarterOwn(size); };
    const double coarse = DisplacementErrorNorm(text("0.2"), gmsh), fine = DisplacementErrorNorm(text("0.1"), gmsh);
    ASSERT_GT(fine, 0);
    EXPECT_GT(std::log2(coarse / fine), 3.7);
  }
}
