// Surface loads of areas integrated onto the face nodes and body loads of areas written into
// their elements: the shares of single faces, the resultants over whole meshed faces of every
// shape, partial loads, progress texts and the refusals of unmeshed areas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../model/DataTextRoad.h"
#include "SolidBlockText.h"
#include "elements/Element.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Volume.h"
#include "base/Error.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::SolidBlockText;
using Values = std::vector<double>;

namespace {

// Force and moment about the origin of the nodal loads of a state.
struct Resultant {
  Values force{0, 0, 0}, moment{0, 0, 0};
};

Resultant SumLoads(const Fem<double>& fem, int state) {
  Resultant sum;
  for (const auto& node : fem.Nodes) {
    const auto& x = node->Coordinates;
    const auto& f = node->Loads.at(static_cast<std::size_t>(state));
    for (int k = 0; k < 3; ++k) sum.force[k] += f.at(k);
    sum.moment[0] += x[1] * f[2] - x[2] * f[1];
    sum.moment[1] += x[2] * f[0] - x[0] * f[2];
    sum.moment[2] += x[0] * f[1] - x[1] * f[0];
  }
  return sum;
}

void ExpectVector(const Values& actual, const Values& expected, const std::string& where) {
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(actual.at(k), expected[k], 1e-12) << where << " [" << k << "]";
}

// One face of the given node positions in an area of its own, water pressure 1 per unit y in
// state 1; the nodes' loads are then the face's shape integrals along its normal.
struct SingleFace {
  Fem<double> fem{0};
  AreaMapped<double>* area = nullptr;
  std::vector<std::unique_ptr<Node<double>>> nodes;

  explicit SingleFace(const std::vector<Values>& positions) {
    fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
    area = static_cast<AreaMapped<double>*>(fem.Areas.back().get());
    area->Number = 4;
    std::vector<Node<double>*> face;
    for (const Values& at : positions) {
      nodes.push_back(std::make_unique<Node<double>>(3, 3, 6, 2, 0));
      nodes.back()->Coordinates = at;
      face.push_back(nodes.back().get());
    }
    area->ElementNodes = {face};
  }
};

// Positions (x, 1, z) in the plane y = 1 from reference coordinates (s, t) scaled by (a, b): the
// face's turn runs towards -y.
std::vector<Values> InPlaneYOne(const std::vector<Values>& reference, double a, double b) {
  std::vector<Values> at;
  for (const Values& st : reference) at.push_back({a * st[0], 1, b * st[1]});
  return at;
}

}  // namespace

// Flat faces: a triangle's corners share A/3 when linear, nothing when quadratic (the sides A/3),
// A/30 when cubic (sides 3A/40, centre 9A/20); a quadrilateral's 0.25 A when linear, corners
// -A/12 and sides A/3 when quadratic, corners -A/8 and sides 3A/16 when cubic.
TEST(AreaLoadsOntoNodes, FaceSharesOfEveryShape) {
  const double t = 1.0 / 3, u = 2.0 / 3;
  struct Case {
    const char* shape;
    std::vector<Values> reference;  // natural coordinates of the nodes
    double a, b, area;
    Values shares;  // per node, as fractions of the area
  };
  const Case cases[] = {
      {"triangle 3", {{0, 0}, {1, 0}, {0, 1}}, 2, 2, 2, {t, t, t}},
      {"triangle 6", {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, 2, 2, 2, {0, 0, 0, t, t, t}},
      {"triangle 10",
       {{0, 0}, {1, 0}, {0, 1}, {t, 0}, {u, t}, {0, u}, {u, 0}, {t, u}, {0, t}, {t, t}},
       2, 2, 2,
       {1.0 / 30, 1.0 / 30, 1.0 / 30, 3.0 / 40, 3.0 / 40, 3.0 / 40, 3.0 / 40, 3.0 / 40, 3.0 / 40, 9.0 / 20}},
      {"square 4", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1, {0.25, 0.25, 0.25, 0.25}},
      {"rectangle 8",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}},
       2, 1, 2,
       {-1.0 / 12, -1.0 / 12, -1.0 / 12, -1.0 / 12, t, t, t, t}},
      {"rectangle 12",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {t, 0}, {1, t}, {u, 1}, {0, u}, {u, 0}, {1, u}, {t, 1}, {0, t}},
       2, 1, 2,
       {-0.125, -0.125, -0.125, -0.125, 3.0 / 16, 3.0 / 16, 3.0 / 16, 3.0 / 16, 3.0 / 16, 3.0 / 16, 3.0 / 16, 3.0 / 16}},
  };
  for (const Case& c : cases) {
    SingleFace face(InPlaneYOne(c.reference, c.a, c.b));
    face.area->HydrostaticLoads = {0, 1};
    face.fem.ApplyAreaLoads(*face.area, 1, nullptr);
    for (std::size_t k = 0; k < face.nodes.size(); ++k) {
      const Values& loads = face.nodes[k]->Loads.at(1);
      EXPECT_NEAR(loads[1], -c.shares[k] * c.area, 1e-12) << c.shape << " node " << k;
      EXPECT_EQ(loads[0], 0) << c.shape << " node " << k;
      EXPECT_EQ(loads[2], 0) << c.shape << " node " << k;
      EXPECT_EQ(face.nodes[k]->Loads.at(0), (Values{0, 0, 0})) << c.shape << " node " << k;
    }
  }
}

