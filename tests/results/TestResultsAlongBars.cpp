#include <gtest/gtest.h>

#include <cmath>

#include "BarModel.h"
#include "elements/ElementMatrixBar.h"
#include "results/ResultsAlongBars.h"

using namespace talu;
using talu::testing::BarModel;

namespace {

constexpr int Slots = 200;

struct Candidates {
  std::vector<double> values = std::vector<double>(Slots);
  std::vector<double> positions = std::vector<double>(Slots);
  std::vector<Element<double>*> elements = std::vector<Element<double>*>(Slots);
  int Count() const {
    int n = 0;
    for (auto* e : elements) n += e != nullptr;
    return n;
  }
};

// A simply supported horizontal beam of length 4 in four bars, pinned at the left end and on a
// roller at the right end.
class SimpleBeam : public ::testing::Test {
 protected:
  BarModel model{200e6, {0.01, 1e-4}};
  Point<double>* left = model.AddPoint(1, {0, 0});
  Point<double>* right = model.AddPoint(2, {4, 0});
  Line<double>* beam = model.AddLine(1, 3, 4, left, right);

  void Analyse() {
    model.Mesh();
    model.Support(left, {1, 1, 0});
    model.Support(right, {0, 1, 0});
  }
  double ForceAt(double s, int component) {
    double x;
    auto& bar = LocateBarAtArcLength(*beam, s, x);
    std::vector<double> f(3);
    bar.ComputeForcesAt(1, x, f);
    return f.at(component);
  }
};

}  // namespace

TEST_F(SimpleBeam, UniformLoadHasTheMidspanMomentQL2Over8AndZeroShearThere) {
  Analyse();
  const double q = 2.0;
  model.LoadLineLocal(beam, 0, 0, -q, -q);
  model.Solve();
  Candidates moment;
  FindDiagramExtremes(*beam, 1, 2, moment.values, moment.positions, moment.elements);
  ASSERT_NE(moment.elements[0], nullptr);
  EXPECT_NEAR(std::fabs(moment.values[0]), q * 16 / 8, 1e-9);
  EXPECT_NEAR(moment.positions[0], 2.0, 1e-9);
  EXPECT_NEAR(std::fabs(ForceAt(2.0, 2)), q * 16 / 8, 1e-9);
  // Also listed as the interior candidate: it lies inside the line and differs from the end value.
  ASSERT_NE(moment.elements[1], nullptr);
  EXPECT_NEAR(moment.positions[1], 2.0, 1e-9);

  Candidates shearZeros;
  FindDiagramZeros(*beam, 1, 1, shearZeros.values, shearZeros.positions, shearZeros.elements);
  ASSERT_EQ(shearZeros.Count(), 1);
  EXPECT_NEAR(shearZeros.positions[0], 2.0, 1e-9);
  EXPECT_NEAR(std::fabs(ForceAt(0.0, 1)), q * 4 / 2, 1e-9);

  // The moment vanishes only at the supports, which lie within the end margin.
  Candidates momentZeros;
  FindDiagramZeros(*beam, 1, 2, momentZeros.values, momentZeros.positions, momentZeros.elements);
  EXPECT_EQ(momentZeros.Count(), 0);

  // Deflection 5 q L^4 / 384 E I at midspan, nothing at the supports.
  double start, end, extreme, position;
  FindDeflectionExtreme(*beam, 1, start, end, extreme, position);
  EXPECT_NEAR(start, 0, 1e-12);
  EXPECT_NEAR(end, 0, 1e-12);
  EXPECT_NEAR(std::fabs(extreme), 5 * q * 256 / (384 * 200e6 * 1e-4), 1e-12);
  EXPECT_NEAR(position, 2.0, 1e-5);
}

TEST_F(SimpleBeam, LinearLoadHasItsShearZeroAtLOverRoot3) {
  Analyse();
  const double q = 3.0;  // from 0 at the left to q at the right
  model.LoadLineLocal(beam, 0, 0, 0, -q);
  model.Solve();
  const double zero = 4 / std::sqrt(3.0);
  Candidates shearZeros;
  FindDiagramZeros(*beam, 1, 1, shearZeros.values, shearZeros.positions, shearZeros.elements);
  ASSERT_EQ(shearZeros.Count(), 1);
  EXPECT_NEAR(shearZeros.positions[0], zero, 1e-9);
  Candidates moment;
  FindDiagramExtremes(*beam, 1, 2, moment.values, moment.positions, moment.elements);
  EXPECT_NEAR(std::fabs(moment.values[0]), q * 16 / (9 * std::sqrt(3.0)), 1e-9);
  EXPECT_NEAR(moment.positions[0], zero, 1e-9);
  // Reactions q L / 6 and q L / 3.
  EXPECT_NEAR(std::fabs(ForceAt(0.0, 1)), q * 4 / 6, 1e-9);
  EXPECT_NEAR(std::fabs(ForceAt(4.0, 1)), q * 4 / 3, 1e-9);
}

