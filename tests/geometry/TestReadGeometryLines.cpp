/*
 * Reads lines of each kind from short data texts and checks the points they join, their prepared
 * geometry and the messages of refused ones. A text defines its points first, since a line looks
 * them up by number while it is read; straight lines given by coordinates and fillets also make
 * points of their own, numbered above the highest one. A fillet goes further and changes what was
 * read before it: it shortens the two lines at a corner and moves the corner point to the centre
 * of the arc. ReadError builds a new model on each call, so the checks after it concern only the
 * last text. Many tests put a text in front of their own, kSquare or kCorner, and their expected
 * numbers follow from the points it defines.
 */
#include <cmath>

#include "GeometryReaderFixture.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"

using namespace talu;

namespace {

using Coordinates = std::vector<double>;
using Numbers = std::vector<int>;

constexpr double Pi = 3.141592653589793;

// Points 1 to 4 on the unit square, 5 within 1e-6 of point 1, 6 and 7 for a refused ellipse.
const std::string kSquare =
    "PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n4 0 1\r\n5 0 0.0000005\r\n6 2 0\r\n7 -1 0\r\nLÍNEAS\r\n";
// Two straight lines meeting at right angles at point 1, the first ending there.
const std::string kCorner =
    "PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 0 2\r\n4 -2 0\r\nLÍNEAS\r\n1 POLINOMIAL 2 1\r\n2 POLINOMIAL 1 3\r\n";

// The tolerance is absolute, for each coordinate. A difference in size ends only this helper,
// before the loop could index past the shorter vector; the calling test goes on.
void ExpectNear(const Coordinates& actual, const Coordinates& expected, double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

}  // namespace

TEST_F(GeometryReader, LinesOfEveryKind) {
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 2 2\r\n5 1 3\r\n10 1 0\r\n"
                      "LÍNEAS 3 POLINOMIAL 1 2\r\n"
                      "4 POLINÓMICA 1 2 5\r\n"
                      "5 ARCO 10 1 2\r\n"
                      "6 SPLINE 1 2 3 1 % cerrada\r\n"
                      "7 SPLINE TODOS\r\n"
                      "8 RECTA 0 0 3 0\r\n"
                      "9 SPLINE 2 1 2 3\r\n"
                      "10.0005 POLINOMIAL 2,3\r\n"
                      "-1 SPLINE 1:3 5\r\n"
                      "MATERIALES\r\n"),
            "");
  ASSERT_EQ(fem->Lines.size(), 9u);
  // Lines stay in the order of the text; they are not sorted by number, so -1 comes last.
  const Numbers order{3, 4, 5, 6, 7, 8, 9, 10, -1};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(fem->Lines[i]->Number, order[i]);
  EXPECT_EQ(LinePointNumbers(3), (Numbers{1, 2}));
  EXPECT_EQ(LinePointNumbers(4), (Numbers{1, 2, 5}));
  // The text gives the centre of an arc first, 10 1 2, but the line keeps it between its ends:
  // initial point, centre, final point. Code that walks the points of an arc must allow for the
  // middle one not lying on it.
  EXPECT_EQ(LinePointNumbers(5), (Numbers{1, 10, 2}));
  EXPECT_EQ(LinePointNumbers(6), (Numbers{1, 2, 3, 1}));
  EXPECT_EQ(LinePointNumbers(7), (Numbers{1, 2, 3, 5, 10}));
  EXPECT_EQ(LinePointNumbers(9), (Numbers{2, 1, 2, 3}));
  EXPECT_EQ(LinePointNumbers(10), (Numbers{2, 3}));
  EXPECT_EQ(LinePointNumbers(-1), (Numbers{1, 2, 3, 5}));
  for (int number : {3, 4, 8, 10}) {
    EXPECT_NE(dynamic_cast<const LinePolynomial<double>*>(&LineNumbered(number)), nullptr) << number;
    EXPECT_EQ(LineNumbered(number).Type, LineTypePolynomial) << number;
    EXPECT_TRUE(LineNumbered(number).NormalLeft) << number;
  }
  for (int number : {6, 7, 9, -1}) {
    EXPECT_NE(dynamic_cast<const LineSpline<double>*>(&LineNumbered(number)), nullptr) << number;
    EXPECT_EQ(LineNumbered(number).Type, LineTypeSpline) << number;
  }
  // The straight line found point 1 and made the other end, numbered above the highest point.
  EXPECT_EQ(LinePointNumbers(8), (Numbers{1, 11}));
  EXPECT_EQ(PointNumbered(11).Coordinates, (Coordinates{3, 0}));
  EXPECT_EQ(fem->Points.size(), 6u);
  // Every line was prepared as it was read: the arc's half turn about point 10 and the closed
  // spline's chords.
  const auto& arc = dynamic_cast<const LineArc<double>&>(LineNumbered(5));
  EXPECT_EQ(arc.Type, LineTypeArc);
  EXPECT_FALSE(arc.NormalLeft);
  // The centre is (1, 0) and the ends are (0, 0) and (2, 0), so the radius is 1 and the angle
  // grows counter-clockwise from Pi to 2 Pi. ComputeLength(1) is the length of the whole line,
  // here 1 * Pi.
  EXPECT_DOUBLE_EQ(arc.SemiAxisX, 1);
  EXPECT_DOUBLE_EQ(arc.StartAngle, Pi);
  EXPECT_DOUBLE_EQ(arc.EndAngle, 2 * Pi);
  EXPECT_DOUBLE_EQ(arc.ComputeLength(1), Pi);
  const auto& closed = dynamic_cast<const LineSpline<double>&>(LineNumbered(6));
  ASSERT_EQ(closed.ChordSums.size(), 4u);
  // The sums run along the points, one entry for each, so the last is the total: 2 from (0, 0) to
  // (2, 0), 2 up to (2, 2) and the square root of 8 back to the start.
  EXPECT_DOUBLE_EQ(closed.ChordSums[3], 2 + 2 + std::sqrt(8.0));
  EXPECT_EQ(fem->Materials.size(), 0u);
}

