// Volumes of the second reading, built by Gmsh from data texts: the statements sent, the solids'
// volumes against their closed forms, the numbers the volumes end with, and the refusals.
#include <cmath>
#include <string>
#include <vector>

#include "GmshModelFixture.h"
#include "geometry/Node.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "../model/DataTextRoad.h"
#include "../model/FemSectionsOnly.h"

using namespace talu;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kFactory = "SetFactory(\"OpenCASCADE\");\r\n";
constexpr const char* kCoherence = "Coherence;\r\n";
// A wedge sends the reading to Gmsh; it stays clear of the solids after it.
constexpr const char* kWedge = "9 CUÑA 20 0 0 1 2 3\r\n";
constexpr const char* kWedgeSent = "Wedge(9) = {20, 0, 0, 1, 2, 3};\r\n";
constexpr double kWedgeVolume = 3;

}  // namespace

class GmshVolumes : public GmshModel {
 protected:
  static void SetUpTestSuite() {
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  }

  // Reads the volumes section into a new model: the message that stopped it, or "".
  std::string Read(const std::string& instructions) {
    fem = std::make_unique<FemSectionsOnly>(0);
    return testing_support::ReadAndMesh(*fem, "VOLÚMENES\r\n" + instructions, false);
  }

  std::vector<int> VolumeNumbers() const {
    std::vector<int> numbers;
    for (const auto& volume : fem->Volumes) numbers.push_back(volume->Number);
    return numbers;
  }

  // The statements sent after the factory's and before the section's closing coherence.
  std::string SentStatements() const {
    const std::string& text = fem->Gmsh->GeoText;
    const std::size_t head = std::string(kFactory).size();
    const std::size_t tail = std::string(kCoherence).size();
    EXPECT_EQ(text.substr(0, head), kFactory);
    EXPECT_EQ(text.substr(text.size() - tail), kCoherence);
    return text.substr(head, text.size() - head - tail);
  }
};

TEST_F(GmshVolumes, PrimitivesAndMovesAreSentAsWritten) {
  const struct {
    const char* instructions;
    const char* sent;
    std::vector<int> volumes;
  } cases[] = {
      {"4 BLOQUE 0 0 0 2 1 3\r\n5 CUÑA 5 0 0 1 2 3\r\n6 CUÑA 9 0 0 1 2 3 0.5\r\n",
       "Block(4) = {0, 0, 0, 2, 1, 3};\r\nWedge(5) = {5, 0, 0, 1, 2, 3};\r\nWedge(6) = {9, 0, 0, 1, 2, 3, 0.5};\r\n",
       {4, 5, 6}},
      {"2 CUÑA 0 0 0 1 1 1 0\r\n7 TRASLACIÓN 2 1 0 0.5\r\n",
       "Wedge(2) = {0, 0, 0, 1, 1, 1};\r\nTranslate {1, 0, 0.5} {Volume{2};}\r\n"
       "BooleanUnion(7) = {Volume{2}; Delete;} {Volume{2}; Delete;}; // para cambiar la numeración\r\n",
       {7}},
      {"3 CUÑA 0 0 0 1 1 1\r\n4 ROTACIÓN 3 1 1 0 0 0 0 1.5707963267948966\r\n",
       "Wedge(3) = {0, 0, 0, 1, 1, 1};\r\n"
       "Rotate {{0.7071067811865475, 0.7071067811865475, 0}, {0, 0, 0}, Pi/2} {Volume{3};}\r\n"
       "BooleanUnion(4) = {Volume{3}; Delete;} {Volume{3}; Delete;}; // para cambiar la numeración\r\n",
       {4}},
      {"1 ESFERA 0 0 0 2\r\n", "Sphere(1) = {0, 0, 0, 2};\r\n", {1}},
      {"1 CILINDRO 0 0 0 0 0 2 1\r\n", "Cylinder(1) = {0, 0, 0, 0, 0, 2, 1};\r\n", {1}},
      {"1 CONO 0 0 0 0 0 2 1 1\r\n", "Cylinder(1) = {0, 0, 0, 0, 0, 2, 1};\r\n", {1}},
      {"1 CONO 0 0 0 0 0 3 1 0 1.5707963267948966\r\n", "Cone(1) = {0, 0, 0, 0, 0, 3, 1, 0, Pi/2};\r\n", {1}},
      {"1 TORO 0 0 0 2 0.5\r\n", "Torus(1) = {0, 0, 0, 2, 0.5};\r\n", {1}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Read(std::string(c.instructions) + kWedge), "") << c.instructions;
    EXPECT_EQ(SentStatements(), c.sent + std::string(kWedgeSent)) << c.instructions;
    std::vector<int> volumes = c.volumes;
    volumes.push_back(9);
    EXPECT_EQ(VolumeNumbers(), volumes) << c.instructions;
  }
}

