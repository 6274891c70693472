#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;

namespace {

void PrepareMesh(Fem<double>& fem) { fem.Mesh(nullptr); }

TEST(DataText, CantileverTipDeflection) {
  const std::string text =
      "PUNTOS\r\n"
      "  1   0.0  0.0\r\n"
      "  2   3.0  0.0\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8\r\n"
      "PROPIEDADES\r\n"
      "  1   0.01  1e-4\r\n"
      "ELEMENTOS_LÍNEAS\r\n"
      "  1   RÍGIDO  1   1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
      "  1   0   0.0  0.0  0.0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n"
      "  2   1   0.0  -10.0  0.0\r\n";
  for (char iterative : {0, 1}) {
    Fem<double> fem(0);
    try {
      fem.ReadData(text);
      PrepareMesh(fem);
    } catch (const Error<std::string>& error) {
      FAIL() << error.message;
    }
    fem.Iterative = iterative;
    fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
    const double expected = -10 * 27 / (3 * 2e8 * 1e-4);
    const Node<double>& tip = *fem.Points[1]->Node;
    EXPECT_NEAR(tip.Displacements[1][1], expected, 1e-9 * std::abs(expected));
    EXPECT_NEAR(fem.Points[0]->Node->Loads[1][1], 10, 1e-9);
    EXPECT_NEAR(fem.Points[0]->Node->Loads[1][2], 30, 1e-9);
  }
}

TEST(DataText, TwoBayContinuousBeamUnderUniformLineLoad) {
  const std::string text =
      "PUNTOS\r\n"
      "  1   0.0   0.0\r\n"
      "  2   5.0   0.0\r\n"
      "  3   10.0  0.0\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n"
      "  2   POLINOMIAL  2 3\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8\r\n"
      "PROPIEDADES\r\n"
      "  1   0.01  1e-4\r\n"
      "ELEMENTOS_LÍNEAS\r\n"
      "  1   RÍGIDO  1   1\r\n"
      "  2   RÍGIDO  1   1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
      "  1   0   0.0    0.0  LIBRE\r\n"
      "  2   0   LIBRE  0.0  LIBRE\r\n"
      "  3   0   LIBRE  0.0  LIBRE\r\n"
      "CARGAS_GLOBALES_LÍNEAS\r\n"
      "  1   1   UNIFORME  0.0  -3.0\r\n"
      "  2   1   UNIFORME  0.0  -3.0\r\n";
  Fem<double> fem(0);
  try {
    fem.ReadData(text);
    PrepareMesh(fem);
  } catch (const Error<std::string>& error) {
    FAIL() << error.message;
  }
  fem.Iterative = 0;
  fem.MatrixStorage = MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(&fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  const double w = 3, span = 5;
  EXPECT_NEAR(fem.Points[0]->Node->Loads[1][1], 3 * w * span / 8, 1e-9);
  EXPECT_NEAR(fem.Points[1]->Node->Loads[1][1], 10 * w * span / 8, 1e-9);
  EXPECT_NEAR(fem.Points[2]->Node->Loads[1][1], 3 * w * span / 8, 1e-9);
}

}  // namespace

namespace {

// A portal fixed at one foot and propped at the other by a spring line, with a point mass at a
// corner, pushed sideways at the top: the reactions balance the push and the spring's force is
// its stiffness times the corner's drop.
TEST(DataText, PortalOnASpringWithAPointMass) {
  const std::string text =
      "PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 4 3\r\n4 4 0\r\n"
      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n"
      "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n"
      "PROPIEDADES\r\n4 5\r\n5 0.01 8e-5\r\n6 1e6\r\n"
      "ELEMENTOS_LÍNEAS\r\n1:2 RÍGIDO 1 5\r\n3 MUELLE NO 6\r\n"
      "ELEMENTOS_PUNTOS\r\n2 MASA NO 4\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n4 1 0 0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n2 1 10 0 0\r\n";
  Fem<double> fem(0);
  std::string closing;
  static std::string* texts;
  texts = &closing;
  try {
    fem.ReadData(text);
    fem.Mesh([](int, const std::string& t, int, bool) {
      if (t.rfind("Finalizado mallado (", 0) == 0) *texts = t;
    });
  } catch (const Error<std::string>& error) {
    FAIL() << error.message;
  }
  EXPECT_EQ(closing, "Finalizado mallado (nod = 4, ele = 4, gdl = 11)");
  AnalysisStaticLineal<double> analysis(&fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  const auto& fixed = fem.Points[0]->Node->Loads[1];
  const auto& propped = fem.Points[3]->Node->Loads[1];
  EXPECT_NEAR(fixed[0], -10, 1e-9);
  EXPECT_NEAR(fixed[1] + propped[1], 0, 1e-9);
  EXPECT_NEAR(fixed[2] + propped[1] * 4, 10 * 3, 1e-9);  // moments about the fixed foot
  const double drop = fem.Points[2]->Node->Displacements[1][1];
  EXPECT_NEAR(propped[1], -1e6 * drop, 1e-9 * std::fabs(propped[1]));
}

}  // namespace

namespace {

// Reads and meshes text; the driver's closing text of the mesh phase, or the message of the
// error that stopped it.
std::string ReadAndMesh(Fem<double>& fem, const std::string& text) {
  static std::string* closing;
  std::string meshed;
  closing = &meshed;
  try {
    fem.ReadData(text);
    fem.Mesh([](int, const std::string& t, int, bool) {
      if (t.rfind("Finalizado mallado (", 0) == 0) *closing = t;
    });
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return meshed;
}

// Solves every state of a meshed model by the profile Cholesky; true when the analysis failed.
bool AnalyseByProfileCholesky(Fem<double>& fem) {
  fem.Iterative = 0;
  fem.MatrixStorage = MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(&fem);
  return analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12);
}

const std::string kBeamRecords =
    "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 1\r\n";

// A simply supported beam of 8 under a uniform load of 3, its line cut into n elements: the node
// at midspan deflects 5 q L^4 / 384 E I whatever n, and each support takes half the load.
TEST(DataText, BeamMeshedIntoTheDivisionsOfItsLine) {
  const double q = 3, span = 8, ei = 2e8 * 1e-4;
  for (int n : {2, 4, 6}) {
    const std::string text = "PUNTOS\r\n1 0 0\r\n2 8 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n" + kBeamRecords +
                             "MALLADO_LÍNEAS\r\n1 " + std::to_string(n) +
                             "\r\n"
                             "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 LIBRE\r\n2 0 LIBRE 0 LIBRE\r\n"
                             "CARGAS_GLOBALES_LÍNEAS\r\n1 1 UNIFORME 0 -3\r\n";
    Fem<double> fem(0);
    const std::string closing = ReadAndMesh(fem, text);
    EXPECT_EQ(closing, "Finalizado mallado (nod = " + std::to_string(n + 1) + ", ele = " + std::to_string(n) +
                           ", gdl = " + std::to_string(3 * (n + 1)) + ")");
    ASSERT_FALSE(AnalyseByProfileCholesky(fem));
    const Line<double>& beam = *fem.Lines[0];
    ASSERT_EQ(beam.Nodes.size(), static_cast<std::size_t>(n + 1));
    const Node<double>& middle = *beam.Nodes[static_cast<std::size_t>(n / 2)];
    EXPECT_DOUBLE_EQ(middle.Coordinates[0], span / 2);
    const double expected = -5 * q * std::pow(span, 4) / (384 * ei);
    EXPECT_NEAR(middle.Displacements[1][1], expected, 1e-9 * std::fabs(expected)) << n;
    EXPECT_NEAR(fem.Points[0]->Node->Loads[1][1], q * span / 2, 1e-9) << n;
  }
}

// A propped cantilever of 500 bars of 0.01 written by loops, under a uniform load of 1: the
// reactions balance the load and take 5 w L / 8 and 3 w L / 8, the fixed end w L^2 / 8, although
// the assembled terms, rounded, act as springs to the ground that moved them by 1e-7.
TEST(DataText, ProppedCantileverOfManyShortBars) {
  const std::string text =
      "PUNTOS\r\nFOR i = 1, 501\r\ni (i-1)*0.01 0\r\nEND\r\n"
      "LÍNEAS\r\nFOR i = 1, 500\r\ni POLINOMIAL i i+1\r\nEND\r\n"
      "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n1:500 RÍGIDO 1 1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n501 0 LIBRE 0 LIBRE\r\n"
      "CARGAS_GLOBALES_LÍNEAS\r\n1:500 1 UNIFORME 0 -1\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "Finalizado mallado (nod = 501, ele = 500, gdl = 1503)");
  ASSERT_FALSE(AnalyseByProfileCholesky(fem));
  const double w = 1, length = 5;
  const auto& fixed = fem.Points[0]->Node->Loads[1];
  const double propped = fem.Points[500]->Node->Loads[1][1];
  EXPECT_NEAR(fixed[1] + propped, w * length, 1e-9 * w * length);
  EXPECT_NEAR(fixed[1], 5 * w * length / 8, 1e-9 * w * length);
  EXPECT_NEAR(propped, 3 * w * length / 8, 1e-9 * w * length);
  EXPECT_NEAR(fixed[2], w * length * length / 8, 1e-9 * w * length * length);
}

// A cantilever of 7 in three elements, each twice as long as the one before (ratio 4, last over
// first): nodes at 1 and 3. Under a tip load P every node lies on P x^2 (3 L - x) / 6 E I, and the
// ends take the smaller of the line's end element sizes as their mesh size.
TEST(DataText, SpacingRatioGradesTheNodes) {
  const std::string text = "PUNTOS\r\n1 0 0\r\n2 7 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n" + kBeamRecords +
                           "MALLADO_LÍNEAS\r\n1 3 4\r\n"
                           "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\nCARGAS_GLOBALES_PUNTOS\r\n2 1 0 -10 0\r\n";
  Fem<double> fem(0);
  const std::string closing = ReadAndMesh(fem, text);
  EXPECT_EQ(closing, "Finalizado mallado (nod = 4, ele = 3, gdl = 12)");
  EXPECT_DOUBLE_EQ(fem.Points[0]->Size, 7.0 / 3 / 2);
  EXPECT_DOUBLE_EQ(fem.Points[1]->Size, 7.0 / 3 / 2);
  ASSERT_FALSE(AnalyseByProfileCholesky(fem));
  const double p = -10, length = 7, ei = 2e8 * 1e-4;
  const Line<double>& bar = *fem.Lines[0];
  ASSERT_EQ(bar.Nodes.size(), 4u);
  const double stations[] = {0, 1, 3, 7};
  for (std::size_t k = 0; k < 4; ++k) {
    const double x = stations[k];
    EXPECT_NEAR(bar.Nodes[k]->Coordinates[0], x, 1e-12) << k;
    const double expected = p * x * x * (3 * length - x) / (6 * ei);
    EXPECT_NEAR(bar.Nodes[k]->Displacements[1][1], expected, 1e-9 * std::fabs(p * std::pow(length, 3) / ei)) << k;
  }
}

}  // namespace

namespace {

// A column of height 3 whose foot (point 3) sits on point 1 through a rotational spring line: the
// spring couples the two points' translations and resists only their relative rotation. A tip
// push P turns the foot by P H / k, the support takes the moment P H, and the tip sways
// P H^3 / 3 E I + P H^2 / k.
TEST(DataText, ColumnOnARotationalBaseSpring) {
  const std::string text =
      "PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 0 0\r\n"
      "LÍNEAS\r\n1 POLINOMIAL 3 2\r\n2 POLINOMIAL 3 1\r\n"
      "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n2 5000\r\n"
      "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 1\r\n2 MUELLE NO 2\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n2 1 10 0 0\r\n";
  Fem<double> fem(0);
  const std::string closing = ReadAndMesh(fem, text);
  // Three nodes of three DOFs, the foot's two translations shared with the support's.
  EXPECT_EQ(closing, "Finalizado mallado (nod = 3, ele = 2, gdl = 7)");
  ASSERT_FALSE(AnalyseByProfileCholesky(fem));
  const double p = 10, height = 3, ei = 2e8 * 1e-4, k = 5000;
  const Node<double>& support = *fem.Points[0]->Node;
  const Node<double>& tip = *fem.Points[1]->Node;
  const Node<double>& foot = *fem.Points[2]->Node;
  const double sway = p * std::pow(height, 3) / (3 * ei) + p * height * height / k;
  EXPECT_NEAR(tip.Displacements[1][0], sway, 1e-9 * sway);
  // The push turns the column clockwise.
  EXPECT_NEAR(foot.Displacements[1][2], -p * height / k, 1e-12);
  EXPECT_NEAR(foot.Displacements[1][0], 0, 1e-15);
  EXPECT_NEAR(foot.Displacements[1][1], 0, 1e-15);
  EXPECT_NEAR(support.Loads[1][0], -p, 1e-9);
  EXPECT_NEAR(support.Loads[1][1], 0, 1e-9);
  EXPECT_NEAR(support.Loads[1][2], p * height, 1e-9);
}

}  // namespace

namespace {

// A tip load of 1e308 on a cantilever of 3 is a number, but its fixed-end moment is not: whatever
// the solver, the analysis fails with a message and leaves no results to list.
TEST(DataText, LoadBeyondTheRangeOfResults) {
  const std::string text = "PUNTOS\r\n1 0 0\r\n2 3 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n" + kBeamRecords +
                           "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n"
                           "CARGAS_GLOBALES_PUNTOS\r\n2 1 0 -1e308 0\r\n";
  for (char iterative : {0, 1}) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text).rfind("Finalizado mallado (", 0), 0u);
    fem.Iterative = iterative;
    fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    std::string message;
    try {
      analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12);
    } catch (const Error<std::string>& error) {
      message = error.message;
    }
    EXPECT_EQ(fem.FailedState, 1) << message;
    if (iterative)
      EXPECT_EQ(message.rfind("Error en análisis: ", 0), 0u) << message;
    else
      EXPECT_EQ(message, "Error en análisis: Estado de cargas 1 con reacciones no finitas");
  }
}

}  // namespace

