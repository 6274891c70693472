// Surface loads of areas as the reader stores them: global and local components with the
// distances of partial loads, water pressure, loads turning around an axis, and every refusal.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoadsFixture.h"
#include "geometry/Area.h"

using namespace talu;

namespace {

// A solid block 2 x 1 x 1 whose faces are areas 1 (z = 0, lines 2 then 1 long), 2 (y = 0, lines
// 1 then 2 long), 3 (x = 2), 4 (y = 1), 5 (x = 0) and 6 (z = 1).
const char* const kBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n";

// The block with no element kind anywhere.
const char* const kBareBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n";

// The block as a potential field.
const char* const kFieldBlock =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "MATERIALES\r\n"
    "  1   CONDUCTIVIDAD 50\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   CAMPO  HEXAEDRO_LINEAL  1\r\n";

// Two blocks side by side sharing area 3; the second (areas 7 to 11) has no elements.
const char* const kTwoBlocks =
    "VOLÚMENES\r\n"
    "  1   BLOQUE  0 0 0 2 1 1\r\n"
    "  2   BLOQUE  2 0 0 4 1 1\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "ELEMENTOS_VOLÚMENES\r\n"
    "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n";

// A plane plate: every surface-load section of areas is refused there.
const char* const kPlate =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 10 4\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n";

using Cases = std::vector<std::pair<std::string, std::string>>;
using Values = std::vector<double>;

// On the whole program: the checks after reading take part.
class AreaLoads : public LoadsTest {
 protected:
  // The base class has already put a FemSectionsOnly in fem when this body runs, so the assignment
  // swaps it before the test starts. Tests that assign fem again destroy the old model, and with
  // it whatever A() returned earlier.
  AreaLoads() { fem = std::make_unique<Fem<double>>(0); }

  // Numbers count from 1 and the list from 0, so area 1 is entry 0. A number with no entry, 0
  // included, makes at() throw instead of reading outside the list. The lookup goes by position
  // and doesn't compare the area's own Number.
  Area<double>& A(int number) { return *fem->Areas.at(number - 1); }
};

}  // namespace

// The sections hold no rows, so each refusal has to come from the keyword itself, once the plate
// has made the model two-dimensional.
TEST_F(AreaLoads, EverySectionIsRefusedInThePlane) {
  ExpectMessagesAfter(kPlate, {
                             {"CARGAS_GLOBALES_ÁREAS\r\n", "Error en datos: Cargas globales en áreas en problema bidimensional"},
                             {"CARGAS_LOCALES_ÁREAS\r\n", "Error en datos: Cargas locales en áreas en problema bidimensional"},
                             {"CARGAS_HIDROSTÁTICAS_ÁREAS\r\n",
                              "Error en datos: Cargas hidrostáticas en áreas en problema bidimensional"},
                             {"CARGAS_CIRCUNFERENCIALES_ÁREAS\r\n",
                              "Error en datos: Cargas circunferenciales en áreas en problema bidimensional"},
                         });
}

