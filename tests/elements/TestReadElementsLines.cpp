// Bars and springs on lines: kind words, catalogue materials and sections, semi-rigid joints and
// every message of the lines section.
#include <cmath>
#include <numbers>

#include "TestReadElementsFixture.h"
#include "elements/Element.h"
#include "geometry/LineCoupling.h"
#include "base/SpanishLetters.h"

using namespace talu;
using talu::testing::MessageCase;

namespace {

constexpr double kSteelYoung = 2.1e11;
constexpr double kIpe200Area = 0.00285;
constexpr double kIpe200Inertia = 1.943e-5;

class ReadLineElements : public talu::testing::ReadElementsTest {
 protected:
  // Line 1 runs 4 long along x, line 2 3 long along y from its end; line 3 is straight through
  // three points, line 4 an arc, line 7 a curved polynomial; lines 5 and 9 join points at one
  // place, line 6 points within 1e-6 of each other.
  void BuildLines() {
    AddPoint(1, {0, 0});
    AddPoint(2, {4, 0});
    AddPoint(3, {4, 3});
    AddPoint(4, {2, 0});
    AddPoint(5, {0, 0});
    AddPoint(6, {4, 5e-7});
    AddPoint(7, {2, 1});
    AddPoint(8, {0, 4});
    AddPoint(9, {0, 0});
    AddLine(1, {1, 2});
    AddLine(2, {2, 3});
    AddLine(3, {1, 4, 2});
    AddArc(4, {2, 1, 8});
    AddLine(5, {1, 5});
    AddLine(6, {2, 6});
    AddLine(7, {1, 7, 2});
    AddLine(9, {9, 5});
  }

  // Materials 1 (steel-like), 2 (no modulus), 3 (with conductivity); sets 1 to 7 hold one to
  // four values: the area, the second moment, stiffness degrees, a ballast modulus or a spring.
  static constexpr const char* kRecords =
      "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n2 POISSON 0.3\r\n3 YOUNG 1 CONDUCTIVIDAD 1\r\n"
      "PROPIEDADES\r\n1 0.01\r\n2 0.01 8e-5\r\n3 0.01 8e-5 0.5\r\n4 0.01 8e-5 0.5 1\r\n5 0.01 8e-5 1.5\r\n"
      "6 1000\r\n7 0.01 8e-5 1e6\r\n";

  // Reads the records and the rows of a lines section into a new model with the lines above.
  std::string ReadRows(const std::string& rows, const std::string& before = "") {
    fem = std::make_unique<FemSectionsOnly>(0);
    BuildLines();
    return ReadError(before + kRecords + "ELEMENTOS_LÍNEAS\r\n" + rows);
  }

  void ExpectLineMessages(const std::vector<MessageCase>& cases) {
    ExpectMessages(cases, std::string(kRecords) + "ELEMENTOS_LÍNEAS\r\n", [&] { BuildLines(); });
  }

  const PropertySet<double>& Set(int number) const {
    for (const auto& set : fem->Properties)
      if (set->Number == number) return *set;
    ADD_FAILURE() << "no set " << number;
    return *fem->Properties.front();
  }

