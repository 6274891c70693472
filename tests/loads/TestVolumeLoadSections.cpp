// Body forces and temperature increments of volumes as the reader stores them, with every refusal.
#include <memory>
#include <string>
#include <vector>

#include "LoadsFixture.h"
#include "geometry/Volume.h"

using namespace talu;

namespace {

// Three separate blocks: volume 1 of material 1 (expansion given), volume 2 of material 2 (not
// given), volume 3 without element kind or material; the kind of volumes 1 and 2 is given, and a
// field takes the conducting material 3 for both.
std::string Blocks(const std::string& kind, const std::string& first, const std::string& second) {
  // Ends with a line end, so a test can append a section directly. Volume 3 has no row among the
  // elements, which lets the tests reach the refusals of a volume outside the model and of one
  // without material.
  return "VOLÚMENES\r\n"
         "  1   BLOQUE   0 0 0   2 1 1\r\n"
         "  2   BLOQUE  10 0 0  12 1 1\r\n"
         "  3   BLOQUE  20 0 0  22 1 1\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8  DILATACIÓN 1.2e-5\r\n"
         "  2   YOUNG 2e8  POISSON 0.3\r\n"
         "  3   CONDUCTIVIDAD 50\r\n"
         "ELEMENTOS_VOLÚMENES\r\n"
         "  1   " + kind + "  HEXAEDRO_LINEAL  " + first + "\r\n"
         "  2   " + kind + "  HEXAEDRO_LINEAL  " + second + "\r\n";
}

// Volume 1 accepts both kinds of load; volume 2 accepts body forces but refuses temperatures,
// because its material gives no DILATACIÓN.
const std::string kSolid = Blocks("SÓLIDO", "1", "2");
const std::string kField = Blocks("CAMPO", "3", "3");
// The material gives its expansion and the area has an element kind, so the refusal comes from the
// dimension of the model and not from missing data.
const std::string kPlate =
    "ÁREAS\r\n1 RECTÁNGULO 0 0 4 2\r\nMATERIALES\r\n1 YOUNG 2e8 POISSON 0.3 DILATACIÓN 1.2e-5\r\n"
    "ELEMENTOS_ÁREAS\r\n1 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL 1\r\n";
// One node is enough to make this a finite element model, and the heading tried on it has no rows.
const std::string kElements = "NODOS\r\n1 0 0 0\r\n";

struct TextCase {
  std::string model;
  std::string section;
  std::string message;
};

class VolumeLoadSections : public LoadsTest {
 protected:
  // Afterwards fem holds what the last refused text left, so a test that goes on to read a valid
  // text makes a new model first.
  void ExpectMessages(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
      fem = std::make_unique<FemSectionsOnly>(0);
      EXPECT_EQ(Read(c.model + c.section), c.message) << c.model << c.section;
    }
  }
  // The number must exist, as the pointer found is not checked. Take the reference again after fem
  // is replaced.
  Volume<double>& V(int number) { return *fem->FindByNumber(fem->Volumes, number); }
};

}  // namespace