// A face whose centre stands on the axis of a circumferential load takes nothing from it, and a
// face at y = 0 nothing from the water.
TEST(AreaLoadsOntoNodes, NothingOnTheAxisOrAtTheWaterLine) {
  SingleFace onAxis({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  onAxis.area->CircumferentialLoads = {{}, {5, 0, 0, 1}};
  onAxis.fem.ApplyAreaLoads(*onAxis.area, 1, nullptr);
  SingleFace surface({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
  surface.area->HydrostaticLoads = {0, 3};
  surface.fem.ApplyAreaLoads(*surface.area, 1, nullptr);
  for (const SingleFace* face : {&onAxis, &surface})
    for (const auto& node : face->nodes) EXPECT_EQ(node->Loads.at(1), (Values{0, 0, 0}));
}

// Every load kind on the faces of a block 2 x 1 x 1 meshed in every solid shape sums to the
// resultant of the continuous load, force and moment about the origin. Areas: 3 is x = 2 (its
// local axes y, z and the normal x), 4 is y = 1, 5 is x = 0 and 6 is z = 1.
TEST(AreaLoadsOntoNodes, ResultantsOverMeshedFacesOfEveryShape) {
  const char* const loads =
      "CARGAS_GLOBALES_ÁREAS\r\n"
      "  6   1   UNIFORME  1 2 -3\r\n"
      "CARGAS_LOCALES_ÁREAS\r\n"
      "  3   2   UNIFORME  1 2 3\r\n"
      "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n"
      "  4   3   4\r\n"
      "  5   4   4\r\n"
      "CARGAS_CIRCUNFERENCIALES_ÁREAS\r\n"
      "  6   5   UNIFORME  2  0 0 3\r\n";
  struct Expected {
    int state;
    Values force, moment;  // moment empty: the load varies over the face, only its force is exact
  };
  const Expected expected[] = {
      // pX and pY act per unit of projection across x and y: nothing on a face normal to z.
      {1, {0, 0, -6}, {-3, 6, 0}},
      {2, {3, 1, 2}, {0.5, -2.5, 0.5}},
      // 4 per unit y at y = 1 along the outward normal +y.
      {3, {0, 8, 0}, {-4, 0, 8}},
      // 4 y over the face x = 0 along its outward normal -x: 4 times the integral of y.
      {4, {-2, 0, 0}, {}},
      // 2 r along the turn about z: 2 (-y, x, 0) integrated over [0, 2] x [0, 1].
      {5, {-2, 4, 0}, {}},
  };
  for (const char* shape :
       {"HEXAEDRO_LINEAL", "HEXAEDRO_CUADRÁTICO", "HEXAEDRO_CÚBICO", "TETRAEDRO_LINEAL", "TETRAEDRO_CUADRÁTICO"}) {
    const std::string text = SolidBlockText("  1 3\r\n  3 3\r\n  9 3\r\n  11 3\r\n"
                                        "  2 2\r\n  4 2\r\n  5 2\r\n  6 2\r\n  7 2\r\n  8 2\r\n  10 2\r\n  12 2\r\n",
                                        shape) +
                             loads;
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    for (const Expected& e : expected) {
      const std::string where = std::string(shape) + ", state " + std::to_string(e.state);
      const Resultant sum = SumLoads(fem, e.state);
      ExpectVector(sum.force, e.force, where + " force");
      if (!e.moment.empty()) ExpectVector(sum.moment, e.moment, where + " moment");
    }
    // The faces' equivalent loads hold the global and local forces with their sign turned.
    for (const auto& [area, state, force] : {std::tuple{6, 1, Values{0, 0, -6}}, std::tuple{3, 2, Values{3, 1, 2}}}) {
      Values held{0, 0, 0};
      for (const Values& face : fem.Areas.at(area - 1)->ElementLoadWork.at(state))
        for (std::size_t k = 0; k < face.size(); ++k) held[k % 3] -= face[k];
      ExpectVector(held, force, std::string(shape) + " equivalents of area " + std::to_string(area));
    }
  }
}

// Loads that vary from face to face on the end x = 2 of a block of tetrahedra, water pressure 4
// per unit y (state 1) and the traction 2 r about z (state 2): each node takes what the
// tetrahedra's own faces on the end give it, the traction at each face's centroid times the face's
// shape integrals (a third of the area at each node of a 4-node tetrahedron's face; at each side
// node and nothing at the corners of a 10-node one's).
TEST(AreaLoadsOntoNodes, VaryingLoadsReachTheNodesOfTheTetrahedraFaces) {
  struct Case {
    int state;
    std::function<Values(const Values&)> traction;  // at a face's centroid
    Values force;                                   // the resultant over the unit square
  };
  const Case cases[] = {
      {1, [](const Values& c) { return Values{4 * c[1], 0, 0}; }, {2, 0, 0}},
      {2, [](const Values& c) { return Values{-2 * c[1], 2 * c[0], 0}; }, {-1, 4, 0}},
  };
  for (const auto& [shape, nodesPerFace] : {std::pair{"TETRAEDRO_LINEAL", 3u}, std::pair{"TETRAEDRO_CUADRÁTICO", 6u}}) {
    const std::string text = SolidBlockText("  1,3,9,11 3\r\n  2,4,10,12 2\r\n  5:8 3\r\n", shape) +
                             "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n  3   1   4\r\n"
                             "CARGAS_CIRCUNFERENCIALES_ÁREAS\r\n  3   2   UNIFORME  2  0 0 1\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << shape;
    for (const Case& c : cases) {
      const std::string where = std::string(shape) + ", state " + std::to_string(c.state);
      std::map<const Node<double>*, Values> expected;
      int faces = 0;
      for (const auto& element : fem.Volumes.at(0)->ElementNodes) {
        // A tetrahedron whose face lies on the end has that face's nodes there and no others.
        std::vector<std::size_t> onEnd;
        for (std::size_t k = 0; k < element.size(); ++k)
          if (std::abs(element[k]->Coordinates[0] - 2) < 1e-12) onEnd.push_back(k);
        if (onEnd.size() != nodesPerFace) continue;
        ++faces;
        const auto& a = element[onEnd[0]]->Coordinates;
        const auto& b = element[onEnd[1]]->Coordinates;
        const auto& d = element[onEnd[2]]->Coordinates;
        const double area = std::abs((b[1] - a[1]) * (d[2] - a[2]) - (b[2] - a[2]) * (d[1] - a[1])) / 2;
        Values centre{0, 0, 0};
        for (std::size_t k : onEnd)
          for (int m = 0; m < 3; ++m) centre[m] += element[k]->Coordinates[m] / static_cast<double>(nodesPerFace);
        const Values traction = c.traction(centre);
        for (std::size_t k : onEnd) {
          Values& sum = expected.try_emplace(element[k], Values{0, 0, 0}).first->second;
          const double share = nodesPerFace == 6 && k < 4 ? 0.0 : area / 3;
          for (int m = 0; m < 3; ++m) sum[m] += share * traction[m];
        }
      }
      ASSERT_EQ(faces, 12) << where;
      for (const auto& node : fem.Nodes) {
        const auto found = expected.find(node.get());
        ExpectVector(node->Loads.at(static_cast<std::size_t>(c.state)),
                     found == expected.end() ? Values{0, 0, 0} : found->second, where);
      }
      ExpectVector(SumLoads(fem, c.state).force, c.force, where + " resultant");
    }
  }
}

namespace {

std::vector<std::string> told;
void Record(int, const std::string& text, int busy, bool) { told.push_back(text + (busy ? "" : " done")); }

}  // namespace

// A load over the window x in [0.5, 1.5], y in [0.25, 0.75] of the top and the bottom of a block
// 2 x 1 x 1: the meshers put nodes on the window's edges and only the faces inside it are loaded,
// each telling its progress; the final text counts every face.
TEST(AreaLoadsOntoNodes, PartialLoadReachesTheFacesInsideItsWindow) {
  const std::string text =
      SolidBlockText("  1 4\r\n  3 4\r\n  9 4\r\n  11 4\r\n"
                 "  2 4\r\n  4 4\r\n  5 4\r\n  6 4\r\n  7 4\r\n  8 4\r\n  10 4\r\n  12 4\r\n",
                 "HEXAEDRO_LINEAL") +
      "CARGAS_GLOBALES_ÁREAS\r\n"
      "  6   1   UNIFORME  0 0 -3  0.5 0.5 0.25 0.25\r\n"
      "  1   2   UNIFORME  0 0 2   0.5 0.5 0.25 0.25\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  const Area<double>& top = *fem.Areas.at(5);
  const Values& required = top.Lines.at(1)->RequiredPositions;
  ASSERT_EQ(required.size(), 4u);
  EXPECT_NEAR(required[1], -0.5, 1e-12);
  EXPECT_NEAR(required[2], 0.5, 1e-12);
  EXPECT_EQ(top.Lines.at(3)->RequiredPositions, required);
  for (const auto& [state, z, load] : {std::tuple{1, 1.0, -3.0}, std::tuple{2, 0.0, 2.0}}) {
    ExpectVector(SumLoads(fem, state).force, {0, 0, load * 0.5}, "state " + std::to_string(state));
    for (const auto& node : fem.Nodes) {
      const auto& x = node->Coordinates;
      const bool inside = x[0] > 0.5 - 1e-9 && x[0] < 1.5 + 1e-9 && x[1] > 0.25 - 1e-9 && x[1] < 0.75 + 1e-9 &&
                          std::abs(x[2] - z) < 1e-9;
      if (!inside) {
        EXPECT_EQ(node->Loads.at(static_cast<std::size_t>(state)), (Values{0, 0, 0}));
      }
    }
  }
  told.clear();
  Area<double>& area = *fem.Areas.at(5);
  for (const auto& node : fem.Nodes) node->Loads.at(1).assign(3, 0);
  fem.ApplyAreaLoads(area, 1, Record);
  ASSERT_FALSE(told.empty());
  const std::string last = "Aplicada carga global área 6 (" + std::to_string(area.ElementNodes.size()) + ") done";
  EXPECT_EQ(told.back(), last);
  EXPECT_EQ(told.size(), 5u);  // the four faces of the window, then the end
  for (std::size_t k = 0; k + 1 < told.size(); ++k) EXPECT_EQ(told[k].rfind("Aplicando carga global área 6 (", 0), 0u);
  ExpectVector(SumLoads(fem, 1).force, {0, 0, -1.5}, "again");
}

// Each kind needs its part of the mesh: the body loads the area's elements, the surface loads its
// faces. A kind that the state does not hold, or holds as 0, asks for neither.
TEST(AreaLoadsOntoNodes, UnmeshedAreaRefusesEachKind) {
  struct Case {
    std::function<void(Area<double>&)> load;
    const char* message;
  };
  const Case cases[] = {
      {[](Area<double>& a) { a.TemperatureIncrements = {0, 20}; }, "Error en datos: Área no mallada [4] con incremento de temperatura"},
      {[](Area<double>& a) { a.AngularVelocities = {0, 3}; }, "Error en datos: Área no mallada [4] con velocidad angular"},
      {[](Area<double>& a) { a.Accelerations = {{}, {0, -9.81}}; }, "Error en datos: Área no mallada [4] con aceleración"},
      {[](Area<double>& a) { a.HydrostaticLoads = {0, 1}; }, "Error en datos: Área no mallada [4] con carga hidrostática"},
      {[](Area<double>& a) { a.CircumferentialLoads = {{}, {1, 0, 0, 1}}; },
       "Error en datos: Área no mallada [4] con carga circunferencial"},
      {[](Area<double>& a) { a.GlobalLoads = {{}, {0, 0, 1}}; }, "Error en datos: Área no mallada [4] con carga global"},
      {[](Area<double>& a) { a.LocalLoads = {{}, {0, 0, 1}}; }, "Error en datos: Área no mallada [4] con carga local"},
      {[](Area<double>& a) { a.VolumetricLoads = {{}, {0, 1}}; }, "Error en datos: Área no mallada [4] con carga volumétrica"},
      {[](Area<double>& a) {
         a.TemperatureIncrements = {0, 0};
         a.HydrostaticLoads = {5};
         a.GlobalLoads = {{0, 0, 1}, {}};
       },
       ""},
  };
  for (const Case& c : cases) {
    Fem<double> fem(0);
    fem.Areas.push_back(std::make_unique<AreaMapped<double>>());
    Area<double>& area = *fem.Areas.back();
    area.Number = 4;
    c.load(area);
    std::string message;
    try {
      fem.ApplyAreaLoads(area, 1, nullptr);
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      message = error.message;
    }
    EXPECT_EQ(message, c.message);
  }
}

// A temperature rise strains plane stress in its plane only, plane strain and rings in their three
// direct components and a field not at all; the elements that share the first one's matrices are
// left alone (the first holds the load once), while every ring takes the angular velocity.
TEST(AreaLoadsOntoNodes, BodyLoadsIntoTheAreaElements) {
  struct Case {
    const char* kind;
    const char* material;
    Values strains;
  };
  const double strain = 1.2e-5 * 20;
  const Case cases[] = {
      {"TENSIÓN_PLANA", "YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5  DENSIDAD 2", {strain, strain, 0}},
      {"DEFORMACIÓN_PLANA", "YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5  DENSIDAD 2", {strain, strain, strain, 0}},
      {"AXISIMÉTRICO", "YOUNG 2e8  POISSON 0.3  DILATACIÓN 1.2e-5  DENSIDAD 2", {strain, strain, strain, 0}},
      {"CAMPO", "CONDUCTIVIDAD 50", {0, 0}},
  };
  for (const Case& c : cases) {
    const bool field = std::string(c.kind) == "CAMPO";
    const std::string text = std::string(
                                 "ÁREAS\r\n"
                                 "  1   RECTÁNGULO  1 0 2 1\r\n"
                                 "MALLADO_LÍNEAS\r\n"
                                 "  1 2\r\n  2 1\r\n  3 2\r\n  4 1\r\n"
                                 "MATERIALES\r\n"
                                 "  1   ") +
                             c.material +
                             "\r\n"
                             "PROPIEDADES\r\n"
                             "  1   0.1\r\n"
                             "ELEMENTOS_ÁREAS\r\n"
                             "  1   " +
                             c.kind + "  CUADRÁNGULO_LINEAL  1" + (c.strains.size() == 3 ? "  1" : "") + "\r\n" +
                             // A support in state 1 gives the mesh its records of that state.
                             "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   1   0.0" + (field ? "" : "  0.0") + "\r\n";
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, text), "") << c.kind;
    Area<double>& area = *fem.Areas.at(0);
    area.TemperatureIncrements = {0, 20};
    area.AngularVelocities = {0, 3};
    area.VolumetricLoads = {{}, {1, -2}};
    if (!field) area.Accelerations = {{}, {0, -10}};
    fem.ApplyAreaLoads(area, 1, nullptr);
    ASSERT_GT(area.Elements.size(), 1u);
    for (Element<double>* element : area.Elements) {
      const auto* ring = dynamic_cast<const ElementFiniteElasticityAxisymmetric<double>*>(element);
      if (ring != nullptr) {
        EXPECT_EQ(ring->AngularVelocities.at(1), 3) << c.kind;
      }
      if (element->SharedSource != nullptr) continue;
      EXPECT_EQ(element->InitialStrains.at(1).size(), c.strains.size()) << c.kind;
      for (std::size_t k = 0; k < c.strains.size(); ++k)
        EXPECT_NEAR(element->InitialStrains.at(1).at(k), c.strains[k], 1e-18) << c.kind << " " << k;
      const Values body = field ? Values{1} : Values{1, -2 - 2 * 10};
      for (std::size_t k = 0; k < body.size(); ++k) EXPECT_NEAR(element->BodyLoads.at(1).at(k), body[k], 1e-12) << c.kind;
    }
  }
}
