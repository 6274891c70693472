// Body forces, temperature increments and angular velocities of areas and elements, and gravity,
// as the reader stores them, with every refusal.
#include <memory>
#include <string>
#include <vector>

#include "LoadsFixture.h"
#include "geometry/Area.h"

using namespace talu;

namespace {

// Three separate rectangles: area 1 of material 1 (density and expansion given), area 2 of
// material 2 (neither given), area 3 without element kind; the kind of areas 1 and 2 is given.
std::string Rectangles(const std::string& kind) {
  // Area 3 gets no row under ELEMENTOS_ÁREAS, so it has neither kind nor material; the tests use
  // it for "no forma parte del modelo" and "sin material definido". The last number of an element
  // row is the material: 1 for area 1, 2 for area 2. Each row ends in a line break, so a section
  // can be appended directly.
  return "ÁREAS\r\n"
         "  1   RECTÁNGULO   0 0  4 2\r\n"
         "  2   RECTÁNGULO  10 0 14 2\r\n"
         "  3   RECTÁNGULO  20 0 24 2\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8  DILATACIÓN 1.2e-5\r\n"
         "  2   YOUNG 2e8  POISSON 0.3\r\n"
         "  3   CONDUCTIVIDAD 50\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1   " + kind + "  CUADRÁNGULO_LINEAL  1\r\n"
         "  2   " + kind + "  CUADRÁNGULO_LINEAL  2\r\n";
}

// The two texts differ in the kind alone: centrifugal loads are accepted on the axisymmetric one
// and refused on the plane strain one, with the same areas and materials.
const std::string kPlaneStrain = Rectangles("DEFORMACIÓN_PLANA");
const std::string kAxisymmetric = Rectangles("AXISIMÉTRICO");

// Two triangles of a finite-element model: element 1 of material 1, element 2 of material 2.
const std::string kElements =
    "NODOS\r\n1 0 0\r\n2 4 0\r\n3 4 3\r\n4 0 3\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8  DILATACIÓN 1.2e-5\r\n"
    "  2   YOUNG 2e8  POISSON 0.3\r\n"
    "ELEMENTOS\r\n"
    "  1   AXISIMÉTRICO  TRIÁNGULO_LINEAL  1 2 3  1\r\n"
    "  2   AXISIMÉTRICO  TRIÁNGULO_LINEAL  1 3 4  2\r\n";

// The rectangles 1 and 2 as potential fields.
const std::string kField =
    "ÁREAS\r\n  1   RECTÁNGULO  0 0 4 2\r\n  2   RECTÁNGULO  10 0 14 2\r\n"
    "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
    "ELEMENTOS_ÁREAS\r\n  1   CAMPO  CUADRÁNGULO_LINEAL  1\r\n  2   CAMPO  CUADRÁNGULO_LINEAL  1\r\n";

// One plane strain rectangle whose material has a density.
const std::string kPlate =
    "ÁREAS\r\n1 RECTÁNGULO 0 0 4 2\r\nMATERIALES\r\n1 YOUNG 2e8 POISSON 0.3 DENSIDAD 7.8\r\n"
    "ELEMENTOS_ÁREAS\r\n1 DEFORMACIÓN_PLANA CUADRÁNGULO_LINEAL 1\r\n";

// A solid block: every body-load section of areas and elements is refused.
const std::string kBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n";

// The model text must end in a line break, because the section is joined to it and has to start on
// a line of its own. The message is what Read returns for the joined text.
struct TextCase {
  std::string model;
  std::string section;
  std::string message;
};

class BodyLoads : public LoadsTest {
 protected:
  // Reads each case as one complete input and compares the returned message. The setup is pure
  // text, so a case can pick its own model.
  void ExpectMessages(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
      // A refused reading leaves what was stored before the error, so each case needs a new model;
      // otherwise the areas and loads of the case before would still be there.
      fem = std::make_unique<FemSectionsOnly>(0);
      // Several cases share a model, so the section is printed on failure to tell which one it
      // was.
      EXPECT_EQ(Read(c.model + c.section), c.message) << c.section;
    }
  }
  // Looks up by the number given in the text, not by position. The result is dereferenced
  // unchecked, so the number must exist. Elements of a finite-element model are found here too,
  // since they are kept in the same Areas list.
  Area<double>& A(int number) { return *fem->FindByNumber(fem->Areas, number); }
};

}  // namespace

