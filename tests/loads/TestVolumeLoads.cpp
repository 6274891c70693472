// Temperature increments, accelerations and volumetric loads of volumes onto the source elements
// of their meshes, and gravity onto solid volumes.
#include <cmath>
#include <functional>
#include <limits>

#include "LoadsFixture.h"
#include "PlainAreas.h"
#include "elements/Element.h"

using namespace talu;
using talu::testing::AddPlainArea;
using talu::testing::AddPlainSolidElement;
using talu::testing::AddPlainVolume;
using Rows = std::vector<std::vector<double>>;

namespace {

constexpr double Expansion = 1.2e-5, Density = 2500, G = 9.81;

class VolumeLoads : public LoadsTest {
 protected:
  // Three load states and a solid volume of concrete-like material with three elements, the
  // second reusing the matrices of the first.
  Volume<double>* volume = nullptr;
  Element<double>* first = nullptr;
  Element<double>* sharing = nullptr;
  Element<double>* third = nullptr;

  void MakeSolid() {
    fem->LoadStateCount = 3;
    volume = AddPlainVolume(*fem, {}, ElementKindSolid);
    Material<double>* material = AddMaterial(1);
    material->Expansion = Expansion;
    material->Density = Density;
    volume->Material = material;
    first = AddPlainSolidElement(*fem, *volume, nullptr);
    sharing = AddPlainSolidElement(*fem, *volume, first);
    third = AddPlainSolidElement(*fem, *volume, nullptr);
  }

  std::string ApplyLoads() {
    try {
      fem->ApplyLoads(nullptr);
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      return error.message;
    }
    return "";
  }
};

TEST_F(VolumeLoads, EachLoadLandsOnceOnEverySourceElement) {
  MakeSolid();
  volume->TemperatureIncrements = {0, 25};
  volume->Accelerations = {{}, {}, {0, 0, -G}};
  volume->VolumetricLoads = {{}, {}, {1, 2, 3}};
  // Applying twice shows the clearing before each pass: nothing accumulates across passes.
  for (int pass = 0; pass < 2; ++pass) ASSERT_EQ(ApplyLoads(), "");

  const double strain = Expansion * 25;
  for (Element<double>* element : {first, third}) {
    EXPECT_EQ(element->InitialStrains, (Rows{{0, 0, 0, 0, 0, 0}, {strain, strain, strain, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(element->BodyLoads, (Rows{{0, 0, 0}, {0, 0, 0}, {1, 2, 3 - Density * G}}));
  }
  // The sharing element holds no arrays; its share lives in its source, counted once there.
  EXPECT_TRUE(sharing->InitialStrains.empty());
  EXPECT_TRUE(sharing->BodyLoads.empty());
}

TEST_F(VolumeLoads, UnmeshedVolumeRefusesEachLoad) {
  struct Case {
    std::function<void(Volume<double>&)> set;
    const char* message;
  };
  const std::vector<Case> cases{
      {[](Volume<double>& v) { v.TemperatureIncrements = {0, 0, -15}; },
       "Error en datos: Volumen no mallado [1] con incremento de temperatura"},
      {[](Volume<double>& v) { v.TemperatureIncrements = {std::numeric_limits<double>::quiet_NaN()}; },
       "Error en datos: Volumen no mallado [1] con incremento de temperatura"},
      {[](Volume<double>& v) { v.Accelerations = {{}, {0, -G, 0}}; },
       "Error en datos: Volumen no mallado [1] con aceleración"},
      {[](Volume<double>& v) { v.VolumetricLoads = {{}, {}, {0, 0, 4}}; },
       "Error en datos: Volumen no mallado [1] con carga volumétrica"},
  };
  for (const Case& c : cases) {
    fem = std::make_unique<FemSectionsOnly>(0);
    fem->LoadStateCount = 3;
    c.set(*AddPlainVolume(*fem, {}, ElementKindSolid));
    EXPECT_EQ(ApplyLoads(), c.message);
  }
}

TEST_F(VolumeLoads, ZeroEmptyOrMissingLoadsNeedNoMesh) {
  fem->LoadStateCount = 3;
  Volume<double>* unmeshed = AddPlainVolume(*fem, {}, ElementKindSolid);
  unmeshed->TemperatureIncrements = {0, 0};
  unmeshed->Accelerations = {{}, {}};
  unmeshed->VolumetricLoads = {{}};
  EXPECT_EQ(ApplyLoads(), "");
}

TEST_F(VolumeLoads, MaterialLessVolumeAddsOnlyItsVolumetricLoad) {
  MakeSolid();
  volume->Material = nullptr;
  volume->TemperatureIncrements = {0, 25};
  volume->Accelerations = {{}, {0, 0, -G}};
  volume->VolumetricLoads = {{}, {1, 2, 3}};
  ASSERT_EQ(ApplyLoads(), "");
  EXPECT_EQ(first->InitialStrains.at(1), (std::vector<double>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(first->BodyLoads.at(1), (std::vector<double>{1, 2, 3}));
}

TEST_F(VolumeLoads, GravityWeighsSolidsButNotFields) {
  MakeSolid();
  // Unmeshed: a copied gravity would be refused.
  Volume<double>* field = AddPlainVolume(*fem, {}, ElementKindField);
  Volume<double>* bare = AddPlainVolume(*fem, {}, 0);
  Area<double>* plate = AddPlainArea(*fem, {}, ElementKindPlaneStress);
  Area<double>* fieldArea = AddPlainArea(*fem, {}, ElementKindField);
  // The plate meshed, as an area that receives gravity must be; it has no material to weigh.
  fem->Elements.push_back(std::make_unique<talu::testing::PlainSolidElement>(fem->LoadStateCount, nullptr));
  plate->Elements.push_back(fem->Elements.back().get());
  fem->GravityAccelerations = {{}, {0, 0, -G}};
  ASSERT_EQ(ApplyLoads(), "");

  EXPECT_EQ(volume->Accelerations, (Rows{{}, {0, 0, -G}}));
  EXPECT_EQ(plate->Accelerations, (Rows{{}, {0, 0, -G}}));
  for (Volume<double>* v : {field, bare}) EXPECT_TRUE(v->Accelerations.empty());
  EXPECT_TRUE(fieldArea->Accelerations.empty());
  for (Element<double>* element : {first, third})
    EXPECT_EQ(element->BodyLoads, (Rows{{0, 0, 0}, {0, 0, -Density * G}, {0, 0, 0}}));
}

TEST_F(VolumeLoads, ClearingTheMeshDetachesTheVolumeElements) {
  MakeSolid();
  fem->DofCount = 1;
  fem->ClearMesh(false);
  EXPECT_TRUE(volume->Elements.empty());
  EXPECT_EQ(fem->Elements.size(), 3u);  // still owned by the model until the mesh is deleted
}

}  // namespace
