// Continua meshed through Gmsh from a data text and analysed, against closed forms: the import of
// the quadratic triangles and tetrahedra, and the supports and loads carried onto their nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "EntitiesByPlace.h"
#include "base/Error.h"
#include "base/WorkerPool.h"
#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace {

using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::ReadAndMeshThroughGmsh;
using talu::testing_support::AreaWhere;
using talu::testing_support::LineWhere;
using talu::testing_support::PointWhere;
using talu::testing_support::Where;

Where OnPlane(std::size_t axis, double value) {
  return [=](const std::vector<double>& at) { return std::abs(at.at(axis) - value) < 1e-6; };
}
Where At(double x, double y) {
  return [=](const std::vector<double>& at) { return std::hypot(at.at(0) - x, at.at(1) - y) < 1e-6; };
}
Where OnSphere(double radius) {
  return [=](const std::vector<double>& at) { return std::abs(std::hypot(at.at(0), at.at(1), at.at(2)) - radius) < 1e-6; };
}

// The whole-list word of the meshing rows is a word of the dictionaries.
class GmshContinuaRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  }
};

std::string Row(int number, const std::string& rest) { return "  " + std::to_string(number) + "   " + rest + "\r\n"; }

// A square plate 20 wide with a hole of radius 1 in its middle, pulled along x by a uniform stress:
// its quarter x, y >= 0 by symmetry, the square extruded from its base (which sends the text to
// Gmsh) less the disc, meshed by Gmsh in quadratic triangles refined towards the hole. At the edge
// of the hole, across the pull, the stress is three times the pull (the infinite plate's
// concentration; the finite width adds about 1%).
TEST_F(GmshContinuaRoad, PlateWithAHoleConcentratesThreeTimesThePull) {
  const double half = 10, radius = 1, pull = 2.5;
  const std::string geometry = "PUNTOS\r\n  1   0 0\r\n  2   10 0\r\nLÍNEAS\r\n  1   POLINOMIAL  1 2\r\n"
                               "ÁREAS\r\n  1   EXTRUSIÓN  1  0 10\r\n  2   CÍRCULO  0 0 1\r\n  3   RESTA  1 2\r\n";
  talu::Fem<double> shape(0);
  ASSERT_EQ(ReadAndMesh(shape, geometry, false), "");
  ASSERT_EQ(shape.SecondPass, 1);
  ASSERT_EQ(shape.Areas.size(), 1u);
  const int acrossPull = PointWhere(shape, At(0, radius)), alongPull = PointWhere(shape, At(radius, 0));
  const int base = LineWhere(shape, OnPlane(1, 0)), side = LineWhere(shape, OnPlane(0, 0));
  const int pulled = LineWhere(shape, OnPlane(0, half));
  ASSERT_GT(acrossPull, 0);
  ASSERT_GT(alongPull, 0);
  ASSERT_GT(base, 0);
  ASSERT_GT(side, 0);
  ASSERT_GT(pulled, 0);
  const std::string text = geometry + "MALLADO_PUNTOS\r\n  TODOS 1.0\r\n" + Row(acrossPull, "0.05") +
                           Row(alongPull, "0.05") +
                           "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nPROPIEDADES\r\n  1   1.0\r\n"
                           "ELEMENTOS_ÁREAS\r\n" +
                           Row(shape.Areas[0]->Number, "TENSIÓN_PLANA  TRIÁNGULO_CUADRÁTICO  1  1") +
                           "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" + Row(base, "0   LIBRE  0.0") +
                           Row(side, "0   0.0  LIBRE") + "CARGAS_GLOBALES_LÍNEAS\r\n" +
                           Row(pulled, "1   UNIFORME  " + std::to_string(pull) + "  0.0");

  talu::Fem<double> fem(0);
  ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
  // The window's choice for a continuum.
  ASSERT_FALSE(Analyse(fem, true));
  double total = 0;
  const talu::Node<double>* edge = nullptr;
  for (const auto& node : fem.Nodes) {
    if (At(0, radius)(node->Coordinates)) edge = node.get();
    if (OnPlane(0, 0)(node->Coordinates)) total += node->Loads[1][0];
  }
  // The supports of the cut line hold the whole pull.
  EXPECT_NEAR(total, -pull * half, 1e-6 * pull * half);
  ASSERT_NE(edge, nullptr);
  EXPECT_NEAR(edge->Stresses[1][0], 3 * pull, 0.03 * 3 * pull);
}