// The cases follow the row from left to right: area, state, type, values. Each row is correct up
// to the field under test, so the message also pins down which check comes first.
TEST_F(AreaLoads, GlobalRowRefusals) {
  const std::string g = "CARGAS_GLOBALES_ÁREAS\r\n";
  const std::string p = "Error en datos: Carga global en área [";
  // A solid takes three load components, or seven numbers when four distances follow. Counts of 2,
  // 5 and 8 are therefore tried as wrong. Area 9 doesn't exist because a single block has six
  // faces, and states are refused both below 0 and at 99, past the upper limit.
  ExpectMessagesAfter(kBlock, {
                             {g + "1+q 1 UNIFORME 0 0 1", "Error en datos: Carga global en área con parámetro inexistente [q]"},
                             {g + "1", p + "1] sin estado definido"},
                             {g + "9 1 UNIFORME 0 0 1", "Error en datos: Carga global en área inexistente [9]"},
                             {g + "1 1+q UNIFORME 0 0 1", p + "1] con estado con parámetro inexistente [q]"},
                             {g + "1 -1 UNIFORME 0 0 1", p + "1] con estado negativo [-1]"},
                             {g + "1 99 UNIFORME 0 0 1", p + "1] con estado máximo alcanzado [99]"},
                             {g + "1 1", p + "1] sin tipo definido"},
                             {g + "1 1 PUNTUAL 0 0 1", p + "1] con tipo no válido [PUNTUAL]"},
                             {g + "1 1 TRAPEZOIDAL 0 0 1", p + "1] con tipo no válido [TRAPEZOIDAL]"},
                             {g + "1 1 UNIFORME", p + "1] sin valores definidos"},
                             {g + "1 1 UNIFORME 0 LIBRE 1", "Error en datos: Carga global no válida [LIBRE] en área [1]"},
                             {g + "1 1 UNIFORME 0 1", p + "1] con número de componentes incorrecto"},
                             {g + "1 1 UNIFORME 0 0 1 0 0", p + "1] con número de componentes incorrecto"},
                             {g + "1 1 UNIFORME 0 0 1 0 0 0 0 0", p + "1] con número de componentes incorrecto"},
                         });
  // The row is one that a solid accepts, so the refusal comes from the kind of problem. A local
  // row is accepted on the same field block, as LocalRows checks.
  ExpectMessagesAfter(kFieldBlock, {{g + "1 1 UNIFORME 0 0 1", p + "1] en un problema de campos"}});
  ExpectMessagesAfter(kBareBlock,
                 {{g + "1 1 UNIFORME 0 0 1", p + "1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)"}});
  // Area 3 lies between the two blocks, so it exists but isn't on the boundary. Area 9 exists too,
  // unlike in the single block, but belongs to the second block, which has no elements. That is
  // why it gets a different message from the missing area 9 above.
  ExpectMessagesAfter(kTwoBlocks, {
                                 {g + "3 1 UNIFORME 1 0 0", p + "3] que no forma parte del contorno"},
                                 {g + "9 1 UNIFORME 1 0 0", p + "9] que no forma parte del modelo"},
                             });
}

// Line 0 of area 1 is 2 long and line 1 is 1 long: each reaches 1.999 and 0.9995 up to 0.999.
TEST_F(AreaLoads, DistancesOfAPartialLoad) {
  const std::string g = "CARGAS_GLOBALES_ÁREAS\r\n1 1 UNIFORME 0 0 1 ";
  const std::string p = "Error en datos: Carga global en área [1]";
  ExpectMessagesAfter(kBlock, {
                             {g + "1.9995 0 0 0", p + " con distancia inicial incorrecta [1.9995]"},
                             {g + "-0.5 0 0 0", p + " con distancia inicial incorrecta [-0.5]"},
                             {g + "0 2 0 0", p + " con distancia final incorrecta [2]"},
                             {g + "1.9 0.05 0 0", ""},
                             {g + "1.999 0 0 0", ""},
                             {g + "1 1 0 0", p + " con distancias incorrectas [1 y 1]"},
                             {g + "0 0 0.9996 0", p + " con distancia inicial incorrecta [0.9996]"},
                             {g + "0 0 0 1", p + " con distancia final incorrecta [1]"},
                             {g + "0 0 0.6 0.39", ""},
                             {g + "0 0 0.6 0.4", p + " con distancias incorrectas [0.6 y 0.4]"},
                             {g + "0 0 0.6 0.5", p + " con distancias incorrectas [0.6 y 0.5]"},
                         });
}