  double JointStiffness(std::size_t spring) const {
    return fem->SemirigidJointSprings.at(spring)->PropertySets.at(0)->Values.at(0);
  }
};

TEST_F(ReadLineElements, KindWordsInEverySpelling) {
  struct Case {
    const char* row;
    int kind;
  };
  const Case cases[] = {
      {"1 ARTICULADO 1 1", ElementKindLink},
      {"1 link 1 1", ElementKindLink},
      {"1 art 1 1", ElementKindLink},
      {"1 RÍGIDO 1 2", ElementKindRigid},
      {"1 RIGIDO 1 2", ElementKindRigid},
      {"1 Rigid 1 2", ElementKindRigid},
      {"1 ARTICULADO_ARTICULADO 1 2", ElementKindLinkLink},
      {"1 LINK_LINK 1 2", ElementKindLinkLink},
      {"1 ARTICULADO_RÍGIDO 1 2", ElementKindLinkRigid},
      {"1 LINK_RIGID 1 2", ElementKindLinkRigid},
      {"1 RÍGIDO_ARTICULADO 1 2", ElementKindRigidLink},
      {"1 RIGID_LINK 1 2", ElementKindRigidLink},
      {"1 SEMIRRÍGIDO 1 4", ElementKindSemirigid},
      {"1 semirigid 1 4", ElementKindSemirigid},
      {"1 SEMIRRIGIDO 1 4", ElementKindSemirigid},
      {"1 ARTICULADO_SEMIRRÍGIDO 1 3", ElementKindLinkSemirigid},
      {"1 LINK_SEMIRIGID 1 3", ElementKindLinkSemirigid},
      {"1 SEMIRRÍGIDO_ARTICULADO 1 3", ElementKindSemirigidLink},
      {"1 SEMIRIGID_LINK 1 3", ElementKindSemirigidLink},
      {"1 RÍGIDO_SEMIRRÍGIDO 1 3", ElementKindRigidSemirigid},
      {"1 RIGID_SEMIRIGID 1 3", ElementKindRigidSemirigid},
      {"1 SEMIRRÍGIDO_RÍGIDO 1 3", ElementKindSemirigidRigid},
      {"1 SEMIRIGID_RIGID 1 3", ElementKindSemirigidRigid},
      {"1 RÍGIDO_MEDIO 1 7", ElementKindRigidEnvironment},
      {"1 RIGID_ENVIRONMENT 1 7", ElementKindRigidEnvironment},
      {"1 rig_med 1 7", ElementKindRigidEnvironment},
      {"1 MUELLE NO 6", ElementKindSpring},
      {"1 SPRING NO 6", ElementKindSpring},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadRows(c.row), "") << c.row;
    const Line<double>& line = *FindLine(1);
    EXPECT_EQ(line.ElementKind, c.kind) << c.row;
    EXPECT_EQ(line.Material, c.kind == ElementKindSpring ? nullptr : fem->Materials.front().get()) << c.row;
    EXPECT_EQ(line.PropertySets.size(), 1u) << c.row;
  }
}

TEST_F(ReadLineElements, SectionShapesAreNamedByTheFirstLineThatUsesTheSet) {
  ASSERT_EQ(ReadRows("1 ARTICULADO 1 1\r\n2 RÍGIDO 1 2\r\n3 SEMIRRÍGIDO 1 4\r\n5 MUELLE NO 6"), "");
  EXPECT_EQ(Set(1).Name, "CIRCULAR");
  EXPECT_EQ(Set(1).SectionDrawing.size(), 100u);
  EXPECT_EQ(Set(2).Name, "RECTANGULAR");
  EXPECT_EQ(Set(2).SectionDrawing.size(), 4u);
  EXPECT_EQ(Set(4).Name, "RECTANGULAR");
  EXPECT_EQ(Set(6).Name, "");
  EXPECT_TRUE(Set(6).SectionDrawing.empty());
  // A set keeps its shape for the other kinds, which then count its values.
  EXPECT_EQ(ReadRows("1 ARTICULADO 1 1\r\n2 RÍGIDO 1 1"),
            "Error en datos: Elemento rígido en línea [2] con conjunto de propiedades [1] con número de propiedades "
            "incorrecto");
  EXPECT_EQ(ReadRows("2 RÍGIDO 1 2\r\n1 ARTICULADO 1 2"),
            "Error en datos: Elemento articulado en línea [1] con conjunto de propiedades [2] con número de "
            "propiedades incorrecto");
  // Two sets are passed on in the order written.
  ASSERT_EQ(ReadRows("1 ARTICULADO 1 1 6"), "");
  ASSERT_EQ(FindLine(1)->PropertySets.size(), 2u);
  EXPECT_EQ(FindLine(1)->PropertySets[1]->Number, 6);
}

TEST_F(ReadLineElements, PredefinedMaterialsInEverySpellingAreNumberedFrom100001) {
  for (const char* name : {"HORMIGÓN20", "HORMIGON20", "CONCRETE20", "hormigón20", "Concrete20"}) {
    ASSERT_EQ(ReadRows(std::string("1 RÍGIDO ") + name + " 2\r\n2 RÍGIDO 100004 2\r\n3 RÍGIDO " + name + " 2"), "")
        << name;
    ASSERT_EQ(fem->Materials.size(), 5u) << name;
    const Material<double>& concrete = *fem->Materials[3];
    EXPECT_EQ(concrete.Number, 100004) << name;
    EXPECT_EQ(concrete.Name, ToUpperSpanish(name)) << name;
    EXPECT_EQ(concrete.Young, 25811006260.94313) << name;
    EXPECT_EQ(concrete.Poisson, 0.2) << name;
    EXPECT_EQ(concrete.Density, 2500) << name;
    EXPECT_EQ(concrete.Expansion, 1e-5) << name;
    EXPECT_TRUE(Material<double>::IsUnset(concrete.Conductivity)) << name;
    EXPECT_EQ(FindLine(1)->Material, &concrete) << name;
    EXPECT_EQ(FindLine(2)->Material, &concrete) << name;
    // Every row that names it makes its own material.
    EXPECT_EQ(fem->Materials[4]->Number, 100005) << name;
    EXPECT_EQ(FindLine(3)->Material, fem->Materials[4].get()) << name;
  }
  // A line list makes one material and one section set per line.
  fem = std::make_unique<FemSectionsOnly>(0);
  BuildLines();
  ASSERT_EQ(ReadError("ELEMENTOS_LÍNEAS\r\n1,2 RÍGIDO steel IPE200\r\n3 RÍGIDO 100002 100001"), "");
  ASSERT_EQ(fem->Materials.size(), 2u);
  ASSERT_EQ(fem->Properties.size(), 2u);
  EXPECT_EQ(fem->Materials[1]->Number, 100002);
  EXPECT_EQ(fem->Materials[1]->Name, "STEEL");
  EXPECT_EQ(fem->Materials[1]->Young, kSteelYoung);
  EXPECT_EQ(fem->Properties[1]->Number, 100002);
  EXPECT_EQ(FindLine(2)->PropertySets.at(0), fem->Properties[1].get());
  EXPECT_EQ(FindLine(3)->Material, fem->Materials[1].get());
  EXPECT_EQ(FindLine(3)->PropertySets.at(0), fem->Properties[0].get());
}