TEST_F(GeometryReader, LineKeywordsInEverySpelling) {
  // Keywords are accepted in Spanish and English, without regard to case, cut to three letters and
  // without accents. A new section keyword continues the same list of lines, so the numbers must
  // differ across the three sections.
  ASSERT_EQ(ReadError("POINTS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n4 0 1\r\n"
                      "LINES\r\n1 POLYNOMIAL 1 2\r\n2 ARC 1 2 4\r\n3 SPLINE ALL\r\n4 STRAIGHT 0 0 1 1\r\n"
                      "lin\r\n5 pol 2 3\r\n6 arc 1 2 4\r\n7 spl 1 2 3\r\n8 rec 1 1 0 1\r\n"
                      "LINEAS\r\n9 POLINOMICA 3 4\r\n10 Polinomial 4 1\r\n11 Str 0 0 0 1\r\n"),
            "");
  const Numbers polynomial{1, 4, 5, 8, 9, 10, 11};
  for (int number : polynomial) EXPECT_EQ(LineNumbered(number).Type, LineTypePolynomial) << number;
  for (int number : {2, 6}) EXPECT_EQ(LineNumbered(number).Type, LineTypeArc) << number;
  for (int number : {3, 7}) EXPECT_EQ(LineNumbered(number).Type, LineTypeSpline) << number;
  EXPECT_EQ(LinePointNumbers(3), (Numbers{1, 2, 3, 4}));
  EXPECT_EQ(LinePointNumbers(4), (Numbers{1, 3}));
  EXPECT_EQ(LinePointNumbers(8), (Numbers{3, 4}));
  EXPECT_EQ(LinePointNumbers(11), (Numbers{1, 4}));
  // The straight lines given by coordinates begin and end on corners of the square, so they reuse
  // its points and make none.
  EXPECT_EQ(fem->Points.size(), 4u);
}

