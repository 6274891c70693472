// The continuum elements' own figures: constitutive matrices, equivalent values, integration
// orders, measures of known shapes, loads, the axis guard, shared matrices and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContinuumTestSupport.h"
#include "elements/Jacobian.h"

using namespace talu;
using namespace talu::testing;

namespace {

const Shape& ShapeOf(int dimension, int nodes) {
  for (const Shape& shape : AllShapes())
    if (shape.dimension == dimension && shape.nodes == nodes) return shape;
  throw std::invalid_argument("no such shape");
}

// The element that an element pick or the error names, and its message.
struct Refusal {
  std::string message;
  const Element<double>* element = nullptr;
};

template <class Action>
Refusal RefusalOf(Action&& action) {
  try {
    action();
  } catch (const Error<std::string>& error) {
    return {error.message, error.element};
  }
  return {"no error", nullptr};
}

// A quadrilateral on the four corners, counter-clockwise.
std::vector<std::vector<double>> Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

}  // namespace

TEST(ContinuumElements, ConstitutiveMatricesOfThePlaneKinds) {
  ElementWorld world;
  world.material.Young = 1;
  world.material.Poisson = 0.25;
  auto strain = MakeContinuum(ElementKindPlaneStrain, ShapeOf(2, 3), 1);
  PlaceAt(world, *strain, ElementKindPlaneStrain, {{0, 0}, {1, 0}, {0, 1}});
  strain->ComputeStiffness(0);
  const SymmetricMatrix<double> expected = {{1.2}, {0.4, 1.2}, {0.4, 0.4, 1.2}, {0, 0, 0, 0.4}};
  ASSERT_EQ(strain->ConstitutiveMatrix.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) ExpectVectorNear(strain->ConstitutiveMatrix[i], expected[i], 1e-15);

  world.material.Poisson = 0;
  auto stress = MakeContinuum(ElementKindPlaneStress, ShapeOf(2, 3), 1);
  PlaceAt(world, *stress, ElementKindPlaneStress, {{0, 0}, {1, 0}, {0, 1}}, {1.0});
  stress->ComputeStiffness(0);
  EXPECT_EQ(stress->ConstitutiveMatrix, (SymmetricMatrix<double>{{1}, {0, 1}, {0, 0, 0.5}}));

  world.material.Conductivity = 2;
  auto field = MakeContinuum(ElementKindField, ShapeOf(3, 4), 1);
  PlaceAt(world, *field, ElementKindField, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  field->ComputeStiffness(0);
  EXPECT_EQ(field->ConstitutiveMatrix, (SymmetricMatrix<double>{{2}, {0, 2}, {0, 0, 2}}));
}

TEST(ContinuumElements, EquivalentValuesOfEveryKind) {
  struct Case {
    int kind, dimension, nodes;
    std::vector<double> stress;
    double equivalent;
  };
  const double root3 = std::sqrt(3.0);
  const std::vector<Case> cases = {
      {ElementKindPlaneStress, 2, 3, {100, 0, 0}, 100},
      {ElementKindPlaneStress, 2, 3, {0, 0, 10}, 10 * root3},
      {ElementKindPlaneStrain, 2, 3, {100, 100, 100, 0}, 0},
      {ElementKindPlaneStrain, 2, 3, {100, 0, 0, 0}, 100},
      {ElementKindAxisymmetric, 2, 3, {0, 0, 0, 10}, 10 * root3},
      {ElementKindAxisymmetric, 2, 3, {30, -10, 20, 0}, std::sqrt(0.5 * (1600 + 100 + 900))},
      {ElementKindSolid, 3, 4, {100, 0, 0, 0, 0, 0}, 100},
      {ElementKindSolid, 3, 4, {0, 0, 0, 10, 0, 0}, 10 * root3},
      {ElementKindSolid, 3, 4, {5, 5, 5, 0, 0, 0}, 0},
      // sqrt(((sx-sy)^2 + (sy-sz)^2 + (sz-sx)^2 + 6 (txy^2 + txz^2 + tyz^2)) / 2) = sqrt(1224 / 2)
      {ElementKindSolid, 3, 4, {10, -4, 2, 3, -5, 6}, std::sqrt(0.5 * (196 + 36 + 64 + 6 * 70))},
      {ElementKindField, 2, 3, {3, 4}, 5},
      {ElementKindField, 3, 4, {}, 0},
  };
  for (const Case& c : cases) {
    auto element = MakeContinuum(c.kind, ShapeOf(c.dimension, c.nodes), 1);
    EXPECT_NEAR(element->ComputeEquivalent(c.stress), c.equivalent, 1e-12 * (1 + c.equivalent)) << c.kind;
  }
}

TEST(ContinuumElements, FieldElementFluxOfARisingPotential) {
  ElementWorld world;
  world.material.Conductivity = 2;
  auto field = MakeContinuum(ElementKindField, ShapeOf(2, 4), 2);
  const auto nodes = PlaceAt(world, *field, ElementKindField, Rectangle(0, 0, 2, 1));
  for (Node<double>* node : nodes) node->Displacements[1][0] = node->Coordinates[0];
  field->ComputeStiffness(0);
  field->ComputeResults(1);
  for (std::size_t k = 0; k < 4; ++k) {
    ExpectVectorNear(field->NodeStrains[1][k], {-1, 0}, 1e-14);
    ExpectVectorNear(field->NodeStresses[1][k], {-2, 0}, 1e-14);
    EXPECT_NEAR(field->NodeEquivalents[1][k], 2, 1e-14);
  }
}

// Potential x at the nodes is interpolated into the element's own map x(ξ), so its integral is
// the first moment of the shape however unevenly the nodes lie along the straight sides; such a
// spacing raises the degree of x times the Jacobian, which only order ceil(1.5 p) integrates
// exactly (the potential x² on the straight tetrahedron likewise). The hexahedron keeps its order.
TEST(ContinuumElements, PotentialIntegralOfUnevenlySpacedNodes) {
  using Map = std::function<std::vector<double>(const std::vector<double>&)>;
  struct Case {
    const char* what;
    int dimension, nodes;
    Map map;
    bool squared;
    double integral;
  };
  // The trapezoid (0, 0), (2, 0), (1, 1), (0, 1).
  const Map trapezoid = [](const std::vector<double>& r) {
    const double s = (1 + r[0]) / 2, t = (1 + r[1]) / 2;
    return std::vector<double>{2 * s * (1 - t) + s * t, t};
  };
  // The unit triangle onto itself, each side onto itself.
  const Map triangle2 = [](const std::vector<double>& r) {
    return std::vector<double>{r[0] + 0.3 * r[0] * (1 - r[0]), r[1] - 0.3 * r[1] * (1 - r[1])};
  };
  const Map triangle3 = [](const std::vector<double>& r) {
    const auto bend = [](double u) { return u + 0.5 * u * (1 - u) * (1 - 2 * u); };
    return std::vector<double>{bend(r[0]), bend(r[1])};
  };
  // The square [1, 3] x [-1, 1] (the cube [1, 3] x [-1, 1]²), each side onto itself.
  const Map square2 = [](const std::vector<double>& r) {
    std::vector<double> x{2 + r[0] + 0.2 * (1 - r[0] * r[0]) * (r[1] + 0.5),
                          r[1] + 0.2 * (1 - r[1] * r[1]) * (r[0] + 0.5)};
    if (r.size() == 3) x.push_back(r[2]);
    return x;
  };
  const Map square3 = [](const std::vector<double>& r) {
    return std::vector<double>{2 + r[0] + 0.2 * r[0] * (1 - r[0] * r[0]) * r[1],
                               r[1] + 0.2 * r[1] * (1 - r[1] * r[1]) * r[0]};
  };
  const Map identity = [](const std::vector<double>& r) { return r; };
  const std::vector<Case> cases{
      {"linear trapezoid", 2, 4, trapezoid, false, 7.0 / 6},
      {"quadratic triangle", 2, 6, triangle2, false, 1.0 / 6},
      {"cubic triangle", 2, 10, triangle3, false, 1.0 / 6},
      {"quadratic quadrilateral", 2, 8, square2, false, 8},
      {"cubic quadrilateral", 2, 12, square3, false, 8},
      {"quadratic tetrahedron", 3, 10, identity, true, 1.0 / 60},
      {"quadratic hexahedron", 3, 20, square2, false, 16},
  };
  for (const Case& c : cases) {
    ElementWorld world;
    auto field = MakeContinuum(ElementKindField, ShapeOf(c.dimension, c.nodes), 2);
    for (Node<double>* node : PlaceOnMap(world, *field, ElementKindField, ShapeOf(c.dimension, c.nodes), c.map)) {
      const double x = node->Coordinates[0];
      node->Displacements[1][0] = c.squared ? x * x : x;
    }
    EXPECT_NEAR(field->IntegratePotential(1), c.integral, 1e-13 * c.integral) << c.what;
  }
}

TEST(ContinuumElements, IntegrationOrdersOfStiffnessLoadsAndVolume) {
  struct Case {
    int kind, dimension, nodes;
    int automatic, oneMore, exactLoads, volume;
  };
  const std::vector<Case> cases = {
      {ElementKindPlaneStress, 2, 3, 1, 2, 2, 1},   {ElementKindPlaneStress, 2, 6, 2, 3, 3, 2},
      {ElementKindPlaneStress, 2, 10, 3, 4, 5, 3},  {ElementKindPlaneStrain, 2, 4, 2, 2, 2, 1},
      {ElementKindField, 2, 8, 2, 3, 3, 2},         {ElementKindField, 2, 12, 3, 4, 5, 3},
      {ElementKindAxisymmetric, 2, 3, 1, 2, 3, 2},  {ElementKindAxisymmetric, 2, 6, 2, 3, 5, 3},
      {ElementKindAxisymmetric, 2, 10, 3, 4, 8, 5}, {ElementKindAxisymmetric, 2, 4, 2, 2, 3, 2},
      {ElementKindAxisymmetric, 2, 8, 2, 3, 5, 3},  {ElementKindAxisymmetric, 2, 12, 3, 4, 8, 5},
      {ElementKindSolid, 3, 4, 1, 2, 2, 1},         {ElementKindSolid, 3, 10, 2, 3, 4, 1},
      {ElementKindSolid, 3, 8, 2, 2, 2, 2},         {ElementKindField, 3, 20, 2, 3, 4, 3},
      {ElementKindSolid, 3, 32, 3, 4, 6, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.nodes << " nodes");
    const auto element = MakeContinuum(c.kind, ShapeOf(c.dimension, c.nodes), 1);
    element->Nodes.assign(static_cast<std::size_t>(c.nodes), nullptr);
    EXPECT_EQ(element->ChooseIntegrationOrder(0), c.automatic);
    EXPECT_EQ(element->ChooseIntegrationOrder(-1), c.oneMore);
    EXPECT_EQ(element->ChooseIntegrationOrder(7), 7);
    EXPECT_EQ(element->LoadIntegrationOrder(true), c.exactLoads);
    EXPECT_EQ(element->LoadIntegrationOrder(false), 1);
    EXPECT_EQ(element->VolumeIntegrationOrder(), c.volume);
  }
}

TEST(ContinuumElements, VolumeAndMassOfKnownShapes) {
  const double h = 0.3;  // rise of the middle node of the top side of an 8-node square
  struct Case {
    const char* name;
    int kind;
    std::vector<std::vector<double>> places;
    std::vector<double> thickness;
    double volume;
  };
  const std::vector<Case> cases = {
      {"plate 2 x 3", ElementKindPlaneStress, Rectangle(1, 1, 3, 4), {0.2}, 1.2},
      {"plane-strain triangle", ElementKindPlaneStrain, {{0, 0}, {4, 0}, {1, 3}}, {}, 6},
      {"square with a parabolic side",
       ElementKindField,
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1 + h}, {0, 0.5}},
       {},
       1 + 2 * h / 3},
      {"ring of a rectangle", ElementKindAxisymmetric, Rectangle(1, 0, 2, 1), {}, 3 * std::numbers::pi},
      {"cone of a triangle", ElementKindAxisymmetric, {{0, 0}, {1, 0}, {0, 1}}, {}, std::numbers::pi / 3},
      {"ring of a quadratic triangle",
       ElementKindAxisymmetric,
       {{1, 0}, {3, 0}, {1, 2}, {2, 0}, {2, 1}, {1, 1}},
       {},
       2 * std::numbers::pi * 2 * 5.0 / 3},
      {"tetrahedron", ElementKindSolid, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 1}}, {}, 1},
      {"quadratic tetrahedron",
       ElementKindSolid,
       {{0, 0, 0},
        {2, 0, 0},
        {0, 3, 0},
        {0, 0, 1},
        {1, 0, 0},
        {1, 1.5, 0},
        {0, 1.5, 0},
        {0, 0, 0.5},
        {1, 0, 0.5},
        {0, 1.5, 0.5}},
       {},
       1},
      {"brick",
       ElementKindSolid,
       {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {0, 0, 4}, {2, 0, 4}, {2, 3, 4}, {0, 3, 4}},
       {},
       24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ElementWorld world;
    world.material.Density = 7850;
    const int dimension = static_cast<int>(c.places[0].size());
    auto element = MakeContinuum(c.kind, ShapeOf(dimension, static_cast<int>(c.places.size())), 1);
    PlaceAt(world, *element, c.kind, c.places, c.thickness);
    element->ComputeVolumeMass();
    EXPECT_NEAR(element->Volume, c.volume, 1e-13 * c.volume);
    EXPECT_NEAR(element->Mass, 7850 * c.volume, 1e-13 * 7850 * c.volume);
  }
  // No density, no mass.
  ElementWorld world;
  auto element = MakeContinuum(ElementKindSolid, ShapeOf(3, 4), 1);
  PlaceAt(world, *element, ElementKindSolid, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  element->ComputeVolumeMass();
  EXPECT_NEAR(element->Volume, 1.0 / 6, 1e-16);
  EXPECT_EQ(element->Mass, 0);
}

