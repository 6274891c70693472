#include <gtest/gtest.h>

#include <climits>

#include "TestFemMeshModel.h"
#include "elements/ElementKinds.h"
#include "geometry/AreaMapped.h"
#include "geometry/VolumeMapped.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

using EntityQueries = ModelTest;

TEST_F(EntityQueries, FindPointTakesTheNearestCandidateOrMakesANumberedPoint) {
  EXPECT_EQ(fem->FindPoint({1, 1}, 1.0, 1e-6, false), nullptr);
  Point<double>* made = fem->FindPoint({1, 1}, 1.0, 1e-6, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Number, 1);
  EXPECT_EQ(made->Coordinates, (std::vector<double>{1, 1}));
  EXPECT_EQ(made->ElementKind, 0);
  EXPECT_TRUE(Point<double>::IsUnsetSize(made->Size));

  Point<double>* far = AddPoint(7, {2.0, 0.5});
  Point<double>* near = AddPoint(3, {2.2, 0.1});
  Point<double>* twin = AddPoint(4, {2.2, 0.1});
  EXPECT_EQ(fem->FindPoint({2.3, 0.0}, 1.0, 0.5, false), near);  // stored before its twin
  EXPECT_EQ(fem->FindPoint({1.9, 0.5}, 1.0, 0.5, false), far);
  EXPECT_NE(twin, nullptr);
  // A difference equal to the tolerance makes no candidate.
  EXPECT_EQ(fem->FindPoint({1.5, 1.0}, 1.0, 0.5, false), nullptr);
  EXPECT_EQ(fem->FindPoint({1, 1, 0}, 1.0, 0.5, false), nullptr);
  EXPECT_EQ(fem->FindPoint({9, 9}, 1.0, 1e-6, true)->Number, 8);

  fem = std::make_unique<Fem<double>>(0);
  AddPoint(UnsetInteger, {0, 0});
  EXPECT_EQ(fem->FindPoint({5, 5}, 1.0, 1e-6, true)->Number, 1);
}

// The look-up answers as a search from the front: the first entity with the number. Its index
// must follow the list through what the readers and the model do to it.
TEST_F(EntityQueries, LookUpByNumberFindsTheFirstEntityWithTheNumberWhateverTheListWentThrough) {
  Point<double>* first = AddPoint(5, {0, 0});
  AddPoint(7, {1, 0});
  Point<double>* second = AddPoint(5, {2, 0});
  EXPECT_EQ(fem->FindByNumber(fem->Points, 5), first);
  EXPECT_EQ(fem->FindByNumber(fem->Points, 9), nullptr);
  // Appended after a look-up.
  Point<double>* nine = AddPoint(9, {3, 0});
  EXPECT_EQ(fem->FindByNumber(fem->Points, 9), nine);
  // Taken away and replaced by another, as a refused instruction and the next one leave it.
  fem->Points.pop_back();
  Point<double>* eleven = AddPoint(11, {4, 0});
  EXPECT_EQ(fem->FindByNumber(fem->Points, 9), nullptr);
  EXPECT_EQ(fem->FindByNumber(fem->Points, 11), eleven);
  // The first one taken away: the second of the duplicates comes forward.
  fem->Points.erase(fem->Points.begin());
  EXPECT_EQ(fem->FindByNumber(fem->Points, 5), second);
  // Sorted by the preparation (stable, so duplicates keep their order) and renumbered in place.
  Point<double>* third = AddPoint(5, {5, 0});
  AddPoint(1, {6, 0});
  fem->PrepareGmshMeshing();
  ASSERT_EQ(PointNumbers(), (std::vector<int>{1, 5, 5, 7, 11}));
  EXPECT_EQ(fem->FindByNumber(fem->Points, 5), second);
  second->Number = 12;
  fem->ResetEntityIndexes();
  EXPECT_EQ(fem->FindByNumber(fem->Points, 5), third);
  EXPECT_EQ(fem->FindByNumber(fem->Points, 12), second);
  // Emptied and filled again.
  fem->Clear();
  EXPECT_EQ(fem->FindByNumber(fem->Points, 1), nullptr);
  Point<double>* again = AddPoint(1, {0, 0});
  EXPECT_EQ(fem->FindByNumber(fem->Points, 1), again);

  // Lines, materials and property sets alike; a list without an index is searched.
  Line<double>* line = AddLine(3, 3, {again, AddPoint(2, {1, 0})});
  AddLine(3, 3, {again, AddPoint(4, {0, 1})});
  EXPECT_EQ(fem->FindByNumber(fem->Lines, 3), line);
  for (int number : {2, 4, 2}) {
    fem->Materials.push_back(std::make_unique<Material<double>>());
    fem->Materials.back()->Number = number;
    fem->Properties.push_back(std::make_unique<PropertySet<double>>());
    fem->Properties.back()->Number = number;
  }
  EXPECT_EQ(fem->FindByNumber(fem->Materials, 2), fem->Materials[0].get());
  EXPECT_EQ(fem->FindByNumber(fem->Properties, 2), fem->Properties[0].get());
  EXPECT_EQ(fem->FindByNumber(fem->Properties, 3), nullptr);
  for (int number : {8, 8}) {
    fem->SemirigidJointPoints.push_back(std::make_unique<Point<double>>());
    fem->SemirigidJointPoints.back()->Number = number;
  }
  EXPECT_EQ(fem->FindByNumber(fem->SemirigidJointPoints, 8), fem->SemirigidJointPoints[0].get());
}