// Area 1 lies in the plane z = 0: a global load must cross it.
TEST_F(AreaLoads, GlobalLoadMustCrossAPlaneAreaInACoordinatePlane) {
  const std::string g = "CARGAS_GLOBALES_ÁREAS\r\n1 1 UNIFORME ";
  const std::string parallel = "Error en datos: Carga global en área [1] con dirección paralela al área";
  // Only the z component crosses area 1. A z part of 1e-7 beside 1 and 2 counts as none, so the
  // test has a tolerance and isn't a comparison with exact zero. A zero load is refused over the
  // whole area but accepted with distances.
  ExpectMessagesAfter(kBlock, {
                             {g + "0 0 -1", ""},
                             {g + "1 0 0", parallel},
                             {g + "0 0 0", parallel},
                             {g + "1 2 0 0.5 0.5 0 0", parallel},
                             {g + "0 0 0 0.5 0.5 0.25 0.25", ""},
                             {g + "1 2 1e-7", parallel},
                         });
  // An area of another mesher off the coordinate planes cannot place a window; distances all 0
  // ask for the whole area and pass.
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(Read(kBlock), "");
  // Mesher and plane are set by hand after the block is read, and the load sections are then read
  // as further texts into the same model. Making a new model in between would lose both settings.
  A(1).MeshKind = AreaMeshFree;
  A(1).CoordinatePlane = -1;
  // The direction 1 0 0 was refused as parallel above. It passes now because, with CoordinatePlane
  // at -1, the area no longer counts as lying in a coordinate plane.
  EXPECT_EQ(Read("CARGAS_GLOBALES_ÁREAS\r\n1 1 UNIFORME 1 0 0 0 0 0 0"), "");
  // One distance other than 0 is enough to make the load partial, here the third of the four.
  EXPECT_EQ(Read("CARGAS_GLOBALES_ÁREAS\r\n1 2 UNIFORME 1 0 0 0 0 0.5 0"),
            "Error en datos: Área no mapeada [1] con carga global no aplicada a toda la superficie (no implementado)");
  // A surface whose normals face both ways along the load cannot take it on its projection; the
  // message says what can.
  fem->SurfaceTriangulation.TriangleNormals = {{{{-0.6, 0, 0.8}, {0.6, 0, 0.8}, {0, 0, 1}}}};
  // The normals count only once SecondPass is set. The nesting is surface, triangle, corner,
  // component, so the single surface at index 0 serves area 1. Its z components are 0.8, 0.8 and
  // 1, all on one side, while its x components are -0.6, 0.6 and 0, on both. Hence the load along
  // z passes and the one along x doesn't.
  fem->SecondPass = 1;
  EXPECT_EQ(Read("CARGAS_GLOBALES_ÁREAS\r\n1 1 UNIFORME 0 0 1"), "");
  EXPECT_EQ(Read("CARGAS_GLOBALES_ÁREAS\r\n1 1 UNIFORME 1 0 0"),
            "Error en datos: Carga global en área [1] sin proyección única sobre el plano normal a su dirección "
            "(use una carga local o divida el área)");
}

TEST_F(AreaLoads, GlobalRowsOfAStateAddUpAndPartialRowsReplace) {
  // Each pair of rows shares an area and a state and differs in whether distances are given: whole
  // after whole, partial after whole, whole after partial, and partial with zero distances after
  // partial. A row is added to the earlier one only when neither has distances.
  ASSERT_EQ(Read(std::string(kBlock) +
                 "CARGAS_GLOBALES_ÁREAS\r\n"
                 "  2   1   UNIFORME  0.0  -5.0  0.0\r\n"
                 "  2   1   UNIFORME  0.0  -2.0  0.0\r\n"
                 "  6   1   UNIFORME  0 0 -1\r\n"
                 "  6   1   UNIFORME  0 0 -2  0.5 0.5 0.25 0.25\r\n"
                 "  1   2   UNIFORME  0 0 -1  0.5 0.5 0.25 0.25\r\n"
                 "  1   2   UNIFORME  0 0 -3\r\n"
                 "  1   3   UNIFORME  0 0 -1  0.5 0.5 0.25 0.25\r\n"
                 "  1   3   UNIFORME  0 0 -4  0 0 0 0\r\n"),
            "");
  // Two whole rows add up: -5 and -2 give -7.
  EXPECT_EQ(A(2).GlobalLoads.at(1), (Values{0, -7, 0}));
  // The partial row drops the earlier -1 instead of giving -3, since loads over different parts of
  // the area can't be summed component by component.
  EXPECT_EQ(A(6).GlobalLoads.at(1), (Values{0, 0, -2, 0.5, 0.5, 0.25, 0.25}));
  EXPECT_EQ(A(1).GlobalLoads.at(2), (Values{0, 0, -3}));
  // Four zero distances cover the whole area, yet they are stored and the row still replaces: -4,
  // not -5.
  EXPECT_EQ(A(1).GlobalLoads.at(3), (Values{0, 0, -4, 0, 0, 0, 0}));
  // Area 1 has no row in state 1, but its rows in states 2 and 3 made the list long enough to hold
  // an empty entry there. Code reading the loads must expect such gaps.
  EXPECT_TRUE(A(1).GlobalLoads.at(1).empty());
  EXPECT_TRUE(A(1).LocalLoads.empty());
  // The highest state used is 3, and the count includes state 0.
  EXPECT_EQ(fem->LoadStateCount, 4);
}

