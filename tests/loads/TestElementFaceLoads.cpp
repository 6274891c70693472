// Surface loads on the faces of elements given by nodes, as the reader stores them on the side
// lines, with every refusal of the section.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoadsFixture.h"
#include "geometry/Area.h"
#include "language/Translate.h"

using namespace talu;

namespace {

// Two unit squares side by side (elements 1 and 2, sharing the side between nodes 2 and 3) and
// the triangle 5 7 6 (element 3) sharing the right side of the second square.
std::string Elements(const std::string& kind, const std::string& material, const std::string& property) {
  return "NODOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n4 0 1\r\n5 2 0\r\n6 2 1\r\n7 3 0\r\n"
         "MATERIALES\r\n1 " + material + "\r\n"
         "PROPIEDADES\r\n1 0.1\r\n"
         "ELEMENTOS\r\n"
         "1 " + kind + " CUADRÁNGULO_LINEAL 1 2 3 4 1 " + property + "\r\n"
         "2 " + kind + " CUADRÁNGULO_LINEAL 2 5 6 3 1 " + property + "\r\n"
         "3 " + kind + " TRIÁNGULO_LINEAL 5 7 6 1 " + property + "\r\n";
}

const std::string kPlaneStress = Elements("TENSIÓN_PLANA", "YOUNG 2e8 POISSON 0.3", "1");
const std::string kField = Elements("CAMPO", "CONDUCTIVIDAD 50", "NO");
const std::string kSection = "CARGAS_SUPERFICIALES_ELEMENTOS\r\n";

using Slot = std::vector<std::vector<double>>;

class ElementFaceLoads : public LoadsTest {
 protected:
  // The sections alone: the preparation after reading would merge loads of one shape.
  std::string ReadModel(const std::string& model, const std::string& rows) {
    fem = std::make_unique<FemSectionsOnly>(0);
    return Read(model + kSection + rows);
  }
  // The side line of the element's face (counted from 1).
  Line<double>& Side(int element, int face) {
    return *fem->FindByNumber(fem->Areas, element)->Lines.at(static_cast<std::size_t>(face - 1));
  }
  const Slot& StoredSlot(int element, int face, int state, int slot) {
    return Side(element, face).DistributedLoadsLocal.at(static_cast<std::size_t>(state)).at(static_cast<std::size_t>(slot));
  }
};

}  // namespace

TEST_F(ElementFaceLoads, UniformRowFillsTheFirstEmptySlotOfTheSide) {
  ASSERT_EQ(ReadModel(kPlaneStress, "1 1 1 UNIFORME 0.0 -5.0\r\n1 1 1 UNIFORME 2 3\r\n"), "");
  const Line<double>& side = Side(1, 1);
  // The face runs from the element's first corner to its second.
  EXPECT_EQ(side.Points.front()->Number, 1);
  EXPECT_EQ(side.Points.back()->Number, 2);
  ASSERT_EQ(side.DistributedLoadsLocal.size(), 2u);
  EXPECT_EQ(side.DistributedLoadsLocal[0].size(), 50u);
  ASSERT_EQ(side.DistributedLoadsLocal[1].size(), 50u);
  EXPECT_EQ(StoredSlot(1, 1, 1, 0), (Slot{{0.0}, {-5.0}, {0.0}, {0.0}}));
  EXPECT_EQ(StoredSlot(1, 1, 1, 1), (Slot{{2.0}, {3.0}, {0.0}, {0.0}}));
  EXPECT_TRUE(StoredSlot(1, 1, 1, 2).empty());
  EXPECT_EQ(fem->LoadStateCount, 2);
}