TEST_F(GeometryReader, RefusedLines) {
  // These texts follow kSquare, where point 5 lies 5e-7 from point 1 and so counts as coincident
  // with it under another number. A spline may return to its first point, but 1 2 1 only goes out
  // and back and is refused. For the arc 1 6 7 the ends (2, 0) and (-1, 0) lie on the same axis
  // through the centre at distances 2 and 1, and no ellipse with its axes along x and y passes
  // through both.
  std::vector<MessageCase> cases = {
      {"1.5 POLINOMIAL 1 2", "Error en datos: Línea no válida [1.5]"},
      {"(a) POLINOMIAL 1 2", "Error en datos: Línea con parámetro inexistente [a]"},
      {"1 POLINOMIAL 1 2\r\n1 POLINOMIAL 2 3", "Error en datos: Línea repetida [1]"},
      {"1", "Error en datos: Línea [1] sin tipo definido"},
      {"1 % sin tipo\r\n", "Error en datos: Línea [1] sin tipo definido"},
      {"1 CURVA 1 2", "Error en datos: Línea [1] con tipo no válido [CURVA]"},
      {"1 POLINOMIAL 1 9", "Error en datos: Línea [1] con punto inexistente [9]"},
      {"1 POLINOMIAL 1 x", "Error en datos: Línea [1] con punto con parámetro inexistente [x]"},
      {"1 POLINOMIAL 1 2.5", "Error en datos: Línea [1] con punto no válido [2.5]"},
      {"1 POLINOMIAL 1 CURVA", "Error en datos: Línea [1] con punto con parámetro inexistente [CURVA]"},
      {"1 POLINOMIAL 1 ARCO", "Error en datos: Línea [1] con punto no válido [ARCO]"},
      {"1 POLINOMIAL 1 TODOS", "Error en datos: Línea [1] con punto repetido [1]"},
      {"1 POLINOMIAL 1 1", "Error en datos: Línea [1] con punto repetido [1]"},
      {"1 POLINOMIAL",
       "Error en datos: Línea polinomial [1] con número de puntos incorrecto [0] (deben ser dos o tres)"},
      {"1 POLINOMIAL 1",
       "Error en datos: Línea polinomial [1] con número de puntos incorrecto [1] (deben ser dos o tres)"},
      {"1 POLINOMIAL 1:4",
       "Error en datos: Línea polinomial [1] con número de puntos incorrecto [4] (deben ser dos o tres)"},
      {"1 POLINOMIAL 1 5 2", "Error en datos: Línea [1] con puntos coincidentes [1 y 5]"},
      {"1 POLINOMIAL 1 2 5", "Error en datos: Línea [1] con puntos coincidentes [1 y 5]"},
      {"1 POLINOMIAL 2 1 5", "Error en datos: Línea [1] con puntos coincidentes [1 y 5]"},
      {"1 ARCO 1 2", "Error en datos: Arco [1] con número de puntos incorrecto [2] (deben ser tres)"},
      {"1 ARCO 1 2 3 4", "Error en datos: Arco [1] con número de puntos incorrecto [4] (deben ser tres)"},
      {"1 ARCO 1 2 2", "Error en datos: Línea [1] con punto repetido [2]"},
      // Kept as 2, 1, 5: the centre lies on the final point.
      {"1 ARCO 1 2 5", "Error en datos: Línea [1] con puntos coincidentes [1 y 5]"},
      {"1 ARCO 1 6 7", "Error en datos: Arco [1] con puntos inicial y final con la misma ordenada y diferente radio"},
      {"1 SPLINE 1 2", "Error en datos: Spline [1] con número de puntos incorrecto [2] (deben ser al menos tres)"},
      {"6 SPLINE 1 2 2 3", "Error en datos: Línea [6] con punto repetido [2]"},
      {"6 SPLINE 2 1 2 3 2", "Error en datos: Línea [6] con punto repetido [2]"},
      {"6 SPLINE 1 2 1", "Error en datos: Línea [6] con puntos coincidentes [1 y 1]"},
      {"6 SPLINE 1 5 2", "Error en datos: Línea [6] con puntos coincidentes [1 y 5]"},
      {"6 SPLINE 1 1 2 3", "Error en datos: Línea [6] con puntos coincidentes [1 y 1]"},
      {"8 RECTA 0 0 0 0", "Error en datos: Línea recta [8] con puntos coincidentes"},
      {"8 RECTA 0 0 1", "Error en datos: Línea recta [8] con número de coordenadas no válido [3] (deben ser cuatro)"},
      {"8 RECTA 0 0 1 0 2",
       "Error en datos: Línea recta [8] con número de coordenadas no válido [5] (deben ser cuatro)"},
      {"8 RECTA 0 0 1 zz", "Error en datos: Línea recta [8] con coordenada con parámetro inexistente [zz]"},
      {"8 RECTA 0 0 1 1e200*1e200", "Error en datos: Línea recta [8] con coordenada no válida [1e200*1e200]"},
  };
  for (MessageCase& c : cases) {
    const std::string text = kSquare + c.text;
    EXPECT_EQ(ReadError(text), c.message) << c.text;
  }
  // These texts need points other than those of kSquare, so they are given whole. In the second
  // one neither end of the line lies on the existing point, and the next number, 2147483647 + 1,
  // does not fit an int.
  ExpectMessages({
      {"PUNTOS\r\n1 0 0 0\r\nLÍNEAS\r\n8 RECTA 0 0 1 0",
       "Error en datos: Línea recta [8] en problema tridimensional (no implementado)"},
      // No point number is left above the highest one for the new end.
      {"PUNTOS\r\n2147483647 0 0\r\nLÍNEAS\r\n8 RECTA 5 5 6 5", "Error en datos: Punto no válido [2147483648]"},
  });
}