// "TODAS" loads every area; each reads the row anew.
TEST_F(AreaLoads, AllAreasTakeTheRow) {
  // All three components differ from 0, so the load crosses the faces normal to x, y and z alike.
  // With a zero among them, some faces would refuse the row as parallel.
  ASSERT_EQ(Read(std::string(kBlock) + "CARGAS_GLOBALES_ÁREAS\r\nTODAS 1 UNIFORME 1 2 3\r\n"), "");
  for (const auto& area : fem->Areas) EXPECT_EQ(area->GlobalLoads.at(1), (Values{1, 2, 3})) << area->Number;
}

TEST_F(AreaLoads, LocalRows) {
  const std::string l = "CARGAS_LOCALES_ÁREAS\r\n";
  const std::string p = "Error en datos: Carga local en área [";
  // The counts allowed are those of global rows, three or seven numbers on a solid. On a field the
  // load is a single flux, so one number or five are taken, and the three that suit a solid are
  // refused.
  ExpectMessagesAfter(kBlock, {
                             {l + "1+q 1 UNIFORME 0 0 1", "Error en datos: Carga local en área con parámetro inexistente [q]"},
                             {l + "9 1 UNIFORME 0 0 1", "Error en datos: Carga local en área inexistente [9]"},
                             {l + "1 1", p + "1] sin tipo definido"},
                             {l + "1 1 UNIFORME 0 1+q 1", "Error en datos: Carga local con parámetro inexistente [q] en área [1]"},
                             {l + "1 1 UNIFORME 1 0", p + "1] con número de componentes incorrecto"},
                             // Any direction: the local axes always cross the area.
                             {l + "1 1 UNIFORME 1 0 0", ""},
                             {l + "1 1 UNIFORME 1 0 0 0.5 0.5 0.25 0.25", ""},
                         });
  // A flux crosses a field's surface: the local row of a field is not refused.
  ExpectMessagesAfter(kFieldBlock, {
                                  {l + "1 1 UNIFORME 7.5", ""},
                                  {l + "1 1 UNIFORME 7.5 0 0 0 0", ""},
                                  {l + "1 1 UNIFORME 7.5 0 0", p + "1] con número de componentes incorrecto"},
                              });
  ExpectMessagesAfter(kTwoBlocks, {{l + "3 1 UNIFORME 0 0 1", p + "3] que no forma parte del contorno"}});
  // Tangential components need the area's plane; a doubly curved area has none.
  for (const auto& [row, message] : Cases{
           {"1 1 UNIFORME 0.5 0 0", "Error en datos: Carga local tangencial en área [1] con doble curvatura (no implementado)"},
           {"1 1 UNIFORME 0 -0.5 0", "Error en datos: Carga local tangencial en área [1] con doble curvatura (no implementado)"},
           {"1 1 UNIFORME 0 0 2", ""},
       }) {
    fem = std::make_unique<Fem<double>>(0);
    ASSERT_EQ(Read(kBlock), "");
    // Curvature is set by hand on a flat face, so a new model is read for each row. A load with
    // just the third component, normal to the area, still passes, since it needs no tangential
    // axes.
    A(1).Curvature = 2;
    EXPECT_EQ(Read(l + row), message) << row;
  }
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(Read(std::string(kBlock) + l + "3 1 UNIFORME 1 2 3\r\n3 1 UNIFORME 1 0 0\r\n"), "");
  // Local rows without distances add up like global ones: 1 2 3 and 1 0 0 give 2 2 3.
  EXPECT_EQ(A(3).LocalLoads.at(1), (Values{2, 2, 3}));
}