TEST_F(GmshVolumes, BooleansAndFilletsAreSentAsWritten) {
  ASSERT_EQ(Read("1 CUÑA 0 0 0 2 2 2\r\n2 BLOQUE 1 0 0 2 2 2\r\n3 BLOQUE 0 1 0 2 2 2\r\n4 SUMA 1 2 3\r\n" + std::string(kWedge)), "");
  EXPECT_EQ(SentStatements(),
            "Wedge(1) = {0, 0, 0, 2, 2, 2};\r\nBlock(2) = {1, 0, 0, 2, 2, 2};\r\nBlock(3) = {0, 1, 0, 2, 2, 2};\r\n"
            "BooleanUnion(4) = {Volume{1}; Delete;} {Volume{2, 3}; Delete;};\r\n" +
                std::string(kWedgeSent));
  // The intermediate tag lies above every volume tag in use, the user's 30 included.
  ASSERT_EQ(Read("1 BLOQUE 0 0 0 2 2 2\r\n2 BLOQUE 1 0 0 2 2 2\r\n30 BLOQUE 0 1 0 2 2 2\r\n5 INTERSECCIÓN 1 2 30\r\n" + std::string(kWedge)),
            "");
  EXPECT_EQ(SentStatements(),
            "Block(1) = {0, 0, 0, 2, 2, 2};\r\nBlock(2) = {1, 0, 0, 2, 2, 2};\r\nBlock(30) = {0, 1, 0, 2, 2, 2};\r\n"
            "BooleanIntersection(31) = {Volume{1}; Delete;} {Volume{2}; Delete;}; // para que la intersección sea "
            "de todos ('BooleanIntersection' hace la intersección del primer objeto con cada uno de los demás)\r\n"
            "BooleanIntersection(5) = {Volume{31}; Delete;} {Volume{30}; Delete;};\r\n" +
                std::string(kWedgeSent));
  EXPECT_EQ(VolumeNumbers(), (std::vector<int>{5, 9}));
  // The edge is named by its line's number and written as that line's own Gmsh curve.
  ASSERT_EQ(Read("1 CUÑA 0 0 0 2 2 2\r\n2 RADIO_ACUERDO 1 1 0.5\r\n" + std::string(kWedge)), "");
  const std::string sent = SentStatements();
  EXPECT_NE(sent.find("Wedge(1) = {0, 0, 0, 2, 2, 2};\r\nFillet {1} {1} {0.5}\r\nBooleanUnion(2) = {Volume{"),
            std::string::npos)
      << sent;
  EXPECT_EQ(VolumeNumbers(), (std::vector<int>{2, 9}));
}