TEST(ContinuumElements, ThicknessIsTheMeanOverAllNodes) {
  ElementWorld world;
  auto plate = MakeContinuum(ElementKindPlaneStress, ShapeOf(2, 4), 1);
  std::vector<Node<double>*> nodes;
  const auto corners = Rectangle(0, 0, 1, 1);
  for (std::size_t k = 0; k < 4; ++k)
    nodes.push_back(world.AddNode(corners[k], 2, 1, k < 2 ? std::vector<double>{0.2} : std::vector<double>{}));
  world.Place(*plate, ElementKindPlaneStress, nodes);
  EXPECT_EQ(plate->Properties, std::vector<double>{0.1});
  plate->ComputeVolumeMass();
  EXPECT_NEAR(plate->Volume, 0.1, 1e-16);

  // Without its thickness value the element fails at the read of it.
  auto bare = std::make_unique<ElementFiniteElasticityPlanestress<double>>(4, 2, 2, 3, 1, 0, nullptr);
  PlaceAt(world, *bare, ElementKindPlaneStress, corners);
  EXPECT_THROW(bare->ComputeVolumeMass(), std::out_of_range);
  // A node without coordinates fails when the element takes them.
  auto field = MakeContinuum(ElementKindField, ShapeOf(2, 3), 1);
  field->Nodes = {world.AddNode({0, 0}, 1, 1), world.AddNode({}, 1, 1), world.AddNode({0, 1}, 1, 1)};
  EXPECT_THROW(field->UpdateFromNodes(false), std::out_of_range);
}