TEST_F(ReadLineElements, CatalogueSectionsByExactNameAndSolidCircles) {
  struct Case {
    const char* row;
    const char* name;
    std::vector<double> values;
    std::size_t outline;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {"1 RÍGIDO ACERO IPE200", "IPE200", {kIpe200Area, kIpe200Inertia}, 12},
      {"1 RÍGIDO 1 ipe200", "IPE200", {kIpe200Area, kIpe200Inertia}, 12},
      {"1 ARTICULADO STEEL IPE200", "IPE200", {kIpe200Area}, 12},
      {"1 RÍGIDO ACERO C40X2", "C40X2", {0.000239, 4.32e-8}, 200},
      {"1 RÍGIDO ACERO C20", "CIRCULAR", {0.0003141592653589793, 7.853981633974481e-9}, 100},
      {"1 ARTICULADO 1 c2.5E1", "CIRCULAR", {pi * 25 * 25 / 4e6}, 100},
      {"1 RÍGIDO_MEDIO ACERO IPE200 1e6", "IPE200", {kIpe200Area, kIpe200Inertia, 1e6}, 12},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadRows(c.row), "") << c.row;
    const PropertySet<double>& set = *fem->Properties.back();
    EXPECT_EQ(set.Number, 100008) << c.row;
    EXPECT_EQ(set.Name, c.name) << c.row;
    ASSERT_EQ(set.Values.size(), c.values.size()) << c.row;
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(set.Values[i], c.values[i]) << c.row;
    EXPECT_EQ(set.SectionDrawing.size(), c.outline) << c.row;
    EXPECT_EQ(FindLine(1)->PropertySets.at(0), &set) << c.row;
  }
  ReadRows("1 RÍGIDO ACERO IPE200");
  const auto& corner = fem->Properties.back()->SectionDrawing.at(0);
  EXPECT_NEAR(corner.at(0), 0.0028, 1e-12);
  EXPECT_NEAR(corner.at(1), 0.0915, 1e-12);
}