// A column 1 wide and 10 tall, extruded from its base through Gmsh, under its own weight as a
// volumetric load of its area.
TEST_F(GmshContinuaRoad, AnAreaBuiltThroughGmshTakesItsBodyLoads) {
  const std::string geometry = "PUNTOS\r\n  1   0 0\r\n  2   1 0\r\nLÍNEAS\r\n  1   POLINOMIAL  1 2\r\n"
                               "ÁREAS\r\n  1   EXTRUSIÓN  1  0 10\r\n";
  talu::Fem<double> shape(0);
  ASSERT_EQ(ReadAndMesh(shape, geometry, false), "");
  ASSERT_EQ(shape.SecondPass, 1);
  ASSERT_EQ(shape.Areas.size(), 1u);
  const int base = LineWhere(shape, OnPlane(1, 0));
  ASSERT_GT(base, 0);
  const std::string text = geometry + "MALLADO_PUNTOS\r\n  TODOS 1.0\r\n"
                           "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nPROPIEDADES\r\n  1   1.0\r\n"
                           "ELEMENTOS_ÁREAS\r\n" +
                           Row(shape.Areas[0]->Number, "TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1") +
                           "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" + Row(base, "0   0.0  0.0") +
                           "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n" + Row(shape.Areas[0]->Number, "1   0.0  -2.5");
  talu::Fem<double> fem(0);
  ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, true));
  // The base holds the whole weight; the solved loads of the free nodes are in balance.
  double held = 0, free = 0;
  for (const auto& node : fem.Nodes) (OnPlane(1, 0)(node->Coordinates) ? held : free) += node->Loads[1][1];
  EXPECT_NEAR(held, 25.0, 1e-9 * 25);
  EXPECT_NEAR(free, 0.0, 1e-9 * 25);
}

// A hollow sphere of radii 1 and 2 under an inner pressure: its octant x, y, z >= 0, the difference
// of two sphere octants, held normally on its three cut planes and meshed by Gmsh in quadratic
// tetrahedra; the pressure pushes against the normal of the cavity's Gmsh surface, which faces
// out of the solid. Its surfaces move out as Lamé's thick sphere,
// u(r) = p a³ / (E (b³ − a³)) ((1 − 2ν) r + (1 + ν) b³ / (2 r²)).
TEST_F(GmshContinuaRoad, ThickSphereUnderInnerPressureSwellsAsLame) {
  const double inner = 1, outer = 2, pressure = 1000, young = 2e8, poisson = 0.3;
  const std::string geometry = "VOLÚMENES\r\n"
                               "  1   ESFERA  0 0 0 2  0 1.5707963267948966 1.5707963267948966\r\n"
                               "  2   ESFERA  0 0 0 1  0 1.5707963267948966 1.5707963267948966\r\n"
                               "  3   RESTA  1 2\r\n";
  talu::Fem<double> shape(0);
  ASSERT_EQ(ReadAndMesh(shape, geometry, false), "");
  ASSERT_EQ(shape.Volumes.size(), 1u);
  const int pressed = AreaWhere(shape, OnSphere(inner));
  ASSERT_GT(pressed, 0);
  std::string holds = "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n";
  const char* const heldAlong[] = {"0   0.0  LIBRE  LIBRE", "0   LIBRE  0.0  LIBRE", "0   LIBRE  LIBRE  0.0"};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const int cut = AreaWhere(shape, OnPlane(axis, 0));
    ASSERT_GT(cut, 0) << axis;
    holds += Row(cut, heldAlong[axis]);
  }
  // The cavity, most curved, gets the finer elements.
  std::string sizes = "MALLADO_PUNTOS\r\n  TODOS 0.2\r\n";
  for (const auto& point : shape.Points)
    if (OnSphere(inner)(point->Coordinates)) sizes += Row(point->Number, "0.1");
  const std::string text = geometry + sizes +
                           "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                           "ELEMENTOS_VOLÚMENES\r\n" +
                           Row(shape.Volumes[0]->Number, "SÓLIDO  TETRAEDRO_CUADRÁTICO  1") + holds +
                           "CARGAS_LOCALES_ÁREAS\r\n" + Row(pressed, "1   UNIFORME  0.0  0.0  " + std::to_string(-pressure));

  talu::Fem<double> fem(0);
  ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, true));
  const auto lame = [&](double r) {
    const double a3 = inner * inner * inner, b3 = outer * outer * outer;
    return pressure * a3 / (young * (b3 - a3)) * ((1 - 2 * poisson) * r + (1 + poisson) * b3 / (2 * r * r));
  };
  for (double radius : {inner, outer}) {
    SCOPED_TRACE(radius);
    int count = 0;
    double worst = 0;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      if (!OnSphere(radius)(at)) continue;
      const auto& u = node->Displacements[1];
      const double radial = (u[0] * at[0] + u[1] * at[1] + u[2] * at[2]) / radius;
      worst = std::max(worst, std::abs(radial - lame(radius)));
      ++count;
    }
    EXPECT_GT(count, 3);
    EXPECT_LT(worst, 0.01 * lame(radius));
  }
  // Each cut plane holds the pressure on the cavity's quarter disc seen across it.
  const double quarterDisc = std::numbers::pi * inner * inner / 4;
  for (std::size_t axis = 0; axis < 3; ++axis) {
    double held = 0;
    for (const auto& node : fem.Nodes)
      if (std::abs(node->Coordinates[axis]) < 1e-9) held += node->Loads[1][axis];
    EXPECT_NEAR(held, -pressure * quarterDisc, 0.01 * pressure * quarterDisc) << axis;
  }
}

}  // namespace

