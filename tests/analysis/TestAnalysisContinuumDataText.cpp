// Plane problems read from a data text and taken along the whole road: update, mesh, analysis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "../model/DataTextRoad.h"
#include "../results/ListingText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing::Cells;
using talu::testing::CellValue;
using talu::testing::ListingLines;

namespace {

// The relative error an exact answer is checked to: the conjugate gradients stop once the residual
// is small, not at round-off.
double Exactness(bool iterative) { return iterative ? 1e-6 : 1e-9; }

// The node that stands at (x, y), or null.
const Node<double>* NodeAt(const Fem<double>& fem, double x, double y) {
  for (const auto& node : fem.Nodes)
    if (std::abs(node->Coordinates.at(0) - x) < 1e-9 && std::abs(node->Coordinates.at(1) - y) < 1e-9) return node.get();
  return nullptr;
}

// The cells of the listing's first line whose first cell is the text given; empty when none.
std::vector<std::string> ListingRow(const std::string& listing, const std::string& first) {
  for (const std::string& line : ListingLines(listing)) {
    const auto cells = Cells(line);
    if (!cells.empty() && cells.front() == first) return cells;
  }
  return {};
}

// A listed value carries five significant digits: it stands within half a unit of the last.
void ExpectListed(const std::string& cell, double value) {
  EXPECT_NEAR(CellValue(cell), value, 5.0001e-5 * std::abs(value)) << cell;
}

constexpr double Young = 2e8, Poisson = 0.3;

// A cantilever 10 long, 1 high and 0.1 thick in plane stress, 20 by 2 quadratic quadrilaterals,
// clamped along its left line and carrying 1 in all down its right line as a uniform shear (the
// right line runs upwards, so its tangential component -1 points down).
const char* const kCantilever =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 10 1\r\n"
    "MALLADO_LÍNEAS\r\n"
    "  1 20\r\n  2 2\r\n  3 20\r\n  4 2\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_CUADRÁTICO  1  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
    "  4   0   0.0  0.0\r\n"
    "CARGAS_LOCALES_LÍNEAS\r\n"
    "  2   1   UNIFORME  -1.0  0.0\r\n";

// Beam theory with shear deformation: P L^3 / 3EI + P L / (kappa G A), kappa = 5/6.
double CantileverDeflection() {
  const double length = 10, height = 1, thickness = 0.1, load = 1;
  const double inertia = thickness * height * height * height / 12, section = thickness * height;
  const double shearModulus = Young / (2 * (1 + Poisson));
  return load * length * length * length / (3 * Young * inertia) + load * length / (5.0 / 6 * shearModulus * section);
}

// A plane potential problem on the rectangle 4 by 2 with conductivity 50: potential 20 held on
// its left line and 100 on its right one.
std::string FieldText(const std::string& shape) {
  return "ÁREAS\r\n"
         "  1   RECTÁNGULO  0 0 4 2\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1 4\r\n  2 3\r\n  3 4\r\n  4 3\r\n"
         "MATERIALES\r\n"
         "  1   CONDUCTIVIDAD 50\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1   CAMPO  " +
         shape +
         "  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
         "  4   1   20.0\r\n"
         "  2   1   100.0\r\n";
}

// A plane-stress bar 2 long, 1 high and 0.1 thick, pulled by 10 spread evenly over its end line
// and held along x on its start line: every shape of every order gives the uniform stress 100
// exactly, the stretch 100 x 2 / E and the Poisson contraction, on the mapped rectangle and on
// the free area of the same four lines alike.
TEST(ContinuumDataText, PlaneStressBarUnderAnEndTraction) {
  const char* const geometries[] = {
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 2 1\r\n",
      "PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 2 1\r\n4 0 1\r\n"
      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
      "ÁREAS\r\n"
      "  1   LIBRE 1:4\r\n"};
  for (const char* geometry : geometries) {
    for (const char* shape : {"TRIÁNGULO_LINEAL", "TRIÁNGULO_CUADRÁTICO", "TRIÁNGULO_CÚBICO", "CUADRÁNGULO_LINEAL",
                              "CUADRÁNGULO_CUADRÁTICO", "CUADRÁNGULO_CÚBICO"}) {
      const std::string text = std::string(geometry) +
                               std::string(
                                   "MALLADO_LÍNEAS\r\n"
                                   "  1 4\r\n  2 2\r\n  3 4\r\n  4 2\r\n"
                                   "MATERIALES\r\n"
                                   "  1   YOUNG 2e8  POISSON 0.3\r\n"
                                   "PROPIEDADES\r\n"
                                   "  1   0.1\r\n"
                                   "ELEMENTOS_ÁREAS\r\n"
                                   "  1   TENSIÓN_PLANA  ") +
                               shape +
                               "  1  1\r\n"
                               "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                               "  4   0   0.0  LIBRE\r\n"
                               "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
                               "  1   0   0.0  0.0\r\n"
                               // The end line runs upwards: its second local component points back.
                               "CARGAS_LOCALES_LÍNEAS\r\n"
                               "  2   1   UNIFORME  0.0  -10.0\r\n";
      for (bool iterative : {false, true}) {
        const std::string where = std::string(shape) + (iterative ? ", iterative" : ", direct") +
                                  (geometry == geometries[0] ? ", mapped" : ", free");
        Fem<double> fem(0);
        ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
        ASSERT_FALSE(Analyse(fem, iterative)) << where;
        const double stretch = 100 * 2 / Young, contraction = -Poisson * 100 * 1 / Young;
        const double exactness = Exactness(iterative);
        double held = 0;
        for (const auto& node : fem.Nodes) {
          const double x = node->Coordinates[0], y = node->Coordinates[1];
          EXPECT_NEAR(node->Displacements[1][0], stretch * x / 2, exactness * stretch) << where;
          EXPECT_NEAR(node->Displacements[1][1], contraction * y, exactness * std::abs(contraction)) << where;
          if (x == 0) held += node->Loads[1][0];
        }
        EXPECT_NEAR(held, -10, exactness * 10) << where;
      }
    }
  }
}

// Holds of the block below: its end corners by point rows (the ends' only nodes in linear shapes),
// or its end faces by area rows (face x = 0 is area 5, face x = 2 area 3).
const char* const kCornerHolds =
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  1   0   0.0  0.0    0.0\r\n"
    "  4   0   0.0  LIBRE  0.0\r\n"
    "  5   0   0.0  0.0    LIBRE\r\n"
    "  8   0   0.0  LIBRE  LIBRE\r\n"
    "  2   1   1e-7  LIBRE  LIBRE\r\n"
    "  3   1   1e-7  LIBRE  LIBRE\r\n"
    "  6   1   1e-7  LIBRE  LIBRE\r\n"
    "  7   1   1e-7  LIBRE  LIBRE\r\n";
const char* const kFaceHolds =
    "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
    "  5   0   0.0   LIBRE  LIBRE\r\n"
    "  3   1   1e-7  LIBRE  LIBRE\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  1   0   LIBRE  0.0    0.0\r\n"
    "  4   0   LIBRE  LIBRE  0.0\r\n"
    "  5   0   LIBRE  0.0    LIBRE\r\n";

// A block [0, 2] x [0, 1] x [0, 1] stretched by 1e-7 along x, its end x = 0 held only along x
// (and at enough corners to stop rigid motion), so the section may contract. Every shape gives
// the uniform strain exactly: u = (x e, -nu e y, -nu e z), the reactions E A u / L.
TEST(ContinuumDataText, SolidBlockStretchedAtItsEnd) {
  struct Case {
    const char* shape;
    const char* holds;
  };
  const Case cases[] = {{"HEXAEDRO_LINEAL", kCornerHolds},  {"TETRAEDRO_LINEAL", kCornerHolds},
                        {"HEXAEDRO_LINEAL", kFaceHolds},    {"HEXAEDRO_CUADRÁTICO", kFaceHolds},
                        {"TETRAEDRO_LINEAL", kFaceHolds},   {"TETRAEDRO_CUADRÁTICO", kFaceHolds}};
  const double pull = 1e-7, strain = pull / 2, force = Young * 1 * strain;
  for (const Case& c : cases) {
    const std::string text = std::string("VOLÚMENES\r\n"
                                         "  1   BLOQUE  0 0 0 2 1 1\r\n"
                                         "MALLADO_LÍNEAS\r\n"
                                         "  1 2\r\n  3 2\r\n  9 2\r\n  11 2\r\n"
                                         "  2 1\r\n  4 1\r\n  5 1\r\n  6 1\r\n  7 1\r\n  8 1\r\n  10 1\r\n  12 1\r\n"
                                         "MATERIALES\r\n"
                                         "  1   YOUNG 2e8  POISSON 0.3\r\n"
                                         "ELEMENTOS_VOLÚMENES\r\n"
                                         "  1   SÓLIDO  ") +
                             c.shape + "  1\r\n" + c.holds;
    for (bool iterative : {false, true}) {
      const std::string where = std::string(c.shape) + (c.holds == kFaceHolds ? ", faces" : ", corners") +
                                (iterative ? ", iterative" : ", direct");
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
      // Full integration: a quadratic hexahedron under the reduced rule has modes without energy.
      fem.IntegrationOrder = 3;
      ASSERT_FALSE(Analyse(fem, iterative)) << where;
      const double exactness = Exactness(iterative);
      double pulled = 0, held = 0;
      for (const auto& node : fem.Nodes) {
        const auto& at = node->Coordinates;
        const auto& u = node->Displacements[1];
        EXPECT_NEAR(u[0], strain * at[0], exactness * pull) << where;
        EXPECT_NEAR(u[1], -Poisson * strain * at[1], exactness * pull) << where;
        EXPECT_NEAR(u[2], -Poisson * strain * at[2], exactness * pull) << where;
        if (at[0] == 2) pulled += node->Loads[1][0];
        if (at[0] == 0) held += node->Loads[1][0];
      }
      EXPECT_NEAR(pulled, force, exactness * force) << where;
      EXPECT_NEAR(held, -force, exactness * force) << where;
    }
  }
}

TEST(ContinuumDataText, OverlappingAreasWithElementsAreRefused) {
  const std::string text =
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 2 2\r\n"
      "  2   RECTÁNGULO  1 1 2 2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1:2   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1\r\n";
  Fem<double> fem(0);
  EXPECT_EQ(ReadAndMesh(fem, text), "Error en mallado: Áreas solapadas [1 y 2]");
}

// A triangle area is meshed by the free mesher into counter-clockwise triangles that tile it.
TEST(ContinuumDataText, FreeAreasAreMeshed) {
  const std::string text =
      "ÁREAS\r\n"
      "  3   TRIÁNGULO  0 0 1 0 0 1\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 3\r\n  2 3\r\n  3 3\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  3   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(fem.Elements.empty());
  double area = 0;
  for (const auto& element : fem.Elements) {
    ASSERT_EQ(element->Nodes.size(), 3u);
    const auto& a = element->Nodes[0]->Coordinates;
    const auto& b = element->Nodes[1]->Coordinates;
    const auto& c = element->Nodes[2]->Coordinates;
    const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    EXPECT_GT(twice, 0);
    area += twice / 2;
  }
  EXPECT_NEAR(area, 0.5, 1e-12);
}

// The tip of the cantilever's middle line goes down by the beam's deflection; the clamped line
// holds the whole shear and no net axial force.
TEST(ContinuumDataText, PlaneStressCantileverDeflectsAsABeamWithShear) {
  const double deflection = CantileverDeflection();
  for (bool iterative : {false, true}) {
    SCOPED_TRACE(iterative ? "conjugate gradients" : "direct");
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kCantilever), "");
    ASSERT_EQ(fem.Elements.size(), 40u);
    EXPECT_EQ(fem.Elements.front()->Nodes.size(), 8u);
    ASSERT_FALSE(Analyse(fem, iterative));
    const Node<double>* tip = NodeAt(fem, 10, 0.5);
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->Displacements[1][1], -deflection, 0.01 * deflection);
    double shear = 0, axial = 0;
    int clamped = 0;
    for (const auto& node : fem.Nodes) {
      if (std::abs(node->Coordinates[0]) > 1e-9) continue;
      ++clamped;
      EXPECT_EQ(node->PrescribedFlags[0], (std::vector<char>{1, 1}));
      shear += node->Loads[1][1];
      axial += node->Loads[1][0];
    }
    EXPECT_EQ(clamped, 5);
    EXPECT_NEAR(shear, 1, 1e-6);
    EXPECT_NEAR(axial, 0, 1e-6);
  }
}

