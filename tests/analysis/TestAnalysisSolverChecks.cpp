#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"
#include "analysis/PieceSums.h"
#include "analysis/SolveIterativeConjugategradient.h"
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
    // The iterative answer is proved to its bound, not to round-off: its reactions balance the
    // loads to that bound where it is above the direct answer's balance.
    const Balance i = ForcesAlong(iterative, c.axis, c.applied);
    EXPECT_NEAR(i.sum, 0, std::max(c.balance, static_cast<double>(iterative.ErrorBound)) * i.magnitude);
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

// ---- The iterative answer proved from the iteration's own scalars ------------------------------

// A model read and meshed, analysed by the conjugate gradients on the assembled rows (or by the
// solver given) or by the profile Cholesky; the message of the failure, empty on success.
struct Analysed {
  Fem<double> fem{0};
  std::unique_ptr<AnalysisStaticLineal<double>> analysis;
  std::string failure;

  Analysed(const std::string& text, bool iterative, std::unique_ptr<Solve<double>> solver = nullptr) {
    try {
      fem.ReadData(text);
      fem.Mesh(nullptr);
      fem.Iterative = iterative ? 1 : 0;
      fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
      analysis = std::make_unique<AnalysisStaticLineal<double>>(&fem);
      if (solver != nullptr) analysis->Solver = std::move(solver);
      analysis->Run(nullptr, PhaseElementMatrices | PhaseSolve, true, 1e12);
    } catch (const Error<std::string>& error) {
      failure = error.message;
    }
  }
  // Every displacement of state 1, node after node.
  std::vector<double> Displacements() const {
    std::vector<double> all;
    for (const auto& node : fem.Nodes)
      all.insert(all.end(), node->Displacements.at(1).begin(), node->Displacements.at(1).end());
    return all;
  }
};

// The error of the iterative answer against the direct one, relative: in the largest displacement,
// and in the energy norm of the iterative solver's own matrix.
struct TrueError {
  double largest = 0, energy = 0;
};
TrueError ErrorAgainst(const Analysed& iterative, const Analysed& direct) {
  const std::vector<double> answer = iterative.Displacements(), exact = direct.Displacements();
  const auto n = static_cast<std::size_t>(iterative.fem.DofCount);
  std::vector<double> error(n, 0), reference(n, 0);
  double largest = 0, difference = 0;
  std::size_t at = 0;
  for (const auto& node : iterative.fem.Nodes)
    for (std::size_t l = 0; l < node->Displacements.at(1).size(); ++l, ++at) {
      largest = std::max(largest, std::fabs(exact.at(at)));
      difference = std::max(difference, std::fabs(answer.at(at) - exact.at(at)));
      if (l < node->EquationsCoupled.size() && node->EquationsCoupled[l] >= 0) {
        const auto e = static_cast<std::size_t>(node->EquationsCoupled[l]);
        error[e] = answer[at] - exact[at];
        reference[e] = exact[at];
      }
    }
  const Solve<double>& solver = *iterative.analysis->Solver;
  const MatrixCsr<double>& a = solver.Matrix;
  const auto columns = CheckedColumns(a, static_cast<std::size_t>(a.RowCount), n);
  double errorEnergy = 0, energy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (solver.Prescribed[i] != 0) continue;
    errorEnergy += error[i] * RowProduct(a, columns.data(), i, error.data());
    energy += reference[i] * RowProduct(a, columns.data(), i, reference.data());
  }
  return {difference / largest, std::sqrt(std::fabs(errorEnergy) / energy)};
}

std::string SlenderPlate(int cells, double length) {
  const std::string along = std::to_string(cells);
  return "ÁREAS\r\n1 RECTÁNGULO 0 0 " + std::to_string(length) + " 1\r\nMALLADO_LÍNEAS\r\n1 " + along + "\r\n2 4\r\n3 " +
         along + "\r\n4 4\r\nMATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\nPROPIEDADES\r\n1 0.01\r\n"
         "ELEMENTOS_ÁREAS\r\n1 TENSIÓN_PLANA CUADRÁNGULO_CUADRÁTICO 1 1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n4 1 0 0\r\nCARGAS_GLOBALES_LÍNEAS\r\n3 1 UNIFORME 0 -1\r\n";
}

// A block of linear hexahedra length x 1 x 1 of cells along its length and `across` cells across
// it, its end x = 0 clamped or held at its four corners, the corners of its far end pushed down.
std::string SolidBar(double length, int along, int across, bool clamped) {
  std::string text = "VOLÚMENES\r\n1 BLOQUE 0 0 0 " + std::to_string(length) + " 1 1\r\nMALLADO_LÍNEAS\r\n";
  for (int line = 1; line <= 12; ++line)
    text += std::to_string(line) + " " +
            std::to_string(line == 1 || line == 3 || line == 9 || line == 11 ? along : across) + "\r\n";
  return text +
         "MATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n1 SÓLIDO HEXAEDRO_LINEAL 1\r\n" +
         (clamped ? "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n5 1 0 0 0\r\n"
                  : "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n4 0 0 0 0\r\n5 0 0 0 0\r\n8 0 0 0 0\r\n") +
         "CARGAS_GLOBALES_PUNTOS\r\n2 1 0 0 -1\r\n3 1 0 0 -1\r\n6 1 0 0 -1\r\n7 1 0 0 -1\r\n";
}

