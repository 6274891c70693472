// The sample problems of scalar fields read, meshed and analysed by the program: their listings
// are the checked-in ones, and their numbers those of the field's balance and closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "SampleListing.h"
#include "geometry/Point.h"
#include "templates/SampleProblemsFields.h"

using namespace talu;
using namespace talu::testing;

namespace {

// The value under the mean potential heading that closes the first load state.
double MeanPotential(const std::string& listing) {
  const auto lines = ListingLines(listing);
  for (std::size_t i = 0; i + 2 < lines.size(); ++i)
    if (Cells(lines[i]) == std::vector<std::string>{"potencial medio"}) return CellValue(Cells(lines[i + 2]).at(0));
  ADD_FAILURE() << "no mean potential";
  return 0;
}

}  // namespace

// The quarter 0.1 by 0.05 of a plate: the flux q = -2e3 (negative: entering) across its two outer
// sides, the temperature held at the centre, point 1, which alone lets the heat out. Steady
// conduction balances: point 1 gives out all that enters, q (L/2 + H/2) per unit thickness.
TEST(SampleListingsFields, HeatTransfer) {
  const std::string listing = SampleListing(SampleProblemHeat());
  EXPECT_EQ(listing, GoldenFile("sample-heat.rst"));
  EXPECT_EQ(SampleListing(SampleProblemHeat(), LanguageEnglish), GoldenFile("sample-heat-en.rst"));
  EXPECT_EQ(Printed(Row(listing, "pot", 1), 1, 1), Expected({20.0}));

  Fem<double> fem(0);
  RunSample(fem, SampleProblemHeat());
  const double q = -2e3, entering = -q * (0.1 + 0.05);
  double applied = 0;
  for (const auto& node : fem.Nodes)
    if (node.get() != fem.Points.at(0)->Node) applied += node->Loads.at(1).at(0);
  EXPECT_NEAR(applied, entering, 1e-9 * entering);
  EXPECT_NEAR(fem.Points.at(0)->Node->Loads.at(1).at(0), -entering, 1e-9 * entering);
}

// The quarter a by b (a = 0.1, b = 0.05) of the rectangle 2a by 2b, the stress function held at 0
// on the outer sides. The torque of the whole section is 2 ∫φ dA = 8 b a φmean, φmean the printed
// mean potential of the quarter. Saint-Venant's series for the rectangle, 2b the shorter side:
// T = G θ (2a) (2b)³ / 3 (1 - 192/π⁵ (b/a) Σ tanh(nπa/2b) / n⁵), n odd.
TEST(SampleListingsFields, Torsion) {
  const std::string listing = SampleListing(SampleProblemTorsion());
  EXPECT_EQ(listing, GoldenFile("sample-torsion.rst"));
  EXPECT_EQ(SampleListing(SampleProblemTorsion(), LanguageEnglish), GoldenFile("sample-torsion-en.rst"));

  const double a = 0.1, b = 0.05, shear = 80e3, twist = 0.02, pi = std::numbers::pi;
  double series = 0;
  for (int n = 1; n < 40; n += 2) series += std::tanh(n * pi * a / (2 * b)) / std::pow(n, 5);
  const double torque =
      shear * twist * 2 * a * std::pow(2 * b, 3) / 3 * (1 - 192 / std::pow(pi, 5) * b / a * series);
  // Conforming elements never overestimate the torque; bilinear quadrilaterals 20 by 10 on the
  // quarter fall about 0.3 % short.
  EXPECT_NEAR(8 * a * b * MeanPotential(listing), torque, 0.005 * torque);
  EXPECT_LT(8 * a * b * MeanPotential(listing), torque);
}