// A thick cylinder a = 1, b = 2 under the internal pressure p = 1000, a strip 0.25 long held
// along z at both ends. Lame with plane strain: sr = A - B / r^2, sc = A + B / r^2,
// A = p a^2 / (b^2 - a^2), B = A b^2, sz = nu (sr + sc) = 2 nu A, and the hoop strain u / r gives
// u = (1 + nu) / E ((1 - 2 nu) A r + B / r). The pressure is a normal load along the inner line
// (running up, so its normal points inwards and the pressure is -p along it) or the same load in
// global x.
TEST(ContinuumDataText, AxisymmetricThickCylinderFollowsLame) {
  const double a = 1, b = 2, p = 1000;
  const double A = p * a * a / (b * b - a * a), B = A * b * b;
  const auto radial = [&](double r) { return (1 + Poisson) / Young * ((1 - 2 * Poisson) * A * r + B / r); };
  const double hoop = A + B / (a * a), axial = 2 * Poisson * A;
  for (const char* pressure : {"CARGAS_LOCALES_LÍNEAS\r\n  4   1   UNIFORME  0.0  -1000.0\r\n",
                               "CARGAS_GLOBALES_LÍNEAS\r\n  4   1   UNIFORME  1000.0  0.0\r\n"}) {
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(std::string(pressure) + (iterative ? "conjugate gradients" : "direct"));
      const std::string text = std::string(
                                   "ÁREAS\r\n"
                                   "  1   RECTÁNGULO  1 0 1 0.25\r\n"
                                   "MALLADO_LÍNEAS\r\n"
                                   "  1 10\r\n  2 1\r\n  3 10\r\n  4 1\r\n"
                                   "MATERIALES\r\n"
                                   "  1   YOUNG 2e8  POISSON 0.3\r\n"
                                   "ELEMENTOS_ÁREAS\r\n"
                                   "  1   AXISIMÉTRICO  CUADRÁNGULO_CUADRÁTICO  1\r\n"
                                   "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                                   "  1   0   LIBRE  0.0\r\n"
                                   "  3   0   LIBRE  0.0\r\n") +
                               pressure;
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "");
      ASSERT_FALSE(Analyse(fem, iterative));
      for (double z : {0.0, 0.125, 0.25}) {
        const Node<double>* inner = NodeAt(fem, a, z);
        const Node<double>* outer = NodeAt(fem, b, z);
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(outer, nullptr);
        EXPECT_NEAR(inner->Displacements[1][0], radial(a), 0.005 * radial(a)) << "z " << z;
        EXPECT_NEAR(outer->Displacements[1][0], radial(b), 0.005 * radial(b)) << "z " << z;
        EXPECT_NEAR(inner->Stresses[1][2], hoop, 0.005 * hoop) << "z " << z;
      }
      // Each end holds the axial force sz pi (b^2 - a^2).
      const double force = axial * std::numbers::pi * (b * b - a * a);
      double bottom = 0, top = 0;
      for (const auto& node : fem.Nodes) {
        if (std::abs(node->Coordinates[1]) < 1e-9) bottom += node->Loads[1][1];
        if (std::abs(node->Coordinates[1] - 0.25) < 1e-9) top += node->Loads[1][1];
      }
      EXPECT_NEAR(bottom, -force, 0.005 * force);
      EXPECT_NEAR(top, force, 0.005 * force);
    }
  }
}

