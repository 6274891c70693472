#include <cmath>
#include <string>

#include "GeometryReaderFixture.h"
#include "PlaneAreaChecks.h"
#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "language/Translate.h"

using namespace talu;

namespace {

constexpr double Pi = 3.141592653589793;

// The unit square of lines 1 to 4, an arc 5 from point 3 round centre 6 to point 4 that bulges
// above its top, and a spline 6 that closes on itself.
const std::string kLines =
    "PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 1 1\r\n4 0 1\r\n6 0.5 0.5\r\n7 3 0\r\n8 4 0\r\n9 3.5 1\r\n"
    "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
    "5 ARCO 6 3 4\r\n6 SPLINE 7 8 9 7\r\n";

// n rectangles of unit size in a row, one unit apart, numbered 1 to n.
std::string SeparateRectangles(int n) {
  std::string text = "ÁREAS\r\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + " RECTÁNGULO " + std::to_string(2 * i) + " 0 1 1\r\n";
  return text;
}

}  // namespace

class AreasReader : public GeometryReader {
 protected:
  const Area<double>& AreaNumbered(int number) const {
    for (const auto& area : fem->Areas)
      if (area->Number == number) return *area;
    throw std::out_of_range("no area " + std::to_string(number));
  }

  std::vector<int> AreaNumbers() const {
    std::vector<int> numbers;
    for (const auto& area : fem->Areas) numbers.push_back(area->Number);
    return numbers;
  }

  template <class Kind>
  static bool Is(const Area<double>& area) {
    return dynamic_cast<const Kind*>(&area) != nullptr;
  }
};

TEST_F(AreasReader, FiguresAreBuiltByTheirBuilders) {
  ASSERT_EQ(ReadError("ÁREAS\r\n"
                      "1 TRIÁNGULO 0 0 2 0 0 1\r\n"
                      "2 CUADRANGULAR 3 0 5 0 5 1 3 2\r\n"
                      "-3 RECTÁNGULO 6 0 2 0.5\r\n"
                      "4 POLÍGONO 10 0 1 0 4.9995 % whole: five sides\r\n"
                      "5 CÍRCULO 15 0 2\r\n"
                      "6 TRIANGULAR 20 0 22 0 20 1\r\n"),
            "");
  EXPECT_EQ(AreaNumbers(), (std::vector<int>{1, 2, -3, 4, 5, 6}));
  struct Expected {
    int number;
    bool mapped;
    std::size_t lines;
    double enclosed;
  };
  const double pentagon = 2.5 * std::sin(2 * Pi / 5);
  for (const Expected& e : std::vector<Expected>{{1, false, 3, 1},
                                                 {2, true, 4, 3},
                                                 {-3, true, 4, 1},
                                                 {4, false, 5, pentagon},
                                                 {5, false, 0, 4 * Pi},
                                                 {6, false, 3, 1}}) {
    const Area<double>& area = AreaNumbered(e.number);
    EXPECT_EQ(Is<AreaMapped<double>>(area), e.mapped) << e.number;
    EXPECT_EQ(Is<AreaFree<double>>(area), !e.mapped) << e.number;
    if (e.lines != 0) {
      EXPECT_EQ(area.Lines.size(), e.lines) << e.number;
    }
    EXPECT_TRUE(area.OnContour) << e.number;
    talu::testing::ExpectContourForm(area);
    EXPECT_NEAR(talu::testing::SignedArea(area), e.enclosed, 1e-9) << e.number;
  }
  for (const auto* line : AreaNumbered(5).Lines) EXPECT_EQ(line->Type, LineTypeArc);
  // Only the rectangle's elements are alike, and only it takes distances along its sides.
  EXPECT_TRUE(AreaNumbered(-3).IdenticalElements);
  EXPECT_TRUE(AreaNumbered(-3).CollectEdgePositions);
  EXPECT_FALSE(AreaNumbered(2).IdenticalElements);
  EXPECT_FALSE(AreaNumbered(2).CollectEdgePositions);
  talu::testing::ExpectCleanGeometry(*fem);
}

