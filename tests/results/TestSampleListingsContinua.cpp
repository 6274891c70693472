// The sample problems of continua read, meshed, analysed and listed by the program: their listings
// are the checked-in ones, their reactions balance the load and their numbers follow the closed
// forms that apply. The listing prints the geometric points only, so the balance is summed over
// the model's nodes, to the listing's digits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SampleListing.h"
#include "geometry/Node.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

using namespace talu;
using namespace talu::testing;

namespace {

// The reactions of load state 1 along dof, over the nodes where dof is held and where is true.
double ReactionSum(const Fem<double>& fem, std::size_t dof,
                   const std::function<bool(const Node<double>&)>& where = [](const Node<double>&) { return true; }) {
  double sum = 0;
  for (const auto& node : fem.Nodes) {
    const auto held = [&](std::size_t s) {
      return s < node->PrescribedFlags.size() && dof < node->PrescribedFlags[s].size() && node->PrescribedFlags[s][dof];
    };
    if (node->Active && (held(0) || held(1)) && where(*node)) sum += node->Loads.at(1).at(dof);
  }
  return sum;
}

// The listing in both languages, checked against the golden files of the given name.
void ExpectGoldenListings(const Fem<double>& fem, const std::string& name) {
  EXPECT_EQ(ListingIn(fem, LanguageSpanish), GoldenFile(name + ".rst"));
  EXPECT_EQ(ListingIn(fem, LanguageEnglish), GoldenFile(name + "-en.rst"));
}

}  // namespace

// A quarter of an L x H plate, held on its symmetry lines x = 0 and y = 0, pressed by p on the top
// edge from x = 0 to L/4: the holds along y take the whole load, those along x none. In plane
// stress p is a force per length of edge, in plane strain a pressure on a slice of unit thickness;
// either way the load is p L/4.
TEST(SampleListingsContinua, PlaneStressAndPlaneStrainPlates) {
  const struct {
    const char* name;
    const std::vector<TemplateLine>& lines;
    double p;
  } plates[] = {
      {"sample-plane-stress", SampleProblemPlaneStress(), 500.0},
      {"sample-plane-strain", SampleProblemPlaneStrain(), 100e3},
  };
  const double l = 200e-3;
  for (const auto& plate : plates) {
    Fem<double> fem(0);
    RunSample(fem, plate.lines);
    ExpectGoldenListings(fem, plate.name);
    EXPECT_EQ(Scientific(ReactionSum(fem, 1)), Scientific(plate.p * l / 4)) << plate.name;
    EXPECT_LT(std::fabs(ReactionSum(fem, 0)), 1e-9 * plate.p * l) << plate.name;
    // The printed top of the symmetry line sits under the load: its normal stress is -p spread
    // over the thickness, to the mesh's few parts in a hundred.
    const std::vector<std::string> top = Row(ListingIn(fem, LanguageSpanish), "tenNorY", 4);
    ASSERT_GE(top.size(), 7u) << plate.name;
    const double thickness = plate.p == 500.0 ? 5e-3 : 1.0;
    EXPECT_NEAR(std::stod(top[6]), -plate.p / thickness, 0.03 * plate.p / thickness) << plate.name;
  }
}

// A ring Ri..Re under internal pressure p with its ends held axially: Lamé's thick cylinder in
// plane strain. With A = p Ri² / (Re² - Ri²) and B = A Re²: σr = A - B/r², σθ = A + B/r²,
// u = (1 + ν)/E ((1 - 2ν) A r + B/r). Sixteen linear elements across the wall give the
// displacements within 0.2 %; the hoop stress, extrapolated to the inner edge from elements over
// which it falls by an eighth, within 5 %.
TEST(SampleListingsContinua, AxisymmetricThickCylinder) {
  Fem<double> fem(0);
  RunSample(fem, SampleProblemAxisymmetry());
  ExpectGoldenListings(fem, "sample-axisymmetry");
  const std::string listing = ListingIn(fem, LanguageSpanish);

  const double ri = 100e-3, re = 200e-3, e = 210e6, nu = 0.3, p = 100e3;
  const double a = p * ri * ri / (re * re - ri * ri), b = a * re * re;
  const auto u = [&](double r) { return (1 + nu) / e * ((1 - 2 * nu) * a * r + b / r); };
  const auto inner = Row(listing, "desR", 1), outer = Row(listing, "desR", 2);
  ASSERT_GE(inner.size(), 8u);
  ASSERT_GE(outer.size(), 8u);
  EXPECT_NEAR(std::stod(inner[1]), u(ri), 2e-3 * u(ri));
  EXPECT_NEAR(std::stod(outer[1]), u(re), 2e-3 * u(re));
  EXPECT_NEAR(std::stod(inner[7]), a + b / (ri * ri), 0.05 * (a + b / (ri * ri)));
  // The pressure is radial: the axial holds balance among themselves.
  EXPECT_LT(std::fabs(ReactionSum(fem, 1)), 1e-9 * p * ri);
}

// A quarter of an L x H x B block standing on its base (held whole), held on two symmetry faces
// and pressed by p on its top: the base takes p L B / 4. The mean settlement of the top, its nodal
// displacements weighed by the loads they carry, lies between that of a column whose sides are
// held (the uniform strain the mesh holds exactly, (1+ν)(1-2ν)/(1-ν) p H/E) and that of a free
// column (the uniform stress, p H/E, which the exact solution cannot exceed).
TEST(SampleListingsContinua, SolidBlockOnItsBase) {
  Fem<double> fem(0);
  RunSample(fem, SampleProblemSolid());
  ExpectGoldenListings(fem, "sample-solid");

  const double l = 200e-3, h = 100e-3, bWidth = 200e-3, e = 210e6, nu = 0.3, p = 100e3;
  EXPECT_EQ(Scientific(ReactionSum(fem, 1)), Scientific(p * l * bWidth / 4));
  EXPECT_LT(std::fabs(ReactionSum(fem, 0)), 1e-9 * p * l * bWidth);
  EXPECT_LT(std::fabs(ReactionSum(fem, 2)), 1e-9 * p * l * bWidth);

  double work = 0, weights = 0;
  const double cell = l / 2 / 4;
  for (const auto& node : fem.Nodes) {
    const auto& x = node->Coordinates;
    if (std::fabs(x[1] - h) > 1e-9) continue;
    const auto edges = [&](double c, double end) { return std::fabs(c) < 1e-9 || std::fabs(c - end) < 1e-9; };
    const double weight = (edges(x[0], l / 2) ? 0.5 : 1.0) * (edges(x[2], bWidth / 2) ? 0.5 : 1.0);
    work += weight * node->Displacements.at(1).at(1);
    weights += weight;
  }
  EXPECT_NEAR(weights * cell * cell, l * bWidth / 4, 1e-12);
  const double settlement = -work / weights, free = p * h / e;
  EXPECT_GT(settlement, (1 + nu) * (1 - 2 * nu) / (1 - nu) * free);
  EXPECT_LT(settlement, free);
}
