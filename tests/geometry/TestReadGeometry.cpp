/*
 * Feeds short data texts to the reader and checks the points, nodes and model flags it leaves in
 * fem, or the exact message with which it refuses a text. ReadError starts from a new model on
 * every call and returns an empty string when the text was read, so a test looks at fem only for
 * the last text it passed. A final argument of true reads by the rules of the second pass, which
 * are stricter about numbers and know no nodes.
 */
#include "GeometryReaderFixture.h"

using namespace talu;

using Coordinates = std::vector<double>;

TEST_F(GeometryReader, PointsSectionEndsAtTheNextInstruction) {
  // The first point may share the line of the section keyword, a % ends the data of its line, and
  // MATERIALES closes the section. Zero and negative numbers are accepted in this pass, and the
  // points keep the order of the text.
  ASSERT_EQ(ReadError("PUNTOS 1 0 0\r\n2 1 0 % esquina\r\n  -3 2.5 -1\r\n0 4 4\r\nMATERIALES\r\n1 YOUNG 2"), "");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2, -3, 0}));
  EXPECT_EQ(PointNumbered(2).Coordinates, (Coordinates{1, 0}));
  EXPECT_EQ(PointNumbered(-3).Coordinates, (Coordinates{2.5, -1}));
  EXPECT_EQ(fem->GetDimension(), 2);
  EXPECT_EQ(fem->Materials.size(), 1u);
  EXPECT_EQ(fem->DesignModel, 1);
  EXPECT_EQ(fem->ElementModel, 0);
  const Point<double>& point = PointNumbered(1);
  EXPECT_EQ(point.ElementKind, 0);
  EXPECT_TRUE(Point<double>::IsUnsetSize(point.Size));
  EXPECT_EQ(point.Node, nullptr);
}

TEST_F(GeometryReader, PointNumbersAndCoordinatesAreValues) {
  // A number within a small rounding distance of an integer is taken as that integer: 2.0004
  // becomes 2, while 2.4 is refused further down. With L = 4 the second point is numbered (L-1) =
  // 3; the blank before -L starts a new value, so its first coordinate is -4 and not part of a
  // subtraction.
  ASSERT_EQ(ReadError("PARÁMETROS\r\nL 4\r\nPUNTOS\r\n2.0004 L/2 0 sqrt(L)\r\n(L-1) -L 1e-3 0\r\nPUNTOS 5 0 0 1\r\n"),
            "");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(PointNumbered(2).Coordinates, (Coordinates{2, 0, 2}));
  EXPECT_EQ(PointNumbered(3).Coordinates, (Coordinates{-4, 1e-3, 0}));
  EXPECT_EQ(fem->GetDimension(), 3);
  // Nothing read stays registered: the coordinates are not computed again when x1 changes.
  EXPECT_TRUE(fem->Evaluator.Texts.empty());
}

TEST_F(GeometryReader, PointsMadeInALoop) {
  ASSERT_EQ(ReadError("PUNTOS\r\nFOR i = 1, 3\r\ni i*2 0\r\nEND\r\n"), "");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PointNumbered(3).Coordinates, (Coordinates{6, 0}));
  // Line meshing computes the kept expressions again; the loop variable now holds 4, and the
  // coordinates must not follow it.
  fem->Evaluator.ReevaluateAll(ResultVariableNone<double>, fem.get());
  // Had the expression i*2 been kept, x would now be 4*2 = 8 in each of the three points.
  EXPECT_EQ(PointNumbered(1).Coordinates, (Coordinates{2, 0}));
  EXPECT_EQ(PointNumbered(3).Coordinates, (Coordinates{6, 0}));
}

TEST_F(GeometryReader, SectionKeywordsInEverySpelling) {
  // Point 1 is defined again on each turn without being reported as repeated, because each call
  // builds its own model.
  for (const char* keyword : {"PUNTOS", "POINTS", "PUN", "POI", "puntos", "Points"}) {
    ASSERT_EQ(ReadError(std::string(keyword) + "\r\n1 0 0"), "") << keyword;
    EXPECT_EQ(fem->Points.size(), 1u) << keyword;
  }
  for (const char* keyword : {"NODOS", "NODES", "NOD", "nodos"}) {
    ASSERT_EQ(ReadError(std::string(keyword) + "\r\n1 0 0 0"), "") << keyword;
    EXPECT_EQ(fem->Points.size(), 1u) << keyword;
    EXPECT_EQ(fem->ElementModel, 1) << keyword;
    EXPECT_EQ(fem->DesignModel, 0) << keyword;
  }
}

