// The patch and rigid-body tests of every continuum kind on every shape it is made in, on
// distorted elements whose quadratic and cubic sides are curved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ContinuumTestSupport.h"
#include "elements/Integration.h"
#include "elements/Jacobian.h"

using namespace talu;
using namespace talu::testing;

namespace {

// Checks finite elements against closed-form answers: rigid motions give no nodal force, linear
// fields give constant strain and Hooke's stress, body loads sum to the total force, and uniform
// heating of a free element leaves no stress beyond what plane strain enforces. Each test walks
// the table from Cases, gets a fresh element on a distorted map from Build, and turns an analytic
// field into nodal values with NodalField. Expected stresses come from HookeStress and expected
// sizes from MeasureByRule, so the material law and the measure factors are restated here rather
// than read back from the element. Tolerances scale with the size of the quantity compared.
constexpr double Young = 210.0;
// Must stay below 0.5, because HookeStress divides by 1 - 2 nu. At 0 the plane stress and plane
// strain laws would give equal in-plane stresses, and the tests could no longer tell them apart
// there.
constexpr double Poisson = 0.3;
constexpr double Conductivity = 3.5;
constexpr double Thickness = 0.25;

// One row of the test table. The dimension decides which shapes the kind is paired with in Cases,
// and the name only labels failure traces.
struct KindCase {
  const char* name;
  int kind;
  int dimension;  // 0: areas and volumes
};

const std::vector<KindCase> Kinds = {{"field", ElementKindField, 0},
                                     {"plane stress", ElementKindPlaneStress, 2},
                                     {"plane strain", ElementKindPlaneStrain, 2},
                                     {"axisymmetric", ElementKindAxisymmetric, 2},
                                     {"solid", ElementKindSolid, 3}};

// Smooth maps of the reference shapes whose quadratic terms curve the sides of the higher shapes;
// the radius stays positive for the axisymmetric ring.
std::vector<double> PlaneMap(const std::vector<double>& p) {
  // The radius is the first coordinate returned; at s = t = -1 it is 1.6 - 0.9 - 0.2 + 0.12 + 0.07
  // = 0.69. Changed coefficients must keep it above zero, since the hoop strain divides by it.
  const double s = p[0], t = p[1];
  return {1.6 + 0.9 * s + 0.2 * t + 0.12 * s * t + 0.07 * t * t,
          0.3 + 0.15 * s + 0.8 * t - 0.06 * s * s + 0.05 * s * t};
}

std::vector<double> SolidMap(const std::vector<double>& p) {
  const double s = p[0], t = p[1], u = p[2];
  return {0.4 + 0.9 * s + 0.2 * t + 0.1 * u + 0.08 * s * t + 0.05 * u * u,
          -0.2 + 0.1 * s + 0.85 * t + 0.15 * u - 0.06 * s * s + 0.04 * t * u,
          0.7 + 0.12 * s + 0.05 * t + 0.95 * u + 0.05 * s * t};
}

// Members are destroyed in reverse order, so the element goes before the world it was placed in.
// The node pointers do not own their nodes.
struct Built {
  ElementWorld world;
  std::unique_ptr<ElementFinite<double>> element;
  std::vector<Node<double>*> nodes;
};

// Returns the bundle on the heap, so the world keeps its address when the result is handed to the
// caller. States are counted from 0: the default of 3 allows states 0 to 2, and a test that uses
// state 3 must ask for 4.
std::unique_ptr<Built> Build(const KindCase& kind, const Shape& shape, int states = 3) {
  auto built = std::make_unique<Built>();
  built->world.material.Young = Young;
  built->world.material.Poisson = Poisson;
  built->world.material.Conductivity = Conductivity;
  built->world.material.Density = 2.0;
  built->element = MakeContinuum(kind.kind, shape, states);
  // Only plane stress carries a thickness property; MeasureByRule applies the same factor for that
  // kind and no other.
  const std::vector<double> properties =
      kind.kind == ElementKindPlaneStress ? std::vector<double>{Thickness} : std::vector<double>{};
  if (shape.dimension == 2)
    built->nodes = PlaceOnMap(built->world, *built->element, kind.kind, shape, PlaneMap, properties);
  else
    built->nodes = PlaceOnMap(built->world, *built->element, kind.kind, shape, SolidMap, properties);
  return built;
}

// The cases of the table: every kind on every shape it is made in.
std::vector<std::pair<KindCase, Shape>> Cases() {
  std::vector<std::pair<KindCase, Shape>> cases;
  // The order of this table also fixes which random numbers each case receives in the linear field
  // test, because one generator runs through all the cases.
  for (const KindCase& kind : Kinds)
    for (const Shape& shape : AllShapes())
      if (kind.dimension == 0 || kind.dimension == shape.dimension) cases.emplace_back(kind, shape);
  return cases;
}

// Nodal values node after node of a field given per node position.
template <class Field>
std::vector<double> NodalField(const std::vector<Node<double>*>& nodes, int dofs, Field&& field) {
  // The value of component c at node k lands at k * dofs + c, the numbering the tests also use for
  // stiffness rows and loads. A field may return more components than needed, and the extras are
  // dropped; with too few, at() throws.
  std::vector<double> u;
  for (const Node<double>* node : nodes) {
    const std::vector<double> value = field(node->Coordinates);
    for (int c = 0; c < dofs; ++c) u.push_back(value.at(static_cast<std::size_t>(c)));
  }
  return u;
}

void SetDisplacements(const std::vector<Node<double>*>& nodes, int state, const std::vector<double>& u) {
  // The number of components is recovered from the length of u, so u must hold a full set for
  // every node and the node list must not be empty.
  const std::size_t dofs = u.size() / nodes.size();
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (std::size_t c = 0; c < dofs; ++c)
      nodes[k]->Displacements.at(static_cast<std::size_t>(state)).at(c) = u[k * dofs + c];
}

// The rigid motions of the kind: a constant potential; plane translations and the rotation; solid
// translations and rotations; the axial translation of a ring.
std::vector<std::vector<double>> RigidMotions(const KindCase& kind, const Built& built) {
  using Position = const std::vector<double>&;
  // These are small-displacement motions. The plane rotation (-y, x) has zero normal strains and a
  // shear of -1 + 1 = 0, so it strains nothing even though its size grows with the distance from
  // the origin.
  std::vector<std::function<std::vector<double>(Position)>> fields;
  if (kind.kind == ElementKindField) {
    fields.push_back([](Position) { return std::vector<double>{1}; });
  } else if (kind.kind == ElementKindAxisymmetric) {
    // A radial shift is not rigid for a ring, because it gives the hoop strain u / r; only the
    // axial shift is left.
    fields.push_back([](Position) { return std::vector<double>{0, 1}; });
  } else if (kind.dimension == 2) {
    fields.push_back([](Position) { return std::vector<double>{1, 0}; });
    fields.push_back([](Position) { return std::vector<double>{0, 1}; });
    fields.push_back([](Position x) { return std::vector<double>{-x[1], x[0]}; });
  } else {
    for (int a = 0; a < 3; ++a)
      fields.push_back([a](Position) {
        // The vector starts at zero, so just the component along axis a is set. The axis is
        // captured by value because the function is called after the loop has ended.
        std::vector<double> v(3);
        v[static_cast<std::size_t>(a)] = 1;
        return v;
      });
    fields.push_back([](Position x) { return std::vector<double>{-x[1], x[0], 0}; });
    fields.push_back([](Position x) { return std::vector<double>{-x[2], 0, x[0]}; });
    fields.push_back([](Position x) { return std::vector<double>{0, -x[2], x[1]}; });
  }
  std::vector<std::vector<double>> motions;
  for (const auto& field : fields) motions.push_back(NodalField(built.nodes, built.element->DofsPerNode, field));
  return motions;
}

// A linear field and the constant strain it gives, in the kind's strain order.
struct LinearField {
  std::function<std::vector<double>(const std::vector<double>&)> field;
  std::vector<double> strain;
};

// Draws nine gradient entries and three constants whatever the kind or dimension, so each case
// takes the same number of draws. Coefficients stay within 1e-3 in size, and the strain is
// returned in the order HookeStress reads.
LinearField RandomLinearField(const KindCase& kind, int dimension, std::mt19937& random) {
  std::uniform_real_distribution<double> value(-1, 1);
  std::vector<std::vector<double>> a(3, std::vector<double>(3));
  std::vector<double> c(3);
  for (auto& row : a)
    for (double& v : row) v = 1e-3 * value(random);
  for (double& v : c) v = 1e-3 * value(random);
  const auto linear = [=](const std::vector<double>& x) {
    std::vector<double> u(3);
    for (std::size_t i = 0; i < 3; ++i) {
      u[i] = c[i];
      for (std::size_t j = 0; j < static_cast<std::size_t>(dimension); ++j) u[i] += a[i][j] * x[j];
    }
    return u;
  };
  switch (kind.kind) {
    case ElementKindField: {
      std::vector<double> strain;
      // The field's strain is the negative gradient, so that conductivity times strain is a flux
      // running from high to low potential. Only the first row of a matters, as the potential is
      // the first component of the linear function.
      for (int j = 0; j < dimension; ++j) strain.push_back(-a[0][static_cast<std::size_t>(j)]);
      return {linear, strain};
    }
    case ElementKindPlaneStress:
      // Shears are engineering strains, the sum of both cross derivatives, which is why
      // HookeStress multiplies them by g and not by 2 g.
      return {linear, {a[0][0], a[1][1], a[0][1] + a[1][0]}};
    case ElementKindPlaneStrain:
      // The third entry is the out-of-plane strain, zero by definition; its stress is not zero and
      // is still compared.
      return {linear, {a[0][0], a[1][1], 0, a[0][1] + a[1][0]}};
    case ElementKindAxisymmetric: {
      // u_r = a r (no constant and no z term, or the hoop strain u / r is not constant).
      const auto ring = [=](const std::vector<double>& x) {
        return std::vector<double>{a[0][0] * x[0], a[1][0] * x[0] + a[1][1] * x[1] + c[1]};
      };
      // The hoop strain is a[0][0] r / r, equal to the radial strain, and the shear is a[1][0]
      // alone because the radial displacement has no z term.
      return {ring, {a[0][0], a[1][1], a[0][0], a[1][0]}};
    }
    default:
      return {linear, {a[0][0], a[1][1], a[2][2], a[0][1] + a[1][0], a[0][2] + a[2][0], a[1][2] + a[2][1]}};
  }
}

// The stress of a constant strain from Hooke's law written out, independently of the element's D.
std::vector<double> HookeStress(int kind, const std::vector<double>& e) {
  // With E = 210 and nu = 0.3, g is 210 / 2.6, about 80.8, and lambda is 63 / 1.3 / 0.4, about
  // 121.2.
  const double g = Young / 2 / (1 + Poisson);
  const double lambda = Young * Poisson / (1 + Poisson) / (1 - 2 * Poisson);
  switch (kind) {
    case ElementKindField: {
      std::vector<double> flux;
      for (double v : e) flux.push_back(Conductivity * v);
      return flux;
    }
    case ElementKindPlaneStress: {
      const double c = Young / (1 - Poisson * Poisson);
      return {c * (e[0] + Poisson * e[1]), c * (e[1] + Poisson * e[0]), g * e[2]};
    }
    case ElementKindSolid: {
      const double volumetric = lambda * (e[0] + e[1] + e[2]);
      return {volumetric + 2 * g * e[0],
              volumetric + 2 * g * e[1],
              volumetric + 2 * g * e[2],
              g * e[3],
              g * e[4],
              g * e[5]};
    }
    // Serves plane strain and the ring alike. For plane strain e[2] is 0, yet the third stress is
    // lambda (e[0] + e[1]): a strain of 1e-3 in x alone gives about 0.121 across the plane.
    default: {  // three normal components and one shear
      const double volumetric = lambda * (e[0] + e[1] + e[2]);
      return {volumetric + 2 * g * e[0], volumetric + 2 * g * e[1], volumetric + 2 * g * e[2], g * e[3]};
    }
  }
}

double MaxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}