TEST_F(BodyLoads, SectionsOfTheDesignAndElementModelsAreRefusedInThreeDimensions) {
  // The sections hold a heading and no rows, so the refusal must come from the heading itself. A
  // single node with three coordinates is enough to make the problem three-dimensional.
  ExpectMessages({
      {kBlock, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n",
       "Error en datos: Cargas volumétricas en áreas en problema tridimensional (no implementado)"},
      {kBlock, "CARGAS_TÉRMICAS_ÁREAS\r\n",
       "Error en datos: Cargas térmicas en áreas en problema tridimensional (no implementado)"},
      {kBlock, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n", "Error en datos: Cargas centrífugas en áreas en problema tridimensional"},
      {"NODOS\r\n1 0 0 0\r\n", "CARGAS_VOLUMÉTRICAS_ELEMENTOS\r\n",
       "Error en datos: Cargas volumétricas en elementos en problema tridimensional (no implementado)"},
      {"NODOS\r\n1 0 0 0\r\n", "CARGAS_TÉRMICAS_ELEMENTOS\r\n",
       "Error en datos: Cargas térmicas en elementos en problema tridimensional (no implementado)"},
      {"NODOS\r\n1 0 0 0\r\n", "CARGAS_CENTRÍFUGAS_ELEMENTOS\r\n",
       "Error en datos: Cargas centrífugas en elementos en problema tridimensional"},
      // The model flag comes first.
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ELEMENTOS\r\n",
       "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
      {kElements, "CARGAS_TÉRMICAS_ÁREAS\r\n",
       "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
  });
}

// The second reading, through Gmsh, has the areas but not yet the elements.
TEST_F(BodyLoads, SecondReadingTakesTheAreaSectionsAndLeavesTheElementOnes) {
  // The element keywords get the read loop's message for an unknown instruction, not one of the
  // body-load messages: the section is not entered at all.
  for (const char* keyword : {"CARGAS_VOLUMÉTRICAS_ELEMENTOS", "CARGAS_TÉRMICAS_ELEMENTOS", "CARGAS_CENTRÍFUGAS_ELEMENTOS"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    // The flag belongs to the model object, so it is set after the new model is made and before
    // Read.
    fem->SecondPass = 1;
    EXPECT_EQ(Read(keyword), std::string("Error en datos: Instrucción no válida [") + keyword + "]");
  }
  // The area and gravity headings are accepted even though no area has been entered here; without
  // rows there is nothing to look up, and the empty message means no error.
  for (const char* keyword : {"CARGAS_VOLUMÉTRICAS_ÁREAS", "CARGAS_TÉRMICAS_ÁREAS", "CARGAS_CENTRÍFUGAS_ÁREAS",
                              "CARGAS_GRAVITATORIAS"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    fem->SecondPass = 1;
    EXPECT_EQ(Read(std::string(keyword) + "\r\n"), "") << keyword;
  }
}

TEST_F(BodyLoads, FrameMessagesCarryTheSectionAndTheEntityWord) {
  // The cases follow a row from left to right: entity number, presence of a state, existence of
  // the entity, the state itself, then the values. "1" alone lacks a state, "4 1 0 1" names an
  // area beyond the three defined, and "1 1" stops before its values. State 99 is already refused,
  // so the highest usable one is below it. Text after % counts as absent, so "1 1 % none" has no
  // value.
  ExpectMessages({
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\nLIBRE 1 0 1", "Error en datos: Carga volumétrica en área no válida [LIBRE]"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1", "Error en datos: Carga volumétrica en área [1] sin estado definido"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n4 1 0 1", "Error en datos: Carga volumétrica en área inexistente [4]"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 LIBRE 0 1",
       "Error en datos: Carga volumétrica en área [1] con estado no válido [LIBRE]"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 -1 0 1",
       "Error en datos: Carga volumétrica en área [1] con estado negativo [-1]"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 99 0 1",
       "Error en datos: Carga volumétrica en área [1] con estado máximo alcanzado [99]"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1", "Error en datos: Carga volumétrica en área [1] sin valores definidos"},
      {kPlaneStrain, "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 % none", "Error en datos: Carga térmica en área [1] sin valor definido"},
      {kAxisymmetric, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1", "Error en datos: Carga centrífuga en área [1] sin valor definido"},
      {kElements, "CARGAS_CENTRÍFUGAS_ELEMENTOS\r\n3 1 10", "Error en datos: Carga centrífuga en elemento inexistente [3]"},
      {kElements, "CARGAS_TÉRMICAS_ELEMENTOS\r\n2 99 10",
       "Error en datos: Carga térmica en elemento [2] con estado máximo alcanzado [99]"},
  });
}

TEST_F(BodyLoads, BodyForceRowsAndTheirRefusals) {
  // Plane strain needs exactly two components for an area and state: "-9.81" alone is one short
  // and "0 -9.81 1" one too many. The area without any element section and area 3, left out of an
  // existing one, give different messages, because the first means that a whole section is
  // missing.
  ExpectMessages({
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 LIBRE",
       "Error en datos: Carga volumétrica no válida [LIBRE] en área [1]"},
      {kElements, "CARGAS_VOLUMÉTRICAS_ELEMENTOS\r\n1 1 LIBRE 0",
       "Error en datos: Carga volumétrica no válida [LIBRE] en elemento [1]"},
      {"ÁREAS\r\n1 RECTÁNGULO 0 0 4 2\r\n", "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81",
       "Error en datos: Carga volumétrica en área [1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n3 1 0 -9.81",
       "Error en datos: Carga volumétrica en área [3] que no forma parte del modelo"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81 1",
       "Error en datos: Carga volumétrica en área [1] con número de componentes incorrecto"},
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 -9.81",
       "Error en datos: Carga volumétrica en área [1] con número de componentes incorrecto"},
      // Rows are appended, not summed: a second row for the area and state is one too many.
      {kPlaneStrain, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81\r\n1 1 0 -9.81",
       "Error en datos: Carga volumétrica en área [1] con número de componentes incorrecto"},
      // A field takes one value per node.
      {kField, "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81",
       "Error en datos: Carga volumétrica en área [1] con número de componentes incorrecto"},
  });

  // The helper leaves the model of its last refused case in fem, so the accepted rows start from a
  // new one.
  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(Read(kPlaneStrain + "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0.0 -9.81\r\n2 0 2*3 1\r\n"), "");
  // The outer index is the load state. Area 1 is loaded in state 1, so an empty entry stands for
  // state 0; area 2 is loaded in state 0 alone and keeps a single entry.
  EXPECT_EQ(A(1).VolumetricLoads, (std::vector<std::vector<double>>{{}, {0.0, -9.81}}));
  // Values may be expressions without blanks: "2*3 1" is two components, 6 and 1.
  EXPECT_EQ(A(2).VolumetricLoads, (std::vector<std::vector<double>>{{6, 1}}));
  // The count is the highest state used plus one: states 0 and 1 give 2.
  EXPECT_EQ(fem->LoadStateCount, 2);
  EXPECT_EQ(fem->DesignModel, 1);

  fem = std::make_unique<FemSectionsOnly>(0);
  // One value is complete for a field, where the pair "0 -9.81" was refused above. State 2 is used
  // to show that the row's state, not its order, picks the entry.
  ASSERT_EQ(Read(kField + "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 2 5\r\n"), "");
  EXPECT_EQ(A(1).VolumetricLoads.at(2), (std::vector<double>{5}));

  // "All" loads every element of the finite-element model.
  fem = std::make_unique<FemSectionsOnly>(0);
  // Element 2 is loaded as well although its material has no density: a body force is given
  // directly and does not need one.
  ASSERT_EQ(Read(kElements + "CARGAS_VOLUMÉTRICAS_ELEMENTOS\r\nTODOS 1 1 -2\r\n"), "");
  for (int number : {1, 2}) EXPECT_EQ(A(number).VolumetricLoads.at(1), (std::vector<double>{1, -2})) << number;
  EXPECT_EQ(fem->ElementModel, 1);
}

TEST_F(BodyLoads, TemperatureRowsSumAndARefusedRowLeavesNone) {
  // The field case uses a material with a conductivity alone, which has no expansion coefficient
  // either, yet the message names the field problem: that check comes before the one on the
  // material. Area 3 has no element row and so no material to ask.
  ExpectMessages({
      {kPlaneStrain, "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 LIBRE",
       "Error en datos: Carga térmica en área [1] con incremento de temperatura no válido [LIBRE]"},
      {kPlaneStrain, "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 20 5", "Error en datos: Carga térmica en área [1] con más de un valor definido"},
      {kPlaneStrain, "CARGAS_TÉRMICAS_ÁREAS\r\n3 1 20", "Error en datos: Carga térmica en área [3] sin material definido"},
      {kPlaneStrain, "CARGAS_TÉRMICAS_ÁREAS\r\n2 1 20",
       "Error en datos: Carga térmica en área [2] con material [2] sin coeficiente de dilatación térmica definido"},
      {kElements, "CARGAS_TÉRMICAS_ELEMENTOS\r\n2 1 20",
       "Error en datos: Carga térmica en elemento [2] con material [2] sin coeficiente de dilatación térmica definido"},
      {kField, "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 20",
       "Error en datos: Carga térmica en área [1] en un problema de campos"},
  });

  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(Read(kPlaneStrain + "CARGAS_TÉRMICAS_ÁREAS\r\n1 2 10\r\n1 2 5\r\n"), "");
  // Both rows name state 2, giving 10 + 5 = 15. States 0 and 1 are filled with zeros to reach
  // index 2, so a zero here does not tell an unloaded state from a zero increment.
  EXPECT_EQ(A(1).TemperatureIncrements, (std::vector<double>{0, 0, 15}));

  fem = std::make_unique<FemSectionsOnly>(0);
  // The first row stores 10 in state 1 and the second is refused for its extra value.
  EXPECT_EQ(Read(kPlaneStrain + "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 10\r\n1 1 5 5\r\n"),
            "Error en datos: Carga térmica en área [1] con más de un valor definido");
  // The entry exists but is back to zero: neither the 10 of the good row nor the 5 of the refused
  // one remains. Using at() also checks that the state's place was kept.
  EXPECT_EQ(A(1).TemperatureIncrements.at(1), 0.0);
}

TEST_F(BodyLoads, AngularVelocityRowsReplaceAndARefusedRowLeavesNone) {
  // The order of the checks shows in the messages: a field is refused as such before its kind is
  // compared, and area 3, without kind, fails as not axisymmetric before its missing material is
  // looked at. Density is asked for last, so area 2 gets that far in the axisymmetric model.
  ExpectMessages({
      {kAxisymmetric, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 LIBRE",
       "Error en datos: Carga centrífuga en área [1] con velocidad angular no válida [LIBRE]"},
      {kAxisymmetric, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 10 5",
       "Error en datos: Carga centrífuga en área [1] con más de un valor definido"},
      {kPlaneStrain, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 10", "Error en datos: Carga centrífuga en área [1] con elemento no axisimétrico"},
      {kAxisymmetric, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n3 1 10",
       "Error en datos: Carga centrífuga en área [3] con elemento no axisimétrico"},
      {kAxisymmetric, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n2 1 10",
       "Error en datos: Carga centrífuga en área [2] con material [2] sin densidad definida"},
      {kElements, "CARGAS_CENTRÍFUGAS_ELEMENTOS\r\n2 1 10",
       "Error en datos: Carga centrífuga en elemento [2] con material [2] sin densidad definida"},
      {kField, "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 10",
       "Error en datos: Carga centrífuga en área [1] en un problema de campos"},
  });

  fem = std::make_unique<FemSectionsOnly>(0);
  // The second row replaces the first: the result is about 104.72, where adding as the
  // temperatures do would give 114.72.
  ASSERT_EQ(Read(kAxisymmetric + "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 10\r\n1 1 1000*pi/30\r\n"), "");
  // Compared with a tolerance because the reader's evaluation of the expression may round
  // differently from the compiler's.
  EXPECT_NEAR(A(1).AngularVelocities.at(1), 1000 * 3.14159265358979323846 / 30, 1e-12);

  fem = std::make_unique<FemSectionsOnly>(0);
  // This row has a valid number and an axisymmetric kind, so it is refused at the density check,
  // after the place for state 1 has been made.
  EXPECT_EQ(Read(kAxisymmetric + "CARGAS_CENTRÍFUGAS_ÁREAS\r\n2 1 10\r\n"),
            "Error en datos: Carga centrífuga en área [2] con material [2] sin densidad definida");
  // The place stays, holding zero and not the 10 of the refused row.
  EXPECT_EQ(A(2).AngularVelocities.at(1), 0.0);

  fem = std::make_unique<FemSectionsOnly>(0);
  // Element 1 has the material with density, so it is accepted; state 0 gives a list of one entry.
  ASSERT_EQ(Read(kElements + "CARGAS_CENTRÍFUGAS_ELEMENTOS\r\n1 0 3\r\n"), "");
  EXPECT_EQ(A(1).AngularVelocities, (std::vector<double>{3}));
}

TEST_F(BodyLoads, GravityRowsAndTheirRefusals) {
  const std::string bars =
      "LÍNEAS\r\n1 RECTA 0 0 4 0\r\n2 RECTA 0 1 4 1\r\n3 RECTA 0 2 4 2\r\n"
      "MATERIALES\r\n1 YOUNG 2e8 DENSIDAD 7.8\r\n2 YOUNG 2e8\r\n"
      "PROPIEDADES\r\n1 0.01\r\n";
  // Area 2 of the plane strain model has no density, yet the malformed rows report their own
  // fault: the density check is reached after the row has been read and its components counted. In
  // the combination case state 2 is accepted and 3 refused, since 3 is itself the combination.
  // Repeating a row for state 1 appends, giving four components where two fit. The block needs
  // three components, and a model with no geometry at all refuses the pair too.
  ExpectMessages({
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\nTODOS 0 -9.81", "Error en datos: Instrucción incorrecta [TODOS] (es una subinstrucción)"},  // not a row
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n1, LIBRE 0 -9.81", "Error en datos: Carga gravitatoria con estado no válido [LIBRE]"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n-1 0 -9.81", "Error en datos: Carga gravitatoria con estado negativo [-1]"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n99 0 -9.81", "Error en datos: Carga gravitatoria con estado máximo alcanzado [99]"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n1\r\n", "Error en datos: Carga gravitatoria sin aceleración definida"},
      // A combined state is solved from its members: it takes no acceleration of its own.
      {kPlate, "COMBINACIONES_ESTADOS_CARGAS\r\n3 1 1\r\nCARGAS_GRAVITATORIAS\r\n2 0 -9.81\r\n3 0 -9.81",
       "Error en datos: Carga gravitatoria con estado [3] >= combinación de estado de cargas [3]"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n1 0 LIBRE", "Error en datos: Carga gravitatoria con aceleración no válida [LIBRE]"},
      {kField, "CARGAS_GRAVITATORIAS\r\n1 0 -9.81", "Error en datos: Carga gravitatoria en un problema de campos"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n1 0 -9.81 0",
       "Error en datos: Carga gravitatoria con aceleración con número de componentes incorrecto"},
      {kPlate, "CARGAS_GRAVITATORIAS\r\n1 0 -9.81\r\n1 0 -9.81",
       "Error en datos: Carga gravitatoria con aceleración con número de componentes incorrecto"},
      {kBlock, "CARGAS_GRAVITATORIAS\r\n1 0 -9.81",
       "Error en datos: Carga gravitatoria con aceleración con número de componentes incorrecto"},
      {"", "CARGAS_GRAVITATORIAS\r\n1 0 -9.81",
       "Error en datos: Carga gravitatoria con aceleración con número de componentes incorrecto"},
      {kPlaneStrain, "CARGAS_GRAVITATORIAS\r\n1 0 -9.81",
       "Error en datos: Carga gravitatoria en área [2] con material [2] sin densidad definida"},
      {bars + "ELEMENTOS_LÍNEAS\r\n1 ARTICULADO 1 1\r\n2 ARTICULADO 2 1\r\n", "CARGAS_GRAVITATORIAS\r\n1 0 -9.81",
       "Error en datos: Carga gravitatoria en línea [2] con material [2] sin densidad definida"},
      // A line without element kind, or without material, is not asked for a density.
      {bars + "ELEMENTOS_LÍNEAS\r\n1 ARTICULADO 1 1\r\n", "CARGAS_GRAVITATORIAS\r\n1 0 -9.81", ""},
  });
}

TEST_F(BodyLoads, GravityStoresOneAccelerationPerState) {
  // A list puts the same acceleration in states 1 and 3. The range 4:2 has no step and runs
  // downwards, so it is empty: its row stores nothing and raises no error.
  ASSERT_EQ(Read(kPlate + "CARGAS_GRAVITATORIAS\r\n1, 3  0.0  -9.81\r\n4:2  1 1\r\n"), "");
  // States 0 and 2 are empty places, not zero accelerations.
  EXPECT_EQ(fem->GravityAccelerations, (std::vector<std::vector<double>>{{}, {0.0, -9.81}, {}, {0.0, -9.81}}));
  // The highest state stored is 3, so the count is 4; had 4:2 been taken to include state 4, it
  // would be 5.
  EXPECT_EQ(fem->LoadStateCount, 4);
  // The flag is 1 for the states that received an acceleration, 1 and 3, and 0 for the places
  // between them.
  EXPECT_EQ(fem->StateDerived, (std::vector<char>{0, 1, 0, 1}));

  // The section belongs to neither model.
  for (const char* model : {"NODOS\r\n1 0 0\r\n", "PUNTOS\r\n1 0 0\r\n"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    // A lone node or point has no elements and no density to check, but its two coordinates make
    // the problem plane, so two components fit. The empty text above, without coordinates, refuses
    // this very row.
    EXPECT_EQ(Read(std::string(model) + "CARGAS_GRAVITATORIAS\r\n1 0 -9.81\r\n"), "") << model;
    EXPECT_EQ(fem->GravityAccelerations.at(1), (std::vector<double>{0, -9.81})) << model;
  }
}