// Between the potentials 20 at x = 0 and 100 at x = 4 the potential is 20 + 20 x at every node,
// exact for every shape; the flux -k grad is (-1000, 0) everywhere, and the held lines take in and
// give out the 1000 x 2 that crosses the rectangle.
TEST(ContinuumDataText, PlanePotentialBetweenTwoHeldLines) {
  for (const char* shape : {"CUADRÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO", "TRIÁNGULO_LINEAL", "TRIÁNGULO_CUADRÁTICO"}) {
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(std::string(shape) + (iterative ? " conjugate gradients" : " direct"));
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, FieldText(shape)), "");
      ASSERT_FALSE(Analyse(fem, iterative));
      double entering = 0, leaving = 0;
      for (const auto& node : fem.Nodes) {
        const double x = node->Coordinates[0];
        ASSERT_EQ(node->Displacements[1].size(), 1u);
        EXPECT_NEAR(node->Displacements[1][0], 20 + 20 * x, 1e-9) << "x " << x;
        EXPECT_NEAR(node->Stresses[1][0], -1000, 1e-9 * 1000) << "x " << x;
        EXPECT_NEAR(node->Stresses[1][1], 0, 1e-9 * 1000) << "x " << x;
        if (std::abs(x - 4) < 1e-9) entering += node->Loads[1][0];
        if (std::abs(x) < 1e-9) leaving += node->Loads[1][0];
      }
      EXPECT_NEAR(entering, 2000, 1e-9 * 2000);
      EXPECT_NEAR(leaving, -2000, 1e-9 * 2000);
    }
  }
}

// A partial row over the stretch from 1.5 to 8 of a line 10 long, meshed in 10 divisions: the
// mesher puts nodes at both ends of the stretch, and the second component is held on the nodes of
// the line between them and nowhere else.
TEST(ContinuumDataText, PartialLineRowHoldsOnlyItsStretch) {
  const std::string text =
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 10 4\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 10\r\n  2 2\r\n  3 10\r\n  4 2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
      "  1   1   LIBRE  0.0  1.5  2.0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  const std::vector<double> required{-1, -0.7, 0.6, 1};
  ASSERT_EQ(fem.Lines.at(0)->RequiredPositions.size(), required.size());
  for (std::size_t k = 0; k < required.size(); ++k)
    EXPECT_NEAR(fem.Lines.at(0)->RequiredPositions[k], required[k], 1e-12);
  ASSERT_NE(NodeAt(fem, 1.5, 0), nullptr);
  ASSERT_NE(NodeAt(fem, 8.0, 0), nullptr);
  int held = 0;
  for (const auto& node : fem.Nodes) {
    const double x = node->Coordinates[0], y = node->Coordinates[1];
    const bool inside = std::abs(y) < 1e-9 && x > 1.5 - 1e-9 && x < 8.0 + 1e-9;
    held += inside;
    EXPECT_EQ(node->PrescribedFlags[1], (std::vector<char>{0, static_cast<char>(inside)})) << x << " " << y;
    EXPECT_EQ(node->PrescribedFlags[0], (std::vector<char>{0, 0})) << x << " " << y;
  }
  EXPECT_GE(held, 3);
}

// The listing of the cantilever heads its node table with the plane-stress columns and lists the
// tip points as their nodes moved; that of the potential problem heads it with the field's
// columns and lists the held potentials and the flux.
TEST(ContinuumDataText, ListingsOfThePlaneProblems) {
  {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, kCantilever), "");
    ASSERT_FALSE(Analyse(fem, false));
    const std::string listing = fem.WriteResultsListing(1);
    EXPECT_EQ(ListingRow(listing, "pun"),
              (std::vector<std::string>{"pun", "desX", "desY", "reaX", "reaY", "tenNorX", "tenNorY", "tenTanXY",
                                        "tenPri1", "tenPri2", "tenVonMis", "errEst"}));
    for (int point : {2, 3}) {
      const auto row = ListingRow(listing, std::to_string(point));
      ASSERT_GE(row.size(), 3u) << "point " << point;
      const Node<double>& tip = *fem.Points.at(point - 1)->Node;
      ExpectListed(row[1], tip.Displacements[1][0]);
      ExpectListed(row[2], tip.Displacements[1][1]);
      EXPECT_NEAR(CellValue(row[2]), -CantileverDeflection(), 0.01 * CantileverDeflection());
    }
  }
  {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, FieldText("CUADRÁNGULO_LINEAL")), "");
    ASSERT_FALSE(Analyse(fem, false));
    const std::string listing = fem.WriteResultsListing(1);
    EXPECT_EQ(ListingRow(listing, "pun"), (std::vector<std::string>{"pun", "pot", "graX", "graY",
                                                                    "m\xF3"
                                                                    "dGra",
                                                                    "fluX", "fluY",
                                                                    "m\xF3"
                                                                    "dFlu",
                                                                    "errEst"}));
    const double potentials[] = {20, 100, 100, 20};
    for (int point = 1; point <= 4; ++point) {
      const auto row = ListingRow(listing, std::to_string(point));
      ASSERT_GE(row.size(), 6u) << "point " << point;
      ExpectListed(row[1], potentials[point - 1]);
      ExpectListed(row[5], -1000);
    }
  }
}

// Divisions of the block's lines by direction: x (1, 3, 9, 11), y (2, 4, 10, 12), z (5 to 8).
std::string BlockDivisions(int x, int y, int z) {
  std::string text = "MALLADO_LÍNEAS\r\n";
  for (int line : {1, 3, 9, 11}) text += "  " + std::to_string(line) + " " + std::to_string(x) + "\r\n";
  for (int line : {2, 4, 10, 12}) text += "  " + std::to_string(line) + " " + std::to_string(y) + "\r\n";
  for (int line : {5, 6, 7, 8}) text += "  " + std::to_string(line) + " " + std::to_string(z) + "\r\n";
  return text;
}

// The block [0, 2] x [0, 1] x [0, 1] of one material row in solid elements of the shape, its end
// x = 0 held only where free expansion leaves it still (by its corners), and the rows after.
std::string CornerHeldBlock(const char* shape, const std::string& material, const std::string& rows) {
  return std::string("VOLÚMENES\r\n"
                     "  1   BLOQUE  0 0 0 2 1 1\r\n") +
         BlockDivisions(2, 1, 1) + "MATERIALES\r\n  1   " + material + "\r\nELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  " +
         shape +
         "  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
         "  1   0   0.0  0.0    0.0\r\n"
         "  4   0   0.0  LIBRE  0.0\r\n"
         "  5   0   0.0  0.0    LIBRE\r\n"
         "  8   0   0.0  LIBRE  LIBRE\r\n" +
         rows;
}