// The tolerance is absolute, scaled by the caller, so components expected to be exactly zero can
// be checked too. A size mismatch leaves only this helper, before any indexing, and the calling
// test goes on.
void ExpectRowNear(const std::vector<double>& actual, const std::vector<double>& expected, double scale,
                   const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-10 * scale) << what << ", component " << i;
}

// visit(xi, eta, zeta, weight) over a rule of the element's shape.
template <class Visit>
void ForEachPointOf(const ElementFinite<double>& element, int order, Visit&& visit) {
  // Plane rules have no third coordinate, so the visitor receives zeta = 0 and callers need only
  // one signature.
  if (element.Dimension == 3)
    ForEachIntegrationPointVolume(order, element.IsSimplex(), visit);
  else
    ForEachIntegrationPointArea(order, element.IsSimplex(),
                                [&](double xi, double eta, double w) { visit(xi, eta, 0.0, w); });
}

// The measure of the element under a rule: the sum of weight x |J| x (thickness or 2 pi r).
double MeasureByRule(ElementFinite<double>& element, int kind, int order) {
  double sum = 0;
  std::vector<double> position(3);
  ForEachPointOf(element, order, [&](double xi, double eta, double zeta, double w) {
    // Plane strain, plane fields and volumes keep the factor 1, that is, unit depth for plane
    // shapes. For the ring the factor varies over the element and is recomputed at each point from
    // the mapped radius.
    double factor = kind == ElementKindPlaneStress ? Thickness : 1;
    if (kind == ElementKindAxisymmetric) {
      element.ComputePosition(xi, eta, zeta, position);
      factor = 2 * std::numbers::pi * position[0];
    }
    const double det = element.Dimension == 3 ? ComputeJacobianDeterminantVolume(xi, eta, zeta, element.NodeCoordinates)
                                              : ComputeJacobianDeterminantArea(xi, eta, element.NodeCoordinates);
    sum += w * det * factor;
  });
  return sum;
}

}  // namespace