TEST_F(ReadLineElements, SemirigidJointsWithStiffnessFromTheirDegrees) {
  ASSERT_EQ(ReadRows("1 SEMIRRÍGIDO 1 4"), "");
  Line<double>& bar = *FindLine(1);
  Point<double>* start = FindPoint(1);
  Point<double>* end = FindPoint(2);
  ASSERT_EQ(fem->SemirigidJointPoints.size(), 2u);
  Point<double>* startTwin = fem->SemirigidJointPoints[0].get();
  Point<double>* endTwin = fem->SemirigidJointPoints[1].get();
  EXPECT_EQ(bar.Points, (std::vector<Point<double>*>{startTwin, endTwin}));
  EXPECT_EQ(startTwin->Number, 1);
  EXPECT_EQ(startTwin->Coordinates, start->Coordinates);
  EXPECT_EQ(endTwin->Number, 2);
  EXPECT_EQ(endTwin->ElementKind, 0);
  EXPECT_TRUE(Point<double>::IsUnsetSize(endTwin->Size));
  ASSERT_EQ(fem->CouplingPoints.size(), 2u);
  EXPECT_EQ(fem->CouplingPoints[0]->Points, (std::vector<Point<double>*>{start, startTwin}));
  EXPECT_EQ(fem->CouplingPoints[1]->Points, (std::vector<Point<double>*>{end, endTwin}));
  EXPECT_EQ(fem->CouplingPoints[1]->CoupledDofs, (std::vector<int>{0, 1}));
  ASSERT_EQ(fem->SemirigidJointSprings.size(), 2u);
  for (const auto& spring : fem->SemirigidJointSprings) {
    EXPECT_EQ(spring->ElementKind, ElementKindSpring);
    EXPECT_EQ(spring->Divisions, 1);
    EXPECT_EQ(spring->Number, Line<double>::UnsetNumber);
    EXPECT_EQ(spring->Material, nullptr);
  }
  EXPECT_EQ(fem->SemirigidJointSprings[1]->Points, (std::vector<Point<double>*>{end, endTwin}));
  // E = 2e11, I = 8e-5, L = 4: degree 0.5 gives 2EI/L, degree 1 gives 2e6 EI/L.
  EXPECT_DOUBLE_EQ(JointStiffness(0), 8e6);
  EXPECT_DOUBLE_EQ(JointStiffness(1), 8e12);
  ASSERT_EQ(fem->SemirigidJointProperties.size(), 2u);
  EXPECT_EQ(fem->SemirigidJointProperties[0]->Number, PropertySet<double>::UnsetNumber);
  EXPECT_EQ(fem->SemirigidJointSprings[0]->PropertySets.at(0), fem->SemirigidJointProperties[0].get());

  // Degrees written after a catalogue section, 0 among them; the set keeps them after its values.
  ASSERT_EQ(ReadRows("1 SEMIRRÍGIDO ACERO IPE200 0 0.5"), "");
  EXPECT_EQ(fem->Properties.back()->Values, (std::vector<double>{kIpe200Area, kIpe200Inertia, 0, 0.5}));
  EXPECT_EQ(JointStiffness(0), 0);
  EXPECT_DOUBLE_EQ(JointStiffness(1), 2 * kSteelYoung * kIpe200Inertia / 4);
}