// Held only where free expansion leaves it still, a block heated by two rows that add up to 50
// grows by alpha dT in every direction without stress.
TEST(ContinuumDataText, FreeBlockHeatedUniformlyExpandsWithoutStress) {
  const double expansion = 1.2e-5, rise = 50, strain = expansion * rise;
  for (const char* shape : {"HEXAEDRO_LINEAL", "HEXAEDRO_CUADRÁTICO", "TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO"}) {
    const std::string text = CornerHeldBlock(shape, "YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5",
                                             "CARGAS_TÉRMICAS_VOLÚMENES\r\n"
                                             "  1   1   20\r\n"
                                             "  1   1   30\r\n");
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    fem.IntegrationOrder = 3;
    ASSERT_FALSE(Analyse(fem, false)) << shape;
    double farEnd = 0;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(node->Displacements[1][k], strain * at[k], 1e-9 * strain) << shape;
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(node->Stresses[1].at(k), 0.0, 1e-9 * Young * strain) << shape << " " << k;
      if (at[0] == 2) farEnd = node->Displacements[1][0];
    }
    EXPECT_NEAR(farEnd, expansion * rise * 2, 1e-12) << shape;
  }
}

// A block 2 x 1 x 1 held at the corners of its face x = 0 under a body force (-10, 0, -3) per unit
// volume: the corners hold the whole force, 20 along x and 6 along z.
TEST(ContinuumDataText, BlockCornersHoldTheBodyForce) {
  for (const char* shape : {"HEXAEDRO_LINEAL", "HEXAEDRO_CUADRÁTICO", "TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO"}) {
    const std::string text =
        CornerHeldBlock(shape, "YOUNG 2e8  POISSON 0.3", "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n  1   1   -10  0  -3\r\n");
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    fem.IntegrationOrder = 3;
    ASSERT_FALSE(Analyse(fem, false)) << shape;
    std::vector<double> held(3, 0.0);
    for (const auto& node : fem.Nodes)
      if (std::abs(node->Coordinates[0]) < 1e-9)
        for (std::size_t k = 0; k < 3; ++k) held[k] += node->Loads[1][k];
    EXPECT_NEAR(held[0], 20, 1e-9 * 20) << shape;
    EXPECT_NEAR(held[1], 0, 1e-9 * 20) << shape;
    EXPECT_NEAR(held[2], 6, 1e-9 * 20) << shape;
  }
}

// A solid bar 10 long with a unit square section in quadratic hexahedra, with the supports given,
// sheared down by 1 in all spread over its end face x = 10 (area 3, whose first local axis is y).
std::string ShearedSolidBar(const std::string& supports) {
  return "VOLÚMENES\r\n"
         "  1   BLOQUE  0 0 0 10 1 1\r\n" +
         BlockDivisions(10, 2, 2) +
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3\r\n"
         "ELEMENTOS_VOLÚMENES\r\n"
         "  1   SÓLIDO  HEXAEDRO_CUADRÁTICO  1\r\n" +
         supports +
         "CARGAS_LOCALES_ÁREAS\r\n"
         "  3   1   UNIFORME  -1.0  0.0  0.0\r\n";
}

// The bar clamped over its face x = 0 (area 5): the end goes down as a beam with shear
// deformation.
TEST(ContinuumDataText, SolidCantileverUnderAnEndShear) {
  const std::string text = ShearedSolidBar("DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
                                           "  5   0   0.0  0.0  0.0\r\n");
  const double length = 10, inertia = 1.0 / 12, load = 1;
  const double shearModulus = Young / (2 * (1 + Poisson));
  const double deflection = load * length * length * length / (3 * Young * inertia) + load * length / (5.0 / 6 * shearModulus);
  for (bool iterative : {false, true}) {
    SCOPED_TRACE(iterative ? "conjugate gradients" : "direct");
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "");
    // Full integration: a quadratic hexahedron under the reduced rule has modes without energy.
    fem.IntegrationOrder = 3;
    ASSERT_FALSE(Analyse(fem, iterative));
    double tip = 0, shear = 0;
    int tipNodes = 0;
    for (const auto& node : fem.Nodes) {
      if (std::abs(node->Coordinates[0] - length) < 1e-9) {
        tip += node->Displacements[1][1];
        ++tipNodes;
      }
      if (std::abs(node->Coordinates[0]) < 1e-9) shear += node->Loads[1][1];
    }
    ASSERT_GT(tipNodes, 0);
    EXPECT_NEAR(tip / tipNodes, -deflection, 0.02 * deflection);
    EXPECT_NEAR(shear, load, 1e-6);
  }
}

// A block 5 wide and 10 high standing on its base y = -10 (area 2, clamped), the water up to its
// top y = 0 against its face x = 0 (area 5): the base holds the whole thrust gamma H^2 / 2 per unit
// of thickness, and nothing across it.
TEST(ContinuumDataText, DamBaseHoldsTheWaterThrust) {
  const double gamma = 9.81, height = 10, thrust = gamma * height * height / 2;
  for (const char* shape : {"HEXAEDRO_LINEAL", "HEXAEDRO_CUADRÁTICO", "TETRAEDRO_LINEAL"}) {
    SCOPED_TRACE(shape);
    const std::string text = std::string("VOLÚMENES\r\n"
                                         "  1   BLOQUE  0 -10 0 5 10 1\r\n") +
                             BlockDivisions(2, 5, 1) +
                             "MATERIALES\r\n"
                             "  1   YOUNG 2e7  POISSON 0.2\r\n"
                             "ELEMENTOS_VOLÚMENES\r\n"
                             "  1   SÓLIDO  " +
                             shape +
                             "  1\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
                             "  2   0   0.0  0.0  0.0\r\n"
                             "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n"
                             "  5   1   9.81\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "");
    fem.IntegrationOrder = 3;
    double pushed = 0;
    for (const auto& node : fem.Nodes) pushed += node->Loads[1][0];
    EXPECT_NEAR(pushed, thrust, 1e-9 * thrust);
    ASSERT_FALSE(Analyse(fem, false));
    std::vector<double> held(3, 0);
    for (const auto& node : fem.Nodes)
      if (std::abs(node->Coordinates[1] + height) < 1e-9)
        for (int k = 0; k < 3; ++k) held[k] += node->Loads[1][k];
    EXPECT_NEAR(held[0], -thrust, 1e-9 * thrust);
    EXPECT_NEAR(held[1], 0, 1e-9 * thrust);
    EXPECT_NEAR(held[2], 0, 1e-9 * thrust);
  }
}