// Only a spring may join two points at one place, and only the element assignment tells a spring:
// a straight line between such points is refused when the whole text has been read.
TEST_F(GeometryReader, LineOfTwoPointsAtOnePlace) {
  const std::string spring = "PROPIEDADES\r\n1 1000\r\nELEMENTOS_LÍNEAS\r\n1 MUELLE NO 1\r\n";
  const std::vector<MessageCase> cases = {
      {"1 POLINOMIAL 5 1", "Error en datos: Línea [1] con puntos coincidentes [5 y 1]"},
      {"1 POLINOMIAL 2 6\r\n2 POLINOMIAL 1 5", "Error en datos: Línea [2] con puntos coincidentes [1 y 5]"},
  };
  // ReadError stops short of the check made at the end of the text, so the whole of it is read
  // with ReadData on a new model. Only the program's own text errors become a return value;
  // another exception would fail the test.
  auto readWhole = [&](const std::string& text) -> std::string {
    fem = std::make_unique<talu::Fem<double>>(0);
    try {
      fem->ReadData(text);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return "";
  };
  for (const MessageCase& c : cases) EXPECT_EQ(readWhole(kSquare + c.text), c.message) << c.text;
  // The same line as in the first refused case: assigning it a spring element is what makes it
  // acceptable.
  EXPECT_EQ(readWhole(kSquare + "1 POLINOMIAL 5 1\r\n" + spring), "");
  // Read alone, the geometry holds the line: the section cannot know what will join the points.
  EXPECT_EQ(ReadError(kSquare + "1 POLINOMIAL 5 1"), "");
}

// A line is straight when its points lie within the model's negligible length of its chord, so that
// the chord stands for it wherever the checks of places take it so: the bend of a line 2 long is
// a curve in a model 2 across (negligible 2.7e-6) and straight in one 1000 across (9.5e-4). Points
// 3 and 4 lie 1e-6 and 4e-6 off the chord from 1 to 2, spline points 5 and 6 as much; point 9 lies
// 0.002 off the chord from 1 to 8. Line 6 is an arc, line 8 closed.
TEST_F(GeometryReader, StraightnessOfLinesIsWithinTheModelsNegligibleLength) {
  const std::string points =
      "PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 1 1e-6\r\n4 1 4e-6\r\n5 1 -1e-6\r\n6 1 -4e-6\r\n7 0 2\r\n";
  const std::string lines =
      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 1 3 2\r\n3 POLINOMIAL 1 4 2\r\n4 SPLINE 1 5 2\r\n"
      "5 SPLINE 1 6 2\r\n6 ARCO 1 2 7\r\n8 SPLINE 1 3 2 1\r\n";
  struct Case {
    std::string more;
    std::vector<int> numbers;
    std::vector<bool> straight;
  };
  const Case cases[] = {
      {"", {1, 2, 3, 4, 5, 6, 8}, {true, true, false, true, false, false, false}},
      {"8 1000 0\r\n9 500 0.002\r\n", {1, 2, 3, 4, 5, 6, 7, 8}, {true, true, true, true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    const std::string far = c.more.empty() ? "" : "7 POLINOMIAL 1 9 8\r\n";
    ASSERT_EQ(ReadError(points + c.more + lines + far), "") << c.more;
    // The negligible length is asked for after the reading, when the extent of the model includes
    // all its points.
    for (std::size_t k = 0; k < c.numbers.size(); ++k)
      EXPECT_EQ(LineNumbered(c.numbers[k]).IsStraight(fem->NegligibleLength()), c.straight[k])
          << c.more << " line " << c.numbers[k];
  }
}

TEST_F(GeometryReader, RefusedLineLeavesNoLineBehind) {
  // The refused line must not be left in the list half made, whether its type is missing or one of
  // its points does not exist.
  EXPECT_EQ(ReadError(kSquare + "1 POLINOMIAL 1 2\r\n2"), "Error en datos: Línea [2] sin tipo definido");
  EXPECT_EQ(fem->Lines.size(), 1u);
  EXPECT_EQ(ReadError(kSquare + "1 POLINOMIAL 1 2\r\n2 POLINOMIAL 1 9"),
            "Error en datos: Línea [2] con punto inexistente [9]");
  ASSERT_EQ(fem->Lines.size(), 1u);
  EXPECT_EQ(fem->Lines[0]->Number, 1);
  // Points that a refused straight line made stay.
  EXPECT_EQ(ReadError("LÍNEAS\r\n1 RECTA 0 0 1 0\r\n2 RECTA 5 5 6 5\r\n3 POLINOMIAL 1 2 9"),
            "Error en datos: Línea [3] con punto inexistente [9]");
  EXPECT_EQ(fem->Lines.size(), 2u);
  EXPECT_EQ(PointNumbers(), (Numbers{1, 2, 3, 4}));
}

TEST_F(GeometryReader, SecondPassRefusesTheOwnConstructionKinds) {
  // The kind is refused before its data are looked at: in the first pass the fillet text would
  // instead report that point 1 has no two lines. The message repeats the word as it was written,
  // straight and not RECTA.
  ExpectMessages(
      {
          {"PUNTOS\r\n1 0 0\r\nLÍNEAS\r\n8 RECTA 0 0 1 0", "Error en datos: Línea [8] con tipo no válido [RECTA]"},
          {"PUNTOS\r\n1 0 0\r\nLÍNEAS\r\n8 straight 0 0 1 0",
           "Error en datos: Línea [8] con tipo no válido [straight]"},
          {"PUNTOS\r\n1 0 0\r\nLÍNEAS\r\n9 RADIO_ACUERDO 1 0.5",
           "Error en datos: Línea [9] con tipo no válido [RADIO_ACUERDO]"},
      },
      true);
}

TEST_F(GeometryReader, ArcsInSpaceLeaveTheirPointsWhereTheyAre) {
  // A circle of radius 1 about point 2 in a tilted plane; points 1 and 3 are shared with other lines.
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0.7 1.0 0.3\r\n2 0.1 0.2 0.3\r\n3 0.58 -0.16 1.1\r\n4 0.35 -0.45 2.7\r\n"
                      "LÍNEAS\r\n1 POLINOMIAL 1 4\r\n2 ARCO 2 1 3\r\n3 SPLINE 3 4 1\r\n4 ARCO 2 3 1\r\n"),
            "");
  const auto& arc = dynamic_cast<const LineArc<double>&>(LineNumbered(2));
  std::vector<double> position(3);
  // The results are not used here. The calls are made because an arc holds pointers to points that
  // other lines share, so a computation that turned them into the plane of the arc, even for a
  // moment, could leave them displaced. The comparisons that follow are exact for that reason: a
  // rounding error from turning there and back would show.
  for (double x : {-0.5, 0.0, 0.3, 0.5}) {
    arc.ComputePosition(x, position);
    arc.ComputeTangentAngle(x);
    arc.ComputeLength(x);
  }
  EXPECT_EQ(PointNumbered(1).Coordinates, (Coordinates{0.7, 1.0, 0.3}));
  EXPECT_EQ(PointNumbered(2).Coordinates, (Coordinates{0.1, 0.2, 0.3}));
  EXPECT_EQ(PointNumbered(3).Coordinates, (Coordinates{0.58, -0.16, 1.1}));
  EXPECT_EQ(PointNumbered(4).Coordinates, (Coordinates{0.35, -0.45, 2.7}));
  // The initial and final points of the arc are 90 degrees apart about its centre.
  EXPECT_NEAR(arc.ComputeLength(1), Pi / 2, 1e-12);
  arc.ComputePosition(0, position);
  // From the centre, the ends lie at (0.6, 0.8, 0) and (0.48, -0.36, 0.8), two unit vectors at
  // right angles. Parameter 0 is the middle of the arc, in the direction of their sum (1.08, 0.44,
  // 0.8), whose length is the square root of 2.
  ExpectNear(position, {0.1 + 1.08 / std::sqrt(2.0), 0.2 + 0.44 / std::sqrt(2.0), 0.3 + 0.8 / std::sqrt(2.0)});
  std::vector<double> end(3);
  LineNumbered(1).ComputePosition(1, end);
  EXPECT_EQ(end, (Coordinates{0.35, -0.45, 2.7}));
}

TEST_F(GeometryReader, FilletOfARightAngle) {
  // The tangent points lie at 0.5 / tan(45 degrees) = 0.5 from the corner along each line, and the
  // centre at (0.5, 0.5).
  ASSERT_EQ(ReadError(kCorner + "9 RADIO_ACUERDO 1 0.5\r\n"), "");
  ASSERT_EQ(fem->Lines.size(), 3u);
  // The corner became the centre; the tangent points on lines 1 and 2 were made in that order.
  EXPECT_EQ(PointNumbers(), (Numbers{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PointNumbered(1).Coordinates, (Coordinates{0.5, 0.5}));
  EXPECT_EQ(PointNumbered(5).Coordinates, (Coordinates{0.5, 0}));
  EXPECT_EQ(PointNumbered(6).Coordinates, (Coordinates{0, 0.5}));
  EXPECT_EQ(LinePointNumbers(1), (Numbers{2, 5}));
  EXPECT_EQ(LinePointNumbers(2), (Numbers{6, 3}));
  // Counter-clockwise from the tangent point on line 2 to the one on line 1.
  EXPECT_EQ(LinePointNumbers(9), (Numbers{6, 1, 5}));
  const auto& arc = dynamic_cast<const LineArc<double>&>(LineNumbered(9));
  // Seen from the centre, point 6 lies to the left, at Pi, and point 5 below, at 1.5 Pi. The
  // quarter turn with radius 0.5 measures 0.5 * Pi / 2 = Pi / 4.
  EXPECT_DOUBLE_EQ(arc.SemiAxisX, 0.5);
  EXPECT_DOUBLE_EQ(arc.StartAngle, Pi);
  EXPECT_DOUBLE_EQ(arc.EndAngle, 1.5 * Pi);
  EXPECT_DOUBLE_EQ(arc.ComputeLength(1), Pi / 4);
  std::vector<double> middle(2);
  arc.ComputePosition(0, middle);
  ExpectNear(middle, {0.5 - 0.5 / std::sqrt(2.0), 0.5 - 0.5 / std::sqrt(2.0)});
  // The line was prepared again after losing its end: from x = 2 to x = 0.5 it measures 1.5, not
  // the former 2.
  EXPECT_DOUBLE_EQ(LineNumbered(1).ComputeLength(1), 1.5);
}

TEST_F(GeometryReader, FilletOfASixtyDegreeCorner) {
  // Line 1 comes down to the corner at 60 degrees, line 2 leaves it along x.
  ASSERT_EQ(ReadError("PARÁMETROS\r\ns sqrt(3)\r\nPUNTOS\r\n1 0 0\r\n2 4 0\r\n3 2 2*s\r\n"
                      "LÍNEAS\r\n1 POLINOMIAL 3 1\r\n2 POLINOMIAL 1 2\r\n3 RADIO_ACUERDO 1 1\r\n"),
            "");
  const double s = std::sqrt(3.0);
  EXPECT_EQ(LinePointNumbers(1), (Numbers{3, 4}));
  EXPECT_EQ(LinePointNumbers(2), (Numbers{5, 2}));
  EXPECT_EQ(LinePointNumbers(3), (Numbers{4, 1, 5}));
  ExpectNear(PointNumbered(4).Coordinates, {s / 2, 1.5});
  ExpectNear(PointNumbered(5).Coordinates, {s, 0});
  ExpectNear(PointNumbered(1).Coordinates, {s, 1});
  const auto& arc = dynamic_cast<const LineArc<double>&>(LineNumbered(3));
  // The arc turns through the supplement of the corner angle, 180 - 60 = 120 degrees.
  EXPECT_NEAR(arc.ComputeLength(1), 2 * Pi / 3, 1e-12);
}

TEST_F(GeometryReader, FilletInSpace) {
  // A spline takes point numbers and no coordinates, so the first 0 is looked up as a point and
  // refused.
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0 1\r\n2 2 0 1\r\n3 0 0 3\r\n"
                      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 SPLINE 3 0 0 2 1\r\n"),
            "Error en datos: Línea [2] con punto inexistente [0]");
  // The fillet asks for straight lines, not for lines of a given kind: spline 2 qualifies because
  // its three points lie on one line. The corner at (0, 0, 1) joins a line along x and one along
  // z, so the arc lies in the plane y = 0.
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0 1\r\n2 2 0 1\r\n3 0 0 3\r\n4 0 0 2\r\n"
                      "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 SPLINE 3 4 1\r\n3 RADIO_ACUERDO 1 0.5\r\n"),
            "");
  EXPECT_EQ(LinePointNumbers(1), (Numbers{5, 2}));
  EXPECT_EQ(LinePointNumbers(2), (Numbers{3, 4, 6}));
  EXPECT_EQ(LinePointNumbers(3), (Numbers{5, 1, 6}));
  ExpectNear(PointNumbered(5).Coordinates, {0.5, 0, 1});
  ExpectNear(PointNumbered(6).Coordinates, {0, 0, 1.5});
  ExpectNear(PointNumbered(1).Coordinates, {0.5, 0, 1.5});
  const auto& arc = dynamic_cast<const LineArc<double>&>(LineNumbered(3));
  EXPECT_NEAR(arc.ComputeLength(1), Pi / 4, 1e-12);
  // The shortened spline was prepared again: it now starts at point 3 and ends at the tangent point.
  const auto& spline = dynamic_cast<const LineSpline<double>&>(LineNumbered(2));
  // From z = 3 to 2 and from 2 to the tangent point at 1.5: 1 + 0.5, where the whole spline
  // measured 2.
  EXPECT_NEAR(spline.ChordSums.back(), 1.5, 1e-12);
}