TEST_F(AreasReader, AreasByLines) {
  ASSERT_EQ(ReadError(kLines + "ÁREAS\r\n1 MAPEADA 4 2,1 3\r\n2 MAPEADA 1 2 5 4\r\n3 LIBRE 6\r\n4 LIBRE 1:3,4\r\n"),
            "");
  const Area<double>& straight = AreaNumbered(1);
  const Area<double>& arched = AreaNumbered(2);
  ASSERT_TRUE(Is<AreaMapped<double>>(straight));
  ASSERT_TRUE(Is<AreaMapped<double>>(arched));
  EXPECT_TRUE(straight.PolynomialLines);
  EXPECT_FALSE(arched.PolynomialLines);
  EXPECT_TRUE(Is<AreaFree<double>>(AreaNumbered(3)));
  EXPECT_TRUE(Is<AreaFree<double>>(AreaNumbered(4)));
  EXPECT_NEAR(talu::testing::SignedArea(straight), 1, 1e-12);
  EXPECT_NEAR(talu::testing::SignedArea(arched), 0.75 + Pi / 8, 1e-9);
  EXPECT_NEAR(talu::testing::SignedArea(AreaNumbered(4)), 1, 1e-12);
  // Every area that takes a line toggles its contour flag: 1, 2 and 4 are taken three times, 3
  // twice, the arc and the spline once.
  const std::vector<std::pair<int, bool>> marks{{1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, true}};
  for (const auto& [line, mark] : marks) EXPECT_EQ(LineNumbered(line).BoundaryMark, mark) << line;
  // "TODAS" takes the lines of the model in their order.
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 0 1\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
                      "3 POLINOMIAL 3 1\r\nÁREAS\r\n1 MAPEADA TODAS\r\n"),
            "");
  EXPECT_EQ(fem->Areas.at(0)->Lines.size(), 3u);
}

TEST_F(AreasReader, BooleanOperationsAndFillets) {
  const std::string squares = "ÁREAS\r\n1 RECTÁNGULO 0 0 2 2\r\n2 RECTÁNGULO 1 1 2 2\r\n";
  struct Case {
    const char* instruction;
    double enclosed;
  };
  for (const Case& c : std::vector<Case>{
           {"3 SUMA 1 2", 7}, {"3 SUMA TODAS", 7}, {"3 RESTA 1 2", 3}, {"3 RESTA 2,1", 3}, {"3 INTERSECCIÓN 2 1", 1}}) {
    ASSERT_EQ(ReadError(squares + c.instruction + "\r\n"), "") << c.instruction;
    ASSERT_EQ(AreaNumbers(), (std::vector<int>{3})) << c.instruction;
    EXPECT_TRUE(Is<AreaFree<double>>(*fem->Areas[0]));
    EXPECT_NEAR(talu::testing::SignedArea(*fem->Areas[0]), c.enclosed, 1e-12) << c.instruction;
  }
  // Point 3 is the corner (2, 1) of the rectangle.
  ASSERT_EQ(ReadError("ÁREAS\r\n1 RECTÁNGULO 0 0 2 1\r\n2 RADIO_ACUERDO 1 3 0.5\r\n"), "");
  ASSERT_EQ(AreaNumbers(), (std::vector<int>{2}));
  EXPECT_NEAR(talu::testing::SignedArea(*fem->Areas[0]), 2 - 0.25 + Pi / 16, 1e-9);
}

TEST_F(AreasReader, OverlappingRectanglesAreResolvedAtTheEndOfTheSection) {
  ASSERT_EQ(ReadError("ÁREAS\r\n1 RECTÁNGULO 0 0 2 2\r\n2 RECTÁNGULO 1 1 2 2\r\n"), "");
  ASSERT_EQ(fem->Areas.size(), 2u);
  for (const auto& area : fem->Areas) {
    EXPECT_EQ(area->MeshKind, AreaMeshFree) << area->Number;
    EXPECT_EQ(area->Lines.size(), 6u) << area->Number;
  }
  EXPECT_EQ(fem->Points.size(), 10u);
  EXPECT_EQ(fem->Lines.size(), 12u);
}

