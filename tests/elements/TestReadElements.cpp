// The element-assignment sections: recognition, model kinds, the shared row mechanics and the
// point masses.
#include <algorithm>

#include "TestReadElementsFixture.h"

using namespace talu;
using talu::testing::MessageCase;

namespace {

// Points of two coordinates make the problem plane; tests that need a spatial one skip BuildPoints
// and add points of three coordinates themselves.
class ReadElements : public talu::testing::ReadElementsTest {
 protected:
  // Three plane points, material 1, a mass set 5 (one value) and a set 2 of two values.
  void BuildPoints() {
    AddPoint(1, {0, 0});
    AddPoint(2, {1, 0});
    AddPoint(3, {2, 0});
  }
  // Goes before the element section, because its rows look up materials and sets by number. In a
  // property row the first number names the set: "2 1 2" is set 2 with the values 1 and 2.
  static constexpr const char* kRecords = "MATERIALES\r\n1 YOUNG 1\r\nPROPIEDADES\r\n5 2.5\r\n2 1 2\r\n";
};

TEST_F(ReadElements, EverySpellingOfTheSectionWordsIsRecognised) {
  for (const char* word :
       {"ELEMENTOS_PUNTOS", "ELEMENTS_POINTS", "elementos_puntos", "ELEMENTOS_PUNTOS", "ELE_PUN", "ele_poi"}) {
    // A fresh model for each word, since the model kind set by one section stays and would hide a
    // word that fails to set it.
    fem = std::make_unique<FemSectionsOnly>(0);
    // The section has no rows: the next instruction is read as usual.
    EXPECT_EQ(ReadError(std::string(word) + "\r\nMATERIALES\r\n1 YOUNG 1\r\n"), "") << word;
    // One material shows that the empty section handed the next keyword back instead of taking it
    // as a row.
    EXPECT_EQ(fem->Materials.size(), 1u) << word;
    EXPECT_EQ(fem->DesignModel, 1) << word;
    EXPECT_EQ(fem->ElementModel, 0) << word;
  }
  for (const char* word : {"ELEMENTOS_LÍNEAS", "ELEMENTS_LINES", "ELEMENTOS_LINEAS", "ELEMENTOS_ÁREAS",
                           "ELEMENTS_AREAS", "ELEMENTOS_VOLÚMENES", "ELEMENTS_VOLUMES"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    EXPECT_EQ(ReadError(std::string(word) + "\r\n"), "") << word;
    EXPECT_EQ(fem->DesignModel, 1) << word;
  }
  // The bare word selects the other kind of model, so the two flags swap compared with the
  // sections above.
  for (const char* word : {"ELEMENTOS", "ELEMENTS", "elementos"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    EXPECT_EQ(ReadError(std::string(word) + "\r\n"), "") << word;
    EXPECT_EQ(fem->ElementModel, 1) << word;
    EXPECT_EQ(fem->DesignModel, 0) << word;
  }
}

TEST_F(ReadElements, DesignAndElementModelsDoNotMix) {
  const char* mixed = "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos";
  for (const char* word : {"ELEMENTOS_PUNTOS", "ELEMENTOS_LÍNEAS", "ELEMENTOS_ÁREAS", "ELEMENTOS_VOLÚMENES"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    fem->ElementModel = 1;  // as after "NODOS"
    EXPECT_EQ(ReadError(word), mixed) << word;
  }
  EXPECT_EQ(ReadError("ELEMENTOS_PUNTOS\r\nELEMENTOS\r\n"), mixed);
  // The opposite order needs a new model, as the old one already carries a kind.
  fem = std::make_unique<FemSectionsOnly>(0);
  EXPECT_EQ(ReadError("ELEMENTOS\r\nELEMENTOS_PUNTOS\r\n"), mixed);
  // Clearing the model forgets which kind it was.
  fem->Clear();
  // The same object is used on purpose: it held ELEMENTOS a moment ago, so this section passes
  // only if Clear reset the model kind.
  EXPECT_EQ(ReadError("ELEMENTOS_PUNTOS\r\n"), "");
}

TEST_F(ReadElements, SectionStartMessages) {
  const std::vector<MessageCase> plane = {
      {"ELEMENTOS_VOLÚMENES\r\n", "Error en datos: Elementos en volúmenes en problema bidimensional"},
      // Rows are read: here they name what the model lacks.
      {"ELEMENTOS_ÁREAS\r\n1 TENSIÓN_PLANA 1 1\r\n", "Error en datos: Elemento en área inexistente [1]"},
      {"ELEMENTOS\r\nTODOS CAMPO 1\r\n", "Error en datos: Elemento no válido [TODOS]"},
  };
  ExpectMessages(plane, "", [&] { BuildPoints(); });
  const std::vector<MessageCase> space = {
      {"ELEMENTOS_LÍNEAS\r\n", "Error en datos: Elementos en líneas en problema tridimensional (no implementado)"},
      {"ELEMENTOS_ÁREAS\r\n", "Error en datos: Elementos en áreas en problema tridimensional (no implementado)"},
      {"ELEMENTOS_VOLÚMENES\r\n1 SÓLIDO 1\r\n", "Error en datos: Elemento en volumen inexistente [1]"},
      {"ELEMENTOS_VOLÚMENES\r\nMATERIALES\r\n", ""},
  };
  // A single point with three coordinates is enough to make the problem spatial, which turns the
  // line and area sections away and lets the volume section start.
  ExpectMessages(space, "", [&] { AddPoint(1, {0, 0, 0}); });
}

TEST_F(ReadElements, SecondReadingTakesOnlyAreasAndVolumes) {
  const std::vector<MessageCase> cases = {
      {"ELEMENTOS_PUNTOS\r\n", "Error en datos: Instrucción no válida [ELEMENTOS_PUNTOS]"},
      {"ELEMENTOS_LÍNEAS\r\n", "Error en datos: Instrucción no válida [ELEMENTOS_LÍNEAS]"},
      {"ELEMENTOS\r\n", "Error en datos: Instrucción no válida [ELEMENTOS]"},
      // The dimension of areas is tested in the first reading only.
      {"ELEMENTOS_ÁREAS\r\n", ""},
      {"ELEMENTOS_VOLÚMENES\r\n", ""},
  };
  // The spatial point matters: the first reading refuses ELEMENTOS_ÁREAS in such a model, while
  // here it must pass.
  ExpectMessages(cases, "", [&] {
    AddPoint(1, {0, 0, 0});
    fem->SecondPass = 1;
  });
}

TEST_F(ReadElements, PointMassesTakeTheirSetFromEveryRowForm) {
  // massPoints lists the points that must end up with a mass; those of 1 to 3 it leaves out must
  // stay untouched.
  struct Case {
    const char* rows;
    std::vector<int> massPoints;
  };
  // A range may carry a step, so 1:3:2 means 1 and 3. A set number slightly off an integer is
  // taken as that integer: 5.0004 finds set 5, while PointMessages expects 2.5 to be refused.
  const Case cases[] = {
      {"1:3 MASA NO 5", {1, 2, 3}},
      {"TODOS mass no 5", {1, 2, 3}},
      {"1,3 Masa No 5.0004", {1, 3}},
      {"2 MASA NO p", {2}},
      {"1:3:2 MASA\tNO\t5 % a comment", {1, 3}},
      // After a set number the rest of the line is the next row.
      {"1 MASA NO 5 3 MASA NO 5", {1, 3}},
      // Absent fields and "NO" keep what an earlier row gave.
      {"1 MASA NO 5\r\n1 MASA\r\n1 MASS NO NO", {1}},
      {"FOR i = 1, 2\r\ni MASA NO 5\r\nEND", {1, 2}},
  };
  for (const Case& c : cases) {
    fem = std::make_unique<FemSectionsOnly>(0);
    BuildPoints();
    // The parameter p is defined before the element rows so that "MASA NO p" resolves to set 5.
    ASSERT_EQ(ReadError(std::string("PARÁMETROS\r\np 5\r\n") + kRecords + "ELEMENTOS_PUNTOS\r\n" + c.rows), "")
        << c.rows;
    for (int n = 1; n <= 3; ++n) {
      const Point<double>& point = *FindPoint(n);
      const bool mass = std::find(c.massPoints.begin(), c.massPoints.end(), n) != c.massPoints.end();
      EXPECT_EQ(point.ElementKind, mass ? 1 : 0) << c.rows << " point " << n;
      // Asserted, not just expected, because the set is dereferenced below when a mass is due.
      ASSERT_EQ(point.PropertySet != nullptr, mass) << c.rows << " point " << n;
      if (mass) {
        EXPECT_EQ(point.PropertySet->Number, 5) << c.rows;
      }
      // Holds for points with and without a mass: each row here gives "NO" or nothing as its
      // material.
      EXPECT_EQ(point.Material, nullptr);
    }
  }
}

TEST_F(ReadElements, RowsWithoutEntitiesAreSkipped) {
  // No points: "TODOS" lists none and the row is skipped up to its line end, comments included.
  ASSERT_EQ(ReadError(std::string(kRecords) + "ELEMENTOS_PUNTOS\r\nTODOS MASA NO 1 % nada\r\nTODOS MASA x y z\r\n" +
                      "MATERIALES\r\n3 YOUNG 1"),
            "");
  // Material 1 comes from the records and material 3 from the section after the skipped rows. The
  // missing set 1 and the unknown words x, y, z raise no error, because a row without points is
  // not interpreted.
  EXPECT_EQ(fem->Materials.size(), 2u);
}

TEST_F(ReadElements, PointMessages) {
  // Roughly in the order a row is checked: point number, kind, material, property, then whether
  // the finished element is complete. A row such as "3 MASA 1 5" therefore names an existing
  // material and an existing set and fails in the last step, as does "1 MASA NO 2", whose set
  // holds two values where a mass takes one. For a range the message names the first point at
  // fault, so 2:3 reports 2.
  const std::vector<MessageCase> cases = {
      {"1,z MASA", "Error en datos: Elemento en punto con parámetro inexistente [z]"},
      {"1.5 MASA", "Error en datos: Elemento en punto no válido [1.5]"},
      {"NO MASA", "Error en datos: Elemento en punto no válido [NO]"},
      {"1", "Error en datos: Elemento en punto [1] sin tipo definido"},
      {"2:3 % comentario\r\nMASA", "Error en datos: Elemento en punto [2] sin tipo definido"},
      {"9 MASA NO 5", "Error en datos: Elemento en punto inexistente [9]"},
      {"1 MASAS", "Error en datos: Elemento en punto [1] con tipo no válido [MASAS]"},
      {"1 RÍGIDO", "Error en datos: Elemento en punto [1] con tipo no válido [RÍGIDO]"},
      {"1 MASA 1.002", "Error en datos: Elemento en punto [1] con material no válido [1.002]"},
      {"1 MASA 2**3", "Error en datos: Elemento en punto [1] con material con dos operadores unidos [* y *]"},
      {"1 MASA q", "Error en datos: Elemento en punto [1] con material no válido [q]"},
      {"1 MASA x1", "Error en datos: Elemento en punto [1] con material no válido [0]"},
      {"1 MASA 7", "Error en datos: Elemento en punto [1] con material inexistente [7]"},
      {"1 MASA ACERO", "Error en datos: Elemento en punto [1] con material no válido [ACERO]"},
      {"1 MASA NO 2.5", "Error en datos: Elemento en punto [1] con propiedad no válida [2.5]"},
      {"1 MASA NO (2", "Error en datos: Elemento en punto [1] con propiedad no válida [(2]"},
      {"1 MASA NO 8", "Error en datos: Elemento en punto [1] con propiedad inexistente [8]"},
      {"1 MASA NO IPE200", "Error en datos: Elemento en punto [1] con propiedad no válida [IPE200]"},
      {"1 MASA NO NO x", "Error en datos: Elemento en punto [1] con propiedad inesperada [x]"},
      {"1 MASA", "Error en datos: Elemento masa en punto [1] sin propiedad definida"},
      {"1 MASA NO", "Error en datos: Elemento masa en punto [1] sin propiedad definida"},
      {"3 MASA 1 5",
       "Error en datos: Elemento masa en punto [3] con material definido innecesariamente (escribir 'NO' en el "
       "material)"},
      {"1 MASA NO 2", "Error en datos: Elemento masa en punto [1] con número de propiedades incorrecto"},
  };
  ExpectMessages(cases, std::string(kRecords) + "ELEMENTOS_PUNTOS\r\n", [&] { BuildPoints(); });
}

TEST_F(ReadElements, AFaultKeepsWhatTheRowAssignedBeforeIt) {
  // Point 2 is left out on purpose, so that the range 1:3 meets a gap after point 1 has been
  // handled.
  AddPoint(1, {0, 0});
  AddPoint(3, {2, 0});
  EXPECT_EQ(ReadError(std::string(kRecords) + "ELEMENTOS_PUNTOS\r\n1:3 MASA NO 5"),
            "Error en datos: Elemento en punto inexistente [2]");
  // Points are assigned one by one in list order and nothing is rolled back: point 1 keeps its
  // mass, and point 3 is never reached.
  EXPECT_EQ(FindPoint(1)->ElementKind, 1);
  EXPECT_EQ(FindPoint(3)->ElementKind, 0);
}

}  // namespace
