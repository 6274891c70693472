// The sample problems read, meshed and analysed by the program: their listings are the checked-in
// ones, and their numbers are those of each structure's closed-form solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SampleListing.h"
#include "templates/SampleProblemsBars.h"

using namespace talu;
using namespace talu::testing;

// Pin at 1 (0, 0), roller at 2 (L, 0), load P along x at 3 (0, H); bars 1-2, 1-3 and 2-3.
TEST(SampleListings, PinJointedTruss) {
  const std::string listing = SampleListing(SampleProblemLink());
  EXPECT_EQ(listing, GoldenFile("sample-link.rst"));
  EXPECT_EQ(SampleListing(SampleProblemLink(), LanguageEnglish), GoldenFile("sample-link-en.rst"));

  const double l = 4, h = 3, p = 50, e = 210e6, area = 3.141592653589793 * 1e-4;
  const double diagonal = std::hypot(l, h);
  const double slanted = -p * diagonal / l;        // joint 3 along x: the diagonal takes P
  const double vertical = -slanted * h / diagonal;  // joint 3 along y
  const double bottom = -slanted * l / diagonal;    // joint 2 along x
  for (const auto& [bar, force] : {std::pair{1, bottom}, {2, vertical}, {3, slanted}})
    EXPECT_EQ(Printed(Row(listing, "axi", bar), 3, 2), Expected({force, force / area})) << bar;
  EXPECT_EQ(Printed(Row(listing, "reaX", 1), 3, 2), Expected({-p, -p * h / l}));
  EXPECT_EQ(Printed(Row(listing, "reaX", 2), 1, 4), Expected({bottom * l / (e * area), 0, Blank, p * h / l}));
}

// Column 1-2 of height H fixed at 1 (0, 0); beam 2-3 of length a = L/2 whose end 3 (a, H) slides
// vertically without turning (DX = GZ = 0); moment M at 2 and p downwards along the beam.
//
// Stiffness method, axial strain included: unknowns u, v, θ at 2 and w = DY at 3.
//  - Vertical at 3 (the slide takes no force): 12EI/a³ (w − v) − 6EI/a² θ = −pa/2.
//  - Vertical at 2 and 3 together: the column's axial force carries the load, EA v / H = −pa.
//  - Horizontal at 2: (12EI/H³ + EA/a) u + 6EI/H² θ = 0, so the beam's axial force EA u / a is the
//    column's shear and the support reaction at 1.
//  - Moment at 2, with w eliminated: 6EI/H² u + (4EI/H + EI/a) θ = M − pa²/3.
// Then θ = (M − pa²/3) / (4EI/H + EI/a − (6EI/H²)² / (12EI/H³ + EA/a)); an axially rigid frame would
// drop the last term, which changes θ by 0.09 %, well above the printed precision, so it stays.
// The supports' moments on the frame, counterclockwise: at 1, 6EI/H² u + 2EI/H θ; at 3, pa²/6 − EI θ/a.
// Along a bar the listing's bending moment is the sagging one, its shear that moment's slope and its
// deflection the local y displacement (local y is −x for the column). A diagram that is linear, or
// monotonic inside the bar, has no interior extreme: those cells stay blank.
TEST(SampleListings, RigidJointedFrame) {
  const std::string listing = SampleListing(SampleProblemRigid());
  EXPECT_EQ(listing, GoldenFile("sample-rigid.rst"));
  EXPECT_EQ(SampleListing(SampleProblemRigid(), LanguageEnglish), GoldenFile("sample-rigid-en.rst"));

  const double l = 8, h = 3, e = 210e6, width = 50e-3, depth = 100e-3, m = 3, p = 1;
  const double a = l / 2, inertia = width * depth * depth * depth / 12;
  const double ei = e * inertia, ea = e * width * depth;
  const double sway = 12 * ei / (h * h * h) + ea / a, coupling = 6 * ei / (h * h);
  const double rotation = (m - p * a * a / 3) / (4 * ei / h + ei / a - coupling * coupling / sway);
  const double u = -coupling * rotation / sway, v = -p * a * h / ea;
  const double w = v + rotation * a / 2 - p * a * a * a * a / (24 * ei);
  const double shear = ea * u / a;  // reaction along x at 1, against it at 3
  const double moment1 = coupling * u + 2 * ei / h * rotation;
  const double moment3 = p * a * a / 6 - ei * rotation / a;

  EXPECT_EQ(Printed(Row(listing, "reaX", 1), 1, 6), Expected({0, 0, 0, shear, p * a, moment1}));
  EXPECT_EQ(Printed(Row(listing, "reaX", 2), 1, 6), Expected({u, v, rotation, Blank, Blank, Blank}));
  EXPECT_EQ(Printed(Row(listing, "reaX", 3), 1, 6), Expected({0, w, 0, -shear, Blank, moment3}));

  // Column: moment −moment1 − shear·s, zero at −moment1/shear; deflection
  // (−moment1 s²/2 − shear s³/6)/EI, largest where its slope vanishes, at s = −2 moment1/shear.
  const double top = -moment1 - shear * h, peak = -2 * moment1 / shear;
  const double bulge = 2 * std::pow(-moment1, 3) / (3 * shear * shear * ei);
  const std::vector<std::vector<std::string>> column = {
      Expected({-p * a, -p * a, Blank, Blank, Blank}), Expected({-shear, -shear, Blank, Blank, Blank}),
      Expected({-moment1, top, Blank, Blank, -moment1 / shear}), Expected({0, -u, bulge, peak, Blank})};
  // Beam: moment moment3 − p(a − x)²/2, zero at a − √(2 moment3/p); shear p(a − x); deflection from v
  // to w, its slope going from θ < 0 to 0 without changing sign.
  const double start = moment3 - p * a * a / 2;
  const std::vector<std::vector<std::string>> beam = {
      Expected({-shear, -shear, Blank, Blank, Blank}), Expected({p * a, 0, Blank, Blank, Blank}),
      Expected({start, moment3, Blank, Blank, a - std::sqrt(2 * moment3 / p)}),
      Expected({v, w, Blank, Blank, Blank})};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Printed(Row(listing, "axiIni", 1, row), 3, 5), column[row]) << row;
    EXPECT_EQ(Printed(Row(listing, "axiIni", 2, row), 3, 5), beam[row]) << row;
  }

  // Most stressed: the beam's end at 2, axial compression and bending added at its edge.
  const double edge = shear / (width * depth) + std::fabs(start) * depth / (2 * inertia);
  EXPECT_EQ(Cells(ListingLines(listing).back()), Expected({edge}));
}