TEST_F(VolumeLoadSections, OpeningRefusesPlaneAndFiniteElementModels) {
  ExpectMessages({
      {kPlate, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 1",
       "Error en datos: Cargas volumétricas en volúmenes en problema bidimensional"},
      {kPlate, "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 20", "Error en datos: Cargas térmicas en volúmenes en problema bidimensional"},
      {kElements, "CARGAS_TÉRMICAS_VOLÚMENES\r\n",
       "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
  });
  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(Read(kSolid + "CARGAS_TÉRMICAS_VOLÚMENES\r\n"), "");
  EXPECT_EQ(fem->DesignModel, 1);
}

// Unlike the plane sections these are read in the second reading too; a model without points
// has no dimension yet and reads the rows.
TEST_F(VolumeLoadSections, SecondReadingReadsBothSections) {
  for (const char* keyword : {"CARGAS_VOLUMÉTRICAS_VOLÚMENES", "CARGAS_TÉRMICAS_VOLÚMENES"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    fem->SecondPass = 1;
    EXPECT_EQ(Read(std::string(keyword) + "\r\n"), "") << keyword;
  }
}

TEST_F(VolumeLoadSections, FrameMessagesCarryTheSectionAndTheVolumeWord) {
  for (const char* prefix : {"Error en datos: Carga volumétrica en volumen", "Error en datos: Carga térmica en volumen"}) {
    // The std::string makes == compare the text; two plain pointers would compare addresses.
    const std::string section = prefix == std::string("Error en datos: Carga volumétrica en volumen")
                                    ? "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n"
                                    : "CARGAS_TÉRMICAS_VOLÚMENES\r\n";
    const std::string p = prefix;
    // Rows with a state carry three values even in the temperature section, which takes one:
    // volume and state are checked before the values, or these messages would give way to the one
    // for too many values.
    ExpectMessages({
        {kSolid, section + "LIBRE 1 0 0 1", p + " no válido [LIBRE]"},
        {kSolid, section + "1", p + " [1] sin estado definido"},
        {kSolid, section + "4 1 0 0 1", p + " inexistente [4]"},
        {kSolid, section + "1 LIBRE 0 0 1", p + " [1] con estado no válido [LIBRE]"},
        {kSolid, section + "1 -1 0 0 1", p + " [1] con estado negativo [-1]"},
        {kSolid, section + "1 99 0 0 1", p + " [1] con estado máximo alcanzado [99]"},
    });
  }
  // Outside the loop because the two sections word it differently, valores against valor. Text
  // after % is a comment and does not count as a value.
  ExpectMessages({
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1", "Error en datos: Carga volumétrica en volumen [1] sin valores definidos"},
      {kSolid, "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 % none", "Error en datos: Carga térmica en volumen [1] sin valor definido"},
  });
}

TEST_F(VolumeLoadSections, BodyForceRowsAndTheirRefusals) {
  // Two refusals look alike: a model with no element section at all asks for one, while volume 3,
  // left out of an existing section, is reported as not part of the model.
  ExpectMessages({
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 LIBRE 0",
       "Error en datos: Carga volumétrica no válida [LIBRE] en volumen [1]"},
      {"VOLÚMENES\r\n1 BLOQUE 0 0 0 2 1 1\r\n", "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -9.81",
       "Error en datos: Carga volumétrica en volumen [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)"},
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n3 1 0 0 -9.81",
       "Error en datos: Carga volumétrica en volumen [3] que no forma parte del modelo"},
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 -9.81",
       "Error en datos: Carga volumétrica en volumen [1] con número de componentes incorrecto"},
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -9.81 1",
       "Error en datos: Carga volumétrica en volumen [1] con número de componentes incorrecto"},
      // Rows are appended, not summed: a second row for the volume and state is one too many.
      {kSolid, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -9.81\r\n1 1 0 0 -9.81",
       "Error en datos: Carga volumétrica en volumen [1] con número de componentes incorrecto"},
      // A field takes one value per node.
      {kField, "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -9.81",
       "Error en datos: Carga volumétrica en volumen [1] con número de componentes incorrecto"},
  });

  fem = std::make_unique<FemSectionsOnly>(0);
  // States count from 0 and index the stored rows; 2*3 is an expression read as 6.
  ASSERT_EQ(Read(kSolid + "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0.0 0 -9.81\r\n2 0 2*3 1 0\r\n"), "");
  EXPECT_EQ(V(1).VolumetricLoads, (std::vector<std::vector<double>>{{}, {0.0, 0, -9.81}}));
  EXPECT_EQ(V(2).VolumetricLoads, (std::vector<std::vector<double>>{{6, 1, 0}}));
  // States 0 and 1 are used, so the count is the highest state plus one.
  EXPECT_EQ(fem->LoadStateCount, 2);

  fem = std::make_unique<FemSectionsOnly>(0);
  // The comma makes a list: volumes 1 and 2, then state 2 and the value 5.
  ASSERT_EQ(Read(kField + "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1, 2  2  5\r\n"), "");
  for (int number : {1, 2}) EXPECT_EQ(V(number).VolumetricLoads.at(2), (std::vector<double>{5})) << number;
}

TEST_F(VolumeLoadSections, TemperatureRowsSumAndARefusedRowLeavesNone) {
  // The field case shows the order of the checks: material 3 has no expansion either, but the kind
  // of problem is reported first.
  ExpectMessages({
      {kSolid, "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 LIBRE",
       "Error en datos: Carga térmica en volumen [1] con incremento de temperatura no válido [LIBRE]"},
      {kSolid, "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 20 5", "Error en datos: Carga térmica en volumen [1] con más de un valor definido"},
      {kSolid, "CARGAS_TÉRMICAS_VOLÚMENES\r\n3 1 20", "Error en datos: Carga térmica en volumen [3] sin material definido"},
      {kSolid, "CARGAS_TÉRMICAS_VOLÚMENES\r\n2 1 20",
       "Error en datos: Carga térmica en volumen [2] con material [2] sin coeficiente de dilatación térmica definido"},
      {kField, "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 20",
       "Error en datos: Carga térmica en volumen [1] en un problema de campos"},
  });

  fem = std::make_unique<FemSectionsOnly>(0);
  // Both rows name state 2, so it holds 20 - 5 = 15, and states 0 and 1 are filled with 0.
  ASSERT_EQ(Read(kSolid + "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 2 20\r\n1 2 -5\r\n"), "");
  EXPECT_EQ(V(1).TemperatureIncrements, (std::vector<double>{0, 0, 15}));

  fem = std::make_unique<FemSectionsOnly>(0);
  EXPECT_EQ(Read(kSolid + "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 10\r\n1 1 5 5\r\n"),
            "Error en datos: Carga térmica en volumen [1] con más de un valor definido");
  // The 10 of the valid first row is gone too: the entry for state 1 remains but holds 0.
  EXPECT_EQ(V(1).TemperatureIncrements.at(1), 0.0);
}