TEST_F(EntityQueries, FindLineMatchesTwoPointsEitherWayAndLongerListsInOrder) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {1, 0});
  Point<double>* c = AddPoint(3, {2, 1});
  Line<double>* ab = AddLine(4, 0, {a, b});
  Line<double>* abc = AddLine(9, 0, {a, b, c});
  EXPECT_EQ(fem->FindLine({b, a}, false), ab);
  EXPECT_EQ(fem->FindLine({a, b, c}, false), abc);
  EXPECT_EQ(fem->FindLine({c, b, a}, false), nullptr);
  Line<double>* made = fem->FindLine({c, b, a}, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Number, 10);
  EXPECT_EQ(made->Type, LineTypePolynomial);
  EXPECT_EQ(made->Divisions, UnsetInteger);
  EXPECT_EQ(made->Points, (std::vector<Point<double>*>{c, b, a}));
  EXPECT_EQ(fem->Lines.size(), 3u);
}

TEST_F(EntityQueries, NoEntityIsMadeBeyondTheLargestNumber) {
  Point<double>* a = AddPoint(INT_MAX, {0, 0});
  Point<double>* b = AddPoint(1, {1, 0});
  AddLine(INT_MAX, 0, {a, b});
  EXPECT_EQ(ErrorOf([&] { fem->FindPoint({5, 5}, 1.0, 1e-6, true); }), "Error en datos: Punto no válido [2147483648]");
  EXPECT_EQ(ErrorOf([&] { fem->FindLine({b, a, b}, true); }), "Error en datos: Línea no válida [2147483648]");
  EXPECT_EQ(fem->Points.size(), 2u);
  EXPECT_EQ(fem->Lines.size(), 1u);
}

TEST_F(EntityQueries, DimensionAndDiagonal) {
  EXPECT_EQ(fem->GetDimension(), 0);
  EXPECT_EQ(fem->ComputeBoundingDiagonal(), 0);
  AddPoint(1, {1, 1, 1});
  EXPECT_EQ(fem->ComputeBoundingDiagonal(), 0);
  AddPoint(2, {4, 5, 13});
  EXPECT_EQ(fem->GetDimension(), 3);
  EXPECT_DOUBLE_EQ(fem->ComputeBoundingDiagonal(), 13);
}