TEST(ContinuumElements, LoadsOfStatesThatLoadTheElementAndOnlyThose) {
  ElementWorld world;
  world.material.Young = 1000;
  world.material.Poisson = 0.2;
  world.material.Density = 3;
  auto ring = std::make_unique<ElementFiniteElasticityAxisymmetric<double>>(4, 2, 2, 4, 4, 0, nullptr);
  PlaceAt(world, *ring, ElementKindAxisymmetric, Rectangle(1, 0, 2, 1));
  ring->ComputeStiffness(0);
  // A state that loads nothing, or spins by 1e-17, leaves its row as it is.
  ring->Loads[1].assign(8, 7.0);
  ring->ComputeLoads(1, true);
  EXPECT_EQ(ring->Loads[1], std::vector<double>(8, 7.0));
  ring->AngularVelocities[2] = 1e-17;
  ring->Loads[2].assign(8, 7.0);
  ring->ComputeLoads(2, true);
  EXPECT_EQ(ring->Loads[2], std::vector<double>(8, 7.0));
  // A spin of w gives radial forces summing to rho w^2 times the integral of 2 pi r^2 over the
  // area, stored with the opposite sign: 3 x 4 x 2 pi (8 - 1) / 3.
  ring->AngularVelocities[3] = 2;
  ring->ComputeLoads(3, true);
  double radial = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    radial += ring->Loads[3][2 * k];
    EXPECT_EQ(ring->Loads[3][2 * k + 1], 0);
  }
  EXPECT_NEAR(radial, -3 * 4 * 2 * std::numbers::pi * 7 / 3, 1e-12);

  // Without exact integration a load is taken at the centre alone: each node of a quadrilateral,
  // however distorted, carries a quarter of the source times the area that point sees.
  auto field = MakeContinuum(ElementKindField, ShapeOf(2, 4), 2);
  PlaceAt(world, *field, ElementKindField, {{0, 0}, {2, 0}, {3, 2}, {0, 1}});
  field->BodyLoads[1] = {5, 0};
  field->ComputeLoads(1, false);
  const double quarter = -5 * 4 * ComputeJacobianDeterminantArea(0.0, 0.0, field->NodeCoordinates) / 4;
  ExpectVectorNear(field->Loads[1], {quarter, quarter, quarter, quarter}, 1e-14);
  field->ComputeLoads(1, true);
  EXPECT_GT(std::abs(field->Loads[1][2] - field->Loads[1][0]), 0.1);
}