namespace {

// A square plate 10 wide less a disc of radius 1, under its own weight, held along its base line.
std::string PlateLessADisc(const std::string& shape, int base) {
  return "PUNTOS\r\n  1   0 0\r\n  2   10 0\r\nLÍNEAS\r\n  1   POLINOMIAL  1 2\r\n"
         "ÁREAS\r\n  1   EXTRUSIÓN  1  0 10\r\n  2   CÍRCULO  5 5 1\r\n  3   RESTA  1 2\r\n"
         "MALLADO_PUNTOS\r\n  TODOS 2\r\n"
         "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nPROPIEDADES\r\n  1   1.0\r\n"
         "ELEMENTOS_ÁREAS\r\n" +
         Row(3, "TENSIÓN_PLANA  " + shape + "  1  1") + "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n" + Row(base, "0   0.0  0.0") +
         "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n" + Row(3, "1   0.0  -1");
}

}  // namespace

// Gmsh's side nodes stand on the hole, so that the plate weighs 100 - π to the accuracy of its
// element order, not the weight of a plate with a polygonal hole; every node of the hole's line
// lies on the circle, and none inside it.
TEST_F(GmshContinuaRoad, CurvedSidesOfGmshElementsFollowTheHole) {
  struct Case {
    const char* shape;
    std::size_t nodesPerElement;
    double tolerance;  // relative, of the weight; straight sides miss by 3e-3
  };
  const Case cases[] = {{"CUADRÁNGULO_CUADRÁTICO", 8, 1e-4},
                        {"TRIÁNGULO_CUADRÁTICO", 6, 1e-4},
                        {"TRIÁNGULO_CÚBICO", 10, 1e-5},
                        {"CUADRÁNGULO_CÚBICO", 12, 1e-5}};
  const double weight = 100 - std::numbers::pi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    talu::Fem<double> shape(0);
    ASSERT_EQ(ReadAndMesh(shape, PlateLessADisc(c.shape, 1), false), "");
    const int base = LineWhere(shape, OnPlane(1, 0));
    ASSERT_GT(base, 0);
    talu::Fem<double> fem(0);
    ASSERT_EQ(ReadAndMeshThroughGmsh(fem, PlateLessADisc(c.shape, base)), "");
    ASSERT_FALSE(fem.Elements.empty());
    for (const auto& element : fem.Elements) ASSERT_EQ(element->Nodes.size(), c.nodesPerElement);
    ASSERT_FALSE(Analyse(fem, false));
    double held = 0;
    int onHole = 0;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      if (OnPlane(1, 0)(at)) held += node->Loads[1][1];
      const double r = std::hypot(at[0] - 5, at[1] - 5);
      EXPECT_GE(r, 1 - 1e-12) << at[0] << " " << at[1];
      onHole += r < 1 + 1e-12;
    }
    EXPECT_NEAR(held, weight, c.tolerance * weight);
    // The hole's side nodes with its corner nodes: the nodes of the hole's line.
    const talu::Line<double>* hole = nullptr;
    for (const auto& line : fem.Lines)
      if (line->Type == talu::LineTypeArc || line->Points.size() > 2)
        if (std::abs(std::hypot(line->Points.front()->Coordinates[0] - 5, line->Points.front()->Coordinates[1] - 5) - 1) < 1e-9)
          hole = line.get();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(onHole), hole->Nodes.size() - 1);
    EXPECT_GT(onHole, 8);
  }
}