// The message that stopped the analysis of a meshed model with conjugate gradients on the storage
// given, or the direct solver on profile storage: "" when none.
std::string AnalysisMessage(Fem<double>& fem, bool iterative, MatrixStorageKind storage) {
  fem.Iterative = iterative ? 1 : 0;
  fem.MatrixStorage = storage;
  AnalysisStaticLineal<double> analysis(&fem);
  try {
    analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve, true, 1e12);
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// A square with a spike of the given width standing on it up to the given height, held along its
// base and pushed sideways at the spike's tip, in plane stress.
std::string SpikeOnASquare(double width, double height) {
  std::string sizes;
  for (int point = 1; point <= 8; ++point) sizes += "  " + std::to_string(point) + " 0.5\r\n";
  const std::string right = std::to_string(0.5 + width / 2), left = std::to_string(0.5 - width / 2),
                    top = std::to_string(height);
  return "PUNTOS\r\n"
         "  1 0 0\r\n  2 1 0\r\n  3 1 1\r\n  4 " + right + " 1\r\n  5 " + right + " " + top + "\r\n  6 " + left +
         " " + top + "\r\n  7 " + left + " 1\r\n"
         "  8 0 1\r\n"
         "LÍNEAS\r\n"
         "  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 4\r\n  4 POLINOMIAL 4 5\r\n"
         "  5 POLINOMIAL 5 6\r\n  6 POLINOMIAL 6 7\r\n  7 POLINOMIAL 7 8\r\n  8 POLINOMIAL 8 1\r\n"
         "ÁREAS\r\n"
         "  1   LIBRE 1:8\r\n"
         "MALLADO_PUNTOS\r\n" +
         sizes +
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3\r\n"
         "PROPIEDADES\r\n"
         "  1   0.1\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
         "  1   0   0.0  0.0\r\n"
         "CARGAS_GLOBALES_PUNTOS\r\n"
         "  5   1   1.0  0.0\r\n";
}

// Conjugate gradients stop long before their limit of 100,000 iterations on a system they cannot
// solve, and name the cause. The sheared bar held nowhere is a mechanism: its solution grows
// without bound, and nothing holds it along X (963 equations, on both storages).
TEST(ContinuumDataText, ConjugateGradientsStopEarlyOnSystemsTheyCannotSolve) {
  for (MatrixStorageKind storage : {MatrixStorageSparse, MatrixStorageUnassembled}) {
    SCOPED_TRACE(storage);
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, ShearedSolidBar("")), "");
    EXPECT_EQ(AnalysisMessage(fem, true, storage),
              "Error en análisis: Sistema de ecuaciones del estado 1 singular (mecanismo: el nudo 1 se mueve libre en X)");
    EXPECT_GT(fem.IterationCount, 0);
    EXPECT_LT(fem.IterationCount, 1000);
    EXPECT_EQ(fem.FailedState, 1);
  }
  // A spike 0.01 wide and 99 tall is sound, and the direct solver solves it (conjugate gradients
  // converge too, after 123,029 iterations: beyond their limit).
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, SpikeOnASquare(0.01, 100)), "");
  EXPECT_EQ(AnalysisMessage(fem, false, MatrixStorageProfile), "");
  const Node<double>* tip = NodeAt(fem, 0.505, 100);
  ASSERT_NE(tip, nullptr);
  EXPECT_GT(tip->Displacements[1][0], 0);
}

// Spikes 0.001 wide and 19 tall (188 equations) and 0.0002 wide and 14 tall (148) are so
// ill-conditioned that the residual of conjugate gradients makes no headway for some 20
// iterations per equation before it falls, and that their iterates prove a condition number
// beyond 10^12 in the variables of the preconditioner: they converge (after 11,689 and 13,430
// iterations), to the direct solution.
TEST(ContinuumDataText, SlenderSpikesConvergeIterativelyToTheDirectSolution) {
  for (const auto& [width, height] : {std::pair{0.001, 20.0}, std::pair{0.0002, 15.0}}) {
    SCOPED_TRACE(::testing::Message() << width << " wide");
    double direct = 0;
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(iterative ? "conjugate gradients" : "direct");
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, SpikeOnASquare(width, height)), "");
      EXPECT_EQ(AnalysisMessage(fem, iterative, iterative ? MatrixStorageSparse : MatrixStorageProfile), "");
      const Node<double>* tip = NodeAt(fem, 0.5 + width / 2, height);
      ASSERT_NE(tip, nullptr);
      const double sway = tip->Displacements[1][0];
      if (!iterative) {
        direct = sway;
        EXPECT_GT(direct, 0);
        continue;
      }
      EXPECT_GT(fem.IterationCount, 20 * fem.DofCount);
      EXPECT_NEAR(sway, direct, 1e-3 * direct);
    }
  }
}

}  // namespace

// A square plate 20 wide with a hole of radius 1 in its middle, ten hole diameters wide, pulled by
// a uniform stress of 1: a quarter of it by symmetry, in free quadratic triangles refined towards
// the hole. At the edge of the hole, across the pull, the stress is three times the pull (the
// infinite plate's concentration; the finite width adds about 1%).
TEST(ContinuumDataText, PlateWithAHoleConcentratesThreeTimesThePull) {
  const std::string text =
      "PUNTOS\r\n"
      "  1   1 0\r\n  2   10 0\r\n  3   10 10\r\n  4   0 10\r\n  5   0 1\r\n  6   0 0\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n  2   POLINOMIAL  2 3\r\n  3   POLINOMIAL  3 4\r\n  4   POLINOMIAL  4 5\r\n"
      "  5   ARCO  6 1 5\r\n"
      "ÁREAS\r\n"
      "  1   LIBRE  1 2 3 4 5\r\n"
      "MALLADO_PUNTOS\r\n"
      "  1 0.05\r\n  5 0.05\r\n  2 1.0\r\n  3 1.0\r\n  4 1.0\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   1.0\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   TENSIÓN_PLANA  TRIÁNGULO_CUADRÁTICO  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
      "  1   0   LIBRE  0.0\r\n"
      "  4   0   0.0    LIBRE\r\n"
      // The pulled line runs upwards: its second local component points back.
      "CARGAS_LOCALES_LÍNEAS\r\n"
      "  2   1   UNIFORME  0.0  -1.0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  // The window's choice for a continuum: its free mesh is numbered in the order of insertion.
  ASSERT_FALSE(Analyse(fem, true));
  const Node<double>* top = NodeAt(fem, 0, 1);
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->Stresses[1][0], 3.0, 0.03 * 3.0);
  // Far from the hole, on the pulled line, the stress is the pull.
  const Node<double>* far = NodeAt(fem, 10, 10);
  ASSERT_NE(far, nullptr);
  EXPECT_NEAR(far->Stresses[1][0], 1.0, 0.05);
}

namespace {

// A rectangle (corner, width, height) of the kind and shape given, 4 by 2 elements, steel-like: E 2e8, nu 0.3,
// density 7.8, expansion 1.2e-5, thickness 0.1 where the kind takes one. Its lines are 1 (y = 0),
// 2 (x = 2), 3 (y = 1) and 4 (x = 0).
std::string Rectangle(const std::string& corners, const std::string& kind, const std::string& shape) {
  const bool thick = kind == "TENSIÓN_PLANA";
  return "ÁREAS\r\n"
         "  1   RECTÁNGULO  " + corners + "\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1 4\r\n  2 2\r\n  3 4\r\n  4 2\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8  DILATACIÓN 1.2e-5\r\n" +
         std::string(thick ? "PROPIEDADES\r\n  1   0.1\r\n" : "") +
         "ELEMENTOS_ÁREAS\r\n"
         "  1   " + kind + "  " + shape + "  1" + (thick ? "  1" : "") + "\r\n";
}

const char* const kEveryShape[] = {"TRIÁNGULO_LINEAL",   "TRIÁNGULO_CUADRÁTICO",   "TRIÁNGULO_CÚBICO",
                                   "CUADRÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO", "CUADRÁNGULO_CÚBICO"};

// Every node has moved by the strain times its distance from the fixed place (x0, y0) and holds
// the stresses given.
void ExpectFreeExpansion(const Fem<double>& fem, double strain, double x0, double y0,
                         const std::vector<double>& stresses, const std::string& where) {
  for (const auto& node : fem.Nodes) {
    const double x = node->Coordinates[0], y = node->Coordinates[1];
    EXPECT_NEAR(node->Displacements[1][0], strain * (x - x0), 1e-9 * strain) << where;
    EXPECT_NEAR(node->Displacements[1][1], strain * (y - y0), 1e-9 * strain) << where;
    for (std::size_t k = 0; k < stresses.size(); ++k)
      EXPECT_NEAR(node->Stresses[1].at(k), stresses[k], 1e-9 * Young * strain) << where << " " << k;
  }
}

}  // namespace