TEST(ContinuumElements, PlaneStrainOutOfPlaneStressCarriesTheThermalStrain) {
  ElementWorld world;
  world.material.Young = 200;
  world.material.Poisson = 0.3;
  auto element = MakeContinuum(ElementKindPlaneStrain, ShapeOf(2, 4), 2);
  PlaceAt(world, *element, ElementKindPlaneStrain, {{0, 0}, {2, 0}, {2.5, 1}, {-0.3, 1.2}});
  const double heat = 1e-3;
  element->InitialStrains[1] = {heat, heat, heat, 0};
  element->ComputeStiffness(0);
  element->ComputeResults(1);  // all nodes held: no strain, only the thermal stress
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& s = element->NodeStresses[1][k];
    EXPECT_NEAR(s[0], -200 * heat / (1 - 2 * 0.3), 1e-12);
    EXPECT_NEAR(s[1], s[0], 1e-12);
    EXPECT_NEAR(s[2], 0.3 * (s[0] + s[1]) - 200 * heat, 1e-12);
    EXPECT_NEAR(s[3], 0, 1e-12);
    ExpectVectorNear(element->NodeStrains[1][k], {0, 0, 0, 0}, 1e-15);
  }
}

TEST(ContinuumElements, AxisGuardMovesAPointOnTheAxisInwards) {
  ElementWorld world;
  world.material.Young = 1;
  world.material.Poisson = 0.25;
  auto ring = std::make_unique<ElementFiniteElasticityAxisymmetric<double>>(3, 2, 2, 4, 1, 0, nullptr);
  PlaceAt(world, *ring, ElementKindAxisymmetric, {{0, 0}, {1, 0}, {0, 1}});
  // At node 0 the radius is 0; (0.1, 0) has radius 0.1, (0, 0.1) none: the hoop row is N / 0.1
  // at (0.1, 0).
  ring->JacobianDeterminant = 0;
  ring->ComputeStrainMatrix(0, 0, 0);
  ExpectVectorNear(ring->StrainMatrix[2], {9, 0, 1, 0, 0, 0}, 1e-12);
  EXPECT_EQ(ring->JacobianDeterminant, 1);

  const auto hoopAtFirstNode = [&](double radius) {
    ElementWorld w;
    auto e = std::make_unique<ElementFiniteElasticityAxisymmetric<double>>(3, 2, 2, 4, 1, 0, nullptr);
    PlaceAt(w, *e, ElementKindAxisymmetric, {{radius, 0}, {radius + 1, 0}, {radius, 1}});
    e->ComputeStrainMatrix(0, 0, 0);
    return e->StrainMatrix[2][0];
  };
  EXPECT_NEAR(hoopAtFirstNode(1e-13), 0.9 / (0.1 + 1e-13), 1e-9);
  EXPECT_DOUBLE_EQ(hoopAtFirstNode(2e-12), 1 / 2e-12);
}