TEST_F(GeometryReader, RefusedPoints) {
  // The line end closes an instruction, so everything after the number counts as a coordinate. The
  // first point must have two or three; later ones, even in another section, must match the first.
  // Overflow is refused as well: 1e200*1e200 is infinite, and the difference of two such products
  // is not a number.
  ExpectMessages({
      {"PUNTOS\r\n1 0 0 2 1 0", "Error en datos: Número de dimensiones no válido [5]"},
      {"PUNTOS\r\n1 0", "Error en datos: Número de dimensiones no válido [1]"},
      {"PUNTOS\r\n1", "Error en datos: Número de dimensiones no válido [0]"},
      {"PUNTOS\r\n1 0 0 0 0", "Error en datos: Número de dimensiones no válido [4]"},
      {"PUNTOS\r\n7 0 0\r\n1 0 0 2 1 0",
       "Error en datos: Punto [1] con número de dimensiones diferente [5] a las del primero"},
      {"PUNTOS\r\n7 0 0\r\nPUNTOS\r\n1 0 0 0",
       "Error en datos: Punto [1] con número de dimensiones diferente [3] a las del primero"},
      {"PUNTOS\r\n2.4 0 0", "Error en datos: Punto no válido [2.4]"},
      {"PUNTOS\r\n1 0 0\r\n1 1 1", "Error en datos: Punto repetido [1]"},
      {"PUNTOS\r\n1 0 0\r\nPUNTOS\r\n2 1 1\r\n1 2 2", "Error en datos: Punto repetido [1]"},
      {"PUNTOS\r\n1 0 zz", "Error en datos: Punto [1] con coordenada con parámetro inexistente [zz]"},
      {"PUNTOS\r\n1 0 2**3", "Error en datos: Punto [1] con coordenada con dos operadores unidos [* y *]"},
      {"PUNTOS\r\n1 0 x1", "Error en datos: Punto [1] con coordenada no válida [0]"},
      // A comma does not separate coordinates.
      {"PUNTOS\r\n1 0,5 1", "Error en datos: Punto [1] con coordenada con número incorrecto [0,5]"},
      {"PUNTOS\r\n1 0 1e200*1e200", "Error en datos: Punto [1] con coordenada no válida [1e200*1e200]"},
      {"PUNTOS\r\n1 0 1e200*1e200-1e200*1e200",
       "Error en datos: Punto [1] con coordenada no válida [1e200*1e200-1e200*1e200]"},
      {"PUNTOS\r\n1 0 0\r\n2 1 -1e300*1e300", "Error en datos: Punto [2] con coordenada no válida [-1e300*1e300]"},
      {"NODOS\r\n1 0 0\r\n1 0 0", "Error en datos: Nodo repetido [1]"},
      {"NODOS\r\n1.5 0 0", "Error en datos: Nodo no válido [1.5]"},
      {"NODOS\r\n1 a 0", "Error en datos: Nodo [1] con coordenada con parámetro inexistente [a]"},
      {"NODOS\r\n1 0 0\r\n2 0 0 0",
       "Error en datos: Nodo [2] con número de dimensiones diferente [3] a las del primero"},
  });
}

TEST_F(GeometryReader, RefusedPointLeavesOnlyThePointsBeforeIt) {
  // Both refusals strike point 2 after point 1 was stored, and the half-read point must not stay
  // in the list.
  EXPECT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n2 0 zz"),
            "Error en datos: Punto [2] con coordenada con parámetro inexistente [zz]");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1}));
  EXPECT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n2 0 0 0"),
            "Error en datos: Punto [2] con número de dimensiones diferente [3] a las del primero");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1}));
}

TEST_F(GeometryReader, DesignAndFiniteElementModelsDoNotMix) {
  const char* mixed = "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos";
  // Lines count as part of the design model, and a section fixes the kind of model even when it is
  // empty, as the last text shows with a bare LÍNEAS.
  ExpectMessages({
      {"PUNTOS\r\n1 0 0\r\nNODOS\r\n2 0 0", mixed},
      {"NODOS\r\n1 0 0\r\nPUNTOS\r\n2 0 0", mixed},
      {"NODOS\r\n1 0 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 1", mixed},
      {"LÍNEAS\r\nNODOS\r\n", mixed},
  });
  // Refused before any instruction of the section is read.
  ReadError("PUNTOS\r\n1 0 0\r\nNODOS\r\n2 0 0");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1}));
}

TEST_F(GeometryReader, SecondPassNumbersStartAtOne) {
  // Numbers 0 and -3, valid in the first pass, are refused here for points, and 0 for lines as
  // well.
  ExpectMessages(
      {
          {"PUNTOS\r\n0 0 0", "Error en datos: Punto no positivo [0]"},
          {"PUNTOS\r\n-3 0 0", "Error en datos: Punto no positivo [-3]"},
          {"PUNTOS\r\n1 0 0\r\nLÍNEAS\r\n0 POLINOMIAL 1 1", "Error en datos: Línea no positiva [0]"},
          // Nodes belong to the first pass only: the word is no instruction there.
          {"NODOS\r\n1 0 0", "Error en datos: Instrucción no válida [NODOS]"},
      },
      true);
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n2 1 0", true), "");
  EXPECT_EQ(PointNumbers(), (std::vector<int>{1, 2}));
}