// Checks that the forces K times motion vanish, which is stronger than a zero energy sum. The
// limit grows with the largest stiffness entry and the size of the motion, since rounding does the
// same.
TEST(ContinuumPatch, RigidMotionsCostNoEnergy) {
  for (const auto& [kind, shape] : Cases()) {
    SCOPED_TRACE(::testing::Message() << kind.name << ", " << shape.name);
    auto built = Build(kind, shape);
    ElementFinite<double>& element = *built->element;
    element.ComputeStiffness(0);
    const auto& k = element.Stiffness;
    ASSERT_EQ(k.size(), static_cast<std::size_t>(shape.nodes * element.DofsPerNode));
    double largest = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
      // A diagonal entry is twice the energy of moving one degree of freedom alone, which always
      // strains the element, so it must be positive.
      EXPECT_GT(k[i][i], 0) << "diagonal " << i;
      largest = std::max(largest, MaxAbs(k[i]));
    }
    for (const auto& motion : RigidMotions(kind, *built)) {
      const std::vector<double> forces = Multiply(k, motion);
      EXPECT_LT(MaxAbs(forces), 1e-11 * largest * MaxAbs(motion));
    }
  }
}

// Follows one linear field along two routes: strains evaluated straight from the nodal vector,
// then results computed after the displacements are stored in the nodes. On curved sides this
// holds only if positions and displacements share the same shape functions.
TEST(ContinuumPatch, LinearFieldsGiveTheirConstantStrainAtEveryIntegrationPointAndNode) {
  std::mt19937 random(2024);
  for (const auto& [kind, shape] : Cases()) {
    SCOPED_TRACE(::testing::Message() << kind.name << ", " << shape.name);
    auto built = Build(kind, shape);
    ElementFinite<double>& element = *built->element;
    element.ComputeStiffness(0);
    const LinearField linear = RandomLinearField(kind, shape.dimension, random);
    const std::vector<double> u = NodalField(built->nodes, element.DofsPerNode, linear.field);
    const std::vector<double> stress = HookeStress(kind.kind, linear.strain);
    const double strainScale = MaxAbs(linear.strain), stressScale = MaxAbs(stress);

    std::vector<double> strainAt, stressAt;
    ForEachPointOf(element, element.ChooseIntegrationOrder(0), [&](double xi, double eta, double zeta, double) {
      ComputeStrainStressAt(element, 1, xi, eta, zeta, u, strainAt, stressAt);
      ExpectRowNear(strainAt, linear.strain, strainScale, "strain at an integration point");
      ExpectRowNear(stressAt, stress, stressScale, "stress at an integration point");
    });

    SetDisplacements(built->nodes, 1, u);
    element.ComputeResults(1);
    for (int k = 0; k < shape.nodes; ++k) {
      SCOPED_TRACE(::testing::Message() << "node " << k);
      ExpectRowNear(element.NodeStrains[1][static_cast<std::size_t>(k)], linear.strain, strainScale, "node strain");
      ExpectRowNear(element.NodeStresses[1][static_cast<std::size_t>(k)], stress, stressScale, "node stress");
      // The expected value passes the Hooke stress through the element's own formula, so this
      // tests the nodal result and not the formula itself.
      EXPECT_NEAR(element.NodeEquivalents[1][static_cast<std::size_t>(k)], element.ComputeEquivalent(stress),
                  1e-10 * stressScale);
    }

    // The energy u^T K u of a constant strain is e . s times the measure under the stiffness rule.
    double energy = 0;
    // The plain dot product is the full work because engineering shear already counts both equal
    // shear terms of the tensor.
    for (std::size_t i = 0; i < linear.strain.size(); ++i) energy += linear.strain[i] * stress[i];
    const std::vector<double> ku = Multiply(element.Stiffness, u);
    double uku = 0;
    for (std::size_t i = 0; i < u.size(); ++i) uku += u[i] * ku[i];
    // The measure must use the stiffness rule: strain and stress are constant and factor out of
    // the sum, so both sides agree to rounding even where that rule does not integrate the measure
    // exactly.
    const double measure = MeasureByRule(element, kind.kind, element.ChooseIntegrationOrder(0));
    EXPECT_NEAR(uku, energy * measure, 1e-10 * energy * measure);
  }
}