// A corner refused after another was rounded leaves the source carrying the rounding: a mapped
// source, which cannot hold five sides, as a free area of its number whose geometry prepares (as
// the drawing of the refused model asks).
TEST_F(AreasReader, RefusedLaterCornerLeavesAMappedSourceFree) {
  const char* const sources[] = {"PUNTOS\r\n1 0 0\r\n2 2 0\r\n3 2 2\r\n4 0 2\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n"
                                 "2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\nÁREAS\r\n1 MAPEADA 1:4\r\n",
                                 "ÁREAS\r\n1 RECTÁNGULO 0 0 2 2\r\n"};
  for (const char* source : sources) {
    EXPECT_EQ(ReadError(std::string(source) + "2 RADIO_ACUERDO 1 1,2 1.5\r\n"),
              "Error en datos: Área radio de acuerdo [2] con radio demasiado grande en punto [2]")
        << source;
    ASSERT_EQ(AreaNumbers(), (std::vector<int>{1})) << source;
    Area<double>& area = *fem->Areas[0];
    EXPECT_TRUE(Is<AreaFree<double>>(area)) << source;
    EXPECT_EQ(area.Lines.size(), 5u) << source;
    area.PrepareGeometry(0);
    talu::testing::ExpectContourForm(area);
    EXPECT_NEAR(talu::testing::SignedArea(area), 4 - 1.5 * 1.5 * (1 - Pi / 4), 1e-12) << source;
  }
}

// A crossing refused after other lines were cut at theirs leaves the model as cut so far (it is
// still drawn): a mapped area that was cut is a free area then, and every area prepares.
TEST_F(AreasReader, RefusedCrossingLeavesTheCutMappedAreasFree) {
  const std::string curved = "PUNTOS\r\n101 5 0\r\n102 7 0\r\n103 6 2\r\nLÍNEAS\r\n101 POLINOMIAL 101 103 102\r\n"
                             "102 POLINOMIAL 102 101\r\nÁREAS\r\n";
  const MessageCase cases[] = {
      {"1 RECTÁNGULO 0 0 2 2\r\n2 RECTÁNGULO 1 1 2 2\r\n3 LIBRE 101 102\r\n4 RECTÁNGULO 5.5 0.5 1 3\r\n",
       "Error en datos: Áreas con intersección de líneas de tipo no válido (no implementado)"},
      {"1 RECTÁNGULO 4 -1 1.5 3\r\n2 LIBRE 101 102\r\n3 SUMA 1 2\r\n",
       "Error en datos: Área suma [3] con áreas con intersección de líneas de tipo no válido (no implementado)"},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(ReadError(curved + c.text), c.message) << c.text;
    for (const auto& area : fem->Areas) {
      EXPECT_FALSE(area->MeshKind == AreaMeshMapped && area->Lines.size() > 4) << c.text << " area " << area->Number;
      area->PrepareGeometry(0);
    }
  }
}

TEST_F(AreasReader, HeadMessages) {
  ExpectMessages({
      {"ÁREAS\r\n1.5 MAPEADA 1", "Error en datos: Área no válida [1.5]"},
      {"ÁREAS\r\n1 RECTÁNGULO 0 0 1 1\r\n1 RECTÁNGULO 2 0 1 1", "Error en datos: Área repetida [1]"},
      {"ÁREAS\r\n7 % sin tipo", "Error en datos: Área [7] sin tipo definido"},
      {"ÁREAS\r\n7 REDONDA 0 0 1", "Error en datos: Área [7] con tipo no válido [REDONDA]"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n1 TRIÁNGULO 0 0 1 0 0 1",
       "Error en datos: Área triángulo [1] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n2 CUADRÁNGULO 0 0 1 0 1 1 0 1",
       "Error en datos: Área cuadrángulo [2] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n3 RECTÁNGULO 0 0 1 1",
       "Error en datos: Área rectángulo [3] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n4 POLÍGONO 0 0 1 0 3",
       "Error en datos: Área polígono [4] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n5 CÍRCULO 0 0 1",
       "Error en datos: Área círculo [5] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n6 SUMA 1 2",
       "Error en datos: Área suma [6] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n7 RESTA 1 2",
       "Error en datos: Área resta [7] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n8 INTERSECCIÓN 1 2",
       "Error en datos: Área intersección [8] en problema tridimensional (no implementado)"},
      {"PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n9 RADIO_ACUERDO 1 1 1",
       "Error en datos: Área radio de acuerdo [9] en problema tridimensional (no implementado)"},
  });
  // Nothing of a refused head is made.
  EXPECT_EQ(ReadError("PUNTOS\r\n1 0 0 0\r\nÁREAS\r\n6 SUMA 1 2"),
            "Error en datos: Área suma [6] en problema tridimensional (no implementado)");
  EXPECT_TRUE(fem->Areas.empty());
}