namespace {

// A unit block bored through its middle along z by a cylinder of that radius, sized all over as
// given, in linear tetrahedra.
std::string BoredBlock(const std::string& radius, const std::string& size) {
  return "VOLÚMENES\r\n  1  BLOQUE  0 0 0 1 1 1\r\n  2  CILINDRO  0.5 0.5 -1 0 0 3 " + radius +
         "\r\n  3  RESTA  1 2\r\nMALLADO_ÁREAS\r\n  TODAS " + size +
         "\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n  3   SÓLIDO  TETRAEDRO_LINEAL  1\r\n";
}

// Meshes through Gmsh, stopped by the test after that many reports of the meshing heading (which
// comes five times a second while Gmsh works outside its counted steps): the message that stopped
// it, or "".
std::string MeshWithinReports(talu::Fem<double>& fem, const std::string& text, int reports) {
  static int left = 0;
  left = reports;
  const std::string read = ReadAndMesh(fem, text, false);
  if (!read.empty()) return read;
  try {
    fem.Mesh([](int, const std::string& told, int, bool) {
      if (told == "Mallando volúmenes" && --left < 0)
        throw talu::Error<std::string>(talu::ErrorCodeData, "stopped by the test");
    });
  } catch (const talu::Error<std::string>& error) {
    return error.message;
  }
  return "";
}

}  // namespace

// A bore whose rim holds fewer than three sizes takes its sizes from its curvature, so that its
// face is meshed round rather than across; one whose curvature would ask more elements than Gmsh
// makes in a few minutes is refused before Gmsh meshes, naming the volume, the size and its radius.
TEST_F(GmshContinuaRoad, ABoreMeshesRoundOrIsRefusedNamingTheVolumeAndSize) {
  struct Case {
    const char* radius;
    const char* size;
    const char* message;  // its start, or all of it when refused before Gmsh meshed
    int reports;          // of the meshing heading before the test stops it
    int round;            // nodes at least on the bore at mid-height when meshed
  };
  const Case cases[] = {
      {"1e-3", "0.3", "", 3000, 12 * 10},
      {"3e-4", "0.3",
       "Error en mallado: Volumen [3] no mallado con tamaño [0.3], detalle curvo de radio [0.0003] (cambiar tamaño)",
       0, 0},
      {"1e-4", "0.3",
       "Error en mallado: Volumen [3] no mallado con tamaño [0.3], detalle curvo de radio [0.0001] (cambiar tamaño)",
       0, 0},
      {"1e-5", "0.3",
       "Error en mallado: Volumen [3] no mallado con tamaño [0.3], detalle curvo de radio [1e-05] (cambiar tamaño)",
       0, 0},
      // Its rim is longer than the size, but a whole turn holds fewer than three sizes.
      {"1e-2", "0.05", "", 3000, 12 * 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    talu::Fem<double> fem(0);
    const std::string message = MeshWithinReports(fem, BoredBlock(c.radius, c.size), c.reports);
    if (c.reports == 0) {
      EXPECT_EQ(message, c.message);
      continue;
    }
    ASSERT_EQ(message.substr(0, std::string(c.message).size()), c.message) << message;
    if (*c.message != 0) continue;
    EXPECT_FALSE(fem.Elements.empty());
    // Round the bore at mid-height, as many nodes as a whole turn of curvature asks for at least.
    const double radius = std::stod(c.radius);
    int round = 0;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      if (std::abs(std::hypot(at[0] - 0.5, at[1] - 0.5) - radius) < 1e-6 * radius) ++round;
    }
    EXPECT_GE(round, c.round);
  }
}