// Only an area the program built as a rectangle or a block face takes distances.
TEST_F(AreaLoads, DistancesOnlyOnQuadrangles) {
  for (const char* section : {"CARGAS_GLOBALES_ÁREAS\r\n", "CARGAS_LOCALES_ÁREAS\r\n"}) {
    fem = std::make_unique<Fem<double>>(0);
    ASSERT_EQ(Read(kBlock), "");
    // With the flag cleared, the area takes no distances in either section, and seven numbers
    // become a wrong count. The distances themselves are in range: the same global row is accepted
    // for area 1 in the test of adding rows.
    A(1).CollectEdgePositions = false;
    const std::string message = std::string(section).find("GLOBALES") != std::string::npos
                                    ? "Error en datos: Carga global en área [1] con número de componentes incorrecto"
                                    : "Error en datos: Carga local en área [1] con número de componentes incorrecto";
    EXPECT_EQ(Read(std::string(section) + "1 1 UNIFORME 0 0 -1 0.5 0.5 0.25 0.25"), message);
  }
}

TEST_F(AreaLoads, HydrostaticRows) {
  const std::string h = "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n";
  const std::string p = "Error en datos: Carga hidrostática en área [";
  // A hydrostatic row has no type word: area, state and exactly one number, so a second number is
  // refused instead of being read as a distance.
  ExpectMessagesAfter(kBlock, {
                             {h + "1+q 1 5", "Error en datos: Carga hidrostática en área con parámetro inexistente [q]"},
                             {h + "1", p + "1] sin estado definido"},
                             {h + "9 1 5", "Error en datos: Carga hidrostática en área inexistente [9]"},
                             {h + "1 1+q 5", p + "1] con estado con parámetro inexistente [q]"},
                             {h + "1 -2 5", p + "1] con estado negativo [-2]"},
                             {h + "1 99 5", p + "1] con estado máximo alcanzado [99]"},
                             {h + "1 1", p + "1] sin valor definido"},
                             {h + "1 1 LIBRE", p + "1] con valor no válido [LIBRE]"},
                             {h + "1 1 5.0 2.0", p + "1] con más de un valor definido"},
                         });
  ExpectMessagesAfter(kTwoBlocks, {{h + "3 1 5", p + "3] que no forma parte del contorno"}});
  // Refused at the keyword in a field, even with no row.
  ExpectMessagesAfter(kFieldBlock, {{h, "Error en datos: Carga hidrostática en áreas en un problema de campos"}});
  // Read before any element kind; the later row of an area and state wins.
  fem = std::make_unique<Fem<double>>(0);
  // Unlike global and circumferential rows, these are accepted on a block without elements. The
  // second row of area 1 replaces the first, leaving 2 and not 7.
  ASSERT_EQ(Read(std::string(kBareBlock) + h + "1 1 5.0\r\n1 1 2.0\r\n2 2 -1.5\r\n"), "");
  EXPECT_EQ(A(1).HydrostaticLoads, (Values{0, 2.0}));
  // The list holds one number per state and fills skipped states with 0. It reaches only as far as
  // the area's own highest state, so area 1 stops at two entries although the model counts three
  // states.
  EXPECT_EQ(A(2).HydrostaticLoads, (Values{0, 0, -1.5}));
  EXPECT_EQ(fem->LoadStateCount, 3);
}