// A plate held only against rigid motion (x on its left line, y on its bottom line) and heated by
// 50 expands freely without stress in its plane: by alpha dT in plane stress, by (1 + nu) alpha dT
// in plane strain, whose held third direct strain takes the stress -E alpha dT. Exact for every
// shape.
TEST(ContinuumDataText, FreePlateHeatedUniformlyExpandsWithoutStress) {
  const double expansion = 1.2e-5, rise = 50;
  for (const char* kind : {"TENSIÓN_PLANA", "DEFORMACIÓN_PLANA"}) {
    const bool planeStress = std::string(kind) == "TENSIÓN_PLANA";
    const double strain = (planeStress ? 1 : 1 + Poisson) * expansion * rise;
    // Plane stress lists sx, sy, txy; plane strain sx, sy, sz, txy.
    const std::vector<double> stresses =
        planeStress ? std::vector<double>{0, 0, 0} : std::vector<double>{0, 0, -Young * expansion * rise, 0};
    for (const char* shape : kEveryShape) {
      const std::string where = std::string(kind) + " " + shape;
      const std::string text = Rectangle("0 0 2 1", kind, shape) +
                               "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                               "  4   0   0.0    LIBRE\r\n"
                               "  1   0   LIBRE  0.0\r\n"
                               "CARGAS_TÉRMICAS_ÁREAS\r\n"
                               "  1   1   50\r\n";
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
      ASSERT_FALSE(Analyse(fem, false)) << where;
      ExpectFreeExpansion(fem, strain, 0, 0, stresses, where);
    }
  }
}

// The mapped square 2 x 2 rounded by 0.5 at its corners 1 to 3 (a free area then; point 5 is the
// rounding's tangent point on the left side) is held only against rigid motion, at the corner 4
// left and along x at point 5, and heated by 50: it expands freely about point 4 without stress.
TEST(ContinuumDataText, RoundedMappedPlateHeatedUniformlyExpandsWithoutStress) {
  const double expansion = 1.2e-5, rise = 50, strain = expansion * rise;
  for (const char* shape : {"TRIÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO"}) {
    const std::string text = std::string(
                                 "PUNTOS\r\n  1 0 0\r\n  2 2 0\r\n  3 2 2\r\n  4 0 2\r\n  5 0 0.5\r\n"
                                 "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 2 3\r\n  3 POLINOMIAL 3 4\r\n"
                                 "  4 POLINOMIAL 4 1\r\n"
                                 "ÁREAS\r\n  1  MAPEADA  1:4\r\n  2  RADIO_ACUERDO  1  1:3  0.5\r\n"
                                 "MALLADO_ÁREAS\r\n  2 0.5\r\n"
                                 "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5\r\n"
                                 "PROPIEDADES\r\n  1   0.1\r\n"
                                 "ELEMENTOS_ÁREAS\r\n  2   TENSIÓN_PLANA  ") +
                             shape +
                             "  1  1\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
                             "  4   0   0.0  0.0\r\n"
                             "  5   0   0.0  LIBRE\r\n"
                             "CARGAS_TÉRMICAS_ÁREAS\r\n"
                             "  2   1   50\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    ASSERT_FALSE(Analyse(fem, false)) << shape;
    ExpectFreeExpansion(fem, strain, 0, 2, {0, 0, 0}, shape);
  }
}

// A thick cylinder a = 1, b = 2, a strip 0.25 long held along z at both ends, heated by 50: free
// radially, it grows by (1 + nu) alpha dT r and holds the axial stress -E alpha dT, the radial and
// hoop stresses being zero.
TEST(ContinuumDataText, HeatedCylinderHeldAtItsEndsCarriesOnlyAxialStress) {
  const double expansion = 1.2e-5, rise = 50, axial = -Young * expansion * rise;
  for (const char* shape : {"CUADRÁNGULO_LINEAL", "CUADRÁNGULO_CUADRÁTICO", "TRIÁNGULO_CÚBICO"}) {
    const std::string text = Rectangle("1 0 1 0.25", "AXISIMÉTRICO", shape) +
                             "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                             "  1   0   LIBRE  0.0\r\n"
                             "  3   0   LIBRE  0.0\r\n"
                             "CARGAS_TÉRMICAS_ÁREAS\r\n"
                             "  1   1   50\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    ASSERT_FALSE(Analyse(fem, false)) << shape;
    const double growth = (1 + Poisson) * expansion * rise;
    for (const auto& node : fem.Nodes) {
      const double r = node->Coordinates[0];
      EXPECT_NEAR(node->Displacements[1][0], growth * r, 1e-9 * growth) << shape;
      EXPECT_NEAR(node->Stresses[1][0], 0, 1e-9 * -axial) << shape << " radial";
      EXPECT_NEAR(node->Stresses[1][1], axial, 1e-9 * -axial) << shape << " axial";
      EXPECT_NEAR(node->Stresses[1][2], 0, 1e-9 * -axial) << shape << " hoop";
    }
  }
}

// The rectangle standing on its bottom line, held there: the line holds its whole weight
// rho g A t under its centroid, whether the weight comes from gravity or is written as a body force, in plane stress
// and in plane strain (per unit thickness).
TEST(ContinuumDataText, ColumnBaseHoldsItsWeight) {
  const double density = 7.8, g = 9.81;
  const char* const loads[] = {"CARGAS_GRAVITATORIAS\r\n  1   0.0  -9.81\r\n",
                               "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n  1   1   0.0  -76.518\r\n"};
  for (const char* kind : {"TENSIÓN_PLANA", "DEFORMACIÓN_PLANA"}) {
    const double thickness = std::string(kind) == "TENSIÓN_PLANA" ? 0.1 : 1;
    const double weight = density * g * 2 * 1 * thickness;
    for (const char* shape : kEveryShape) {
      for (const char* load : loads) {
        const std::string where = std::string(kind) + " " + shape + " " + load;
        const std::string text = Rectangle("0 0 2 1", kind, shape) +
                                 "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                                 "  1   0   0.0  0.0\r\n" +
                                 load;
        Fem<double> fem(0);
        ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
        ASSERT_FALSE(Analyse(fem, false)) << where;
        double up = 0, across = 0, moment = 0;
        for (const auto& node : fem.Nodes)
          if (std::abs(node->Coordinates[1]) < 1e-9) {
            across += node->Loads[1][0];
            up += node->Loads[1][1];
            moment += node->Coordinates[0] * node->Loads[1][1];
          }
        EXPECT_NEAR(up, weight, 1e-9 * weight) << where;
        EXPECT_NEAR(across, 0, 1e-9 * weight) << where;
        // The weight acts at the centroid, x = 1.
        EXPECT_NEAR(moment, weight * 1, 1e-9 * weight) << where;
      }
    }
  }
}