namespace {

// The model's nodes, the node numbers of its elements and the displacements of the first state,
// as they came.
struct MeshAndAnswer {
  std::vector<std::vector<double>> places, displacements;
  std::vector<std::vector<int>> elements;
  bool operator==(const MeshAndAnswer&) const = default;
};

MeshAndAnswer Taken(talu::Fem<double>& fem) {
  MeshAndAnswer taken;
  for (std::size_t i = 0; i < fem.Nodes.size(); ++i) {
    fem.Nodes[i]->Index = static_cast<int>(i);
    taken.places.push_back(fem.Nodes[i]->Coordinates);
    taken.displacements.push_back(fem.Nodes[i]->Displacements.at(1));
  }
  for (const auto& element : fem.Elements) {
    taken.elements.emplace_back();
    for (const talu::Node<double>* node : element->Nodes) taken.elements.back().push_back(node->Index);
  }
  for (const auto& node : fem.Nodes) node->Index = -1;
  return taken;
}

}  // namespace

// A bored block with every edge filleted, in quadratic tetrahedra under its own weight: read,
// meshed and solved three times, each with another count of threads, it gives the same nodes,
// elements and displacements to the bit.
TEST_F(GmshContinuaRoad, TheSameTextMeshesAndSolvesToTheSameBitsOnEveryRunAndThreadCount) {
  const std::string geometry = "VOLÚMENES\r\n  1  BLOQUE  0 0 0 1 1 0.5\r\n  2  CILINDRO  0.5 0.5 -1 0 0 3 0.25\r\n"
                               "  3  RESTA  1 2\r\n  4  RADIO_ACUERDO  3 TODAS 0.1\r\n";
  talu::Fem<double> shape(0);
  ASSERT_EQ(ReadAndMesh(shape, geometry, false), "");
  ASSERT_EQ(shape.Volumes.size(), 1u);
  const int base = AreaWhere(shape, OnPlane(2, 0));
  ASSERT_GT(base, 0);
  const std::string text = geometry + "MALLADO_ÁREAS\r\n  TODAS 0.2\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                           "ELEMENTOS_VOLÚMENES\r\n" +
                           Row(shape.Volumes[0]->Number, "SÓLIDO  TETRAEDRO_CUADRÁTICO  1") +
                           "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n" + Row(base, "0   0.0  0.0  0.0") +
                           "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n" + Row(shape.Volumes[0]->Number, "1   0.0  0.0  -25");
  const int saved = talu::WorkerPool::Shared().Threads();
  std::vector<MeshAndAnswer> runs;
  for (const int threads : {1, 2, std::max(3, talu::WorkerPool::AvailableThreads())}) {
    SCOPED_TRACE(threads);
    talu::WorkerPool::Shared().SetThreads(threads);
    talu::Fem<double> fem(0);
    ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
    ASSERT_FALSE(Analyse(fem, true));
    runs.push_back(Taken(fem));
  }
  talu::WorkerPool::Shared().SetThreads(saved);
  ASSERT_GT(runs[0].places.size(), 1000u);
  EXPECT_TRUE(runs[1] == runs[0]);
  EXPECT_TRUE(runs[2] == runs[0]);
}