TEST_F(GmshVolumes, SolidsHaveTheirClosedFormVolumes) {
  const double frustum = kPi * 2 * (1 + 0.5 + 0.25) / 3;
  const double ring = 2 * kPi * kPi * 2 * 0.25;  // R = 2, r = 0.5
  const struct {
    std::string instructions;
    int number;
    double volume;
  } cases[] = {
      {"1 BLOQUE 0 0 0 2 1 3\r\n", 1, 6},
      {"1 CUÑA 0 0 0 2 1 3 0\r\n", 1, 3},
      {"1 CUÑA 0 0 0 2 1 3 1\r\n", 1, 4.5},  // a trapezoid prism: (2 + 1) / 2 × 1 × 3
      {"1 ESFERA 1 2 3 2\r\n", 1, 4.0 / 3.0 * kPi * 8},
      {"1 CILINDRO 0 0 0 0 0 2 1\r\n", 1, 2 * kPi},
      {"1 CONO 0 0 0 0 0 3 1 0\r\n", 1, kPi},
      {"1 CONO 0 0 0 0 0 2 1 0.5\r\n", 1, frustum},
      {"1 CONO 0 0 0 0 0 2 1 0.5 3.141592653589793\r\n", 1, frustum / 2},
      {"1 TORO 0 0 0 2 0.5\r\n", 1, ring},
      {"1 TORO 0 0 0 2 0.5 6.283185307179586 1 1\r\n", 1, ring / 2},
      // Angles and sectors as the reader passes them on.
      {"1 ESFERA 0 0 0 1 3.141592653589793\r\n", 1, 2.0 / 3.0 * kPi},
      {"1 CILINDRO 0 0 0 0 0 2 1 6.283185307179586 4\r\n", 1, 2 * kPi},
      {"1 CONO 0 0 0 0 0 2 1 0.5 4.71238898038469 2.9996\r\n", 1, frustum * 0.75},
      {"1 TORO 0 0 0 2 0.5 3.141592653589793 2 -1\r\n", 1, ring / 4},
      {"1 BLOQUE 0 0 0 4 4 1\r\n2 CILINDRO 2 2 -1 0 0 3 1\r\n3 RESTA 1 2\r\n", 3, 16 - kPi},
      {"1 BLOQUE 0 0 0 2 1 1\r\n2 BLOQUE 1 0 0 2 1 1\r\n3 SUMA 1 2\r\n", 3, 3},
      {"1 BLOQUE 0 0 0 2 2 2\r\n2 BLOQUE 1 0 0 2 2 2\r\n3 BLOQUE 0 1 0 2 2 2\r\n4 INTERSECCIÓN 1:3\r\n", 4, 2},
      {"1 BLOQUE 0 0 0 2 2 2\r\n2 RADIO_ACUERDO 1 1 0.5\r\n", 2, 8 - 2 * 0.25 * (1 - kPi / 4)},
      {"1 BLOQUE 0 0 0 2 1 3\r\n2 TRASLACIÓN 1 5 5 5\r\n", 2, 6},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Read(c.instructions + kWedge), "") << c.instructions;
    EXPECT_EQ(VolumeNumbers(), (std::vector<int>{c.number, 9})) << c.instructions;
    EXPECT_NEAR(Mass(3, c.number), c.volume, 1e-6 * c.volume) << c.instructions;
    EXPECT_NEAR(Mass(3, 9), kWedgeVolume, 1e-6 * kWedgeVolume) << c.instructions;
  }
}

TEST_F(GmshVolumes, MovedVolumesLieWhereTheMoveTookThem) {
  ASSERT_EQ(Read("2 CUÑA 0 0 0 1 1 1\r\n7 TRASLACIÓN 2 1 0 0.5\r\n8 ROTACIÓN 7 0 0 2 0 0 0 3.141592653589793\r\n"), "");
  fem->Gmsh->MakeCurrent();
  double x0, y0, z0, x1, y1, z1;
  gmsh::model::getBoundingBox(3, 8, x0, y0, z0, x1, y1, z1);
  // Moved to [1, 2] × [0, 1] × [0.5, 1.5], then half a turn about z.
  EXPECT_NEAR(x0, -2, 1e-6);
  EXPECT_NEAR(x1, -1, 1e-6);
  EXPECT_NEAR(y0, -1, 1e-6);
  EXPECT_NEAR(y1, 0, 1e-6);
  EXPECT_NEAR(z0, 0.5, 1e-6);
  EXPECT_NEAR(z1, 1.5, 1e-6);
  EXPECT_EQ(VolumeNumbers(), std::vector<int>{8});
}