// A plane frame of bays x storeys bays of 1 m, feet fixed, every beam under 1 down and every floor
// pushed along X.
std::string PlaneFrame(int bays, int storeys) {
  const auto number = [&](int i, int k) { return std::to_string(k * (bays + 1) + i + 1); };
  std::string points = "PUNTOS\r\n", lines = "LÍNEAS\r\n", held = "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n",
              loads = "CARGAS_GLOBALES_PUNTOS\r\n";
  int line = 0;
  std::string beams;
  for (int k = 0; k <= storeys; ++k)
    for (int i = 0; i <= bays; ++i) {
      points += number(i, k) + " " + std::to_string(i) + " " + std::to_string(k) + "\r\n";
      if (k == 0) held += number(i, k) + " 1 0 0 0\r\n";
      if (i == 0 && k > 0) loads += number(i, k) + " 1 1 0 0\r\n";
      if (i < bays && k > 0) {
        lines += std::to_string(++line) + " POLINOMIAL " + number(i, k) + " " + number(i + 1, k) + "\r\n";
        beams += std::to_string(line) + " 1 UNIFORME 0 -1\r\n";
      }
      if (k < storeys) lines += std::to_string(++line) + " POLINOMIAL " + number(i, k) + " " + number(i, k + 1) + "\r\n";
    }
  return points + lines + kFrame + "ELEMENTOS_LÍNEAS\r\n1:" + std::to_string(line) + " RÍGIDO 1 1\r\n" + held + loads +
         "CARGAS_GLOBALES_LÍNEAS\r\n" + beams;
}