// A body of revolution of radius 1 turning at 100 about its axis, in quadratic axisymmetric
// quadrilaterals: a long cylinder, a strip 0.25 long held along z at both ends (plane strain),
//   sr = (3 - 2 nu) / (8 (1 - nu)) rho w^2 (b^2 - r^2),
//   sc = rho w^2 / (8 (1 - nu)) ((3 - 2 nu) b^2 - (1 + 2 nu) r^2),  sz = nu (sr + sc);
// and a thin disc 0.02 thick, the half above its mid-plane held along z there (plane stress),
//   sr = (3 + nu) / 8 rho w^2 (b^2 - r^2),  sc = rho w^2 / 8 ((3 + nu) b^2 - (1 + 3 nu) r^2),  sz = 0.
TEST(ContinuumDataText, RotatingBodiesFollowTheirClosedForms) {
  const double load = 7.8 * 100 * 100, nu = Poisson;
  struct Body {
    const char* name;
    const char* geometry;  // the rectangle and its divisions
    const char* held;      // the lines held along z
    double height;         // where the stresses are read
    std::function<double(double)> radial, hoop, axial;
  };
  const auto cylinderRadial = [&](double r) { return (3 - 2 * nu) / (8 * (1 - nu)) * load * (1 - r * r); };
  const auto cylinderHoop = [&](double r) {
    return load / (8 * (1 - nu)) * ((3 - 2 * nu) - (1 + 2 * nu) * r * r);
  };
  const Body bodies[] = {
      {"cylinder",
       "  1   RECTÁNGULO  0 0 1 0.25\r\nMALLADO_LÍNEAS\r\n  1 10\r\n  2 1\r\n  3 10\r\n  4 1\r\n",
       "  1   0   LIBRE  0.0\r\n  3   0   LIBRE  0.0\r\n", 0.125, cylinderRadial, cylinderHoop, [&](double r) { return nu * (cylinderRadial(r) + cylinderHoop(r)); }},
      {"disc", "  1   RECTÁNGULO  0 0 1 0.01\r\nMALLADO_LÍNEAS\r\n  1 20\r\n  2 1\r\n", "  1   0   LIBRE  0.0\r\n", 0.0,
       [&](double r) { return (3 + nu) / 8 * load * (1 - r * r); },
       [&](double r) { return load / 8 * ((3 + nu) - (1 + 3 * nu) * r * r); }, [](double) { return 0.0; }},
  };
  for (const Body& body : bodies) {
    const std::string text = std::string("ÁREAS\r\n") + body.geometry +
                             "MATERIALES\r\n"
                             "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8\r\n"
                             "ELEMENTOS_ÁREAS\r\n"
                             "  1   AXISIMÉTRICO  CUADRÁNGULO_CUADRÁTICO  1\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" +
                             body.held + "CARGAS_CENTRÍFUGAS_ÁREAS\r\n  1   1   100\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << body.name;
    ASSERT_FALSE(Analyse(fem, false)) << body.name;
    for (double r : {0.0, 0.3, 0.5, 0.8}) {
      const Node<double>* node = NodeAt(fem, r, body.height);
      ASSERT_NE(node, nullptr) << body.name << " " << r;
      EXPECT_NEAR(node->Stresses[1][0], body.radial(r), 0.01 * body.radial(0)) << body.name << " " << r;
      EXPECT_NEAR(node->Stresses[1][2], body.hoop(r), 0.01 * body.hoop(r)) << body.name << " " << r;
      EXPECT_NEAR(node->Stresses[1][1], body.axial(r), 0.01 * body.hoop(r)) << body.name << " " << r;
    }
  }
}

// The square 0..2 of a finite-element model, two linear triangles in plane stress, held against
// rigid motion and heated by 50 through its elements: the free expansion alpha dT without stress.
TEST(ContinuumDataText, ElementsHeatedUniformlyExpandWithoutStress) {
  const double strain = 1.2e-5 * 50;
  const std::string text =
      "NODOS\r\n  1 0 0\r\n  2 2 0\r\n  3 2 2\r\n  4 0 2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5\r\n"
      "PROPIEDADES\r\n  1   0.1\r\n"
      "ELEMENTOS\r\n"
      "  1   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1 2 3  1  1\r\n"
      "  2   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1 3 4  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_NODOS\r\n"
      "  1   0   0.0  0.0\r\n"
      "  2   0   LIBRE  0.0\r\n"
      "CARGAS_TÉRMICAS_ELEMENTOS\r\n"
      "  1:2   1   50\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, false));
  ASSERT_EQ(fem.Nodes.size(), 4u);
  for (const auto& node : fem.Nodes) {
    EXPECT_NEAR(node->Displacements[1][0], strain * node->Coordinates[0], 1e-9 * strain);
    EXPECT_NEAR(node->Displacements[1][1], strain * node->Coordinates[1], 1e-9 * strain);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(node->Stresses[1][k], 0, 1e-9 * 2e8 * strain) << k;
  }
}

// A hollow cylinder a = 1, b = 2, a strip 0.25 long, turning at 100 about its axis, held along z
// at its ends: the nodal loads of the rotation add up to the whole centrifugal force
// 2 pi rho w^2 h (b^3 - a^3) / 3, on every shape.
TEST(ContinuumDataText, RotationLoadsAddUpToTheCentrifugalForce) {
  const double density = 7.8, spin = 100, a = 1, b = 2, h = 0.25;
  const double force = 2 * std::numbers::pi * density * spin * spin * h * (b * b * b - a * a * a) / 3;
  for (const char* shape : kEveryShape) {
    const std::string text = Rectangle("1 0 1 0.25", "AXISIMÉTRICO", shape) +
                             "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
                             "  1   0   LIBRE  0.0\r\n"
                             "  3   0   LIBRE  0.0\r\n"
                             "CARGAS_CENTRÍFUGAS_ÁREAS\r\n"
                             "  1   1   100\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    ASSERT_FALSE(Analyse(fem, false)) << shape;
    // An element's loads are what the held nodes exert on it: the nodal loads' negatives.
    double outwards = 0, along = 0;
    for (const auto& element : fem.Elements)
      for (std::size_t k = 0; k < element->Loads[1].size(); k += 2) {
        outwards -= element->Loads[1][k];
        along -= element->Loads[1][k + 1];
      }
    EXPECT_NEAR(outwards, force, 1e-9 * force) << shape;
    EXPECT_NEAR(along, 0, 1e-9 * force) << shape;
  }
}