TEST_F(AreasReader, FigureMessages) {
  ExpectMessages({
      {"ÁREAS\r\n1 TRIÁNGULO 0 0 1 0 0 1e200*1e200",
       "Error en datos: Área triángulo [1] con coordenada no válida [1e200*1e200]"},
      {"ÁREAS\r\n1 TRIÁNGULO 0 0 1 0 0",
       "Error en datos: Área triángulo [1] con número de coordenadas no válido [5] (deben ser seis)"},
      {"ÁREAS\r\n1 TRIÁNGULO 0 0 1 0 0 0", "Error en datos: Área triángulo [1] con dos puntos coincidentes"},
      {"ÁREAS\r\n1 TRIÁNGULO 0 0 1 0 1 0", "Error en datos: Área triángulo [1] con dos puntos coincidentes"},
      {"ÁREAS\r\n2 CUADRÁNGULO 0 0 1 0 1 1 0",
       "Error en datos: Área cuadrángulo [2] con número de coordenadas no válido [7] (deben ser ocho)"},
      {"ÁREAS\r\n2 CUADRÁNGULO 0 0 1 0 1 1 1 0", "Error en datos: Área cuadrángulo [2] con dos puntos coincidentes"},
      {"ÁREAS\r\n3 RECTÁNGULO 0 0 1 1 0.1",
       "Error en datos: Área rectángulo [3] con número de parámetros no válido [5] (deben ser cuatro)"},
      {"ÁREAS\r\n3 RECTÁNGULO 0 0 0 1", "Error en datos: Área rectángulo [3] con alguna dimensión no positiva [0]"},
      {"ÁREAS\r\n3 RECTÁNGULO 0 0 2 -1", "Error en datos: Área rectángulo [3] con alguna dimensión no positiva [-1]"},
      {"ÁREAS\r\n3 RECTÁNGULO 0 0 1 1e200*1e200",
       "Error en datos: Área rectángulo [3] con parámetro no válido [1e200*1e200]"},
      {"ÁREAS\r\n4 POLÍGONO 0 0 1 0",
       "Error en datos: Área polígono [4] con número de parámetros no válido [4] (deben ser cinco)"},
      {"ÁREAS\r\n4 POLÍGONO 0 0 0 0 3", "Error en datos: Área polígono [4] con radio no positivo [0]"},
      {"ÁREAS\r\n4 POLÍGONO 0 0 1 0 3.5", "Error en datos: Área polígono [4] con número de lados no entero [3.5]"},
      {"ÁREAS\r\n4 POLÍGONO 0 0 1 0 2.9995",
       "Error en datos: Área polígono [4] con número de lados no válido [2.9995] (deben ser de tres a 32)"},
      {"ÁREAS\r\n4 POLÍGONO 0 0 1 0 33",
       "Error en datos: Área polígono [4] con número de lados no válido [33] (deben ser de tres a 32)"},
      {"ÁREAS\r\n5 CÍRCULO 0 0",
       "Error en datos: Área círculo [5] con número de parámetros no válido [2] (deben ser tres)"},
      {"ÁREAS\r\n5 CÍRCULO 0 0 1e-7", "Error en datos: Área círculo [5] con radio no positivo [1e-07]"},
  });
  // The limits themselves are accepted.
  EXPECT_EQ(ReadError("ÁREAS\r\n1 POLÍGONO 0 0 1 0 32\r\n2 POLÍGONO 5 0 1 0 3.0004\r\n"), "");
  EXPECT_EQ(fem->Areas.at(0)->Lines.size(), 32u);
  EXPECT_EQ(fem->Areas.at(1)->Lines.size(), 3u);
}