// Shape functions sum to one, so the nodal loads in each direction add up to body load times
// measure. The minus sign shows the convention that loads stand on the same side as K u, as in K u
// + loads = 0.
TEST(ContinuumPatch, UniformBodyLoadsSumToTheForceOnTheWholeElement) {
  for (const auto& [kind, shape] : Cases()) {
    SCOPED_TRACE(::testing::Message() << kind.name << ", " << shape.name);
    auto built = Build(kind, shape);
    ElementFinite<double>& element = *built->element;
    element.ComputeStiffness(0);
    const std::vector<double> body = {3.0, -2.0, 1.5};
    // Copies as many components as the element's row holds, which must not exceed the three given.
    std::copy_n(body.begin(), element.BodyLoads[1].size(), element.BodyLoads[1].begin());
    element.ComputeLoads(1, true);
    const double measure = MeasureByRule(element, kind.kind, 10);
    const int components = element.DofsPerNode;
    for (int c = 0; c < components; ++c) {
      double sum = 0;
      for (int k = 0; k < shape.nodes; ++k) sum += element.Loads[1].at(static_cast<std::size_t>(k * components + c));
      EXPECT_NEAR(sum, -body[static_cast<std::size_t>(c)] * measure, 1e-11 * measure) << "direction " << c;
    }
  }
}