TEST(ContinuumElements, SharedMatricesComeFromTheOwnerAndResultsFromTheOwnDisplacements) {
  ElementWorld world;
  world.material.Young = 100;
  world.material.Poisson = 0.25;
  const Shape& shape = ShapeOf(2, 4);
  auto owner = MakeContinuum(ElementKindPlaneStress, shape, 2);
  auto sharer = MakeContinuum(ElementKindPlaneStress, shape, 2, owner.get());
  PlaceAt(world, *owner, ElementKindPlaneStress, {{0, 0}, {1, 0}, {1.2, 1}, {0.1, 0.9}}, {0.5});
  const auto nodes = PlaceAt(world, *sharer, ElementKindPlaneStress, {{5, 0}, {6, 0}, {6.2, 1}, {5.1, 0.9}}, {0.5});
  EXPECT_TRUE(sharer->Stiffness.empty());
  EXPECT_TRUE(sharer->Loads.empty());
  EXPECT_TRUE(sharer->InitialStrains.empty());
  EXPECT_TRUE(sharer->StrainMatrix.empty());
  EXPECT_TRUE(sharer->ConstitutiveMatrix.empty());
  owner->ComputeStiffness(0);
  sharer->ComputeStiffness(0);
  sharer->ComputeLoads(1, true);
  EXPECT_TRUE(sharer->Stiffness.empty());
  EXPECT_EQ(sharer->MatrixOwner(), owner.get());
  // The owner's initial strain acts on the sharer's results.
  owner->InitialStrains[1] = {1e-3, 0, 0};
  for (Node<double>* node : nodes) node->Displacements[1] = {2e-3 * node->Coordinates[0], 0};
  sharer->ComputeResults(1);
  sharer->ComputeVolumeMass();
  const double c = 100 / (1 - 0.0625);
  for (std::size_t k = 0; k < 4; ++k) {
    ExpectVectorNear(sharer->NodeStrains[1][k], {2e-3, 0, 0}, 1e-14);
    ExpectVectorNear(sharer->NodeStresses[1][k], {c * 1e-3, c * 0.25e-3, 0}, 1e-12);
  }
  EXPECT_GT(sharer->Volume, 0);
}