TEST_F(AreasReader, LineAreaMessages) {
  for (const MessageCase& c : std::vector<MessageCase>{
           {"1 MAPEADA 1 2 1.5", "Error en datos: Área [1] con línea no válida [1.5]"},
           {"1 MAPEADA 1 2 9", "Error en datos: Área [1] con línea inexistente [9]"},
           {"1 MAPEADA 1 2 1", "Error en datos: Área [1] con línea repetida [1]"},
           {"1 MAPEADA 1 2",
            "Error en datos: Área mapeada [1] con número de líneas incorrecto [2] (deben ser tres o cuatro)"},
           {"1 MAPEADA 1 2 5",
            "Error en datos: Área mapeada [1] con número de líneas incorrecto [3] (deben ser cuatro)"},
           {"1 LIBRE 1", "Error en datos: Área libre [1] con número de líneas incorrecto [1] (deben ser al menos dos)"},
           {"1 LIBRE", "Error en datos: Área libre [1] con número de líneas incorrecto [0] (deben ser al menos dos)"},
           // Lines 2, 3 and 5 all meet at point 3.
           {"1 LIBRE 2 3 5", "Error en datos: Área [1] con contorno no válido"},
           // Point 10 stands where point 1 does.
           {"1 LIBRE 1 2 3 7", "Error en datos: Área [1] con dos puntos coincidentes [10 y 1]"},
       })
    EXPECT_EQ(ReadError(kLines + "PUNTOS\r\n10 0 0\r\nLÍNEAS\r\n7 POLINOMIAL 4 10\r\nÁREAS\r\n" + c.text), c.message)
        << c.text;
}

TEST_F(AreasReader, BooleanAndFilletMessages) {
  const std::string two = "ÁREAS\r\n1 RECTÁNGULO 0 0 2 1\r\n2 RECTÁNGULO 5 0 1 1\r\n";
  for (const MessageCase& c : std::vector<MessageCase>{
           {"3 SUMA 1 1.5", "Error en datos: Área suma [3] con área no válida [1.5]"},
           {"3 RESTA 1 4", "Error en datos: Área resta [3] con área inexistente [4]"},
           {"3 RESTA 1 3", "Error en datos: Área resta [3] con área inexistente [3]"},
           {"3 RESTA 1", "Error en datos: Área resta [3] con menos de dos áreas"},
           {"3 INTERSECCIÓN 1 2 2,1", "Error en datos: Área intersección [3] con área repetida [1]"},
           {"3 RADIO_ACUERDO", "Error en datos: Área radio de acuerdo [3] sin área definida"},
           {"3 RADIO_ACUERDO 1.5 3 0.1", "Error en datos: Área radio de acuerdo [3] con área no válida [1.5]"},
           {"3 RADIO_ACUERDO 3 3 0.1", "Error en datos: Área radio de acuerdo [3] con área inexistente [3]"},
           {"3 RADIO_ACUERDO 1", "Error en datos: Área radio de acuerdo [3] sin punto definido"},
           {"3 RADIO_ACUERDO 1 1.5 0.1", "Error en datos: Área radio de acuerdo [3] con punto no válido [1.5]"},
           {"3 RADIO_ACUERDO 1 99 0.1", "Error en datos: Área radio de acuerdo [3] con punto inexistente [99]"},
           {"3 RADIO_ACUERDO 1 3,2,3 0.1", "Error en datos: Área radio de acuerdo [3] con punto repetido [3]"},
           {"3 RADIO_ACUERDO 1 5 0.1",
            "Error en datos: Área radio de acuerdo [3] con punto no incluido en el contorno [5]"},
           {"3 RADIO_ACUERDO 1 3", "Error en datos: Área radio de acuerdo [3] sin radio definido"},
           {"3 RADIO_ACUERDO 1 3 1e200*1e200",
            "Error en datos: Área radio de acuerdo [3] con radio no válido [1e200*1e200]"},
           {"3 RADIO_ACUERDO 1 3 0", "Error en datos: Área radio de acuerdo [3] con radio no positivo [0]"},
           {"3 RADIO_ACUERDO 1 3 0.1 2", "Error en datos: Área radio de acuerdo [3] con número de parámetros excesivo"},
       })
    EXPECT_EQ(ReadError(two + c.text), c.message) << c.text;
}