TEST_F(SimpleBeam, PointLoadGivesAShearJumpAndTheMomentPLOver4) {
  Analyse();
  const double p = 10.0;
  Node<double>* middle = model.NodeAt({2, 0});
  ASSERT_NE(middle, nullptr);
  model.Load(middle, {0, -p, 0});
  model.Solve();
  Candidates moment;
  FindDiagramExtremes(*beam, 1, 2, moment.values, moment.positions, moment.elements);
  EXPECT_NEAR(std::fabs(moment.values[0]), p * 4 / 4, 1e-9);
  EXPECT_NEAR(moment.positions[0], 2.0, 1e-9);
  // The shear is constant on each half and changes sign at the load: one zero at the junction.
  Candidates shearZeros;
  FindDiagramZeros(*beam, 1, 1, shearZeros.values, shearZeros.positions, shearZeros.elements);
  ASSERT_EQ(shearZeros.Count(), 1);
  EXPECT_NEAR(shearZeros.positions[0], 2.0, 1e-9);
  EXPECT_NEAR(ForceAt(1.0, 1), -ForceAt(3.0, 1), 1e-9);
  EXPECT_NEAR(std::fabs(ForceAt(1.0, 1)), p / 2, 1e-9);
  // Deflection P L^3 / 48 E I under the load.
  double start, end, extreme, position;
  FindDeflectionExtreme(*beam, 1, start, end, extreme, position);
  EXPECT_NEAR(std::fabs(extreme), p * 64 / (48 * 200e6 * 1e-4), 1e-12);
  EXPECT_NEAR(position, 2.0, 1e-5);
}

TEST_F(SimpleBeam, ACantileverDeflectionGrowsWithoutInteriorExtreme) {
  model.Mesh();
  model.Support(left, {1, 1, 1});
  model.Load(right, {0, -1, 0});
  model.Solve();
  double start, end, extreme, position;
  FindDeflectionExtreme(*beam, 1, start, end, extreme, position);
  EXPECT_NEAR(start, 0, 1e-15);
  EXPECT_NEAR(std::fabs(end), 64 / (3 * 200e6 * 1e-4), 1e-12);
  EXPECT_EQ(extreme, 0);
  EXPECT_EQ(position, -1);
  // The moment grows linearly to the support: the extreme is at the end, no interior candidate.
  Candidates moment;
  FindDiagramExtremes(*beam, 1, 2, moment.values, moment.positions, moment.elements);
  EXPECT_NEAR(std::fabs(moment.values[0]), 4, 1e-9);
  EXPECT_NEAR(moment.positions[0], 0, 1e-9);
  EXPECT_EQ(moment.Count(), 1);
}

TEST_F(SimpleBeam, AnUnloadedLineGivesNoCandidate) {
  Analyse();
  model.Solve();
  Candidates found;
  for (int component = 0; component < 3; ++component) {
    FindDiagramExtremes(*beam, 1, component, found.values, found.positions, found.elements);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(found.positions[0], -1);
    FindDiagramZeros(*beam, 1, component, found.values, found.positions, found.elements);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(found.values[0], -1);
  }
}