TEST_F(EntityQueries, DegreesOfFreedomAtPoints) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  Point<double>* c = AddPoint(3, {4, 4});
  Point<double>* centre = AddPoint(4, {8, 4});
  Point<double>* d = AddPoint(5, {8, 0});
  Point<double>* lone = AddPoint(6, {9, 9});
  AddLine(1, 2, {a, b});
  AddLine(2, 3, {b, c});
  AddArc(3, 3, d, centre, c);
  EXPECT_EQ(fem->GetPointDofCount(a), 2);        // link bars only
  EXPECT_EQ(fem->GetPointDofCount(b), 3);        // a rigid bar and a link bar
  EXPECT_EQ(fem->GetPointDofCount(centre), 0);   // the centre of an arc is no point of it
  EXPECT_EQ(fem->GetPointDofCount(lone), 0);
  lone->ElementKind = 1;
  EXPECT_EQ(fem->GetPointDofCount(lone), 2);
  fem->Lines[1]->ElementKind = 4;
  fem->Lines[2]->ElementKind = 4;
  EXPECT_EQ(fem->GetPointDofCount(c), 2);  // hinged by every frame bar

  Point<double>* e = AddPoint(7, {4, 0});
  AddLine(4, 13, {b, e}, UnsetInteger, false);  // a spring of zero length joins rotations too
  EXPECT_EQ(fem->GetPointDofCount(e), 3);
  Point<double>* f = AddPoint(8, {12, 0});
  AddLine(5, 13, {d, f});
  EXPECT_EQ(fem->GetPointDofCount(f), 2);

  fem->SemirigidJointPoints.push_back(std::make_unique<Point<double>>());
  fem->SemirigidJointPoints.back()->Number = 8;
  EXPECT_EQ(fem->GetPointDofCount(f), 3);
}

TEST_F(EntityQueries, DegreesOfFreedomOfLinesAndModels) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  Line<double>* line = AddLine(1, 0, {a, b});
  EXPECT_EQ(fem->GetLineDofCount(line, true), 0);
  EXPECT_EQ(fem->GetModelDofCount(), 0);
  EXPECT_FALSE(fem->HasAssignedElements());
  EXPECT_FALSE(fem->HasMechanicalElements());
  line->ElementKind = 2;
  EXPECT_EQ(fem->GetLineDofCount(line, false), 2);
  EXPECT_EQ(fem->GetLineDofCount(line, true), 3);
  EXPECT_EQ(fem->GetModelDofCount(), 3);
  EXPECT_TRUE(fem->HasLinkBars());
  EXPECT_TRUE(fem->HasMechanicalElements());
  line->ElementKind = 13;
  EXPECT_EQ(fem->GetModelDofCount(), 0);
  EXPECT_FALSE(fem->HasLinkBars());
  EXPECT_TRUE(fem->HasMechanicalElements());
  EXPECT_TRUE(fem->HasAssignedElements());

  fem = std::make_unique<Fem<double>>(0);
  AddLine(1, 7, {AddPoint(1, {0, 0, 0}), AddPoint(2, {0, 0, 3})});
  EXPECT_EQ(fem->GetModelDofCount(), 6);
  EXPECT_EQ(fem->GetLineDofCount(fem->Lines[0].get(), true), 6);
}

