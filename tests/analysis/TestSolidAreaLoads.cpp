// Area loads on solid blocks of mapped volumes taken along the whole road (read, mesh, analysis)
// against closed forms: every kind of surface load, whole and partial, on every solid shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "SolidBlockText.h"
#include "geometry/Node.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::SolidBlockText;

namespace {

constexpr double Young = 2e5, Poisson = 0.3;

// The block in the material of the closed forms below.
std::string Block(const std::string& divisions, const std::string& shape) {
  return SolidBlockText(divisions, shape, "YOUNG 2e5  POISSON 0.3");
}

// The faces x = 0, y = 0 and z = 0 held across themselves, as planes of symmetry: a uniform
// stress then leaves the block free to contract.
const char* const kGlobalHolds =
    "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
    "  5  1  0.0  LIBRE  LIBRE\r\n"
    "  2  1  LIBRE  0.0  LIBRE\r\n"
    "  1  1  LIBRE  LIBRE  0.0\r\n";
// The same, the face x = 0 held by two partial rows over its halves y < 0.5 and y > 0.5, one
// common to every state and one of state 1.
const char* const kPartialHolds =
    "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n"
    "  5  0  0.0  LIBRE  LIBRE  0.0  0.5  0.0  0.0\r\n"
    "  5  1  0.0  LIBRE  LIBRE  0.5  0.0  0.0  0.0\r\n"
    "  2  1  LIBRE  0.0  LIBRE\r\n"
    "  1  1  LIBRE  LIBRE  0.0\r\n";

// The block in two cells of linear tetrahedra pulled by 50 over its end x = 2: its far
// corner moves by the uniform stretch and the Poisson contraction.
TEST(SolidAreaLoads, TetrahedralBlockPulledOverItsEndStretchesUniformly) {
  const std::string text = Block("  1,3,9,11  2\r\n  2,4,10,12  1\r\n  5:8  1\r\n", "TETRAEDRO_LINEAL") +
                           kGlobalHolds +
                           "CARGAS_GLOBALES_ÁREAS\r\n"
                           "  3  1  UNIFORME  50.0  0.0  0.0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, false));
  const Node<double>* corner = nullptr;
  for (const auto& node : fem.Nodes)
    if (node->Coordinates == std::vector<double>{2, 1, 1}) corner = node.get();
  ASSERT_NE(corner, nullptr);
  EXPECT_NEAR(corner->Displacements[1][0], 5e-4, 1e-9 * 5e-4);
  EXPECT_NEAR(corner->Displacements[1][1], -7.5e-5, 1e-9 * 7.5e-5);
  EXPECT_NEAR(corner->Displacements[1][2], -7.5e-5, 1e-9 * 7.5e-5);
}

// The symmetry-held block under loads that make the uniform stress 50 along x or y, in 3 x 2 x 1
// cells of every solid shape: the displacement at every node is the uniform strain's, exactly.
// The end x = 2 is pulled by a global or a local load, or by a global load over its half y < 0.5
// and a local one over the other half; the face y = 1 by water pressure 50 per unit y, uniform
// there.
TEST(SolidAreaLoads, EveryAreaLoadKindGivesTheUniformStressExactly) {
  struct Case {
    const char* name;
    const char* loads;
    int axis;  // of the stress
  };
  const Case cases[] = {
      {"global", "CARGAS_GLOBALES_ÁREAS\r\n  3  1  UNIFORME  50.0  0.0  0.0\r\n", 0},
      // The face's normal points out of the block.
      {"local", "CARGAS_LOCALES_ÁREAS\r\n  3  1  UNIFORME  0.0  0.0  50.0\r\n", 0},
      {"partial halves",
       "CARGAS_GLOBALES_ÁREAS\r\n  3  1  UNIFORME  50.0  0.0  0.0  0.0  0.5  0.0  0.0\r\n"
       "CARGAS_LOCALES_ÁREAS\r\n  3  1  UNIFORME  0.0  0.0  50.0  0.5  0.0  0.0  0.0\r\n",
       0},
      {"water pressure", "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n  4  1  50.0\r\n", 1},
  };
  const double stress = 50, strain = stress / Young, contraction = -Poisson * strain;
  for (const char* shape : {"TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO", "HEXAEDRO_LINEAL", "HEXAEDRO_CUADRÁTICO"})
    for (const char* holds : {kGlobalHolds, kPartialHolds})
      for (const Case& c : cases) {
        const std::string where = std::string(shape) + ", " + c.name + (holds == kPartialHolds ? ", held by halves" : "");
        const std::string text = Block("  1,3,9,11  3\r\n  2,4,10,12  2\r\n  5:8  1\r\n", shape) + holds + c.loads;
        Fem<double> fem(0);
        ASSERT_EQ(ReadAndMesh(fem, text), "") << where;
        fem.IntegrationOrder = 3;
        ASSERT_FALSE(Analyse(fem, false)) << where;
        for (const auto& node : fem.Nodes)
          for (int k = 0; k < 3; ++k) {
            const double expected = (k == c.axis ? strain : contraction) * node->Coordinates[k];
            EXPECT_NEAR(node->Displacements[1][k], expected, 1e-9 * strain) << where << " component " << k;
          }
      }
}

}  // namespace

// A global row with a component that reaches nothing is named, with its area, state and why; a row
// that loads its face is not. Face 3 is the end x = 2: it has no projection across Y or Z (a row
// with no component across it at all is refused as it is read).
TEST(SolidAreaLoads, AGlobalLoadThatReachesNothingIsNamed) {
  struct Case {
    const char* row;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"  3  1  UNIFORME  50.0  0.0  0.0\r\n", {}},
      {"  3  1  UNIFORME  50.0  0.0  5.0\r\n",
       {"Aviso: Carga global en área [3] del estado 1 sin efecto en Z (el área es paralela al eje Z)"}},
      {"  3  1  UNIFORME  50.0  -5.0  0.0\r\n",
       {"Aviso: Carga global en área [3] del estado 1 sin efecto en Y (el área es paralela al eje Y)"}},
  };
  for (const Case& c : cases) {
    const std::string text = Block("  1:12  1\r\n", "HEXAEDRO_LINEAL") + kGlobalHolds + "CARGAS_GLOBALES_ÁREAS\r\n" + c.row;
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << c.row;
    EXPECT_EQ(fem.LoadWarnings, c.warnings) << c.row;
  }
}