TEST_F(ReadLineElements, OneEndedJointsAndSharedGroups) {
  // Line 1 is semi-rigid at its end (point 2), line 2 at its start (point 2): one group.
  ASSERT_EQ(ReadRows("1 RÍGIDO_SEMIRRÍGIDO 1 3\r\n2 SEMIRRÍGIDO_ARTICULADO 1 3"), "");
  ASSERT_EQ(fem->CouplingPoints.size(), 1u);
  const LineCoupling<double>& group = *fem->CouplingPoints[0];
  Point<double>* point = FindPoint(2);
  Point<double>* first = fem->SemirigidJointPoints.at(0).get();
  Point<double>* second = fem->SemirigidJointPoints.at(1).get();
  EXPECT_EQ(group.Points, (std::vector<Point<double>*>{point, first, second}));
  EXPECT_EQ(group.CoupledDofs, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(FindLine(1)->Points.back(), first);
  EXPECT_EQ(FindLine(1)->Points.front(), FindPoint(1));
  EXPECT_EQ(FindLine(2)->Points.front(), second);
  // The second spring runs from the point to the newest twin.
  EXPECT_EQ(fem->SemirigidJointSprings.at(1)->Points, group.Points);
  // L = 3 for line 2.
  EXPECT_DOUBLE_EQ(JointStiffness(1), 2 * 2e11 * 8e-5 / 3);

  // A line named again gets a further twin in the same group and a further spring.
  ASSERT_EQ(ReadRows("1 SEMIRRÍGIDO_ARTICULADO 1 3\r\n1 SEMIRRÍGIDO_ARTICULADO 1 3"), "");
  ASSERT_EQ(fem->SemirigidJointPoints.size(), 2u);
  ASSERT_EQ(fem->CouplingPoints.size(), 1u);
  EXPECT_EQ(fem->CouplingPoints[0]->Points.size(), 3u);
  EXPECT_EQ(FindLine(1)->Points.front(), fem->SemirigidJointPoints[1].get());
  ASSERT_EQ(fem->SemirigidJointSprings.size(), 2u);
  EXPECT_EQ(fem->SemirigidJointSprings[1]->PropertySets.size(), 1u);
}

// Each joint and each spring between points at one place goes to the first group that holds its
// point, wherever earlier rows and coupling groups put that point.
TEST_F(ReadLineElements, JointsAndSpringsJoinTheFirstGroupHoldingTheirPoint) {
  fem = std::make_unique<FemSectionsOnly>(0);
  BuildLines();
  Point<double>* p[10] = {nullptr};
  for (int k = 1; k <= 9; ++k) p[k] = FindPoint(k);
  for (const std::vector<Point<double>*>& points :
       {std::vector{p[3], p[5]}, std::vector{p[2], p[8]}, std::vector{p[1], p[2]}, std::vector{p[9], p[7]}}) {
    fem->CouplingPoints.push_back(std::make_unique<LineCoupling<double>>());
    fem->CouplingPoints.back()->Points = points;
  }
  // Line 9 joins points 9 and 5, line 5 points 1 and 5; line 1 is named twice, line 3 starts at 1.
  ASSERT_EQ(ReadError(std::string(kRecords) +
                      "ELEMENTOS_LÍNEAS\r\n1 SEMIRRÍGIDO 1 4\r\n9 MUELLE NO 6\r\n5 MUELLE NO 6\r\n"
                      "1 SEMIRRÍGIDO 1 4\r\n3 SEMIRRÍGIDO_RÍGIDO 1 3\r\n"),
            "");
  ASSERT_EQ(fem->SemirigidJointPoints.size(), 5u);
  Point<double>* t[5];
  for (std::size_t k = 0; k < 5; ++k) t[k] = fem->SemirigidJointPoints[k].get();
  ASSERT_EQ(fem->CouplingPoints.size(), 4u);
  using Points = std::vector<Point<double>*>;
  EXPECT_EQ(fem->CouplingPoints[0]->Points, (Points{p[3], p[5], p[9], p[1], t[4]}));
  EXPECT_EQ(fem->CouplingPoints[1]->Points, (Points{p[2], p[8], t[1], t[3]}));
  EXPECT_EQ(fem->CouplingPoints[2]->Points, (Points{p[1], p[2], t[0], t[2]}));
  EXPECT_EQ(fem->CouplingPoints[3]->Points, (Points{p[9], p[7]}));
  EXPECT_EQ(fem->CouplingPoints[0]->CoupledDofs, (std::vector<int>{0, 1}));
  EXPECT_EQ(fem->CouplingPoints[1]->CoupledDofs, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(FindLine(1)->Points, (Points{t[2], t[3]}));
  EXPECT_EQ(FindLine(3)->Points.front(), t[4]);
  ASSERT_EQ(fem->SemirigidJointSprings.size(), 5u);
  EXPECT_EQ(fem->SemirigidJointSprings[3]->Points, (Points{p[2], p[8], t[1], t[3]}));
  for (const auto& spring : fem->SemirigidJointSprings) EXPECT_EQ(spring->PropertySets.size(), 1u);
}

// The count of joints still without a degree starts again with the model.
TEST_F(ReadLineElements, MissingDegreesAreFoundAfterEarlierRowsAndReadings) {
  ExpectLineMessages({
      {"1 SEMIRRÍGIDO 1 4\r\n2 SEMIRRÍGIDO 1 3",
       "Error en datos: Elemento semirrígido en línea [2] con número de grados de rigidez insuficiente"},
      {"2 SEMIRRÍGIDO 1 4\r\n1 RÍGIDO_SEMIRRÍGIDO 1 3\r\n3 SEMIRRÍGIDO ACERO IPE200 0.5",
       "Error en datos: Elemento semirrígido en línea [3] con número de grados de rigidez insuficiente"},
  });
  ASSERT_EQ(ReadRows("1 SEMIRRÍGIDO 1 4"), "");
  fem->Clear();
  BuildLines();
  EXPECT_EQ(ReadError(std::string(kRecords) + "ELEMENTOS_LÍNEAS\r\n1 SEMIRRÍGIDO 1 3"),
            "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez insuficiente");
}

TEST_F(ReadLineElements, StiffnessIsMadeOnlyFromACheckedMaterial) {
  const std::vector<MessageCase> cases = {
      {"1 SEMIRRÍGIDO NO 4", "Error en datos: Elemento semirrígido en línea [1] sin material definido"},
      {"1 SEMIRRÍGIDO 2 4",
       "Error en datos: Elemento semirrígido en línea [1] con material [2] sin módulo de elasticidad longitudinal "
       "definido"},
      {"1 SEMIRRÍGIDO 3 4",
       "Error en datos: Elemento semirrígido en línea [1] con material [3] con conductividad definida "
       "innecesariamente"},
      {"1 SEMIRRÍGIDO_RÍGIDO NO IPE200 0.5", "Error en datos: Elemento semirrígido en línea [1] sin material definido"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(ReadRows(c.text), c.message) << c.text;
    EXPECT_TRUE(fem->SemirigidJointProperties.empty()) << c.text;
  }
}

TEST_F(ReadLineElements, DegreesWithNamesStayRegisteredAtTheirValues) {
  ASSERT_EQ(ReadRows("1 SEMIRRÍGIDO ACERO IPE200 g x1", "PARÁMETROS\r\ng 0.5\r\n"), "");
  PropertySet<double>& set = *fem->Properties.back();
  EXPECT_TRUE(set.DependsOnX1);
  EXPECT_EQ(set.Evaluator, &fem->Evaluator);
  fem->Evaluator.Values[ExpressionEvaluator<double>::IndexX1] = 0.75;
  fem->Evaluator.ReevaluateAll(ResultVariableNone<double>, nullptr);
  EXPECT_EQ(set.Values, (std::vector<double>{kIpe200Area, kIpe200Inertia, 0.5, 0.75}));
  // More degrees than places reserved for a row: refused, but what stays registered is still the
  // set's own values.
  EXPECT_EQ(ReadRows("1 SEMIRRÍGIDO ACERO IPE200 x1 x1 x1 x1 x1 x1 x1 x1 x1 x1 x1 x1"),
            "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez excesivo");
  fem->Evaluator.Values[ExpressionEvaluator<double>::IndexX1] = 0.25;
  fem->Evaluator.ReevaluateAll(ResultVariableNone<double>, nullptr);
  const std::vector<double>& values = fem->Properties.back()->Values;
  ASSERT_EQ(values.size(), 14u);
  for (std::size_t i = 2; i < values.size(); ++i) EXPECT_EQ(values[i], 0.25) << i;
  // A ballast modulus may follow x1 too.
  ASSERT_EQ(ReadRows("1 RÍGIDO_MEDIO ACERO IPE200 1e6*(1+x1)"), "");
  EXPECT_TRUE(fem->Properties.back()->DependsOnX1);
  fem->Evaluator.Values[ExpressionEvaluator<double>::IndexX1] = 1;
  fem->Evaluator.ReevaluateAll(ResultVariableNone<double>, nullptr);
  EXPECT_EQ(fem->Properties.back()->Values.at(2), 2e6);
}

TEST_F(ReadLineElements, StiffnessDegreeMessages) {
  ExpectLineMessages({
      {"1 SEMIRRÍGIDO 1 3",
       "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez insuficiente"},
      {"1 SEMIRRÍGIDO ACERO IPE200",
       "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez insuficiente"},
      {"1 ARTICULADO_SEMIRRÍGIDO 1 4",
       "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez excesivo"},
      {"1 SEMIRRÍGIDO_RÍGIDO 1 3 3",
       "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez excesivo"},
      {"1 SEMIRRÍGIDO 1 5", "Error en datos: Elemento semirrígido en línea [1] con grado de rigidez mayor que 1 [1.5]"},
      {"1 SEMIRRÍGIDO ACERO IPE200 -0.2 0.5",
       "Error en datos: Elemento semirrígido en línea [1] con grado de rigidez negativo [-0.2]"},
      {"1 SEMIRRÍGIDO ACERO IPE200 0.5 1.5",
       "Error en datos: Elemento semirrígido en línea [1] con grado de rigidez mayor que 1 [1.5]"},
      {"1 SEMIRRÍGIDO ACERO IPE200 0.5 abc",
       "Error en datos: Elemento semirrígido en línea [1] con grado de rigidez no válido [abc]"},
      {"1 SEMIRRÍGIDO ACERO IPE200 0.5 2**3",
       "Error en datos: Elemento semirrígido en línea [1] con grado de rigidez con valor con dos operadores unidos [* "
       "y *]"},
      {"1 SEMIRRÍGIDO 1", "Error en datos: Elemento semirrígido en línea [1] sin propiedad definida"},
      {"1 SEMIRRÍGIDO 1 4 2",
       "Error en datos: Elemento semirrígido en línea [1] con conjunto de propiedades [2] con número de propiedades "
       "incorrecto"},
      {"1 SEMIRRÍGIDO 1 4 4 4",
       "Error en datos: Elemento semirrígido en línea [1] con número de grados de rigidez excesivo"},
  });
}

TEST_F(ReadLineElements, BarsOnAnElasticMedium) {
  ASSERT_EQ(ReadRows("3 RÍGIDO_MEDIO 1 7"), "");
  ExpectLineMessages({
      {"4 RÍGIDO_MEDIO 1 7", "Error en datos: Elemento rígido-medio en línea [4] curva"},
      {"7 RÍGIDO_MEDIO 1 7", "Error en datos: Elemento rígido-medio en línea [7] curva"},
      {"1 RÍGIDO_MEDIO ACERO IPE200",
       "Error en datos: Elemento rígido-medio en línea [1] con módulo de balasto no definido"},
      {"1 RÍGIDO_MEDIO ACERO IPE200 % sin balasto",
       "Error en datos: Elemento rígido-medio en línea [1] con módulo de balasto no definido"},
      {"1 RÍGIDO_MEDIO ACERO IPE200 1e6 x",
       "Error en datos: Elemento rígido-medio en línea [1] con con propiedad inesperada [1e+06]"},
      {"1 RÍGIDO_MEDIO ACERO IPE200 abc",
       "Error en datos: Elemento rígido-medio en línea [1] con módulo de balasto no válido [abc]"},
      {"1 RÍGIDO_MEDIO ACERO IPE200 1e6+zz",
       "Error en datos: Elemento rígido-medio en línea [1] con módulo de balasto con valor con parámetro inexistente "
       "[zz]"},
      {"1 RÍGIDO_MEDIO 1 2",
       "Error en datos: Elemento rígido-medio en línea [1] con conjunto de propiedades [2] con número de propiedades "
       "incorrecto"},
      {"1 RÍGIDO_MEDIO 1 7 7",
       "Error en datos: Elemento rígido-medio en línea [1] con número de conjuntos de propiedades incorrecto [2]"},
      {"1 RÍGIDO_MEDIO", "Error en datos: Elemento rígido-medio en línea [1] sin material definido"},
  });
}

TEST_F(ReadLineElements, Springs) {
  ASSERT_EQ(ReadRows("1 MUELLE NO 6"), "");
  EXPECT_TRUE(fem->CouplingPoints.empty());
  // Springs between points at one place couple their translations, not the rotations.
  ASSERT_EQ(ReadRows("5 MUELLE NO 6\r\n9 SPRING NO 6"), "");
  ASSERT_EQ(fem->CouplingPoints.size(), 1u);
  EXPECT_EQ(fem->CouplingPoints[0]->Points, (std::vector<Point<double>*>{FindPoint(1), FindPoint(5), FindPoint(9)}));
  EXPECT_EQ(fem->CouplingPoints[0]->CoupledDofs, (std::vector<int>{0, 1}));
  EXPECT_EQ(Set(6).Name, "");
  EXPECT_EQ(ReadRows("1 MUELLE ACERO 6"),
            "Error en datos: Elemento muelle en línea [1] con material definido innecesariamente (escribir 'NO' en el "
            "material)");
  EXPECT_EQ(fem->Materials.size(), 3u);
  ExpectLineMessages({
      {"1 MUELLE 1 6",
       "Error en datos: Elemento muelle en línea [1] con material definido innecesariamente (escribir 'NO' en el "
       "material)"},
      {"3 MUELLE NO 6", "Error en datos: Elemento muelle en línea [3] con más de dos puntos"},
      {"1 MUELLE NO", "Error en datos: Elemento muelle en línea [1] sin propiedad definida"},
      {"1 MUELLE NO 6 6", "Error en datos: Elemento muelle en línea [1] con número de propiedades incorrecto"},
      {"1 MUELLE NO 2",
       "Error en datos: Elemento muelle en línea [1] con conjunto de propiedades [2] con número de propiedades "
       "incorrecto"},
      {"1 MUELLE NO IPE200", "Error en datos: Elemento en línea [1] con propiedad no válida [IPE200]"},
  });
}

TEST_F(ReadLineElements, CatalogueMessages) {
  ASSERT_EQ(ReadRows("1 RÍGIDO 1 IPE200\r\n2 RÍGIDO STEEL IPE200"), "");
  ExpectLineMessages({
      {"1 RÍGIDO ALUMINIO IPE200",
       "Error en datos: Elemento en línea [1] con propiedad predefinida [ALUMINIO] que no es de acero"},
      {"1 RÍGIDO madera_c14 HE100A",
       "Error en datos: Elemento en línea [1] con propiedad predefinida [MADERA_C14] que no es de acero"},
      {"1 RÍGIDO 1 2 IPE200", "Error en datos: Elemento en línea [1] con propiedad inesperada [IPE200]"},
      {"1 RÍGIDO 1 IPE200 2", "Error en datos: Elemento en línea [1] con propiedad inesperada [2]"},
      {"1 ARTICULADO ACERO IPE200 x", "Error en datos: Elemento en línea [1] con propiedad inesperada [x]"},
      {"1 RÍGIDO 1 C0.5", "Error en datos: Elemento en línea [1] con propiedad no válida [C0.5]"},
      {"1 RÍGIDO 1 CIRCULAR", "Error en datos: Elemento en línea [1] con propiedad no válida [CIRCULAR]"},
      {"1 ARTICULADO HORMIGÓN25 1", "Error en datos: Elemento articulado en línea [1] con material de hormigón"},
      {"1 ARTICULADO CONCRETE25 1", "Error en datos: Elemento articulado en línea [1] con material de hormigón"},
      {"1 RÍGIDO MADERA_C15 2", "Error en datos: Elemento en línea [1] con material no válido [MADERA_C15]"},
  });
}

TEST_F(ReadLineElements, LineMessages) {
  ExpectLineMessages({
      {"1,z RÍGIDO", "Error en datos: Elemento en línea con parámetro inexistente [z]"},
      {"NO RÍGIDO", "Error en datos: Elemento en línea no válida [NO]"},
      {"1", "Error en datos: Elemento en línea [1] sin tipo definido"},
      {"99 RÍGIDO 1 2", "Error en datos: Elemento en línea inexistente [99]"},
      // A number too large for any step to move is still one line's number.
      {"1e17 RÍGIDO 1 1", "Error en datos: Elemento en línea no válida [1e+17]"},
      // The refusal names the kinds a line takes: their English keywords too read as what to write.
      {"1 MASA",
       "Error en datos: Elemento en línea [1] con tipo no válido [MASA] (tipos: ARTICULADO, RÍGIDO, "
       "ARTICULADO_ARTICULADO, ARTICULADO_RÍGIDO, RÍGIDO_ARTICULADO, SEMIRRÍGIDO, ARTICULADO_SEMIRRÍGIDO, "
       "SEMIRRÍGIDO_ARTICULADO, RÍGIDO_SEMIRRÍGIDO, SEMIRRÍGIDO_RÍGIDO, RÍGIDO_MEDIO, MUELLE)"},
      {"5 RÍGIDO 1 2", "Error en datos: Elemento en línea [5] con puntos coincidentes [1 y 5]"},
      {"6 ARTICULADO 1 1", "Error en datos: Elemento en línea [6] con puntos coincidentes [2 y 6]"},
      {"1 RÍGIDO 1.5", "Error en datos: Elemento en línea [1] con material no válido [1.5]"},
      {"1 RÍGIDO 9", "Error en datos: Elemento en línea [1] con material inexistente [9]"},
      {"1 RÍGIDO HIERRO", "Error en datos: Elemento en línea [1] con material no válido [HIERRO]"},
      {"1 RÍGIDO 1 2.5", "Error en datos: Elemento en línea [1] con propiedad no válida [2.5]"},
      {"1 RÍGIDO 1 9", "Error en datos: Elemento en línea [1] con propiedad inexistente [9]"},
      {"1 RÍGIDO 1 XYZ", "Error en datos: Elemento en línea [1] con propiedad no válida [XYZ]"},
      {"1 RÍGIDO 1 NO x", "Error en datos: Elemento en línea [1] con propiedad inesperada [x]"},
      {"1 RÍGIDO 1 NO", "Error en datos: Elemento rígido en línea [1] sin propiedad definida"},
      {"1 RÍGIDO", "Error en datos: Elemento rígido en línea [1] sin material definido"},
      {"1 RÍGIDO 2 2",
       "Error en datos: Elemento rígido en línea [1] con material [2] sin módulo de elasticidad longitudinal "
       "definido"},
      {"1 RÍGIDO 3 2",
       "Error en datos: Elemento rígido en línea [1] con material [3] con conductividad definida innecesariamente"},
      {"1 RÍGIDO 1 2 2 2",
       "Error en datos: Elemento rígido en línea [1] con número de conjuntos de propiedades incorrecto [3]"},
      {"1 ARTICULADO_RÍGIDO 1 1",
       "Error en datos: Elemento rígido en línea [1] con conjunto de propiedades [1] con número de propiedades "
       "incorrecto"},
      {"3 ARTICULADO 1 1", "Error en datos: Elemento articulado en línea [3] con más de dos puntos"},
      {"1 ARTICULADO NO 1", "Error en datos: Elemento articulado en línea [1] sin material definido"},
      {"1 ARTICULADO 1", "Error en datos: Elemento articulado en línea [1] sin propiedad definida"},
      {"1 ARTICULADO 1 1 1 1",
       "Error en datos: Elemento articulado en línea [1] con número de conjuntos de propiedades incorrecto [3]"},
      // A line named again starts its sets anew; an absent material keeps the earlier one, "NO" drops it.
      {"1 RÍGIDO 1 2\r\n1 RÍGIDO", "Error en datos: Elemento rígido en línea [1] sin propiedad definida"},
      {"1 RÍGIDO 1 2\r\n1 RÍGIDO NO 2", "Error en datos: Elemento rígido en línea [1] sin material definido"},
  });
}

}  // namespace