TEST_F(ElementFaceLoads, ValuesAreGroupedByComponent) {
  ASSERT_EQ(ReadModel(kPlaneStress,
                      "1 1 1 TRAPEZOIDAL 1 2 3 4\r\n"
                      "3 1 1 PARABÓLICA 1 2 3 4 5 6\r\n"),
            "");
  EXPECT_EQ(StoredSlot(1, 1, 1, 0), (Slot{{1, 2}, {3, 4}, {0, 0}, {0, 0}}));
  EXPECT_EQ(StoredSlot(3, 1, 1, 0), (Slot{{1, 2, 3}, {4, 5, 6}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(ElementFaceLoads, ListsOfElementsFacesAndStates) {
  // "All" faces of the triangle: its third side is shared, so only a row for the others passes.
  ASSERT_EQ(ReadModel(kPlaneStress, "1,3 1 2,4 UNIFORME 0 -1\r\n3 1:2 TODOS UNIFORME 7 0\r\n"), "");
  for (const int state : {2, 4}) {
    EXPECT_EQ(StoredSlot(1, 1, state, 0), (Slot{{0}, {-1}, {0}, {0}})) << state;
    EXPECT_EQ(StoredSlot(3, 1, state, 0), (Slot{{0}, {-1}, {0}, {0}})) << state;
  }
  EXPECT_EQ(StoredSlot(3, 1, 0, 0), (Slot{{7}, {0}, {0}, {0}}));
  EXPECT_EQ(StoredSlot(3, 2, 0, 0), (Slot{{7}, {0}, {0}, {0}}));
  EXPECT_EQ(fem->LoadStateCount, 5);
  EXPECT_EQ(fem->StateDerived, (std::vector<char>{1, 0, 1, 0, 1}));
  // An empty range of faces skips the rest of its line.
  ASSERT_EQ(ReadModel(kPlaneStress, "1 3:1 1 UNIFORME LIBRE\r\n"), "");
  EXPECT_TRUE(Side(1, 1).DistributedLoadsLocal.empty());
}

TEST_F(ElementFaceLoads, FieldFaceTakesOneFlux) {
  ASSERT_EQ(ReadModel(kField, "1 1 1 UNIFORME 7\r\n"), "");
  EXPECT_EQ(StoredSlot(1, 1, 1, 0), (Slot{{7}, {0}, {0}}));
  EXPECT_EQ(ReadModel(kField, "1 1 1 UNIFORME 7 8\r\n"),
            "Error en datos: Carga superficial en elemento [1] con número de componentes incorrecto");
}

TEST_F(ElementFaceLoads, RowsAndTheirRefusals) {
  const std::string p = "Error en datos: Carga superficial en elemento";
  ExpectMessagesAfter(kPlaneStress + kSection,
                      {
                          {"LIBRE 1 1 UNIFORME 0 1", p + " no válido [LIBRE]"},
                          {"1", p + " [1] sin cara definida"},
                          {"TODOS % none", p + " [1] sin cara definida"},
                          {"3,1 1", p + " [3] sin cara definida"},
                          {"9 1 1 UNIFORME 0 1", p + " inexistente [9]"},
                          {"1 LIBRE 1 UNIFORME 0 1", p + " [1] en cara no válida [LIBRE]"},
                          {"3 4 1 UNIFORME 0 1", p + " [3] en cara incorrecta [4]"},
                          {"3 0 1 UNIFORME 0 1", p + " [3] en cara incorrecta [0]"},
                          {"1 2 1 UNIFORME 0 1", p + " [1] en cara [2] que no está en el contorno"},
                          {"2 4 1 UNIFORME 0 1", p + " [2] en cara [4] que no está en el contorno"},
                          {"2 TODAS 1 UNIFORME 0 1", p + " [2] en cara [2] que no está en el contorno"},
                          {"1 1 LIBRE UNIFORME 0 1", p + " [1] con estado no válido [LIBRE]"},
                          {"1 1 -1 UNIFORME 0 1", p + " [1] con estado negativo [-1]"},
                          {"1 1 99 UNIFORME 0 1", p + " [1] con estado máximo alcanzado [99]"},
                          {"1 1 1", p + " [1] sin tipo definido"},
                          {"1 1 1 $ none", p + " [1] sin tipo definido"},
                          {"1 1 1 PUNTUAL 0 1 0.5", p + " [1] con tipo no válido [PUNTUAL]"},
                          {"1 1 1 LIBRE 0 1", p + " [1] con tipo no válido [LIBRE]"},
                          {"1 1 1 UNIFORME", p + " [1] sin valores definidos"},
                          {"1 1 1 UNIFORME % none", p + " [1] sin valores definidos"},
                          {"1 1 1 UNIFORME 0 LIBRE", "Error en datos: Carga superficial no válida [LIBRE] en elemento [1]"},
                          {"1 1 1 UNIFORME 0", p + " [1] con número de componentes incorrecto"},
                          {"1 1 1 UNIFORME 0 1 2", p + " [1] con número de componentes incorrecto"},
                          {"1 1 1 TRAPEZOIDAL 0 0 -5", p + " [1] con número de componentes incorrecto"},
                          {"1 1 1 TRAPEZOIDAL 0 0 -5 -5 1", p + " [1] con número de componentes incorrecto"},
                      });
}

TEST_F(ElementFaceLoads, FiftySlotsPerFaceAndState) {
  std::string rows;
  for (int k = 0; k < 50; ++k) rows += "1 1 1 UNIFORME 0 -1\r\n";
  ASSERT_EQ(ReadModel(kPlaneStress, rows + "1 1 2 UNIFORME 0 -1\r\n"), "");
  EXPECT_FALSE(StoredSlot(1, 1, 1, 49).empty());
  EXPECT_EQ(ReadModel(kPlaneStress, rows + "1 1 1 UNIFORME 0 -1\r\n"),
            "Error en datos: Elemento [1] con más de 50 cargas locales distribuidas");
}

TEST_F(ElementFaceLoads, OpeningOfTheSection) {
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_EQ(Read("PUNTOS\r\n1 0 0\r\n" + kSection),
            "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos");
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_EQ(Read("NODOS\r\n1 0 0 0\r\n" + kSection),
            "Error en datos: Cargas superficiales en elementos en problema tridimensional (no implementado)");
  fem = std::make_unique<Fem<double>>(0);
  fem->SecondPass = 1;
  EXPECT_EQ(Read(kSection), "Error en datos: Instrucción no válida [CARGAS_SUPERFICIALES_ELEMENTOS]");
  // The English keyword opens it too, and a combination's state takes no load of its own.
  EXPECT_EQ(ReadModel(kPlaneStress, "1 1 1 UNIFORME 0 -1\r\nSUPERFICIAL_LOADS_ELEMENTS\r\n3 1 1 UNIFORME 0 -1\r\n"), "");
  EXPECT_EQ(ReadModel(kPlaneStress, "1 1 1 UNIFORME 0 -1\r\nCOMBINACIONES_ESTADOS_CARGAS\r\n3 1 1\r\n" + kSection +
                                        "1 1 3 UNIFORME 0 -1\r\n"),
            "Error en datos: Carga superficial en elemento [1] con estado [3] >= combinación de estado de cargas [3]");
}

TEST_F(ElementFaceLoads, MessagesReadInEnglish) {
  const int language = LanguageCurrent;
  LanguageCurrent = LanguageEnglish;
  const std::pair<const char*, const char*> cases[] = {
      {"Error en datos: Cargas superficiales en elementos en problema tridimensional (no implementado)",
       "Error in data: Surface loads in elements in three-dimensional problem (not implemented)"},
      {"Error en datos: Carga superficial en elemento [3] sin cara definida",
       "Error in data: Surface load in element [3] without face defined"},
      {"Error en datos: Carga superficial en elemento [3] en cara incorrecta [4]",
       "Error in data: Surface load in element [3] in wrong face [4]"},
      {"Error en datos: Carga superficial en elemento [2] en cara [4] que no está en el contorno",
       "Error in data: Surface load in element [2] in face [4] that is not in the contour"},
      {"Error en datos: Elemento [1] con más de 50 cargas locales distribuidas",
       "Error in data: Element [1] with more than 50 local distributed loads"},
  };
  for (const auto& [spanish, english] : cases) EXPECT_EQ(Translate(spanish), english) << spanish;
  LanguageCurrent = language;
}
