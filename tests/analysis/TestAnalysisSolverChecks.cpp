#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "base/WorkerPool.h"
#include "elements/Element.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;

namespace {

// Models whose largest term dwarfs their ordinary ones (stiff springs, short bars, a stiff beam, a
// contrast of materials) or whose bars are many and short: each solver's answer, checked against
// the model before it is reported, is its closed form or the other solver's, and its reactions
// balance its loads.

const std::string kFrame = "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n";

// The analysis of a model read and meshed from text, by the profile Cholesky or the conjugate
// gradients; the message of the failure, empty on success.
std::string Analyse(Fem<double>& fem, const std::string& text, bool iterative) {
  try {
    fem.ReadData(text);
    fem.Mesh(nullptr);
    fem.Iterative = iterative ? 1 : 0;
    fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
    AnalysisStaticLineal<double> analysis(&fem);
    analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve, true, 1e12);
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// The sum of the reactions along axis of every node plus the loads applied there, and the sum of
// their magnitudes, against which the first is judged.
struct Balance {
  double sum = 0, magnitude = 0;
};
Balance ForcesAlong(const Fem<double>& fem, int axis, double applied) {
  Balance b{applied, std::fabs(applied)};
  for (const auto& node : fem.Nodes) {
    if (!node->Active) continue;
    for (const auto& flags : node->PrescribedFlags)
      if (flags.size() > static_cast<std::size_t>(axis) && flags[static_cast<std::size_t>(axis)] != 0) {
        const double reaction = node->Loads.at(1).at(static_cast<std::size_t>(axis));
        b.sum += reaction;
        b.magnitude += std::fabs(reaction);
        break;
      }
  }
  return b;
}

std::string Plate(double spring) {
  return "PUNTOS\r\n1 0 0\r\n2 10 0\r\n3 10 1\r\n4 0 1\r\n5 10 -1\r\n"
         "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
         "11 POLINOMIAL 5 2\r\n"
         "ÁREAS\r\n1 MAPEADA 1:4\r\nMALLADO_LÍNEAS\r\n1 40\r\n2 4\r\n"
         "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\nPROPIEDADES\r\n1 0.01\r\n8 " +
         std::to_string(spring) +
         "\r\n"
         "ELEMENTOS_ÁREAS\r\n1 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1\r\nELEMENTOS_LÍNEAS\r\n11 MUELLE NO 8\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n4 1 0 0\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n5 1 0 0\r\n"
         "CARGAS_GLOBALES_LÍNEAS\r\n3 1 UNIFORME 0 -1\r\n";
}

std::string SpringCantilever(const std::string& spring) {
  return "PUNTOS\r\n1 -1 0\r\n2 0 0\r\n3 10 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
         "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n6 " +
         spring +
         "\r\n"
         "ELEMENTOS_LÍNEAS\r\n1 MUELLE NO 6\r\n2 RÍGIDO 1 1\r\nMALLADO_LÍNEAS\r\n2 20\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0.0 0.0\r\n2 1 LIBRE 0.0 0.0\r\n"
         "CARGAS_GLOBALES_PUNTOS\r\n3 1 0.0 -10.0 0.0\r\n";
}

// A fixed-footed portal 1000 wide and 500 high whose beam reaches the right column through a
// short bar, pushed by 1 at its left corner.
std::string Portal(const std::string& right) {
  return "PUNTOS\r\n1 0 0\r\n2 0 500\r\n3 1000 500\r\n4 " + right + " 500\r\n5 " + right +
         " 0\r\n"
         "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 5\r\n" +
         kFrame +
         "ELEMENTOS_LÍNEAS\r\n1:4 RÍGIDO 1 1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n5 1 0 0 0\r\n"
         "CARGAS_GLOBALES_PUNTOS\r\n2 1 1 0 0\r\n";
}

// A beam of the given number of bars of 0.01, written by loops, under a uniform load of 1
// downwards, on rollers every so many bars (the first support clamped when asked).
std::string Beam(int bars, int span, const std::string& material, bool clamped) {
  const std::string n = std::to_string(bars);
  std::string held = clamped ? "1 1 0 0 0\r\n" : "1 1 0 0 LIBRE\r\n";
  for (int p = 1 + span; p <= bars + 1; p += span) held += std::to_string(p) + " 1 LIBRE 0 LIBRE\r\n";
  return "PUNTOS\r\nFOR i = 1, " + std::to_string(bars + 1) + "\r\ni (i-1)*0.01 0\r\nEND\r\n"
         "LÍNEAS\r\nFOR i = 1, " + n + "\r\ni POLINOMIAL i i+1\r\nEND\r\n" + material +
         "ELEMENTOS_LÍNEAS\r\n1:" + n + " RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n" + held +
         "CARGAS_GLOBALES_LÍNEAS\r\n1:" + n + " 1 UNIFORME 0 -1\r\n";
}

struct Reproducer {
  const char* name;
  std::string text;
  int axis;        // of the loads that the reactions balance
  double applied;  // the load along it
  int point;       // whose displacement is checked, numbered from 0
  int component;
  double expected;   // its closed form; 0: the direct solver's answer
  double tolerance;  // relative, of the closed form or of the solvers' agreement
  bool iterative = true;  // also solved by the conjugate gradients
  // Of the reactions' balance against the loads: 1e-9, but where the unknowns rounded to double
  // leave more (a term of 1e15 beside a short bar times a rotation of 5e-9, the rotations at the
  // ends of 20,000 bars).
  double balance = 1e-9;
};

TEST(SolverChecks, EveryAnswerMatchesItsClosedFormOrTheDirectAnswer) {
  const double ei = 2e8 * 1e-4;
  const double k = 0.5;  // the portal's beam over column stiffness, I L_c / I L_b
  const double sway = 1 * std::pow(500.0, 3) * (3 * k + 2) / (12 * ei * (6 * k + 1));
  const double cantilever = -10 * std::pow(10.0, 3) / (3 * ei);
  const Reproducer cases[] = {
      {"plate propped by a spring of 1e16", Plate(1e16), 1, -10, 2, 1, 0, 1e-7},
      {"cantilever beside a spring of 1e16", SpringCantilever("1e16"), 1, -10, 2, 1, cantilever, 1e-7},
      {"cantilever beside a spring of 1e17", SpringCantilever("1e17"), 1, -10, 2, 1, cantilever, 1e-7},
      {"cantilever beside a spring of 1.5e17", SpringCantilever("1.5e17"), 1, -10, 2, 1, cantilever, 1e-7},
      {"cantilever beside a spring of 1e18", SpringCantilever("1e18"), 1, -10, 2, 1, cantilever, 1e-7},
      // Axial shortening moves the closed form, which leaves it out, by parts in 1e6.
      {"portal with a bar of 1 cm", Portal("1000.01"), 0, 1, 1, 0, sway, 1e-5},
      {"portal with a bar of 2 mm", Portal("1000.002"), 0, 1, 1, 0, sway, 1e-5},
      {"cantilever whose first bar is 10 um",
       "PUNTOS\r\n1 0 0\r\n2 0.00001 0\r\n3 10 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n" + kFrame +
           "ELEMENTOS_LÍNEAS\r\n1:2 RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n"
           "CARGAS_GLOBALES_PUNTOS\r\n3 1 0 -1 0\r\n",
       1, -1, 2, 1, cantilever / 10, 1e-7, true, 1e-8},
      {"frame whose beam is 1e10 stiffer than its columns",
       "PUNTOS\r\n1 0 0\r\n2 0 4\r\n3 6 4\r\n4 6 0\r\n"
       "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n"
       "MATERIALES\r\n1 YOUNG 2e8\r\n2 YOUNG 2e18\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n"
       "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 1\r\n2 RÍGIDO 2 1\r\n3 RÍGIDO 1 1\r\n"
       "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n4 1 0 0 0\r\nCARGAS_GLOBALES_PUNTOS\r\n2 1 10 0 0\r\n",
       0, 10, 1, 0, 0, 1e-7},
      {"plates of a contrast of 1e8 side by side",
       "PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 2 0\r\n4 2 1\r\n5 1 1\r\n6 0 1\r\n"
       "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 5\r\n3 POLINOMIAL 5 6\r\n4 POLINOMIAL 6 1\r\n"
       "5 POLINOMIAL 2 3\r\n6 POLINOMIAL 3 4\r\n7 POLINOMIAL 4 5\r\n"
       "ÁREAS\r\n1 MAPEADA 1:4\r\n2 MAPEADA 5 6 7 2\r\nMALLADO_LÍNEAS\r\n1:7 8\r\n"
       "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n2 YOUNG 2 POISSON 0.3\r\nPROPIEDADES\r\n1 1\r\n"
       "ELEMENTOS_ÁREAS\r\n1 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1\r\n2 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 2 1\r\n"
       "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n4 1 0 0\r\nCARGAS_GLOBALES_LÍNEAS\r\n6 1 UNIFORME 1 0\r\n",
       0, 1, 3, 0, 0, 1e-7},
      // 5 w L^4 / 384 E I at midspan.
      {"simply supported beam of 20,000 bars", Beam(20000, 20000, kFrame, false), 1, -200, 10000, 1,
       -5 * std::pow(200.0, 4) / (384 * ei), 1e-6, false, 1e-7},
      {"ten spans of 20,000 bars", Beam(20000, 2000, "MATERIALES\r\n1 YOUNG 2.1e8\r\nPROPIEDADES\r\n1 0.01 8e-5\r\n", false),
       1, -200, 0, 2, 0, 1e-6, false},
  };
  for (const Reproducer& c : cases) {
    SCOPED_TRACE(c.name);
    Fem<double> direct(0);
    const std::string failure = Analyse(direct, c.text, false);
    EXPECT_EQ(failure, "");
    if (!failure.empty()) continue;
    const double reference = direct.Points.at(static_cast<std::size_t>(c.point))->Node->Displacements[1]
                                 .at(static_cast<std::size_t>(c.component));
    if (c.expected != 0) {
      EXPECT_NEAR(reference, c.expected, c.tolerance * std::fabs(c.expected));
    }
    const Balance b = ForcesAlong(direct, c.axis, c.applied);
    EXPECT_NEAR(b.sum, 0, c.balance * b.magnitude);
    if (!c.iterative) continue;
    Fem<double> iterative(0);
    ASSERT_EQ(Analyse(iterative, c.text, true), "");
    const double value = iterative.Points.at(static_cast<std::size_t>(c.point))->Node->Displacements[1]
                             .at(static_cast<std::size_t>(c.component));
    EXPECT_NEAR(value, c.expected != 0 ? c.expected : reference, c.tolerance * std::fabs(reference));
    const Balance i = ForcesAlong(iterative, c.axis, c.applied);
    EXPECT_NEAR(i.sum, 0, c.balance * i.magnitude);
  }
}

// The condition estimate of the direct solver, the trace over the smallest pivot squared, is
// written for the solution diagnostic but refuses nothing: a 10 m cantilever whose first bar is
// 10 um estimates 1e18 and is solved to its closed form above.
TEST(SolverChecks, TheEstimateIsShownNotJudged) {
  Fem<double> fem(0);
  ASSERT_EQ(Analyse(fem,
                    "PUNTOS\r\n1 0 0\r\n2 0.00001 0\r\n3 10 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n" +
                        kFrame +
                        "ELEMENTOS_LÍNEAS\r\n1:2 RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n"
                        "CARGAS_GLOBALES_PUNTOS\r\n3 1 0 -1 0\r\n",
                    false),
            "");
  EXPECT_GT(fem.ConditionNumber, 1e17);
  EXPECT_EQ(fem.FailedState, 0);
}

// The model's residual is summed row by row on every thread, each row in element order: the
// checked answer of a beam of 18,003 equations has the bits of one thread's.
TEST(SolverChecks, TheCheckedAnswerIsThatOfOneThread) {
  const int saved = WorkerPool::Shared().Threads();
  std::vector<std::vector<double>> answers;
  for (int threads : {1, 5}) {
    WorkerPool::Shared().SetThreads(threads);
    Fem<double> fem(0);
    EXPECT_EQ(Analyse(fem, Beam(6000, 6000, kFrame, false), false), "");
    std::vector<double> all;
    for (const auto& node : fem.Nodes) {
      all.insert(all.end(), node->Displacements[1].begin(), node->Displacements[1].end());
      all.insert(all.end(), node->Loads[1].begin(), node->Loads[1].end());
    }
    answers.push_back(all);
  }
  WorkerPool::Shared().SetThreads(saved);
  ASSERT_EQ(answers[0].size(), answers[1].size());
  EXPECT_EQ(std::memcmp(answers[0].data(), answers[1].data(), answers[0].size() * sizeof(double)), 0);
}

// A pin-jointed square of four bars 4 m, pinned at (0, 0), on a roller at (4, 0), pushed by 10
// along X at (4, 4); with its diagonal from (0, 0) to (4, 4) when asked.
std::string PinJointedSquare(bool diagonal) {
  return "PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 4 4\r\n4 0 4\r\n"
         "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n" +
         std::string(diagonal ? "5 POLINOMIAL 1 3\r\n" : "") +
         "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01\r\nELEMENTOS_LÍNEAS\r\n1:" + (diagonal ? "5" : "4") +
         " ARTICULADO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0\r\n2 1 LIBRE 0\r\n"
         "CARGAS_GLOBALES_PUNTOS\r\n3 1 10 0\r\n";
}

// Two spans of 4 m, one rigid bar each, on three rollers, 10 down on both: nothing holds it along
// X unless its first support is pinned.
std::string TwoSpans(bool pinned) {
  return "PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 8 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n" + kFrame +
         "ELEMENTOS_LÍNEAS\r\n1:2 RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n" +
         (pinned ? "1 0 0 0 LIBRE\r\n" : "1 0 LIBRE 0 LIBRE\r\n") +
         "2 0 LIBRE 0 LIBRE\r\n3 0 LIBRE 0 LIBRE\r\nCARGAS_GLOBALES_LÍNEAS\r\n1:2 1 UNIFORME 0 -10\r\n";
}

// Every refusal names its cause. A mechanism, whether its pivot or its iteration fails outright,
// only to rounding, or not at all (loads that leave it still), is named by a node and a direction
// that move freely; beams of 50,000 bars of 0.01, whose smooth bending strains every bar but lies
// beyond the precision of the numbers, get the words of precision with their way out, whichever
// pivot fails first.
TEST(SolverChecks, RefusalsNameTheirCause) {
  const std::string state = "Error en análisis: Sistema de ecuaciones del estado 1 ";
  const std::string precision =
      state + "mal condicionado (elementos demasiado numerosos o pequeños para la precisión de la aritmética: use "
              "menos divisiones)";
  const auto mechanism = [&](const std::string& where) { return state + "singular (mecanismo: " + where + ")"; };
  const struct {
    const char* name;
    std::string text;
    std::string direct, iterative;  // the words of each solver; no iterative words: not run
  } cases[] = {
      {"pin-jointed square", PinJointedSquare(false), mechanism("el nudo 3 se mueve libre en X"),
       mechanism("el nudo 3 se mueve libre en X")},
      {"pin-jointed quadrilateral with inclined sides",
       "PUNTOS\r\n1 0 0\r\n2 3 1\r\n3 4 4\r\n4 1 3\r\n"
       "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
       "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01\r\nELEMENTOS_LÍNEAS\r\n1:4 ARTICULADO 1 1\r\n"
       "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0\r\n2 1 LIBRE 0\r\nCARGAS_GLOBALES_PUNTOS\r\n3 1 1 0.3\r\n",
       mechanism("el nudo 3 se mueve libre en X"), mechanism("el nudo 3 se mueve libre en X")},
      {"frame on rollers",
       "PUNTOS\r\n1 0 0\r\n2 0.3 4\r\n3 6.1 4.2\r\n4 6 0\r\n"
       "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n" +
           kFrame +
           "ELEMENTOS_LÍNEAS\r\n1:3 RÍGIDO 1 1\r\nMALLADO_LÍNEAS\r\n1:3 7\r\n"
           "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 LIBRE 0 LIBRE\r\n4 1 LIBRE 0 LIBRE\r\n"
           "CARGAS_GLOBALES_PUNTOS\r\n2 1 10 -3 0\r\n",
       mechanism("el nudo 1 se mueve libre en X"), mechanism("el nudo 1 se mueve libre en X")},
      {"bar pinned at one end only, turning about it",
       "PUNTOS\r\n1 0 0\r\n2 4 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n" + kFrame +
           "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 LIBRE\r\n"
           "CARGAS_GLOBALES_PUNTOS\r\n2 1 0 -10 0\r\n",
       mechanism("el nudo 2 se mueve libre en Y"), mechanism("el nudo 2 se mueve libre en Y")},
      {"two spans on rollers", TwoSpans(false), mechanism("el nudo 1 se mueve libre en X"),
       mechanism("el nudo 1 se mueve libre en X")},
      {"simply supported beam of 50,000 bars", Beam(50000, 50000, kFrame, false), precision, ""},
      {"propped cantilever of 50,000 bars", Beam(50000, 50000, kFrame, true), precision, ""},
      {"simply supported beam of 50,000 bars of 2.1e8, 0.01 8e-5",
       Beam(50000, 50000, "MATERIALES\r\n1 YOUNG 2.1e8\r\nPROPIEDADES\r\n1 0.01 8e-5\r\n", false), precision, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fem<double> direct(0);
    EXPECT_EQ(Analyse(direct, c.text, false), c.direct);
    EXPECT_EQ(direct.FailedState, 1);
    if (c.iterative.empty()) continue;
    Fem<double> iterative(0);
    EXPECT_EQ(Analyse(iterative, c.text, true), c.iterative);
    EXPECT_EQ(iterative.FailedState, 1);
  }
}

// The sound versions of those mechanisms are solved by both solvers: the square with its diagonal
// (the roller takes 10, the moment of the push about the pin over the span), the two spans pinned
// at their first support (the middle one takes 5/4 of a span's load, 50).
TEST(SolverChecks, TheSoundVersionsOfTheMechanismsAreSolved) {
  const struct {
    const char* name;
    std::string text;
    int point;  // whose vertical reaction is checked, numbered from 0
    double reaction;
  } cases[] = {{"braced square", PinJointedSquare(true), 1, 10}, {"two spans pinned", TwoSpans(true), 1, 50}};
  for (const auto& c : cases)
    for (bool iterative : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (iterative ? ", conjugate gradients" : ", direct"));
      Fem<double> fem(0);
      ASSERT_EQ(Analyse(fem, c.text, iterative), "");
      EXPECT_NEAR(fem.Points.at(static_cast<std::size_t>(c.point))->Node->Loads[1].at(1), c.reaction,
                  1e-9 * c.reaction);
    }
}

}  // namespace