namespace {

// A cantilever of 10 clamped at point 2, whose root is also held along the bar by a spring of
// 10^14 to point 1, under a tip load of 10: the spring carries nothing, and the tip deflects
// P L^3 / 3 E I whatever the solver. The stiff spring beside the bars does not make conjugate
// gradients call the matrix singular.
TEST(DataText, StiffSpringBesideACantileverIsSolvedByEverySolver) {
  const std::string text =
      "PUNTOS\r\n1 -1 0\r\n2 0 0\r\n3 10 0\r\n"
      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
      "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n6 1e14\r\n"
      "ELEMENTOS_LÍNEAS\r\n1 MUELLE NO 6\r\n2 RÍGIDO 1 1\r\n"
      "MALLADO_LÍNEAS\r\n2 20\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0.0 0.0\r\n2 1 LIBRE 0.0 0.0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n3 1 0.0 -10.0 0.0\r\n";
  const double deflection = 10 * std::pow(10.0, 3) / (3 * 2e8 * 1e-4);
  for (char iterative : {0, 1}) {
    SCOPED_TRACE(iterative ? "conjugate gradients" : "profile Cholesky");
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text).rfind("Finalizado mallado (", 0), 0u);
    fem.Iterative = iterative;
    fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
    EXPECT_NEAR(fem.Points[2]->Node->Displacements[1][1], -deflection, 1e-7 * deflection);
    EXPECT_NEAR(fem.Points[1]->Node->Loads[1][1], 10, 1e-7);
  }
}

}  // namespace