// Curved solids whose side nodes on the geometry fold a few cells mesh in quadratic tetrahedra:
// those cells keep straight sides, no cell folds, and the other side nodes stay on the geometry.
TEST_F(GmshContinuaRoad, CurvedSolidsWhoseCurvedSidesWouldFoldACellMesh) {
  struct Case {
    const char* geometry;
    const char* size;
    double radius;  // of a sphere whose nodes stand on it
  };
  const Case cases[] = {
      {"  1  ESFERA  0 0 0 0.001\r\n  2  ESFERA  0 0 0 0.0005\r\n  3  RESTA  1 2\r\n", "0.0002", 0.0005},
      {"  1  CONO  0 0 0 0 0 2 1 0\r\n", "0.12", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geometry);
    talu::Fem<double> shape(0);
    ASSERT_EQ(ReadAndMesh(shape, std::string("VOLÚMENES\r\n") + c.geometry, false), "");
    ASSERT_EQ(shape.Volumes.size(), 1u);
    const std::string text = std::string("VOLÚMENES\r\n") + c.geometry + "MALLADO_ÁREAS\r\n  TODAS " + c.size +
                             "\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n" +
                             Row(shape.Volumes[0]->Number, "SÓLIDO  TETRAEDRO_CUADRÁTICO  1");
    talu::Fem<double> fem(0);
    ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
    ASSERT_FALSE(fem.Elements.empty());
    int onSphere = 0;
    for (const auto& element : fem.Elements) {
      const auto& cell = static_cast<const talu::ElementFinite<double>&>(*element);
      ASSERT_EQ(cell.Nodes.size(), 10u);
      EXPECT_FALSE(cell.Folds());
    }
    if (c.radius == 0) continue;
    for (const auto& node : fem.Nodes) {
      const auto& at = node->Coordinates;
      onSphere += std::abs(std::hypot(at[0], at[1], at[2]) - c.radius) < 1e-9 * c.radius;
    }
    EXPECT_GT(onSphere, 100);
  }
}

// A curved surface whose sharpest whole turn holds fewer than three sizes takes its sizes from its
// curvature though no curve of it is closed (a sphere's) or shorter than the size (a torus's tube):
// it meshes, with at least half a node to each square of the size that twelve elements to a turn
// give it, on the surface itself.
TEST_F(GmshContinuaRoad, SpheresAndToriSmallAgainstTheSizeMeshRound) {
  struct Case {
    const char* volumes;
    const char* size;
    int volume;
    double radius;  // of the smallest curvature
    double area;    // of the curved surface
    Where on;
  };
  const auto onTorus = [](double major, double minor) -> Where {
    return [=](const std::vector<double>& at) {
      return std::abs(std::hypot(std::hypot(at.at(0), at.at(1)) - major, at.at(2)) - minor) < 1e-6;
    };
  };
  const auto onSphere = [](double radius) -> Where {
    return [=](const std::vector<double>& at) {
      return std::abs(std::hypot(at.at(0) - 0.5, at.at(1) - 0.5, at.at(2) - 0.5) - radius) < 1e-6 * radius;
    };
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"  1  BLOQUE  0 0 0 1 1 1\r\n  2  ESFERA  0.5 0.5 0.5 0.05\r\n  3  RESTA  1 2\r\n", "0.3", 3, 0.05,
       4 * pi * 0.05 * 0.05, onSphere(0.05)},
      {"  1  BLOQUE  0 0 0 1 1 1\r\n  2  ESFERA  0.5 0.5 0.5 0.01\r\n  3  RESTA  1 2\r\n", "0.3", 3, 0.01,
       4 * pi * 0.01 * 0.01, onSphere(0.01)},
      {"  1  TORO  0 0 0 1 0.08\r\n", "0.5", 1, 0.08, 4 * pi * pi * 0.08, onTorus(1, 0.08)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volumes);
    talu::Fem<double> fem(0);
    const std::string text = std::string("VOLÚMENES\r\n") + c.volumes + "MALLADO_ÁREAS\r\n  TODAS " + c.size +
                             "\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n  " +
                             std::to_string(c.volume) + "   SÓLIDO  TETRAEDRO_LINEAL  1\r\n";
    ASSERT_EQ(ReadAndMeshThroughGmsh(fem, text), "");
    const double curved = 2 * std::numbers::pi * c.radius / 12;
    const auto on = std::count_if(fem.Nodes.begin(), fem.Nodes.end(),
                                  [&](const auto& node) { return c.on(node->Coordinates); });
    EXPECT_GE(static_cast<double>(on), c.area / (2 * curved * curved));
  }
}
