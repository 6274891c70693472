// The kind records, the questions asked through them and the element factory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "elements/ElementFactory.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/ElementFiniteElasticityPlanestrain.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/ElementFiniteField.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBarLink.h"
#include "elements/ElementMatrixBarRigid.h"
#include "elements/ElementMatrixBarRigidEnvironment.h"
#include "elements/ElementMatrixMass.h"
#include "elements/ElementMatrixSpring.h"

namespace talu {
namespace {

using F = ElementFamily;

TEST(ElementKinds, EveryCodeHasTheFamilyDofsAndResultsOfItsElements) {
  // dofs and results in plane and space models; 0 where the kind is not made.
  const struct {
    int code;
    ElementFamily family;
    int dofs2, dofs3, results2, results3;
  } cases[] = {
      {0, F::None, 0, 0, 0, 0},    {1, F::Mass, 2, 3, 0, 0},    {2, F::Bar, 2, 3, 1, 1},
      {3, F::Frame, 3, 6, 3, 6},   {4, F::Frame, 3, 6, 3, 6},   {5, F::Frame, 3, 6, 3, 6},
      {6, F::Frame, 3, 6, 3, 6},   {7, F::Frame, 3, 6, 3, 6},   {8, F::Frame, 3, 6, 3, 6},
      {9, F::Frame, 3, 6, 3, 6},   {10, F::Frame, 3, 6, 3, 6},  {11, F::Frame, 3, 6, 3, 6},
      {12, F::Frame, 3, 6, 3, 6},  {13, F::Spring, 2, 3, 0, 0}, {14, F::Field, 1, 1, 2, 3},
      {15, F::Plane, 2, 0, 3, 0},  {16, F::Plane, 2, 0, 4, 0},  {17, F::Axisymmetric, 2, 0, 4, 0},
      {18, F::Solid, 0, 3, 0, 6},
  };
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(ElementKindCount));
  for (const auto& c : cases) {
    EXPECT_EQ(FamilyOf(c.code), c.family) << "code " << c.code;
    EXPECT_EQ(DofsPerNodeOf(c.code, 2), c.dofs2) << "code " << c.code;
    EXPECT_EQ(DofsPerNodeOf(c.code, 3), c.dofs3) << "code " << c.code;
    EXPECT_EQ(ResultCountOf(c.code, 2), c.results2) << "code " << c.code;
    EXPECT_EQ(ResultCountOf(c.code, 3), c.results3) << "code " << c.code;
  }
}

TEST(ElementKinds, UnknownCodesAndDimensionsAreRefusedByCheckedAccess) {
  EXPECT_THROW(KindRecord(-1), std::out_of_range);
  EXPECT_THROW(KindRecord(ElementKindCount), std::out_of_range);
  EXPECT_THROW(IsBar(19), std::out_of_range);
  EXPECT_THROW(DofsPerNodeOf(ElementKindLink, 1), std::out_of_range);
  EXPECT_THROW(ResultCountOf(ElementKindSolid, 4), std::out_of_range);
}

// The named questions answer exactly the code ranges the listing and the checks relied on.
TEST(ElementKinds, NamedQuestionsCoverTheirCodes) {
  for (int code = 0; code < ElementKindCount; ++code) {
    EXPECT_EQ(IsMass(code), code == 1) << code;
    EXPECT_EQ(IsLinkBar(code), code == 2) << code;
    EXPECT_EQ(IsFrame(code), code >= 3 && code <= 12) << code;
    EXPECT_EQ(IsBar(code), code >= 2 && code <= 12) << code;
    EXPECT_EQ(IsSpring(code), code == 13) << code;
    EXPECT_EQ(IsLineKind(code), code >= 2 && code <= 13) << code;
    EXPECT_EQ(IsField(code), code == 14) << code;
    EXPECT_EQ(IsAxisymmetric(code), code == 17) << code;
    EXPECT_EQ(IsSolidMechanics(code), code >= 15 && code <= 18) << code;
    EXPECT_EQ(IsContinuum(code), code >= 14 && code <= 18) << code;
  }
}

TEST(ElementKinds, FrameJointsFollowTheCodeWords) {
  using J = BarJoint;
  const struct {
    int code;
    BarJoint first, last;
  } cases[] = {{3, J::Rigid, J::Rigid},      {4, J::Hinged, J::Hinged},    {5, J::Hinged, J::Rigid},
               {6, J::Rigid, J::Hinged},     {7, J::Semirigid, J::Semirigid}, {8, J::Hinged, J::Semirigid},
               {9, J::Semirigid, J::Hinged}, {10, J::Rigid, J::Semirigid}, {11, J::Semirigid, J::Rigid},
               {12, J::Rigid, J::Rigid},     {2, J::Hinged, J::Hinged},        {13, J::None, J::None}};
  for (const auto& c : cases) {
    EXPECT_EQ(KindRecord(c.code).Joints[0], c.first) << "code " << c.code;
    EXPECT_EQ(KindRecord(c.code).Joints[1], c.last) << "code " << c.code;
  }
  // A joint found at both ends holds wherever the point is; at one end only there.
  EXPECT_TRUE(JoinsAt(ElementKindLinkLink, BarJoint::Hinged, false, false));
  EXPECT_TRUE(JoinsAt(ElementKindLinkRigid, BarJoint::Hinged, true, false));
  EXPECT_FALSE(JoinsAt(ElementKindLinkRigid, BarJoint::Hinged, false, true));
  EXPECT_TRUE(JoinsAt(ElementKindLinkRigid, BarJoint::Rigid, false, true));
  EXPECT_FALSE(JoinsAt(ElementKindSemirigid, BarJoint::Rigid, true, true));
}

TEST(ElementKinds, BarsOfAFrameLineTakeTheLineJointsAtItsEnds) {
  // only bar, first bar, last bar; the bars inside are rigid.
  const int codes[8][3] = {{4, 5, 6},  {5, 5, 3},  {6, 3, 6},   {7, 11, 10},
                           {8, 5, 10}, {9, 11, 6}, {10, 3, 10}, {11, 11, 3}};
  for (int k = 0; k < 8; ++k) {
    const int line = ElementKindLinkLink + k;
    EXPECT_EQ(BarKindInLine(line, 0, 1), codes[k][0]) << "line kind " << line;
    EXPECT_EQ(BarKindInLine(line, 0, 3), codes[k][1]) << "line kind " << line;
    EXPECT_EQ(BarKindInLine(line, 2, 3), codes[k][2]) << "line kind " << line;
    EXPECT_EQ(BarKindInLine(line, 1, 3), ElementKindRigid) << "line kind " << line;
  }
  for (int line : {ElementKindLink, ElementKindRigid, ElementKindRigidEnvironment, ElementKindSpring})
    for (int bar = 0; bar < 3; ++bar) EXPECT_EQ(BarKindInLine(line, bar, 3), line) << "line kind " << line;
}

TEST(ElementFactory, PointAndLineKindsMakeTheirClassesWithTheirConstructionValues) {
  const struct {
    int kind, dimension;
    bool coincident;
    const std::type_info& type;
    int dofs, results, properties;
  } cases[] = {
      {ElementKindLink, 2, false, typeid(ElementMatrixBarLink<double>), 2, 1, 1},
      {ElementKindRigid, 2, false, typeid(ElementMatrixBarRigid<double>), 3, 3, 2},
      {ElementKindSemirigidRigid, 2, false, typeid(ElementMatrixBarRigid<double>), 3, 3, 2},
      {ElementKindRigid, 3, false, typeid(ElementMatrixBarRigid<double>), 6, 6, 4},
      {ElementKindRigidEnvironment, 2, false, typeid(ElementMatrixBarRigidEnvironment<double>), 3, 3, 3},
      {ElementKindSpring, 2, false, typeid(ElementMatrixSpring<double>), 2, 0, 1},
      {ElementKindSpring, 2, true, typeid(ElementMatrixSpring<double>), 3, 0, 1},
      {ElementKindSpring, 3, true, typeid(ElementMatrixSpring<double>), 6, 0, 1},
  };
  for (const auto& c : cases) {
    auto element = MakeLineElement<double>(c.kind, c.dimension, 4, c.coincident, 1);
    ASSERT_NE(element, nullptr) << "kind " << c.kind;
    EXPECT_EQ(typeid(*element), c.type) << "kind " << c.kind;
    EXPECT_EQ(element->Kind, c.kind);
    EXPECT_EQ(element->Dimension, c.dimension);
    EXPECT_EQ(element->Nodes.size(), 2u);
    EXPECT_EQ(element->DofsPerNode, c.dofs) << "kind " << c.kind;
    EXPECT_EQ(element->ResultCount, c.results) << "kind " << c.kind;
    EXPECT_EQ(element->Properties.size(), static_cast<std::size_t>(c.properties)) << "kind " << c.kind;
    EXPECT_EQ(element->StateCount, 4);
    EXPECT_EQ(element->SharedSource, nullptr);
  }
  // A link takes as many properties as its nodes carry.
  EXPECT_EQ(MakeLineElement<double>(ElementKindLink, 2, 1, false, 3)->Properties.size(), 3u);

  auto mass = MakePointElement<double>(ElementKindMass, 3, 2);
  ASSERT_NE(mass, nullptr);
  EXPECT_EQ(typeid(*mass), typeid(ElementMatrixMass<double>));
  EXPECT_EQ(mass->Kind, ElementKindMass);
  EXPECT_EQ(mass->Nodes.size(), 1u);
  EXPECT_EQ(mass->DofsPerNode, 3);
  EXPECT_EQ(mass->ResultCount, 0);
  EXPECT_EQ(mass->Properties.size(), 1u);

  for (int kind : {ElementKindNone, ElementKindMass, ElementKindField, ElementKindSolid})
    EXPECT_EQ(MakeLineElement<double>(kind, 2, 1, false, 1), nullptr) << "kind " << kind;
  EXPECT_EQ(MakePointElement<double>(ElementKindLink, 2, 1), nullptr);
}

TEST(ElementFactory, AreaAndVolumeKindsMakeTheirContinua) {
  const struct {
    int kind, dimension, nodes;
    const std::type_info& type;
    int dofs, results, properties;
    bool shares;
  } cases[] = {
      {ElementKindField, 2, 6, typeid(ElementFiniteField<double>), 1, 2, 0, true},
      {ElementKindPlaneStress, 2, 4, typeid(ElementFiniteElasticityPlanestress<double>), 2, 3, 1, true},
      {ElementKindPlaneStrain, 2, 8, typeid(ElementFiniteElasticityPlanestrain<double>), 2, 4, 0, true},
      {ElementKindAxisymmetric, 2, 3, typeid(ElementFiniteElasticityAxisymmetric<double>), 2, 4, 0, false},
      {ElementKindField, 3, 10, typeid(ElementFiniteField<double>), 1, 3, 0, true},
      {ElementKindSolid, 3, 20, typeid(ElementFiniteElasticitySolid<double>), 3, 6, 0, true},
  };
  for (const auto& c : cases) {
    auto make = [&](Element<double>* source) {
      return c.dimension == 2 ? MakeAreaElement<double>(c.kind, c.nodes, 2, source)
                              : MakeVolumeElement<double>(c.kind, c.nodes, 2, source);
    };
    auto owner = make(nullptr);
    ASSERT_NE(owner, nullptr) << "kind " << c.kind;
    EXPECT_EQ(typeid(*owner), c.type) << "kind " << c.kind;
    EXPECT_EQ(owner->Kind, c.kind);
    EXPECT_EQ(owner->Dimension, c.dimension);
    EXPECT_EQ(owner->Nodes.size(), static_cast<std::size_t>(c.nodes));
    EXPECT_EQ(owner->DofsPerNode, c.dofs) << "kind " << c.kind;
    EXPECT_EQ(owner->ResultCount, c.results) << "kind " << c.kind;
    EXPECT_EQ(owner->Properties.size(), static_cast<std::size_t>(c.properties)) << "kind " << c.kind;
    auto sharing = make(owner.get());
    EXPECT_EQ(sharing->SharedSource, c.shares ? owner.get() : nullptr) << "kind " << c.kind;
  }
  // Plane kinds live in areas, the solid in volumes; nothing else is a continuum.
  for (int kind : {ElementKindSolid, ElementKindLink, ElementKindMass, ElementKindNone})
    EXPECT_EQ(MakeAreaElement<double>(kind, 4, 1, nullptr), nullptr) << "kind " << kind;
  for (int kind : {ElementKindPlaneStress, ElementKindPlaneStrain, ElementKindAxisymmetric, ElementKindSpring})
    EXPECT_EQ(MakeVolumeElement<double>(kind, 8, 1, nullptr), nullptr) << "kind " << kind;
}

}  // namespace
}  // namespace talu