TEST(ContinuumPatch, AFreeElementHeatedUniformlyExpandsWithoutStress) {
  const double expansion = 1.2e-5 * 40;  // alpha times the temperature increment
  for (const auto& [kind, shape] : Cases()) {
    if (kind.kind == ElementKindField) continue;
    SCOPED_TRACE(::testing::Message() << kind.name << ", " << shape.name);
    auto built = Build(kind, shape, 4);
    ElementFinite<double>& element = *built->element;
    const int normals = kind.kind == ElementKindPlaneStress ? 2 : 3;
    // Plane strain holds ez at 0, so the plane expands by (1 + nu) alpha dT and sz = -E alpha dT.
    const double inPlane = kind.kind == ElementKindPlaneStrain ? (1 + Poisson) * expansion : expansion;
    // Displacement is proportional to position, so shears vanish and, for the ring, the hoop
    // strain u / r equals the radial strain.
    const auto free = [&](const std::vector<double>& x) {
      std::vector<double> u;
      for (int j = 0; j < element.DofsPerNode; ++j) u.push_back(inPlane * x[static_cast<std::size_t>(j)]);
      return u;
    };
    const std::vector<double> u = NodalField(built->nodes, element.DofsPerNode, free);
    std::vector<double> stress(static_cast<std::size_t>(element.ResultCount));
    // Here expansion is 4.8e-4, so the in-plane strain is 1.3 x 4.8e-4 = 6.24e-4 and the held
    // direction carries -210 x 4.8e-4 = -0.1008. In the other kinds every component stays zero.
    if (kind.kind == ElementKindPlaneStrain) stress[2] = -Young * expansion;

    const auto heat = [&](int state, double strain) {
      // Overwrites the row instead of adding to it, so a state can be reheated; shear entries are
      // left at zero because heating changes no angles.
      auto& row = element.InitialStrains[static_cast<std::size_t>(state)];
      std::fill(row.begin(), row.end(), 0.0);
      std::fill(row.begin(), row.begin() + normals, strain);
    };
    // Stiffness and loads with the same rule, so that K u + loads vanishes to rounding.
    heat(1, expansion);
    element.ComputeStiffness(element.LoadIntegrationOrder(true));
    element.ComputeLoads(1, true);
    const std::vector<double> ku = Multiply(element.Stiffness, u);
    const double largest = MaxAbs(element.Loads[1]);
    // Without any load the tolerance of the next check would be zero.
    EXPECT_GT(largest, 0);
    for (std::size_t i = 0; i < ku.size(); ++i) EXPECT_NEAR(ku[i] + element.Loads[1][i], 0, 1e-10 * largest);

    // State 1 is heated itself; state 2 only through the common state 0, whose loads act on its
    // displacements too; state 3 half through each.
    for (int state : {1, 2, 3}) SetDisplacements(built->nodes, state, u);
    // The order matters: state 0 is shared, so state 1 must be evaluated while it is cold, and
    // each later change to it comes just before the state that needs it. State 3 then sees 2.4e-4
    // + 2.4e-4 = 4.8e-4.
    heat(0, 0);
    element.ComputeResults(1);
    heat(0, expansion);
    element.ComputeResults(2);
    heat(0, expansion / 2);
    heat(3, expansion / 2);
    element.ComputeResults(3);
    for (int state : {1, 2, 3})
      for (int k = 0; k < shape.nodes; ++k) {
        SCOPED_TRACE(::testing::Message() << "state " << state << ", node " << k);
        // Scaled by the stress of fully blocked expansion, because the expected stress is mostly
        // zero and gives no scale of its own.
        ExpectRowNear(element.NodeStresses[static_cast<std::size_t>(state)][static_cast<std::size_t>(k)], stress,
                      Young * expansion, "stress of free expansion");
      }
  }
}