TEST_F(AreasReader, AFailedInstructionLeavesTheEarlierAreasOnly) {
  // Refused by the reader, by the contour check of a free area (a hole of one line), and by the
  // distortion check of a mapped one (a quadrangle turning right at a corner).
  for (const MessageCase& c : std::vector<MessageCase>{
           {"3 TRIÁNGULO 0 0 1 0",
            "Error en datos: Área triángulo [3] con número de coordenadas no válido [4] (deben ser seis)"},
           {"3 RESTA 1", "Error en datos: Área resta [3] con menos de dos áreas"},
           {"3 LIBRE 1 2 3 4 6", "Error en datos: Área libre [3] con contorno discontinuo"},
           {"3 CUADRÁNGULO 10 0 12 0 11 0.2 10 2", "Error en datos: Área mapeada [3] con demasiada distorsión angular"},
       }) {
    EXPECT_EQ(ReadError(kLines + "ÁREAS\r\n1 MAPEADA 1 2 3 4\r\n2 RECTÁNGULO 5 0 1 1\r\n" + c.text + "\r\n"),
              c.message);
    EXPECT_EQ(AreaNumbers(), (std::vector<int>{1, 2})) << c.text;
  }
}

TEST_F(AreasReader, AreaLimitOfAPlaneProblem) {
  EXPECT_EQ(ReadError(SeparateRectangles(64)), "");
  EXPECT_EQ(fem->Areas.size(), 64u);
  EXPECT_EQ(ReadError(SeparateRectangles(65)), "Error en datos: Número máximo de áreas alcanzado");
  // With 65 made, a Boolean operation is refused before it is made.
  EXPECT_EQ(ReadError(SeparateRectangles(65) + "66 SUMA 1 2\r\n"), "Error en datos: Número máximo de áreas alcanzado");
  EXPECT_EQ(fem->Areas.size(), 65u);
}

TEST_F(AreasReader, GmshOnlyInstructionsRestartTheReading) {
  // An extrusion of a plane text, and a free area of a solid one, are Gmsh's to build: the text is
  // read again from its start, and every area is then built through Gmsh.
  EXPECT_EQ(ReadError(kLines + "ÁREAS\r\n2 MAPEADA 1 2 3 4\r\n3 EXTRUSIÓN 2 1 0\r\n"), "");
  EXPECT_EQ(fem->SecondPass, 1);
  ASSERT_EQ(fem->Areas.size(), 2u);
  for (const auto& area : fem->Areas) EXPECT_EQ(area->MeshKind, AreaMeshGmsh);
  EXPECT_EQ(fem->Areas[0]->Number, 2);
  EXPECT_EQ(fem->Areas[1]->Number, 3);
  // A single straight line bounds nothing: Gmsh's refusal, and no area is left.
  EXPECT_EQ(ReadError("PUNTOS\r\n1 0 0 0\r\n2 1 0 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n4 LIBRE 1\r\n"),
            "Error en datos: Área con contorno no cerrado");
  EXPECT_EQ(fem->SecondPass, 1);
  EXPECT_TRUE(fem->Areas.empty());
  // A free area of a plane text is the program's own.
  EXPECT_EQ(ReadError(kLines + "ÁREAS\r\n1 LIBRE 1 2 3 4\r\n"), "");
  EXPECT_EQ(fem->SecondPass, 0);
}

