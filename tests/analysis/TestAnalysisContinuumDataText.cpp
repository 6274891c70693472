// Plane problems read from a data text and taken along the whole road: update, mesh, analysis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Point.h"
#include "model/Error.h"
#include "model/Fem.h"

using namespace talu;

namespace {

// Reads the text into the model and meshes it: the message that stopped it, or "" when none.
std::string ReadAndMesh(Fem<double>& fem, const std::string& text) {
  try {
    fem.ReadData(text);
    fem.Mesh(nullptr);
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// A plane-stress bar 2 long, 1 high and 0.1 thick, pulled by 10 at its end: bilinear elements
// give the uniform stress 100 exactly, the stretch 100 x 2 / E and the Poisson contraction.
TEST(ContinuumDataText, PlaneStressBarUnderAnEndTraction) {
  const std::string text =
      "ÁREAS\r\n"
      "  1   RECTÁNGULO  0 0 2 1\r\n"
      "MALLADO_LÍNEAS\r\n"
      "  1 4\r\n  2 1\r\n  3 4\r\n  4 1\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
      "  1   0   0.0  0.0\r\n"
      "  4   0   0.0  LIBRE\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n"
      "  2   1   5.0  0.0\r\n"
      "  3   1   5.0  0.0\r\n";
  for (char iterative : {0, 1}) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "");
    ASSERT_EQ(fem.Elements.size(), 4u);
    fem.Iterative = iterative;
    fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
    const double stretch = 100 * 2 / 2e8, contraction = -0.3 * 100 * 1 / 2e8;
    for (int k : {1, 2}) {
      const Node<double>& end = *fem.Points[k]->Node;
      EXPECT_NEAR(end.Displacements[1][0], stretch, 1e-9 * stretch) << "point " << k + 1;
    }
    EXPECT_NEAR(fem.Points[2]->Node->Displacements[1][1], contraction, 1e-9 * std::abs(contraction));
    EXPECT_NEAR(fem.Points[0]->Node->Loads[1][0] + fem.Points[3]->Node->Loads[1][0], -10, 1e-9 * 10);
  }
}

// A block 2 long with a unit section stretched by 1e-7 prescribed at its end corners; the face
// x = 0 is held only along x (and at enough corners to stop rigid motion), so the section may
// contract. Linear hexahedra and the tetrahedral split both give the uniform strain exactly: the
// reactions E A u / L, the contraction of the Poisson ratio.
TEST(ContinuumDataText, SolidBlockStretchedAtItsEnd) {
  for (const char* shape : {"HEXAEDRO_LINEAL", "TETRAEDRO_LINEAL"}) {
    const std::string text = std::string("VOLÚMENES\r\n"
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
                             "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
                             "  1   0   0.0  0.0    0.0\r\n"
                             "  4   0   0.0  LIBRE  0.0\r\n"
                             "  5   0   0.0  0.0    LIBRE\r\n"
                             "  8   0   0.0  LIBRE  LIBRE\r\n"
                             "  2   1   1e-7  LIBRE  LIBRE\r\n"
                             "  3   1   1e-7  LIBRE  LIBRE\r\n"
                             "  6   1   1e-7  LIBRE  LIBRE\r\n"
                             "  7   1   1e-7  LIBRE  LIBRE\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    fem.Iterative = 0;
    fem.MatrixStorage = MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12)) << shape;
    const double force = 2e8 * 1 * 1e-7 / 2, contraction = -0.3 * (1e-7 / 2) * 1;
    double pulled = 0, held = 0;
    for (int k : {1, 2, 5, 6}) pulled += fem.Points[k]->Node->Loads[1][0];
    for (int k : {0, 3, 4, 7}) held += fem.Points[k]->Node->Loads[1][0];
    EXPECT_NEAR(pulled, force, 1e-9 * force) << shape;
    EXPECT_NEAR(held, -force, 1e-9 * force) << shape;
    EXPECT_NEAR(fem.Points[3]->Node->Displacements[1][1], contraction, 1e-9 * std::abs(contraction)) << shape;
    EXPECT_NEAR(fem.Points[4]->Node->Displacements[1][2], contraction, 1e-9 * std::abs(contraction)) << shape;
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

TEST(ContinuumDataText, FreeAreasAreNotMeshedYet) {
  const std::string text =
      "ÁREAS\r\n"
      "  3   TRIÁNGULO  0 0 1 0 0 1\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n"
      "  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n"
      "  3   TENSIÓN_PLANA  TRIÁNGULO_LINEAL  1  1\r\n";
  Fem<double> fem(0);
  EXPECT_EQ(ReadAndMesh(fem, text), "Error en mallado: Área libre [3] (no implementado)");
}

}  // namespace
