// Scalar field problems read from a data text and taken along the whole road against their
// closed forms: steady conduction through a wall and Saint-Venant torsion of a square section.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "../results/ListingText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing::Cells;
using talu::testing::CellValue;
using talu::testing::ListingLines;

namespace {

// The value printed under the mean potential heading of the listing's first state.
double ListedMeanPotential(const std::string& listing) {
  const auto lines = ListingLines(listing);
  for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    if (Cells(lines[i]) == std::vector<std::string>{"potencial medio"}) return CellValue(Cells(lines[i + 2]).at(0));
  ADD_FAILURE() << "no mean potential";
  return 0;
}

// The cells of the point table's row of point n.
std::vector<std::string> PointRow(const std::string& listing, int n) {
  for (const std::string& line : ListingLines(listing)) {
    const auto cells = Cells(line);
    if (!cells.empty() && cells.front() == std::to_string(n)) return cells;
  }
  return {};
}

// A listed value carries five significant digits.
constexpr double Listed = 5.0001e-5;

}  // namespace

// A wall 0.4 thick (a strip 0.4 by 0.1, four divisions across it) of conductivity 50, its faces
// held at 10 and 30 and a uniform source s = 2e4 inside:
//   T(x) = T0 + (T1 - T0) x / L + s x (L - x) / 2k,  q(x) = -k T'(x).
// Quadratic and cubic shapes hold the parabola, so the nodes, the fluxes and the mean potential
// T0 + (T1 - T0) / 2 + s L² / 12k are exact. Linear quadrilaterals are exact at the nodes too:
// with a field constant across the strip their equations are those of linear bars, whose nodal
// values are exact for any load consistent with the shape functions; the linear triangles of this
// one-row strip turn out exact at the nodes as well. Each face gives out half the source plus or
// minus the conducted part k (T1 - T0) / L, per unit of its height h. The conjugate gradients
// stop once the residual is below 1e-8 of the loads, not at round-off: that leaves the cubic
// triangles' temperatures some 4e-9 of T1 off (a tighter stop takes them to 5e-14), where the
// direct solution is exact to round-off.
TEST(FieldDataText, WallWithAHeatSourceHasTheParabolicProfile) {
  const double length = 0.4, height = 0.1, k = 50, t0 = 10, t1 = 30, s = 2e4;
  const auto temperature = [&](double x) { return t0 + (t1 - t0) * x / length + s * x * (length - x) / (2 * k); };
  const auto flux = [&](double x) { return -k * ((t1 - t0) / length + s * (length - 2 * x) / (2 * k)); };
  const double conducted = k * (t1 - t0) / length * height, half = s * length * height / 2;
  for (const char* shape : {"CUADRÁNGULO_CUADRÁTICO", "TRIÁNGULO_CUADRÁTICO", "CUADRÁNGULO_CÚBICO", "TRIÁNGULO_CÚBICO",
                            "CUADRÁNGULO_LINEAL", "TRIÁNGULO_LINEAL"}) {
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(std::string(shape) + (iterative ? ", iterative" : ", direct"));
      const bool curving = std::string(shape).find("LINEAL") == std::string::npos;
      const double exactness = iterative ? 1e-6 : 1e-9;
      const std::string text = std::string(
                                   "ÁREAS\r\n"
                                   "  1   RECTÁNGULO  0 0 0.4 0.1\r\n"
                                   "MALLADO_LÍNEAS\r\n"
                                   "  1 4\r\n  2 1\r\n"
                                   "MATERIALES\r\n"
                                   "  1   CONDUCTIVIDAD 50\r\n"
                                   "ELEMENTOS_ÁREAS\r\n"
                                   "  1   CAMPO  ") +
                               shape +
                               "  1\r\n"
                               "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                               "  4   1   10.0\r\n"
                               "  2   1   30.0\r\n"
                               "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n"
                               "  1   1   2e4\r\n";
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "");
      ASSERT_FALSE(Analyse(fem, iterative));
      double cold = 0, hot = 0;
      for (const auto& node : fem.Nodes) {
        const double x = node->Coordinates[0];
        EXPECT_NEAR(node->Displacements[1][0], temperature(x), exactness * t1) << "x " << x;
        if (curving) {
          EXPECT_NEAR(node->Stresses[1][0], flux(x), exactness * std::abs(flux(0))) << "x " << x;
          EXPECT_NEAR(node->Stresses[1][1], 0, exactness * std::abs(flux(0))) << "x " << x;
        }
        if (std::abs(x) < 1e-12) cold += node->Loads[1][0];
        if (std::abs(x - length) < 1e-12) hot += node->Loads[1][0];
      }
      // A reaction is the heat the hold puts in: each face takes heat out.
      EXPECT_NEAR(cold, -(half + conducted), exactness * half);
      EXPECT_NEAR(hot, -(half - conducted), exactness * half);
      const double mean = t0 + (t1 - t0) / 2 + s * length * length / (12 * k);
      if (curving) {
        EXPECT_NEAR(ListedMeanPotential(fem.WriteResultsListing(1)), mean, Listed * mean);
      }
    }
  }
}

