// Continuum elements of volumes: kinds, the shapes each kind of volume takes, and the checks.
#include "../loads/PlainAreas.h"
#include "TestReadElementsFixture.h"
#include "elements/ElementKinds.h"
#include "geometry/Volume.h"

using namespace talu;
using talu::testing::AddPlainVolume;
using talu::testing::MessageCase;

namespace {

class ReadVolumeElements : public talu::testing::ReadElementsTest {
 protected:
  // Volume 1 mapped, 2 meshed by Gmsh, 3 free.
  void BuildVolumes() {
    AddPoint(1, {0, 0, 0});
    for (const int meshKind : {VolumeMeshMapped, VolumeMeshGmsh, VolumeMeshFree})
      AddPlainVolume(*fem, {}, 0)->MeshKind = meshKind;
  }

  static constexpr const char* kRecords =
      "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n2 CONDUCTIVIDAD 50\r\n3 CONDUCTIVIDAD 50 DENSIDAD 7800\r\n"
      "4 YOUNG 2e11\r\n5 CONDUCTIVIDAD 50 DILATACIÓN 1e-5\r\nPROPIEDADES\r\n3 0.1\r\n";

  std::string ReadRows(const std::string& rows) {
    fem = std::make_unique<FemSectionsOnly>(0);
    BuildVolumes();
    return ReadError(std::string(kRecords) + "ELEMENTOS_VOLÚMENES\r\n" + rows + "\r\n");
  }
};

TEST_F(ReadVolumeElements, ShapesByKindOfVolume) {
  struct Case {
    const char* row;
    const char* message;
    bool tetrahedra;
    int order;
  };
  const Case cases[] = {
      {"1 SÓLIDO TETRAEDRO_CUADRÁTICO 1 NO", "", true, 2},
      {"3 SOLID TETRAHEDRAL_LINEAL 1", "", true, 1},
      {"2 CAMPO HEXAEDRO_LINEAL 2", "", false, 1},
      {"2 FIELD HEXAHEDRON_QUADRATIC 2", "", false, 2},
      {"1 SÓLIDO HEXAÉDRICO_CÚBICO 1", "", false, 3},
      {"1 SÓLIDO TETRAÉDRICO_CÚBICO 1", "Error en datos: Elemento tetraédrico cúbico (no implementado)", false, 1},
      {"2 SÓLIDO HEXAEDRO_CÚBICO 1",
       "Error en datos: Elemento hexaédrico cúbico en volumen no mapeado (no implementado)", false, 1},
      {"3 SÓLIDO HEXAEDRO_LINEAL 1",
       "Error en datos: Elemento hexaédrico lineal en volumen no mapeado (no implementado)", false, 1},
      {"3 SÓLIDO HEXAEDRO_CUADRÁTICO 1",
       "Error en datos: Elemento hexaédrico cuadrático en volumen no mapeado (no implementado)", false, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ReadRows(c.row), c.message) << c.row;
    if (*c.message) continue;
    const Volume<double>& volume = *fem->Volumes.at(static_cast<std::size_t>(c.row[0] - '1'));
    EXPECT_EQ(volume.Tetrahedra, c.tetrahedra) << c.row;
    EXPECT_EQ(volume.ElementOrder, c.order) << c.row;
    EXPECT_EQ(volume.ElementKind, c.row[2] == 'S' ? ElementKindSolid : ElementKindField) << c.row;
    EXPECT_TRUE(volume.PropertySets.empty());
  }
  // Cubic hexahedra are not made in the second reading, not even in a mapped volume.
  fem = std::make_unique<FemSectionsOnly>(0);
  BuildVolumes();
  fem->SecondPass = 1;
  EXPECT_EQ(ReadError(std::string(kRecords) + "ELEMENTOS_VOLÚMENES\r\n1 SÓLIDO HEXAEDRO_CÚBICO 1\r\n"),
            "Error en datos: Elemento hexaédrico cúbico (no implementado)");
}

TEST_F(ReadVolumeElements, Messages) {
  ExpectMessages(
      {
          {"1.5 SÓLIDO", "Error en datos: Elemento en volumen no válido [1.5]"},
          {"1", "Error en datos: Elemento en volumen [1] sin tipo definido"},
          {"7 SÓLIDO TETRAEDRO_LINEAL 1", "Error en datos: Elemento en volumen inexistente [7]"},
          {"1 TENSIÓN_PLANA TETRAEDRO_LINEAL 1", "Error en datos: Elemento en volumen [1] con tipo no válido [TENSIÓN_PLANA]"},
          {"1 SÓLIDO CUADRÁNGULO_LINEAL 1", "Error en datos: Elemento en volumen [1] con forma no válida [CUADRÁNGULO_LINEAL]"},
          {"1 SÓLIDO TETRAEDRO_LINEAL 9", "Error en datos: Elemento en volumen [1] con material inexistente [9]"},
          {"1 CAMPO TETRAEDRO_LINEAL ACERO",
           "Error en datos: Elemento campo en volumen [1] con material predefinido (sólo se admite en problemas "
           "estructurales)"},
          {"1 SÓLIDO TETRAEDRO_LINEAL 1 4", "Error en datos: Elemento en volumen [1] con propiedad inexistente [4]"},
          {"1 SÓLIDO TETRAEDRO_LINEAL 1 NO 3", "Error en datos: Elemento en volumen [1] con propiedad inesperada [3]"},
          {"1 SÓLIDO TETRAEDRO_LINEAL", "Error en datos: Elemento sólido en volumen [1] sin material definido"},
          {"1 SÓLIDO TETRAEDRO_LINEAL 2",
           "Error en datos: Elemento sólido en volumen [1] con material [2] sin módulo de elasticidad longitudinal "
           "definido"},
          {"1 SÓLIDO TETRAEDRO_LINEAL 4",
           "Error en datos: Elemento sólido en volumen [1] con material [4] sin coeficiente de Poisson definido"},
          {"1 SÓLIDO TETRAEDRO_CUADRÁTICO 1 3",
           "Error en datos: Elemento sólido en volumen [1] con propiedad definida innecesariamente (escribir 'NO' en "
           "la propiedad)"},
          {"1 CAMPO TETRAEDRO_LINEAL 1",
           "Error en datos: Elemento campo en volumen [1] con material [1] sin conductividad definida"},
          {"1 CAMPO TETRAEDRO_LINEAL 3",
           "Error en datos: Elemento campo en volumen [1] con material [3] con densidad definida innecesariamente"},
          {"1 CAMPO TETRAEDRO_LINEAL 5",
           "Error en datos: Elemento campo en volumen [1] con material [5] con coeficiente de dilatación térmica "
           "definido innecesariamente"},
          {"1 CAMPO TETRAEDRO_LINEAL 2 3",
           "Error en datos: Elemento campo en volumen [1] con propiedad definida innecesariamente (escribir 'NO' en "
           "la propiedad)"},
      },
      std::string(kRecords) + "ELEMENTOS_VOLÚMENES\r\n", [&] { BuildVolumes(); });
}

TEST_F(ReadVolumeElements, FieldVolumesDoNotMixWithStructuralElements) {
  fem = std::make_unique<FemSectionsOnly>(0);
  BuildVolumes();
  EXPECT_EQ(ReadError(std::string(kRecords) + "ELEMENTOS_PUNTOS\r\n1 MASA NO 3\r\nELEMENTOS_VOLÚMENES\r\n"
                      "1 CAMPO TETRAEDRO_LINEAL 2\r\n"),
            "Error en datos: No se pueden mezclar problemas de campos con estructurales");
  EXPECT_EQ(ReadRows("1:2 CAMPO TETRAEDRO_LINEAL 2\r\n3 SÓLIDO TETRAEDRO_LINEAL 1"),
            "Error en datos: No se pueden mezclar problemas de campos con estructurales");
}

}  // namespace
