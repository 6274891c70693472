/*
 * Runs the linear static analysis on tiny bar models whose answers can be worked out by hand, and
 * checks how a run ends: with results, with a true return or with a thrown error. A test builds a
 * model, adds supports and loads, picks the solver, has the element matrices computed and only
 * then calls Run with a phase and a reporting flag. With reporting on, a load state that fails
 * raises an error with a text and a code; with it off, Run returns true. Either way FailedState
 * holds the number of the state, and 0 when none failed. Many tests run once per pair of solver
 * options, since the outcome must not depend on the solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <numbers>
#include <stdexcept>
#include <string>

#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "geometry/Point.h"
#include "base/Error.h"

using namespace talu;
using talu::testing::BarModel;
using Raise = Error<std::string>;

namespace {

// EA = 2e6 and EI = 2e4 here, the two stiffnesses behind the expected values below. E is not
// handed to the bars, so it has to equal the modulus the model gives them.
constexpr double E = 2e8, A = 0.01, I = 1e-4;

// A plane cantilever of two bars with a tip load in every primary state.
struct Cantilever {
  // Declared before nodes because the constructor initialises it first and then fills nodes from
  // it.
  BarModel model;
  std::vector<Node<double>*> nodes;
  explicit Cantilever(int states) : model(2, states) {
    for (int i = 0; i < 3; ++i) nodes.push_back(model.AddNode({1.0 * i, 0}));
    model.AddFrame(nodes[0], nodes[1], {A, I});
    model.AddFrame(nodes[1], nodes[2], {A, I});
    // State 0 gets no load: it holds what is common to all load states, such as a support fixed in
    // it. Cantilever(3) therefore has load states 1 and 2, and Cantilever(1) has none.
    for (int s = 1; s < states; ++s) nodes[2]->Loads[s][1] = -1;
  }
  // Called after supports and loads are in place, since Prepare and the element matrices work on
  // the finished model. The storage number is cast unchecked, so it must be a value of
  // MatrixStorageKind.
  void Options(char iterative, int storage) {
    model.fem.Iterative = iterative;
    model.fem.MatrixStorage = static_cast<MatrixStorageKind>(storage);
    model.Prepare();
    model.ComputeElementMatrices();
  }
};

// Gives the text of the error that run raises, or an empty string when it raises none, even if the
// analysis returned true. The code is written only on an error, so callers start it at 0. An
// exception of another type is not caught and fails the test.
std::string Message(const std::function<void()>& run, int* code = nullptr) {
  try {
    run();
  } catch (const Raise& error) {
    if (code != nullptr) *code = error.code;
    return error.message;
  }
  return "";
}

// A choice of solver: direct (0) or iterative (1), and the matrix storage, which is 0 dense, 1
// profile, 2 sparse and 3 not assembled.
struct Pair {
  char iterative;
  int storage;
};

class MechanismFailure : public ::testing::TestWithParam<Pair> {};

// State 1 is supported, state 2 is not: the failure names state 2, and the mechanism by a node
// of no point (its place among the nodes and its coordinates) and a direction it moves freely
// in, and keeps state 1's results.
TEST_P(MechanismFailure, NamesTheFailingState) {
  Cantilever c(3);
  // Fixed in state 1 instead of 0, so that the support does not reach state 2.
  c.model.Fix(c.nodes[0], 1, {0, 1, 2});
  c.Options(GetParam().iterative, GetParam().storage);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseSolve, true, 1e12); }, &code),
            "Error en análisis: Sistema de ecuaciones del estado 2 singular (mecanismo: el nudo 1 (0 0) se mueve libre "
            "en X)");
  EXPECT_EQ(code, ErrorCodeData);
  EXPECT_EQ(c.model.fem.FailedState, 2);
  // A downward tip deflection in state 1 shows that its results outlive the failure of state 2.
  EXPECT_LT(c.nodes[2]->Displacements[1][1], 0);
  EXPECT_EQ(analysis.Solver, nullptr);
}

// No support in any state, so the first load state already fails. Run is called without Message:
// an exception here would fail the test, as the failure must come back as the return value.
TEST_P(MechanismFailure, ReturnedWithoutReporting) {
  Cantilever c(2);
  c.Options(GetParam().iterative, GetParam().storage);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  EXPECT_TRUE(analysis.Run(nullptr, PhaseSolve, false, 1e12));
  EXPECT_EQ(c.model.fem.FailedState, 1);
}

TEST_P(MechanismFailure, NotANumberIsAFailure) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.nodes[2]->Loads[1][1] = std::numeric_limits<double>::quiet_NaN();
  c.Options(GetParam().iterative, GetParam().storage);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  const std::string message = Message([&] { analysis.Run(nullptr, PhaseSolve, true, 1e12); });
  // Compares the beginning of the message only, up to the state number, because the reason that
  // follows may differ between solvers.
  EXPECT_EQ(message.rfind("Error en análisis: Sistema de ecuaciones del estado 1 ", 0), 0u) << message;
  EXPECT_EQ(c.model.fem.FailedState, 1);
}

// A tip load of 1e308 on the cantilever of 2 solves, but its fixed-end moment of 2e308 is beyond
// the range of numbers: the state fails as an unsolved one does.
TEST(NonFiniteResults, ReactionsFailTheirState) {
  for (bool report : {true, false}) {
    Cantilever c(2);
    c.model.Fix(c.nodes[0], 0, {0, 1, 2});
    // The arm is 2, so the moment is 2e308 against a largest double of about 1.8e308, while the
    // deflection 8e308/(3 EI) stays near 1.3e304 if worked out without overflow.
    c.nodes[2]->Loads[1][1] = -1e308;
    c.Options(0, 1);
    AnalysisStaticLineal<double> analysis(&c.model.fem);
    bool failed = false;
    const std::string message = Message([&] { failed = analysis.Run(nullptr, PhaseSolve, report, 1e12); });
    EXPECT_EQ(message, report ? "Error en análisis: Estado de cargas 1 con reacciones no finitas" : "");
    EXPECT_EQ(failed, !report);
    EXPECT_EQ(c.model.fem.FailedState, 1);
  }
}

// A combination of finite states can still overflow.
TEST(NonFiniteResults, CombinationsFailTheirState) {
  const struct {
    double factor;
    const char* message;
  } cases[] = {
      {1e10, "Error en análisis: Estado de cargas 2 con reacciones no finitas"},  // moment 2e300 x 1e10
      {1e300, "Error en análisis: Estado de cargas 2 con desplazamientos no finitos"},
      {1, ""},
  };
  // State 2 is state 1 times the factor. The tip deflection of state 1 is PL³/(3EI) = 8e300/6e4,
  // about 1.3e296. Times 1e10 it is 1.3e306, still finite, so the moment of 2e310 is what fails.
  // Times 1e300 both overflow and the displacements are named, which shows that they are checked
  // before the reactions.
  for (const auto& item : cases) {
    Cantilever c(3);
    c.model.fem.CombinationStates = {{2, 1}};
    c.model.fem.CombinationCoefficients = {{0, item.factor}};
    c.model.Fix(c.nodes[0], 0, {0, 1, 2});
    c.nodes[2]->Loads[1][1] = -1e300;
    // Removes the constructor's load, leaving state 2 nothing but the combination.
    c.nodes[2]->Loads[2][1] = 0;
    c.Options(0, 1);
    AnalysisStaticLineal<double> analysis(&c.model.fem);
    EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseSolve, true, 1e12); }), item.message) << item.factor;
    EXPECT_EQ(c.model.fem.FailedState, *item.message == '\0' ? 0 : 2) << item.factor;
  }
}

// Bar end forces are checked once computed: a tip deflection of 1e308 asks an end moment beyond
// any number.
TEST(NonFiniteResults, ElementResultsFailTheirState) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(0, 1);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12));
  // Changed between the two phases: the stress phase starts from the displacements stored in the
  // nodes. The second bar has length 1, so its end moment has a term 6EI/L² = 1.2e5 times 1e308.
  c.nodes[2]->Displacements[1][1] = -1e308;
  EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseStresses, true, 1e12); }),
            "Error en análisis: Estado de cargas 1 con resultados de elementos no finitos");
  EXPECT_EQ(c.model.fem.FailedState, 1);
}

// A prescribed tip displacement of 1e300 puts forces beyond the range of numbers into the
// solution: every solver names the value instead of a singular matrix or non-finite stresses; one
// of 1e100 is still solved.
TEST_P(MechanismFailure, AnOverflowingPrescribedDisplacementIsNamed) {
  for (const double tip : {1e300, 1e100}) {
    for (bool report : {true, false}) {
      Cantilever c(2);
      c.model.Fix(c.nodes[0], 0, {0, 1, 2});
      c.model.Fix(c.nodes[2], 1, {1}, -tip);
      c.Options(GetParam().iterative, GetParam().storage);
      AnalysisStaticLineal<double> analysis(&c.model.fem);
      bool failed = false;
      const std::string message = Message([&] { failed = analysis.Run(nullptr, PhaseSolve, report, 1e12); });
      // Any limit between the two values of tip would do; it only tells the refused case from the
      // solved one.
      const bool refused = tip > 1e200;
      EXPECT_EQ(message, refused && report
                             ? "Error en análisis: Estado de cargas 1 con desplazamiento impuesto excesivo [-1e+300]"
                             : "")
          << tip;
      EXPECT_EQ(failed, refused && !report) << tip;
      if (!refused) {
        EXPECT_DOUBLE_EQ(c.nodes[2]->Displacements[1][1], -tip);
      }
    }
  }
}

// Direct solvers go with dense and profile storage, iterative ones with sparse and unassembled
// matrices; the other four pairs are refused further down.
INSTANTIATE_TEST_SUITE_P(EverySolver, MechanismFailure,
                         ::testing::Values(Pair{0, 0}, Pair{0, 1}, Pair{1, 2}, Pair{1, 3}));

// An option set without a solver and the text it must give. The last set is the sparse iterative
// pair, which is solved elsewhere in these tests and is refused here because of device index 0.
struct Refusal {
  char iterative;
  int storage;
  int deviceIndex;
  const char* message;
};

class SolverNotOffered : public ::testing::TestWithParam<Refusal> {};

// Run is told not to report, yet the error is still raised: an option without a solver is not a
// failed load state, and its code is the internal one instead of the data one.
TEST_P(SolverNotOffered, SolvePhaseRefuses) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(GetParam().iterative, GetParam().storage);
  c.model.fem.DeviceIndex = GetParam().deviceIndex;
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseSolve, false, 1e12); }, &code), GetParam().message);
  EXPECT_EQ(code, ErrorCodeInternal);
}

// Each pair of options that has no solver names the options to change instead.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SolverNotOffered,
    ::testing::Values(Refusal{1, 0, -1,
                              "Error en análisis: Método iterativo no implementado con matriz simétrica densa (elegir "
                              "matriz simétrica dispersa o desmarcar método iterativo)"},
                      Refusal{1, 1, -1,
                              "Error en análisis: Método iterativo no implementado con matriz simétrica en perfil "
                              "(elegir matriz simétrica dispersa o desmarcar método iterativo)"},
                      Refusal{0, 2, -1,
                              "Error en análisis: Solver directo no implementado con matriz simétrica dispersa (elegir "
                              "matriz simétrica en perfil o método iterativo)"},
                      Refusal{0, 3, -1,
                              "Error en análisis: Solver directo no implementado sin ensamblar la matriz (elegir "
                              "matriz simétrica en perfil o método iterativo)"},
                      Refusal{1, 2, 0, "Error en análisis: Solver no implementado"}));

TEST(AnalysisDriver, NoLoadState) {
  // One state means state 0 alone, hence no load state to solve.
  Cantilever c(1);
  c.Options(0, 1);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseSolve | PhaseStresses, true, 1e12); }, &code),
            "Error en análisis: No hay ningún estado de cargas definido");
  EXPECT_EQ(code, ErrorCodeData);
  EXPECT_EQ(analysis.Solver, nullptr);
  // Without reporting: true, after the solve phase's own lap.
  EXPECT_TRUE(analysis.Run(nullptr, PhaseSolve, false, 1e12));
  EXPECT_EQ(c.model.fem.Timer.Laps.size(), 3u);
}

TEST(AnalysisDriver, LapsAndEndMessage) {
  Cantilever c(3);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(1, 2);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  // Static, so that the lambda can reach it without a capture, and cleared because it would keep
  // its texts if the test were repeated in the same process.
  static std::vector<std::string> texts;
  texts.clear();
  EXPECT_FALSE(analysis.Run([](int, const std::string& text, int, bool) { texts.push_back(text); }, PhaseSolve, true,
                            1e12));
  // Two laps without work, two per solved state, the solve phase's and one without work.
  EXPECT_EQ(c.model.fem.Timer.Laps.size(), 2u + 2 * 2 + 2);
  ASSERT_FALSE(texts.empty());
  // Three nodes of three freedoms make 9, the supported ones included. The rest of the message is
  // left unchecked.
  EXPECT_EQ(texts.back().rfind("Finalizado análisis (gdl = 9, tie = ", 0), 0u) << texts.back();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Copiando sistema de ecuaciones 2"), texts.end());
  EXPECT_NE(analysis.Solver, nullptr);
}

// A bar from a pin to a roller on a 30 degree incline, loaded downwards at the roller.
struct InclinedRoller {
  BarModel model{2, 2};
  Node<double>* pin;
  Node<double>* roller;
  static constexpr double L = 2, P = 10;
  // The angle is in radians. The nodes have two freedoms each, as a link carries axial force
  // alone.
  InclinedRoller(char iterative, int storage, double angle = std::numbers::pi / 6) {
    pin = model.AddNode({0, 0}, 2);
    roller = model.AddNode({L, 0}, 2);
    model.AddLink(pin, roller, A);
    model.Fix(pin, 0, {0, 1});
    model.Fix(roller, 0, {1});
    // Turns the axes of the roller's support, so that the direction 1 fixed above is the normal of
    // the incline and direction 0 runs free along it.
    roller->PrescribedLocal[0] = {angle};
    roller->Loads[1][1] = -P;
    // A point of the geometry at the roller's place carries the same angle as the node.
    model.fem.Points.push_back(std::make_unique<Point<double>>());
    model.fem.Points.back()->Coordinates = {L, 0};
    model.fem.Points.back()->PrescribedLocal = {{angle}};
    model.fem.Iterative = iterative;
    model.fem.MatrixStorage = static_cast<MatrixStorageKind>(storage);
    model.Prepare();
    model.ComputeElementMatrices();
  }
};

class InclinedSupport : public ::testing::TestWithParam<Pair> {};

// The link carries no transverse force, so the roller takes all of P = 10 upwards. A reaction
// along the normal then has the horizontal part -10 tan 30° = -5.77, which compresses the bar: ux
// = -5.77 x 2 / 2e6 = -5.77e-6, and uy = ux tan 30° = -3.33e-6 keeps the roller on the incline.
TEST_P(InclinedSupport, MovesAlongTheInclineAndReactsAlongItsNormal) {
  InclinedRoller r(GetParam().iterative, GetParam().storage);
  AnalysisStaticLineal<double> analysis(&r.model.fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12));
  const double t = std::tan(std::numbers::pi / 6);
  const double ux = -InclinedRoller::P * t * InclinedRoller::L / (E * A);
  const auto& u = r.roller->Displacements[1];
  EXPECT_NEAR(u[0], ux, 1e-9 * std::fabs(ux));
  EXPECT_NEAR(u[1], t * ux, 1e-9 * std::fabs(ux));
  // After the solve phase the loads of a supported node hold its reaction: the vertical entry went
  // in as -P and is now +P.
  const auto& reaction = r.roller->Loads[1];
  EXPECT_NEAR(reaction[0], -InclinedRoller::P * t, 1e-9 * InclinedRoller::P);
  EXPECT_NEAR(reaction[1], InclinedRoller::P, 1e-9 * InclinedRoller::P);
  // The pin takes the rest.
  EXPECT_NEAR(r.pin->Loads[1][0] + reaction[0], 0, 1e-9 * InclinedRoller::P);
}

// Leaves out the unassembled storage, which the next test shows to be refused with an inclined
// support.
INSTANTIATE_TEST_SUITE_P(AssembledSolvers, InclinedSupport, ::testing::Values(Pair{0, 0}, Pair{0, 1}, Pair{1, 2}));

TEST(InclinedSupportRefusal, WithoutAssembly) {
  InclinedRoller r(1, 3);
  AnalysisStaticLineal<double> analysis(&r.model.fem);
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(nullptr, PhaseSolve, true, 1e12); }, &code),
            "Error en análisis: Solver no implementado (con apoyos inclinados)");
  EXPECT_EQ(code, ErrorCodeInternal);
}

}  // namespace

namespace {

TEST(AnalysisDriver, StopRequestPassesThroughAndDropsTheSolver) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(0, 1);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  int code = 0;
  // The progress callback is the way to stop a run: what it throws comes out of Run with its own
  // text and code, not reworded as an analysis error.
  const auto stop = [](int, const std::string&, int, bool) {
    throw Raise(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  };
  EXPECT_EQ(Message([&] { analysis.Run(stop, PhaseSolve, true, 1e12); }, &code), "Proceso interrumpido por el usuario");
  EXPECT_EQ(code, ErrorCodeInterrupted);
  EXPECT_EQ(analysis.Solver, nullptr);
  // The next run makes a new solver.
  EXPECT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12));
  EXPECT_NE(analysis.Solver, nullptr);
}

TEST(AnalysisDriver, UnexpectedFailureOfTheSolution) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(0, 1);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  // An exception of a foreign type is turned into the analysis's own error, whose text depends on
  // the phase it struck: the solution of the equations first, an undetermined error in the stress
  // phase after.
  const auto fail = [](int, const std::string&, int, bool) { throw std::runtime_error("unexpected"); };
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(fail, PhaseSolve, true, 1e12); }, &code),
            "Error en análisis: Resolución del sistema de ecuaciones");
  EXPECT_EQ(code, ErrorCodeData);
  EXPECT_EQ(Message([&] { analysis.Run(fail, PhaseStresses, true, 1e12); }, &code), "Error indeterminado en análisis");
}

TEST(AnalysisDriver, MemoryExhaustedIsSaidSo) {
  Cantilever c(2);
  c.model.Fix(c.nodes[0], 0, {0, 1, 2});
  c.Options(0, 1);
  AnalysisStaticLineal<double> analysis(&c.model.fem);
  // In the stress phase too, where another foreign exception gives the undetermined error, this
  // one keeps a message about memory.
  const auto exhausted = [](int, const std::string&, int, bool) { throw std::bad_alloc(); };
  int code = 0;
  EXPECT_EQ(Message([&] { analysis.Run(exhausted, PhaseStresses, true, 1e12); }, &code),
            "Error en asignación de memoria: Análisis");
  EXPECT_EQ(code, ErrorCodeData);
  EXPECT_EQ(analysis.Solver, nullptr);
}

}  // namespace