namespace {

// A plane cantilever L = 4 long and H high of elements given by nodes, nx by ny cells (a cell is
// a quadrilateral or two triangles), every element listed anticlockwise so that face 2 of the
// right-hand element of each row of cells is the free end, running upwards; the left end held.
// load is the distribution word and values of each free end face in state 1.
struct NodeCantilever {
  const char* Shape;
  bool Triangles;
  int Order;
  int Columns, Rows;
};

constexpr double kEndLength = 4;

std::string NodeCantileverText(const NodeCantilever& c, double height, const std::string& kind,
                               const std::string& material, const std::string& property, const std::string& load) {
  const int step = c.Order;
  const int gx = c.Columns * step, gy = c.Rows * step;
  // Grid positions by number; a quadratic quadrilateral has no centre node.
  const auto used = [&](int i, int j) { return c.Triangles || step == 1 || i % 2 == 0 || j % 2 == 0; };
  std::vector<std::vector<int>> number(gx + 1, std::vector<int>(gy + 1, 0));
  std::string nodes = "NODOS\r\n", holds = "DESPLAZAMIENTOS_GLOBALES_NODOS\r\n";
  int n = 0;
  for (int j = 0; j <= gy; ++j)
    for (int i = 0; i <= gx; ++i) {
      if (!used(i, j)) continue;
      number[i][j] = ++n;
      nodes += std::to_string(n) + " " + std::to_string(kEndLength * i / gx) + " " + std::to_string(height * j / gy) + "\r\n";
      if (i == 0) holds += std::to_string(n) + " 0" + (kind == "CAMPO" ? " 0.0" : " 0.0 0.0") + "\r\n";
    }
  std::string elements = "ELEMENTOS\r\n", loads = "CARGAS_SUPERFICIALES_ELEMENTOS\r\n";
  int e = 0;
  const auto element = [&](std::vector<std::pair<int, int>> corners, bool loaded) {
    std::string row = std::to_string(++e) + " " + kind + " " + c.Shape;
    for (const auto& [i, j] : corners) row += " " + std::to_string(number[i][j]);
    for (std::size_t k = 0; step == 2 && k < corners.size(); ++k) {
      const auto [i0, j0] = corners[k];
      const auto [i1, j1] = corners[(k + 1) % corners.size()];
      row += " " + std::to_string(number[(i0 + i1) / 2][(j0 + j1) / 2]);
    }
    elements += row + " 1 " + property + "\r\n";
    if (loaded) loads += std::to_string(e) + " 2 1 " + load + "\r\n";
  };
  for (int row = 0; row < c.Rows; ++row)
    for (int column = 0; column < c.Columns; ++column) {
      const int i = column * step, j = row * step;
      const bool end = column == c.Columns - 1;
      if (c.Triangles) {
        element({{i, j}, {i + step, j}, {i + step, j + step}}, end);
        element({{i, j}, {i + step, j + step}, {i, j + step}}, false);
      } else {
        element({{i, j}, {i + step, j}, {i + step, j + step}, {i, j + step}}, end);
      }
    }
  return nodes + "MATERIALES\r\n1 " + material + "\r\nPROPIEDADES\r\n1 0.1\r\n" + elements + holds + loads;
}

const NodeCantilever kNodeCantilevers[] = {
    {"CUADRÁNGULO_LINEAL", false, 1, 4, 2},
    {"TRIÁNGULO_LINEAL", true, 1, 4, 2},
    {"CUADRÁNGULO_CUADRÁTICO", false, 2, 2, 1},
    {"TRIÁNGULO_CUADRÁTICO", true, 2, 2, 1},
};

// The force and the moment about the origin that the nodal loads of state 1 exert, over the
// nodes that the test picks.
template <class Pick>
std::array<double, 3> NodalResultant(const Fem<double>& fem, Pick pick) {
  std::array<double, 3> sum{0, 0, 0};
  for (const auto& node : fem.Nodes) {
    if (!pick(*node)) continue;
    const double fx = node->Loads[1][0], fy = node->Loads[1][1];
    sum[0] += fx;
    sum[1] += fy;
    sum[2] += node->Coordinates[0] * fy - node->Coordinates[1] * fx;
  }
  return sum;
}

bool AtHeldEnd(const Node<double>& node) { return std::abs(node.Coordinates[0]) < 1e-9; }
bool AtFreeEnd(const Node<double>& node) { return std::abs(node.Coordinates[0] - kEndLength) < 1e-9; }

}  // namespace

// A uniform load on the free end faces, tangential (along the face, upwards) -3 and normal (to
// the face's left, into the body) 2: per unit length the force (-2, -3) at x = 4. The nodal loads
// and the held end's reactions balance it in force and moment.
TEST(ContinuumDataText, HeldEndOfElementsGivenByNodesBalancesTheirFaceLoad) {
  const double height = 1, shear = -3, normal = 2;
  const std::array<double, 3> load{-normal * height, shear * height, kEndLength * shear * height + normal * height * height / 2};
  for (const NodeCantilever& c : kNodeCantilevers) {
    SCOPED_TRACE(c.Shape);
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, NodeCantileverText(c, height, "TENSIÓN_PLANA", "YOUNG 2e8 POISSON 0.3", "1",
                                                  "UNIFORME -3 2")),
              "");
    const auto applied = NodalResultant(fem, AtFreeEnd);
    ASSERT_FALSE(Analyse(fem, false));
    const auto held = NodalResultant(fem, AtHeldEnd);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(applied[k], load[k], 1e-9 * std::abs(load[1])) << k;
      EXPECT_NEAR(held[k], -load[k], 1e-9 * std::abs(load[1])) << k;
    }
  }
}

// On one quadratic face 2 high, a trapezoidal shear from 1 to 4 and a parabolic one through 1, 5
// and 3: the nodal loads give the resultant and its point of application exactly.
TEST(ContinuumDataText, QuadraticFaceCarriesVaryingLoadsExactly) {
  const double height = 2;
  struct Case {
    const char* load;
    double resultant, centroid;  // the centroid's height above the face's start
  };
  const Case cases[] = {
      {"TRAPEZOIDAL 1 4 0 0", (1 + 4) * height / 2, height * (1 + 2 * 4) / (3 * (1 + 4.0))},
      {"PARABÓLICA 1 5 3 0 0 0", height * (1 + 4 * 5 + 3) / 6, height * (2 * 5 + 3) / (1 + 4 * 5 + 3.0)},
  };
  for (const NodeCantilever& c : kNodeCantilevers) {
    if (c.Order != 2) continue;
    for (const Case& load : cases) {
      SCOPED_TRACE(std::string(c.Shape) + " " + load.load);
      Fem<double> fem(0);
      ASSERT_EQ(ReadAndMesh(fem, NodeCantileverText(c, height, "TENSIÓN_PLANA", "YOUNG 2e8 POISSON 0.3", "1", load.load)),
                "");
      const auto applied = NodalResultant(fem, AtFreeEnd);
      EXPECT_NEAR(applied[0], 0, 1e-12);
      EXPECT_NEAR(applied[1], load.resultant, 1e-12 * load.resultant);
      // Every force acts at x = 4; their first moment along the face gives the point of application.
      EXPECT_NEAR(applied[2], kEndLength * load.resultant, 1e-12 * load.resultant);
      double first = 0;
      for (const auto& node : fem.Nodes)
        if (AtFreeEnd(*node)) first += node->Coordinates[1] * node->Loads[1][1];
      EXPECT_NEAR(first / applied[1], load.centroid, 1e-12 * height);
    }
  }
}

// A potential field whose free end faces carry the flux 7 across them (out of the body): the nodal
// loads take 7 x H out, and the held end gives it back.
TEST(ContinuumDataText, FaceFluxOfElementsGivenByNodesSumsOverTheSide) {
  const double height = 1.5, flux = 7;
  for (const NodeCantilever& c : kNodeCantilevers) {
    SCOPED_TRACE(c.Shape);
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, NodeCantileverText(c, height, "CAMPO", "CONDUCTIVIDAD 50", "NO", "UNIFORME 7")), "");
    double applied = 0;
    for (const auto& node : fem.Nodes)
      if (AtFreeEnd(*node)) applied += node->Loads[1][0];
    EXPECT_NEAR(applied, -flux * height, 1e-12 * flux * height);
    ASSERT_FALSE(Analyse(fem, false));
    double held = 0;
    for (const auto& node : fem.Nodes)
      if (AtHeldEnd(*node)) held += node->Loads[1][0];
    EXPECT_NEAR(held, flux * height, 1e-9 * flux * height);
  }
}