TEST_F(GmshVolumes, RefusalsInTheProgramsWords) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 BLOQUE 5 0 0 1 1 1\r\n3 INTERSECCIÓN 1 2\r\n",
       "Error en datos: Volumen intersección [3] sin volumen resultante"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 BLOQUE 5 0 0 1 1 1\r\n3 BLOQUE 0 0 0 2 2 2\r\n4 INTERSECCIÓN 1 2 3\r\n",
       "Error en datos: Volumen intersección [4] sin volumen resultante"},
      {"1 BLOQUE 0 0 0 2 2 2\r\n2 BLOQUE 0 1 0 2 2 2\r\n3 BLOQUE 5 0 0 1 1 1\r\n4 INTERSECCIÓN 1 2 3\r\n",
       "Error en datos: Volumen intersección [4] sin volumen resultante"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 BLOQUE -1 -1 -1 3 3 3\r\n3 RESTA 1 2\r\n",
       "Error en datos: Volumen resta [3] sin volumen resultante"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 RADIO_ACUERDO 1 1 5\r\n",
       "Error en datos: Volumen radio de acuerdo [2] con radio demasiado grande [5]"},
      // A radius far below the lines is no radius too large: the fillet is only not built.
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 RADIO_ACUERDO 1 1 1e-9\r\n",
       "Error en datos: Volumen radio de acuerdo [2] no construido con radio [1e-09]"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 RADIO_ACUERDO 1 1,99 0.1\r\n",
       "Error en datos: Volumen radio de acuerdo [2] con línea inexistente [99]"},
      {"6 CILINDRO 0 0 0 0 0 0 1\r\n", "Error en datos: Volumen cilindro [6] con dirección de eje no válida [0, 0, 0]"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 ROTACIÓN 1 0 0 0 0 0 0 1\r\n",
       "Error en datos: Volumen rotación [2] con dirección de eje no válida [0, 0, 0]"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n3 SUMA 1\r\n", "Error en datos: Volumen suma [3] con menos de dos volúmenes"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n3 SUMA 1 1\r\n", "Error en datos: Volumen suma [3] con volumen repetido [1]"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n3 RESTA 1 3\r\n", "Error en datos: Volumen resta [3] con volumen inexistente [3]"},
      {"1 BLOQUE 0 0 0 1 1 1\r\n3 TRASLACIÓN 1 1 0\r\n",
       "Error en datos: Volumen traslación [3] con número de parámetros no válido [3] (deben ser cuatro)"},
      {"3 TRASLACIÓN 2 1 0 0\r\n", "Error en datos: Volumen traslación [3] con volumen inexistente [2]"},
      {"4 CUÑA 0 0 0 1 1 0.000001\r\n", "Error en datos: Volumen cuña [4] con dimensión no positiva [1e-06]"},
      // A cylinder whose rim the model would take for one point.
      {"1 BLOQUE 0 0 0 1 1 1\r\n2 CILINDRO 0.5 0.5 -1 0 0 3 1e-6\r\n3 RESTA 1 2\r\n",
       "Error en datos: Volumen [2] con detalle curvo de radio [1e-06] demasiado pequeño para su extensión [3.31663]"},
      {"5 CONO 0 0 0 0 0 2 0 0\r\n", "Error en datos: Volumen cono [5] con radios inicial y final nulos"},
      {"7 TORO 0 0 0 1 1\r\n", "Error en datos: Volumen toro [7] con radio mayor [1] menor o igual al radio menor [1]"},
      {"7 ESFERA 0 0 0 1 6.285\r\n", "Error en datos: Volumen esfera [7] con ángulo no válido [6.285]"},
      {"7 ESFERA 0 0 0 1 1 2.5\r\n", "Error en datos: Volumen esfera [7] con número de sectores no entero [2.5]"},
      {"7 ESFERA 0 0 0 1 1 8.0005\r\n",
       "Error en datos: Volumen esfera [7] con número de sectores no válido [8.0005] (deben ser de uno a ocho)"},
      {"1 CUÑA 0 0 0 1 1 1\r\n2 MAPEADO 1:6\r\n", "Error en datos: Volumen [2] con tipo no válido [MAPEADO]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(std::string(c.text) + kWedge), c.message) << c.text;
}

TEST_F(GmshVolumes, ASecondReadingOfTheSameTextGivesTheSameModel) {
  const std::string text = "1 BLOQUE 0 0 0 4 4 1\r\n2 CILINDRO 2 2 -1 0 0 3 1\r\n3 RESTA 1 2\r\n"
                           "4 TORO 10 0 0 2 0.5 3.141592653589793 2\r\n5 RADIO_ACUERDO 3 1 0.2\r\n";
  ASSERT_EQ(Read(text), "");
  const std::string first = Signature();
  ASSERT_EQ(Read(text), "");
  EXPECT_EQ(Signature(), first);
  EXPECT_EQ(VolumeNumbers(), (std::vector<int>{4, 5}));
}

// A block cut by a sphere through its six faces: Gmsh halves each circle of the cut, and those
// halves of exactly half a turn, which three points cannot place, are read back as splines. The
// solid reads with the sphere's volume less six caps of height 0.3 (they do not meet), and meshes.
TEST_F(GmshVolumes, BlockCutBySphereReadsAndMeshes) {
  const std::string text =
      "VOLÚMENES\r\n1 BLOQUE 0 0 0 2 2 2\r\n2 ESFERA 1 1 1 1.3\r\n3 INTERSECCIÓN 1 2\r\n"
      "MALLADO_PUNTOS\r\nTODOS 0.5\r\nMATERIALES\r\n1 YOUNG 2e8 POISSON 0.3\r\n"
      "ELEMENTOS_VOLÚMENES\r\n3 SÓLIDO TETRAEDRO_CUADRÁTICO 1\r\n";
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(testing_support::ReadAndMesh(*fem, text, false), "");
  EXPECT_EQ(VolumeNumbers(), std::vector<int>{3});
  const double r = 1.3, h = r - 1;
  const double solid = 4 * kPi * r * r * r / 3 - 6 * kPi * h * h * (3 * r - h) / 3;
  EXPECT_NEAR(TotalVolume(), solid, 1e-6 * solid);
  ASSERT_EQ(testing_support::MeshThroughGmsh(*fem), "");
  EXPECT_FALSE(fem->Elements.empty());
  for (const auto& node : fem->Nodes) {
    const std::vector<double>& at = node->Coordinates;
    EXPECT_LT(std::hypot(at[0] - 1, at[1] - 1, at[2] - 1), r + 1e-9);
    for (const double c : at) EXPECT_TRUE(c > -1e-9 && c < 2 + 1e-9) << c;
  }
}

// Two areas swept into volumes, one by a translation and one by a turn, in a data text that a
// wedge sends to Gmsh from its start: the volumes the sweeps measure, under the user's numbers.
// (Renumbering a swept volume remakes its faces, so each sweep takes an area of its own.)
TEST_F(GmshVolumes, AreasSweptByATranslationAndATurn) {
  fem = std::make_unique<FemSectionsOnly>(0);
  const std::string text = std::string("VOLÚMENES\r\n") + kWedge +
                           "ÁREAS\r\n20 RECTÁNGULO 1 0 0 2 1 0\r\n21 RECTÁNGULO 1 5 0 2 1 0\r\nVOLÚMENES\r\n5 EXTRUSIÓN 20 0 0 3\r\n"
                           "6 EXTRUSIÓN 21 0 1 0 0 0 0 1.5707963267948966\r\n";
  ASSERT_EQ(testing_support::ReadAndMesh(*fem, text, false), "");
  EXPECT_EQ(VolumeNumbers(), (std::vector<int>{5, 6, 9}));
  EXPECT_NEAR(Mass(3, 5), 6, 6e-6);
  // A 2 by 1 rectangle 1 to 3 from the axis turned a quarter: its area times the arc of its centroid.
  const double turned = 2 * (kPi / 2) * 2;
  EXPECT_NEAR(Mass(3, 6), turned, 1e-6 * turned);
}

// A volume instruction that Gmsh refuses leaves the model, its script and the reading as they were
// before it, as an area instruction does.
TEST_F(GmshVolumes, AFailedStepLeavesTheModelAsBeforeIt) {
  ASSERT_EQ(Read(std::string("1 BLOQUE 0 0 0 1 1 1\r\n") + kWedge), "");
  const std::string before = Signature();
  EXPECT_EQ(Read(std::string("1 BLOQUE 0 0 0 1 1 1\r\n") + kWedge + "2 RADIO_ACUERDO 1 1 5\r\n"),
            "Error en datos: Volumen radio de acuerdo [2] con radio demasiado grande [5]");
  EXPECT_EQ(Signature(), before);
  EXPECT_EQ(VolumeNumbers(), (std::vector<int>{1, 9}));
}