TEST_F(AreasReader, SecondPassKinds) {
  ExpectMessages(
      {
          {"ÁREAS\r\n-2 RECTÁNGULO 0 0 1 1", "Error en datos: Área no positiva [-2]"},
          {"ÁREAS\r\n1 TRIÁNGULO 0 0 1 0 0 1", "Error en datos: Área [1] con tipo no válido [TRIÁNGULO]"},
          {"ÁREAS\r\n1 CUADRÁNGULO 0 0 1 0 1 1 0 1", "Error en datos: Área [1] con tipo no válido [CUADRÁNGULO]"},
          {"ÁREAS\r\n1 POLÍGONO 0 0 1 0 3", "Error en datos: Área [1] con tipo no válido [POLÍGONO]"},
          {"ÁREAS\r\n1 RADIO_ACUERDO 1 1 1", "Error en datos: Área [1] con tipo no válido [RADIO_ACUERDO]"},
          {"ÁREAS\r\n1 RECTÁNGULO 0 0 1 1 0.1", ""},
          {"ÁREAS\r\n1 CÍRCULO 0 0 1 4", ""},
          {"ÁREAS\r\n1 EXTRUSIÓN 1 0 1", "Error en datos: Área extrusión [1] con línea inexistente [1]"},
          {"ÁREAS\r\n1 SUMA 2 3", "Error en datos: Área suma [1] con área inexistente [2]"},
          {"ÁREAS\r\n1 MAPEADA 1 2 3", "Error en datos: Área [1] con línea inexistente [1]"},
      },
      true);
}