TEST_F(GeometryReader, RefusedFillets) {
  // The fillet needs exactly two lines at its point, and they must form a corner. In the third
  // text they continue each other along x; in the last the bend is only 9e-7 over a length of 1,
  // which counts as none.
  ExpectMessages({
      {"PUNTOS 1 0 0\r\nLÍNEAS\r\n9 RADIO_ACUERDO 1 1",
       "Error en datos: Línea radio de acuerdo [9] con punto [1] sin dos líneas [0]"},
      {"PUNTOS 1 0 0\r\n2 1 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n9 RADIO_ACUERDO 1 1",
       "Error en datos: Línea radio de acuerdo [9] con punto [1] sin dos líneas [1]"},
      {"PUNTOS 1 0 0\r\n2 2 0\r\n4 -2 0\r\nLÍNEAS\r\n1 POLINOMIAL 2 1\r\n2 POLINOMIAL 1 4\r\n9 RADIO_ACUERDO 1 0.5",
       "Error en datos: Línea [9] con radio de acuerdo innecesario en punto [1]"},
      {"PUNTOS 1 0 0\r\n2 -1 0\r\n3 1 0.0000009\r\nLÍNEAS\r\n1 POLINOMIAL 2 1\r\n2 POLINOMIAL 1 3\r\n9 RADIO_ACUERDO 1 "
       "1",
       "Error en datos: Línea [9] con radio de acuerdo innecesario en punto [1]"},
  });
  // These follow kCorner, whose lines are both 2 long. Radius 2 is too large because its tangent
  // points would fall on the far ends and leave nothing of the lines. A third line at point 1, or
  // an arc among the two at point 2, is refused before the radius is read.
  std::vector<MessageCase> cases = {
      {"9 RADIO_ACUERDO", "Error en datos: Línea radio de acuerdo [9] sin punto definido"},
      {"9 RADIO_ACUERDO a", "Error en datos: Línea radio de acuerdo [9] con punto con parámetro inexistente [a]"},
      {"9 RADIO_ACUERDO 1.5 1", "Error en datos: Línea radio de acuerdo [9] con punto no válido [1.5]"},
      {"9 RADIO_ACUERDO 7 1", "Error en datos: Línea radio de acuerdo [9] con punto inexistente [7]"},
      {"3 ARCO 1 2 3\r\n9 RADIO_ACUERDO 2 0.5",
       "Error en datos: Línea radio de acuerdo [9] con punto [2] con alguna línea no recta [3]"},
      {"3 POLINOMIAL 4 1\r\n9 RADIO_ACUERDO 1 0.5",
       "Error en datos: Línea radio de acuerdo [9] con punto [1] sin dos líneas [3]"},
      {"9 RADIO_ACUERDO 1", "Error en datos: Línea radio de acuerdo [9] sin radio definido"},
      {"9 RADIO_ACUERDO 1 % radio\r\n", "Error en datos: Línea radio de acuerdo [9] sin radio definido"},
      {"9 RADIO_ACUERDO 1 0", "Error en datos: Línea radio de acuerdo [9] con radio no positivo [0]"},
      {"9 RADIO_ACUERDO 1 -0.25", "Error en datos: Línea radio de acuerdo [9] con radio no positivo [-0.25]"},
      {"9 RADIO_ACUERDO 1 r", "Error en datos: Línea radio de acuerdo [9] con radio con parámetro inexistente [r]"},
      {"9 RADIO_ACUERDO 1 1e200*1e200", "Error en datos: Línea radio de acuerdo [9] con radio no válido [1e200*1e200]"},
      {"9 RADIO_ACUERDO 1 0.5 3", "Error en datos: Línea radio de acuerdo [9] con número de parámetros excesivo"},
      {"9 RADIO_ACUERDO 1 2", "Error en datos: Línea [9] con radio demasiado grande en punto [1]"},
  };
  for (MessageCase& c : cases) EXPECT_EQ(ReadError(kCorner + c.text), c.message) << c.text;
}