TEST(ResultsAlongBars, EvaluateAtArcLengthInterpolatesAndExtrapolatesAlongTheChain) {
  BarModel model{1, {1, 1}};
  auto* a = model.AddPoint(1, {0, 0});
  auto* b = model.AddPoint(2, {3, 4});
  Line<double>* line = model.AddLine(1, 3, 2, a, b);
  model.Mesh();
  std::vector<double> out;
  EvaluateAtArcLength(*line, 0.0, out);
  EXPECT_EQ(out, (std::vector<double>{0, 0}));
  EvaluateAtArcLength(*line, 5.0, out);
  EXPECT_NEAR(out.at(0), 3, 1e-12);
  EXPECT_NEAR(out.at(1), 4, 1e-12);
  EvaluateAtArcLength(*line, 6.0, out);
  EXPECT_NEAR(out.at(0), 3.6, 1e-12);
  EXPECT_NEAR(out.at(1), 4.8, 1e-12);
  double x;
  EXPECT_EQ(&LocateBarAtArcLength(*line, 2.5, x), line->Elements.at(0));
  EXPECT_NEAR(x, 2.5, 1e-12);
  EXPECT_EQ(&LocateBarAtArcLength(*line, 2.6, x), line->Elements.at(1));
  EXPECT_NEAR(x, 0.1, 1e-12);
}

// The chain taken once answers every arc length as the look-up along the line does: a joint
// belongs to the bar before it, and before the start or past the end the first or last bar holds
// the arc length, outside its own length.
TEST(ResultsAlongBars, ABarChainLocatesAsTheLineDoes) {
  BarModel model{1, {1, 1}};
  Line<double>* line = model.AddLine(1, 3, 3, model.AddPoint(1, {0, 0}), model.AddPoint(2, {3, 0}));
  model.Mesh();
  const BarChain<double> chain(*line);
  EXPECT_EQ(chain.Length(), ComputeBarChainLength(*line));
  for (const double s : {-0.5, 0.0, 0.4, 1.0, 1.0000001, 2.0, 2.9, 3.0, 3.5}) {
    double along = -7, inside = -9;
    EXPECT_EQ(&chain.Locate(s, along), &LocateBarAtArcLength(*line, s, inside)) << s;
    EXPECT_EQ(along, inside) << s;
  }
  double x;
  EXPECT_EQ(&chain.Locate(1.0, x), line->Elements.at(0));
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(&chain.Locate(3.5, x), line->Elements.at(2));
  EXPECT_NEAR(x, 1.5, 1e-12);
}

TEST(ResultsAlongBars, SpatialLinesGiveEmptySlots) {
  BarModel model{1, {1, 1, 1, 1}};
  auto* a = model.AddPoint(1, {0, 0, 0});
  auto* b = model.AddPoint(2, {0, 0, 4});
  Line<double>* line = model.AddLine(1, 3, 2, a, b);
  model.Mesh();
  model.Support(a, {1, 1, 1, 1, 1, 1});
  model.Load(b, {1, 0, 0, 0, 0, 0});
  model.Solve();
  Candidates found;
  found.values.assign(Slots, 9.0);
  FindDiagramExtremes(*line, 1, 2, found.values, found.positions, found.elements);
  EXPECT_EQ(found.Count(), 0);
  EXPECT_EQ(found.values[5], 0);
  EXPECT_EQ(found.positions[5], -1);
  FindDiagramZeros(*line, 1, 2, found.values, found.positions, found.elements);
  EXPECT_EQ(found.Count(), 0);
  EXPECT_EQ(found.values[5], -1);
}

// Slots sized to the line, fewer than a caller's many, give the same answer: the many beyond them
// stay empty.
TEST_F(SimpleBeam, SlotsSizedToTheLineGiveTheAnswerOfMany) {
  Analyse();
  model.Load(model.NodeAt({1, 0}), {0, -10, 0});
  model.LoadLineLocal(beam, 0, 0, -2, 6);
  model.Solve();
  const std::size_t fitted = DiagramSearchSlots(*beam);
  ASSERT_LT(fitted, static_cast<std::size_t>(Slots));
  for (const bool zeros : {false, true})
    for (int component = 0; component < 3; ++component) {
      SCOPED_TRACE(::testing::Message() << (zeros ? "zeros" : "extremes") << " of component " << component);
      Candidates many, few;
      few.values.resize(fitted);
      few.positions.resize(fitted);
      few.elements.resize(fitted);
      const auto search = zeros ? FindDiagramZeros<double> : FindDiagramExtremes<double>;
      search(*beam, 1, component, many.values, many.positions, many.elements);
      search(*beam, 1, component, few.values, few.positions, few.elements);
      EXPECT_EQ(many.Count(), few.Count());
      for (std::size_t i = 0; i < fitted; ++i) {
        EXPECT_EQ(many.elements[i], few.elements[i]);
        EXPECT_EQ(many.positions[i], few.positions[i]);
      }
    }
}