TEST_F(AreaLoads, CircumferentialRows) {
  const std::string c = "CARGAS_CIRCUNFERENCIALES_ÁREAS\r\n";
  const std::string p = "Error en datos: Carga circunferencial en área [";
  // Exactly four numbers are needed, the value and the three components of the axis, with no
  // distances. The last case shows that the axis is checked after adding rows: 0 0 1 is valid
  // alone, but with 0 0 -1 it sums to zero and leaves no direction.
  ExpectMessagesAfter(kBlock, {
                             {c + "1+q 1 UNIFORME 5 0 0 1", "Error en datos: Carga circunferencial en área con parámetro inexistente [q]"},
                             {c + "9 1 UNIFORME 5 0 0 1", "Error en datos: Carga circunferencial en área inexistente [9]"},
                             {c + "1 1", p + "1] sin tipo definido"},
                             {c + "1 1 PARABÓLICA 5 0 0 1", p + "1] con tipo no válido [PARABÓLICA]"},
                             {c + "1 1 UNIFORME", p + "1] sin valores definidos"},
                             {c + "1 1 UNIFORME LIBRE 0 0 1",
                              "Error en datos: Carga circunferencial con valor no válido [LIBRE] en área [1]"},
                             {c + "1 1 UNIFORME 5 0 LIBRE 1",
                              "Error en datos: Carga circunferencial con dirección de eje no válida [LIBRE] en área [1]"},
                             {c + "1 1 UNIFORME 5", p + "1] con número de componentes incorrecto"},
                             {c + "1 1 UNIFORME 5 0 0 1 0", p + "1] con número de componentes incorrecto"},
                             {c + "1 1 UNIFORME 5 0 0 0", p + "1] con dirección de eje no válida [0, 0, 0]"},
                             {c + "1 1 UNIFORME 5 0 0 1\r\n1 1 UNIFORME 5 0 0 -1", p + "1] con dirección de eje no válida [0, 0, 0]"},
                         });
  ExpectMessagesAfter(kBareBlock,
                 {{c + "1 1 UNIFORME 5 0 0 1", p + "1] sin haber definido ningún tipo de elemento previamente (falta una sección de elementos antes de esta)"}});
  ExpectMessagesAfter(kTwoBlocks, {
                                 {c + "3 1 UNIFORME 5 0 0 1", p + "3] que no forma parte del contorno"},
                                 {c + "9 1 UNIFORME 5 0 0 1", p + "9] que no forma parte del modelo"},
                             });
  // The section holds no row, so a field refuses the keyword itself, whereas for global loads the
  // refusal is tested on a row.
  ExpectMessagesAfter(kFieldBlock, {{c, "Error en datos: Carga circunferencial en áreas en un problema de campos"}});
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(Read(std::string(kBlock) + c + "1 1 UNIFORME 5 0 0 1\r\n1 1 UNIFORME 2 1 0 0\r\n2 2 UNIFORME 3 0 1 0\r\n"), "");
  // Value and axis are both summed: 5 and 2 give 7, and 0 0 1 with 1 0 0 gives 1 0 1. The axis is
  // stored as summed, not scaled to unit length.
  EXPECT_EQ(A(1).CircumferentialLoads.at(1), (Values{7, 1, 0, 1}));
  EXPECT_EQ(A(2).CircumferentialLoads.at(2), (Values{3, 0, 1, 0}));
}

// Outside the Gmsh path every surface projects one-to-one; in it the surface's corner normals
// must keep to one side of the axis, and a surface without triangles never does.
TEST_F(AreaLoads, SurfaceProjectsOneToOneWhileItsNormalsKeepToOneSide) {
  const std::vector<std::vector<Values>> dome = {{{0, 0, 1}, {0.6, 0, 0.8}, {0, 0.6, 0.8}},
                                                 {{-0.6, 0, 0.8}, {0, -0.6, 0.8}, {0, 0, 1}}};
  // Surfaces are indexed from 0 here: 0 is the dome and 1 has no triangles. The next check passes
  // for surface 1 because SecondPass isn't set yet and its normals aren't consulted.
  fem->SurfaceTriangulation.TriangleNormals = {dome, {}};
  EXPECT_TRUE(fem->IsSurfaceNormalUniform(1, 0));
  fem->SecondPass = 1;
  // The z components of the dome's normals are 0.8 or 1, so they keep one sign. Along x and y they
  // run from -0.6 to 0.6, so both of those axes fail below.
  EXPECT_TRUE(fem->IsSurfaceNormalUniform(0, 2));
  EXPECT_TRUE(fem->IsSurfaceNormalUniform(0, 7));  // any axis but 0 and 1 is z
  EXPECT_FALSE(fem->IsSurfaceNormalUniform(0, 0));
  EXPECT_FALSE(fem->IsSurfaceNormalUniform(0, 1));
  EXPECT_FALSE(fem->IsSurfaceNormalUniform(1, 2));
  // Index 2 is past the two surfaces listed. It has to give false, like a surface without
  // triangles, and not read beyond the list.
  EXPECT_FALSE(fem->IsSurfaceNormalUniform(2, 2));
}