TEST_F(GeometryReader, RefusedFilletLeavesTheLinesWhole) {
  // The two radii fail for different reasons, 2 for not fitting on the lines and 1e-9 for an arc
  // whose points coincide. In both cases the lines must end at the corner again, and the fillet
  // must not be in the list.
  for (const char* fillet : {"9 RADIO_ACUERDO 1 2", "9 RADIO_ACUERDO 1 1e-9"}) {
    EXPECT_NE(ReadError(kCorner + fillet), "") << fillet;
    ASSERT_EQ(fem->Lines.size(), 2u) << fillet;
    EXPECT_EQ(LinePointNumbers(1), (Numbers{2, 1})) << fillet;
    EXPECT_EQ(LinePointNumbers(2), (Numbers{1, 3})) << fillet;
  }
  // Too small a radius puts the arc's points on one another: the corner goes back to its place,
  // the tangent points stay, as made.
  EXPECT_EQ(ReadError(kCorner + "9 RADIO_ACUERDO 1 1e-9"), "Error en datos: Línea [9] con puntos coincidentes [6 y 1]");
  // Points 5 and 6 were numbered before the arc was refused and now belong to no line. The message
  // names 6 and 1 because the arc is kept as 6, 1, 5 and its first two points already coincide.
  EXPECT_EQ(PointNumbers(), (Numbers{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(PointNumbered(1).Coordinates, (Coordinates{0, 0}));
}