// The figures, extrusions and contours of the second reading are checked before Gmsh sees them.
TEST_F(AreasReader, SecondPassFigureAndExtrusionMessages) {
  const std::string plane = "PUNTOS\r\n1 0 0\r\n2 1 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n";
  const std::string space = "PUNTOS\r\n1 0 0 0\r\n2 1 0 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n";
  const std::string rectangle = "Error en datos: Área rectángulo [5]";
  const std::string circle = "Error en datos: Área círculo [5]";
  const std::string extrusion = "Error en datos: Área extrusión [5]";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {plane + "5 RECTÁNGULO 0 0 1", rectangle + " con número de parámetros no válido [3] (deben ser de cuatro a siete)"},
      {plane + "5 RECTÁNGULO 0 0 1 1 1 1 1 1", rectangle + " con número de parámetros no válido [8] (deben ser de cuatro a siete)"},
      {plane + "5 RECTÁNGULO 0 0 1 1 -0.1", rectangle + " con radio de acuerdo negativo"},
      {plane + "5 RECTÁNGULO 0 0 0 1 1 1", rectangle + " en problema tridimensional con ninguna dimensión nula (debe serlo una)"},
      {plane + "5 RECTÁNGULO 0 0 0 1 0 0", rectangle + " en problema tridimensional con ninguna dimensión nula (debe serlo una)"},
      {plane + "5 RECTÁNGULO 0 0 0 1 0 1 -1", rectangle + " con radio de acuerdo negativo"},
      {plane + "5 RECTÁNGULO 0 0 0 1 1 0", ""},
      {plane + "5 RECTÁNGULO 0 0 2 1 0", ""},
      {plane + "5 CÍRCULO 0 0 0.0000001", circle + " con radio no positivo [1e-07]"},
      {plane + "5 CÍRCULO 0 0 1 2.5", circle + " con número de sectores no entero [2.5]"},
      {plane + "5 CÍRCULO 0 0 1 9", circle + " con número de sectores no válido [9] (deben ser de uno a ocho)"},
      {plane + "5 CÍRCULO 0 0 1 0", circle + " con número de sectores no válido [0] (deben ser de uno a ocho)"},
      {plane + "5 CÍRCULO 0 0 1 8", ""},
      {plane + "5 CÍRCULO 0 0 1 1 1", circle + " con número de parámetros no válido [5] (deben ser tres, cuatro o seis)"},
      {space + "5 CÍRCULO 0 0 0 1 0 1", circle + " en problema tridimensional con ningún radio no nulo (debe serlo uno)"},
      {space + "5 CÍRCULO 0 0 0 0 0 0", circle + " en problema tridimensional con ningún radio no nulo (debe serlo uno)"},
      {space + "5 CÍRCULO 0 0 0 0 0 1", ""},
      {space + "5 CÍRCULO 0 0 0 0 -2 0", ""},
      {plane + "5 LIBRE", "Error en datos: Área libre [5] con número de líneas incorrecto [0] (deben ser al menos dos)"},
      {plane + "5 EXTRUSIÓN", extrusion + " sin línea definida"},
      {plane + "5 EXTRUSIÓN 1.5 0 1", extrusion + " con línea no válida [1.5]"},
      {plane + "5 EXTRUSIÓN 1 0 1 0", extrusion + " con número de parámetros no válido [3] (deben ser dos o cinco)"},
      {space + "5 EXTRUSIÓN 1 0 1", extrusion + " con número de parámetros no válido [2] (deben ser tres o siete)"},
      {plane + "5 EXTRUSIÓN 1 0 1.5", ""},
      // A line swept along itself sweeps no area.
      {plane + "5 EXTRUSIÓN 1 2 0", extrusion + " con dirección paralela a la línea"},
      {plane + "5 EXTRUSIÓN 1 -0.5 0", extrusion + " con dirección paralela a la línea"},
      {plane + "5 EXTRUSIÓN 1 0 0", extrusion + " con dirección paralela a la línea"},
      {space + "5 EXTRUSIÓN 1 3 0 0", extrusion + " con dirección paralela a la línea"},
      {plane + "5 EXTRUSIÓN 1 1 0.001", ""},
      {space + "5 EXTRUSIÓN 1 1 0 0.001", ""},
      // The axis of a plane model lies in its plane: the swept line would leave it. Refused
      // before Gmsh sees it, whatever the angle.
      {plane + "5 EXTRUSIÓN 1 0 1 0 0 1.5", extrusion + " con dirección de eje no válida [0, 1, 0]"},
      {plane + "5 EXTRUSIÓN 1 1 0 0 0 3.141592653589793", extrusion + " con dirección de eje no válida [1, 0, 0]"},
      {plane + "5 EXTRUSIÓN 1 0 0 0 0 1", extrusion + " con dirección de eje no válida [0, 0, 0]"},
      {plane + "5 EXTRUSIÓN 2 0 1", extrusion + " con línea inexistente [2]"},
      {space + "5 EXTRUSIÓN 1 0 1 0 0 0 0 1.5", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(c.text, true), c.message) << c.text;
    // A refused figure leaves the points and the line the instructions before it sent.
    if (!c.message.empty()) {
      EXPECT_EQ(fem->Areas.size(), 0u) << c.text;
      EXPECT_EQ(fem->Lines.size(), 1u) << c.text;
    }
  }
}

TEST_F(AreasReader, MessagesReadInEnglish) {
  const int language = LanguageCurrent;
  LanguageCurrent = LanguageEnglish;
  EXPECT_EQ(Translate("Error en datos: Área triángulo [1] con dos puntos coincidentes"),
            "Error in data: Area triangle [1] with two coincident points");
  EXPECT_EQ(Translate("Error en datos: Área cuadrángulo [2] con número de coordenadas no válido [7] (deben ser ocho)"),
            "Error in data: Area quadrangle [2] with invalid number of coordinates [7] (must be eight)");
  EXPECT_EQ(Translate("Error en datos: Área polígono [4] con número de lados no entero [3.5]"),
            "Error in data: Area polygon [4] with non-integer number of sides [3.5]");
  EXPECT_EQ(Translate("Error en datos: Área extrusión [5] con dirección de eje no válida [0, 1, 0]"),
            "Error in data: Area extrusion [5] with invalid axis direction [0, 1, 0]");
  EXPECT_EQ(Translate("Error en datos: Área radio de acuerdo [2] con radio [2e-06] demasiado pequeño para la extensión "
                      "del modelo [2.23607]"),
            "Error in data: Area fillet radius [2] with radius [2e-06] too small for the model's extent [2.23607]");
  LanguageCurrent = language;
}