// On models whose plain iteration is right to 1e-10 and on those (slender and stiff-contrast
// continua) whose rounded matrix leaves it far off, the proved answer is the direct solver's to
// 1e-7 of its largest displacement, the bound it shows is never below its true error in the
// energy norm, and it takes at most the given multiple of the iterations of the residual stop
// alone, corrections included.
TEST(SolverChecks, TheIterativeAnswerIsProvedWithinItsBoundAtAFewMoreIterations) {
  const struct {
    const char* name;
    std::string text;
    double iterations;  // at most this multiple of the plain iteration's
  } cases[] = {
      {"block of linear hexahedra", SolidBar(4, 24, 6, false), 1.2},
      {"plane frame", PlaneFrame(20, 20), 1.2},
      {"plate 25 x 1", SlenderPlate(100, 25), 2.3},
      {"plate 50 x 1", SlenderPlate(200, 50), 2.3},
      {"solid beam 30 x 1 x 1", SolidBar(30, 60, 2, true), 1.8},
      {"portal with a bar of 1 cm", Portal("1000.01"), 2.5},
      {"plate propped by a spring of 1e16", Plate(1e16), 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Analysed direct(c.text, false), iterative(c.text, true);
    ASSERT_EQ(direct.failure, "");
    ASSERT_EQ(iterative.failure, "");
    const SolveContext<double>& proof = iterative.analysis->Solver->Model;
    const TrueError error = ErrorAgainst(iterative, direct);
    EXPECT_LE(error.largest, 1e-7);
    EXPECT_GE(iterative.fem.ErrorBound, error.energy);
    EXPECT_LE(iterative.fem.ErrorBound, SolveIterativeConjugategradient<double>::ErrorTolerance);
    EXPECT_GT(iterative.fem.ConditionNumber, 1);
    ASSERT_GT(proof.PlainIterations, 0);
    EXPECT_LE(iterative.fem.IterationCount, c.iterations * proof.PlainIterations)
        << iterative.fem.IterationCount << " / " << proof.PlainIterations << ", " << proof.Corrections
        << " corrections, bound " << iterative.fem.ErrorBound << ", error " << error.energy;
  }
}

// The proof's scalars come from sums over fixed pieces and the model's residual row by row: the
// proved answer of a block of several pieces has the bits, the iterations and the bound of one
// thread's on five.
TEST(SolverChecks, TheProvedIterativeAnswerIsThatOfOneThread) {
  const int saved = WorkerPool::Shared().Threads();
  std::vector<std::vector<double>> answers;
  std::vector<double> bounds;
  std::vector<int> iterations;
  for (int threads : {1, 5}) {
    WorkerPool::Shared().SetThreads(threads);
    const Analysed iterative(SolidBar(4, 48, 12, false), true);
    EXPECT_EQ(iterative.failure, "");
    EXPECT_GT(iterative.fem.DofCount, static_cast<int>(ParallelEntries));
    answers.push_back(iterative.Displacements());
    bounds.push_back(iterative.fem.ErrorBound);
    iterations.push_back(iterative.fem.IterationCount);
  }
  WorkerPool::Shared().SetThreads(saved);
  ASSERT_EQ(answers[0].size(), answers[1].size());
  EXPECT_EQ(std::memcmp(answers[0].data(), answers[1].data(), answers[0].size() * sizeof(double)), 0);
  EXPECT_EQ(bounds[0], bounds[1]);
  EXPECT_EQ(iterations[0], iterations[1]);
}

// A 6 x 4 m portal whose beam is 1e10 (or 1e12) stiffer than its columns has a scaled condition
// number beyond what an iteration in double can resolve: the direct solver gives its sway, the
// conjugate gradients refuse it as ill-conditioned for them, with the estimate and the way out,
// as soon as their estimate shows it, and long before the iteration limit.
TEST(SolverChecks, AFrameBeyondTheIterationsPrecisionIsRefusedWithAdvice) {
  const auto frame = [](const std::string& beam, int bars) {
    return "PUNTOS\r\n1 0 0\r\n2 0 4\r\n3 6 4\r\n4 6 0\r\n"
           "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n"
           "MALLADO_LÍNEAS\r\n1:3 " +
           std::to_string(bars) +
           "\r\n"
           "MATERIALES\r\n1 YOUNG 2e8\r\n2 YOUNG " +
           beam +
           "\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n"
           "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 1\r\n2 RÍGIDO 2 1\r\n3 RÍGIDO 1 1\r\n"
           "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n4 1 0 0 0\r\nCARGAS_GLOBALES_PUNTOS\r\n2 1 10 0 0\r\n";
  };
  const std::string head =
      "Error en análisis: Sistema de ecuaciones del estado 1 mal condicionado para el método iterativo (número de "
      "condición estimado = ";
  const std::string tail = ": use el método directo)";
  const struct {
    std::string text;
    double sway;  // 0: not checked
  } cases[] = {{frame("2e18", 30), 1.33777284e-3}, {frame("2e20", 10), 0}};
  for (const auto& c : cases) {
    const Analysed direct(c.text, false), iterative(c.text, true);
    ASSERT_EQ(direct.failure, "");
    if (c.sway != 0) {
      EXPECT_NEAR(direct.fem.Points.at(1)->Node->Displacements[1].at(0), c.sway, 1e-8 * c.sway);
    }
    const std::string& words = iterative.failure;
    ASSERT_EQ(words.rfind(head, 0), 0u) << words;
    ASSERT_GT(words.size(), head.size() + tail.size());
    EXPECT_EQ(words.substr(words.size() - tail.size()), tail);
    const double estimate = std::stod(words.substr(head.size(), words.size() - head.size() - tail.size()));
    EXPECT_GE(estimate, 1 / (4 * std::numeric_limits<double>::epsilon())) << words;
    EXPECT_LT(iterative.fem.IterationCount, 1000);
  }
}

// The conjugate gradients whose matrix drops every term below 1e-12 of its largest diagonal term
// (a global rule, which takes from a stiff spring's neighbours terms the model has): the matrices
// it spoils are still proved against the model, corrected to its answer or refused.
class SolveDroppingGlobally : public SolveIterativeConjugategradientCpu<double> {
 public:
  SolveDroppingGlobally() : SolveIterativeConjugategradientCpu<double>(SolveContext<double>{}) {}
  void PrepareSystem() override {
    SolveIterativeConjugategradientCpu<double>::PrepareSystem();
    double largest = 0;
    for (int i = 0; i < Matrix.RowCount; ++i) largest = std::max(largest, std::fabs(Matrix.At(i, i)));
    for (double& value : Matrix.Values)
      if (std::fabs(value) < 1e-12 * largest) value = 0;
  }
};

TEST(SolverChecks, MatricesSpoiledByAGlobalDropAreCorrectedOrRefused) {
  const std::string refusals[] = {
      "Error en análisis: Sistema de ecuaciones del estado 1 mal condicionado (elementos demasiado numerosos o "
      "pequeños para la precisión de la aritmética: use menos divisiones) o singular (un mecanismo: revise apoyos y "
      "uniones)",
      "Error en análisis: Sistema de ecuaciones del estado 1 con matriz de rigidez singular",
      // The spoiled matrix's free mode strains the model's own elements: no mechanism of the model.
      "Error en análisis: Sistema de ecuaciones del estado 1 mal condicionado (elementos demasiado numerosos o "
      "pequeños para la precisión de la aritmética: use menos divisiones)"};
  for (const std::string& text : {Plate(1e16), SpringCantilever("1e17")}) {
    const Analysed direct(text, false), spoiled(text, true, std::make_unique<SolveDroppingGlobally>());
    ASSERT_EQ(direct.failure, "");
    if (!spoiled.failure.empty()) {
      EXPECT_NE(std::find(std::begin(refusals), std::end(refusals), spoiled.failure), std::end(refusals))
          << spoiled.failure;
      continue;
    }
    EXPECT_GT(spoiled.analysis->Solver->Model.Corrections, 0);
    EXPECT_LE(ErrorAgainst(spoiled, direct).largest, 1e-7);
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
