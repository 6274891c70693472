// Degrees of freedom per node that areas and volumes give to their points, lines and areas.
#include "LoadsFixture.h"
#include "PlainAreas.h"
#include "elements/Element.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::AddPlainVolume;

namespace {

class ContinuumDofCounts : public LoadsTest {
 protected:
  int PointDofs(int point) { return fem->GetPointDofCount(fem->Points.at(point - 1).get()); }
  int LineDofs(int line, bool rotations) { return fem->GetLineDofCount(fem->Lines.at(line - 1).get(), rotations); }
  int AreaDofs(int area) { return fem->GetAreaDofCount(fem->Areas.at(area - 1).get()); }
};

}  // namespace

TEST_F(ContinuumDofCounts, PlaneAreasGiveTheirKindsCount) {
  // Area 1 (first, no kind) and area 2 (field) on lines 1-2; area 3 (plane stress) on line 3; point 5 apart.
  for (int i = 0; i < 5; ++i) AddPoint({double(i), 0});
  Line<double>* a = AddLine({1, 2}, 0);
  Line<double>* b = AddLine({2, 3}, 0);
  Line<double>* c = AddLine({3, 4}, 0);
  AddPlainArea(*fem, {a, b}, 0);
  EXPECT_FALSE(fem->HasAssignedElements());
  AddPlainArea(*fem, {a, b}, ElementKindField);
  AddPlainArea(*fem, {c}, ElementKindPlaneStress);
  EXPECT_TRUE(fem->HasAssignedElements());
  EXPECT_TRUE(fem->IsFieldProblem());
  EXPECT_EQ(PointDofs(1), 1);
  EXPECT_EQ(PointDofs(3), 1);  // the first area with a kind that holds it decides
  EXPECT_EQ(PointDofs(4), 2);
  EXPECT_EQ(PointDofs(5), 0);
  EXPECT_EQ(LineDofs(1, true), 1);
  EXPECT_EQ(LineDofs(3, true), 2);
  EXPECT_EQ(LineDofs(3, false), 2);
  EXPECT_EQ(AreaDofs(1), 0);
  EXPECT_EQ(AreaDofs(2), 1);
  EXPECT_EQ(AreaDofs(3), 2);
  // A bar on the line takes precedence over the areas.
  c->ElementKind = ElementKindRigid;
  EXPECT_EQ(LineDofs(3, true), 3);
  EXPECT_EQ(PointDofs(4), 3);
}

TEST_F(ContinuumDofCounts, VolumesReachThroughTheirAreas) {
  for (int i = 0; i < 4; ++i) AddPoint({double(i), 0, 0});
  Line<double>* a = AddLine({1, 2}, 0);
  Line<double>* b = AddLine({3, 4}, 0);
  Area<double>* solidFace = AddPlainArea(*fem, {a}, 0);
  Area<double>* fieldFace = AddPlainArea(*fem, {b}, 0);
  AddPlainVolume(*fem, {solidFace}, 0);
  EXPECT_FALSE(fem->HasAssignedElements());
  EXPECT_EQ(AreaDofs(1), 0);
  AddPlainVolume(*fem, {solidFace}, ElementKindSolid);
  AddPlainVolume(*fem, {fieldFace}, ElementKindField);
  EXPECT_TRUE(fem->HasAssignedElements());
  EXPECT_EQ(PointDofs(1), 3);
  EXPECT_EQ(PointDofs(4), 1);
  EXPECT_EQ(LineDofs(1, true), 3);
  EXPECT_EQ(LineDofs(2, false), 1);
  EXPECT_EQ(AreaDofs(1), 3);
  EXPECT_EQ(AreaDofs(2), 1);
  EXPECT_TRUE(fem->IsFieldProblem());
  fem->Volumes.back()->ElementKind = ElementKindSolid;
  EXPECT_FALSE(fem->IsFieldProblem());
}