// The kinds of the whole model are counted as the entities come and go and as their kinds are
// given, through the counts or written directly: the answers are those of a search of the lists.
TEST_F(EntityQueries, KindCountsFollowTheEntitiesAsTheyComeAndGo) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {4, 0});
  Point<double>* c = AddPoint(3, {4, 3});
  EXPECT_FALSE(fem->HasLinkBars());
  EXPECT_FALSE(fem->HasAssignedElements());
  // Appended with a kind after the first question, then given others in place.
  Line<double>* first = AddLine(1, ElementKindLink, {a, b});
  EXPECT_TRUE(fem->HasLinkBars());
  EXPECT_FALSE(fem->HasFrameBars());
  Line<double>* second = AddLine(2, ElementKindLink, {b, c});
  fem->LineKinds.Assign(*first, ElementKindRigid);
  EXPECT_TRUE(fem->HasLinkBars());
  EXPECT_TRUE(fem->HasFrameBars());
  fem->LineKinds.Assign(*second, ElementKindSpring);
  EXPECT_FALSE(fem->HasLinkBars());
  EXPECT_TRUE(fem->HasSpringLines(false));
  EXPECT_EQ(fem->LineKinds.Count(ElementKindRigid), 1u);
  second->ElementKind = ElementKindLink;
  EXPECT_TRUE(fem->HasLinkBars());
  EXPECT_FALSE(fem->HasSpringLines(false));
  // Taken away and replaced by another, as a refused instruction and the next one leave it.
  fem->Lines.pop_back();
  EXPECT_FALSE(fem->HasLinkBars());
  AddLine(5, ElementKindSpring, {b, c});
  EXPECT_TRUE(fem->HasSpringLines(false));
  EXPECT_EQ(fem->LineKinds.Count(ElementKindSpring), 1u);
  fem->Lines.erase(fem->Lines.begin());
  EXPECT_FALSE(fem->HasFrameBars());
  EXPECT_TRUE(fem->HasMechanicalElements());
  // A mass on a point, an area and a volume of each family; emptied, the model has no kind.
  fem->PointKinds.Assign(*a, ElementKindMass);
  fem->Lines.clear();
  EXPECT_TRUE(fem->HasMechanicalElements());
  fem->Areas.push_back(std::make_unique<AreaMapped<double>>());
  fem->AreaKinds.Assign(*fem->Areas.back(), ElementKindField);
  EXPECT_TRUE(fem->IsFieldProblem());
  EXPECT_TRUE(fem->HasContinuumElements());
  fem->AreaKinds.Assign(*fem->Areas.back(), ElementKindPlaneStress);
  EXPECT_FALSE(fem->IsFieldProblem());
  EXPECT_EQ(fem->AreaKinds.Count(ElementKindPlaneStress), 1u);
  fem->Volumes.push_back(std::make_unique<VolumeMapped<double>>());
  fem->Volumes.back()->ElementKind = ElementKindField;
  EXPECT_TRUE(fem->IsFieldProblem());
  fem->Clear();
  EXPECT_FALSE(fem->HasAssignedElements());
  EXPECT_FALSE(fem->HasContinuumElements());
  EXPECT_FALSE(fem->HasMechanicalElements());
}

TEST_F(EntityQueries, SpringLinesWithAndWithoutLength) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {0, 0});
  Point<double>* c = AddPoint(3, {0, 1});
  EXPECT_FALSE(fem->HasSpringLines(false));
  AddLine(1, 13, {a, b}, UnsetInteger, false);
  EXPECT_TRUE(fem->HasSpringLines(false));
  EXPECT_FALSE(fem->HasSpringLines(true));
  AddLine(2, 13, {b, c});
  EXPECT_TRUE(fem->HasSpringLines(true));
}

}  // namespace

// The count asks only the lines that hold the point, and sees every change of them: lines added,
// ends moved by a fillet, a line taken away.
TEST_F(EntityQueries, DegreesOfFreedomAtPointsFollowTheirLines) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* corner = AddPoint(2, {4, 0});
  Point<double>* b = AddPoint(3, {4, 4});
  AddLine(1, ElementKindRigid, {a, corner});
  EXPECT_EQ(fem->GetPointDofCount(corner), 3);
  EXPECT_EQ(fem->GetPointDofCount(b), 0);
  AddLine(2, ElementKindRigid, {corner, b});
  EXPECT_EQ(fem->GetPointDofCount(b), 3);

  fem->Lines.push_back(std::make_unique<LineArc<double>>());
  fem->Lines.back()->Number = 3;
  fem->Lines.back()->ElementKind = ElementKindRigid;
  fem->FilletLines({corner}, 1.0);
  EXPECT_EQ(fem->GetPointDofCount(corner), 0);  // the corner is now only the arc's centre
  const Line<double>& arc = *fem->Lines.back();
  EXPECT_EQ(arc.Points.at(1), corner);
  EXPECT_EQ(fem->GetPointDofCount(arc.Points.at(0)), 3);
  EXPECT_EQ(fem->GetPointDofCount(arc.Points.at(2)), 3);

  fem->Lines.pop_back();
  fem->Lines.pop_back();
  EXPECT_EQ(fem->GetPointDofCount(b), 0);
  EXPECT_EQ(fem->GetPointDofCount(a), 3);
}