TEST(ContinuumElements, InvertedOrSingularElementsAreMeshErrorsNamingTheElement) {
  const std::string distorted = "Error en mallado: Elemento con demasiada distorsión";
  ElementWorld world;
  world.material.Young = 1;
  world.material.Poisson = 0.3;
  // Corners taken clockwise: the map turns the element inside out.
  auto inverted = MakeContinuum(ElementKindPlaneStrain, ShapeOf(2, 4), 1);
  PlaceAt(world, *inverted, ElementKindPlaneStrain, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  for (const auto& action : std::vector<std::function<void()>>{[&] { inverted->ComputeStiffness(0); },
                                                               [&] { inverted->ComputeVolumeMass(); }}) {
    const Refusal refusal = RefusalOf(action);
    EXPECT_EQ(refusal.message, distorted);
    EXPECT_EQ(refusal.element, inverted.get());
  }
  inverted->BodyLoads[0] = {1, 0};
  EXPECT_EQ(RefusalOf([&] { inverted->ComputeLoads(0, true); }).message, distorted);
  // A brick squashed flat has no volume at all.
  auto flat = MakeContinuum(ElementKindSolid, ShapeOf(3, 8), 1);
  PlaceAt(world, *flat, ElementKindSolid,
          {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  EXPECT_EQ(RefusalOf([&] { flat->ComputeStiffness(0); }).element, flat.get());
}

TEST(ContinuumElements, CollapsedCornersOfDegenerateQuadrilateralsStillPassThePatchTest) {
  // Corners 2 and 3 of a bilinear quadrilateral in one place; an 8-node one with a whole side
  // (corners 0 and 3 and the node between) collapsed into one point, as the mappers make them.
  const std::vector<std::vector<std::vector<double>>> meshes = {
      {{0, 0}, {2, 0}, {1, 1.5}, {1, 1.5}},
      {{0, 0}, {2, -0.2}, {2.2, 1.8}, {0, 0}, {1, -0.15}, {2.15, 0.8}, {1.1, 1}, {0, 0}},
  };
  for (const auto& places : meshes) {
    SCOPED_TRACE(places.size());
    ElementWorld world;
    world.material.Young = 50;
    world.material.Poisson = 0.2;
    auto element = MakeContinuum(ElementKindPlaneStress, ShapeOf(2, static_cast<int>(places.size())), 2);
    const auto nodes = PlaceAt(world, *element, ElementKindPlaneStress, places, {1.0});
    element->ComputeStiffness(0);
    element->ComputeVolumeMass();
    EXPECT_GT(element->Volume, 0);
    for (Node<double>* node : nodes)
      node->Displacements[1] = {1e-3 * node->Coordinates[0] + 2e-3 * node->Coordinates[1],
                                -1e-3 * node->Coordinates[1]};
    element->ComputeResults(1);
    for (const auto& strain : element->NodeStrains[1]) ExpectVectorNear(strain, {1e-3, -1e-3, 2e-3}, 1e-13);
  }
}

TEST(ContinuumElements, ResultsThatAreNotFiniteNumbersAreRefused) {
  ElementWorld world;
  world.material.Young = 1;
  world.material.Poisson = 0.5;  // incompressible: plane strain divides by 1 - 2 nu
  auto element = MakeContinuum(ElementKindPlaneStrain, ShapeOf(2, 3), 2);
  const auto nodes = PlaceAt(world, *element, ElementKindPlaneStrain, {{0, 0}, {1, 0}, {0, 1}});
  Refusal refusal = RefusalOf([&] { element->ComputeStiffness(0); });
  EXPECT_EQ(refusal.message, "Error en análisis: Elemento con matriz de rigidez no finita");
  EXPECT_EQ(refusal.element, element.get());

  world.material.Poisson = 0.3;
  element->ComputeStiffness(0);
  element->BodyLoads[1] = {std::numeric_limits<double>::infinity(), 0};
  EXPECT_EQ(RefusalOf([&] { element->ComputeLoads(1, false); }).message,
            "Error en análisis: Elemento con cargas no finitas");
  nodes[1]->Displacements[1][0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(RefusalOf([&] { element->ComputeResults(1); }).message,
            "Error en análisis: Elemento con tensiones no finitas");
}

TEST(ContinuumElements, PositionFaceFlagsAndMemory) {
  ElementWorld world;
  auto brick = MakeContinuum(ElementKindSolid, ShapeOf(3, 20), 1);
  std::vector<std::vector<double>> places;
  for (int k = 0; k < 20; ++k) {
    std::vector<double> p = ReferenceNode(ShapeOf(3, 20), k);
    places.push_back({2 * p[0] + 1, p[1] - p[0] * p[0], 3 * p[2]});
  }
  PlaceAt(world, *brick, ElementKindSolid, places);
  std::vector<double> position(3);
  for (int k = 0; k < 20; ++k) {
    const std::vector<double> p = ReferenceNode(ShapeOf(3, 20), k);
    brick->ComputePosition(p[0], p[1], p[2], position);
    ExpectVectorNear(position, places[static_cast<std::size_t>(k)], 1e-15);
  }
  EXPECT_EQ(brick->FaceFlags, std::vector<unsigned char>(6, 0));
  EXPECT_GT(brick->CountMemory(), brick->Element<double>::CountMemory() + 664);
  auto plate = MakeContinuum(ElementKindField, ShapeOf(2, 3), 1);
  EXPECT_TRUE(plate->FaceFlags.empty());
  EXPECT_EQ(plate->JacobianDeterminant, 1);
  // The constructor leaves the kind to its creator; the factory gives it.
  EXPECT_EQ(ElementFiniteField<double>(3, 2, 1, 2, 1, 0, nullptr).Kind, ElementKindNone);
  EXPECT_EQ(plate->Kind, ElementKindField);
}