// The square section a by a twisted by θ per unit length, of shear modulus G: the stress function
// φ solves the conduction equation with conductivity 1/G and source 2θ, φ = 0 on the contour.
// Modelled by its quarter [0, a/2]² (the axes are lines of symmetry, where the field's natural
// condition holds), 8 by 8 quadratic quadrilaterals. Saint-Venant's series for the square:
//   J = a⁴/3 (1 - 192/π⁵ Σ tanh(nπ/2)/n⁵) ≈ 0.1406 a⁴,
//   τmax = G θ a (1 - 8/π² Σ 1/(n² cosh(nπ/2))) ≈ 0.6753 G θ a at the middle of a side,
// n odd. The torque is 2 ∫φ dA = 8 (a/2)² φmean, φmean the listed mean of the quarter; the
// largest shear stress is the stress function's slope across the side, the gradient printed at
// point 2, (a/2, 0).
TEST(FieldDataText, TorsionOfASquareSectionFollowsSaintVenant) {
  const double a = 0.1, shear = 80e3, twist = 0.02, pi = std::numbers::pi;
  double torsion = 0, stress = 0;
  for (int n = 1; n < 40; n += 2) {
    torsion += std::tanh(n * pi / 2) / std::pow(n, 5);
    stress += 1 / (n * n * std::cosh(n * pi / 2));
  }
  const double constant = std::pow(a, 4) / 3 * (1 - 192 / std::pow(pi, 5) * torsion);
  const double largest = shear * twist * a * (1 - 8 / (pi * pi) * stress);
  EXPECT_NEAR(constant / std::pow(a, 4), 0.1406, 1e-4);
  EXPECT_NEAR(largest / (shear * twist * a), 0.6753, 1e-4);

  const std::string text =
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 0.05 0.05\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 8\r\n  2 8\r\n"
      "MATERIALES\r\n"
      "  1   CONDUCTIVIDAD 1/80e3\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   CAMPO  CUADRÁNGULO_CUADRÁTICO  1\r\n"
      "DESPLAZAMIENTOS_LOCALES_LÍNEAS\r\n"
      "  2,3  1   0.0\r\n"
      "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n"
      "  1   1   2*0.02\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, false));
  const std::string listing = fem.WriteResultsListing(1);
  const double torque = 8 * (a / 2) * (a / 2) * ListedMeanPotential(listing);
  EXPECT_NEAR(torque / (shear * twist), constant, 0.005 * constant);
  const auto side = PointRow(listing, 2);
  ASSERT_GE(side.size(), 4u);
  EXPECT_NEAR(-CellValue(side[2]), largest, 0.01 * largest);
  EXPECT_NEAR(CellValue(side[3]), 0, Listed * largest);
}
