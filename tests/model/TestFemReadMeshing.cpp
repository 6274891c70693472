// The mesh-size sections: sizes of points and areas, divisions and spacing ratios of lines, every
// message of the sections and the second reading of three-dimensional texts.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FemFixture.h"
#include "FemSectionsOnly.h"
#include "../loads/PlainAreas.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "language/Dictionaries.h"
#include "templates/SectionSkeletons.h"

using namespace talu;

namespace {

// Points 1 to 4 on the x axis; lines 1 and 2 straight, 3 a spline, 4 a quadratic polynomial.
constexpr const char* kPlaneGeometry =
    "PUNTOS\r\n1 0 0\r\n2 1 0\r\n3 2 1\r\n4 3 0\r\n"
    "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 4\r\n3 SPLINE 1 3 4\r\n4 POLINOMIAL 1 3 4\r\n";

class MeshSections : public FemTest {
 protected:
  void SetUp() override { fem = std::make_unique<FemSectionsOnly>(0); }

  // Reads the plane geometry and then text into a new model that skips the checks after reading.
  std::string Read(const std::string& text) {
    fem = std::make_unique<FemSectionsOnly>(0);
    return ReadError(kPlaneGeometry + text);
  }

  const Point<double>& PointNumbered(int number) const {
    for (const auto& point : fem->Points)
      if (point->Number == number) return *point;
    throw std::out_of_range("no point");
  }

  const Line<double>& LineNumbered(int number) const {
    for (const auto& line : fem->Lines)
      if (line->Number == number) return *line;
    throw std::out_of_range("no line");
  }
};

struct MessageCase {
  const char* text;
  const char* message;
};

TEST_F(MeshSections, RowsGiveTheirEntitiesTheValues) {
  ASSERT_EQ(Read("PARÁMETROS\r\nh 0.25\r\n"
                 "MALLADO_PUNTOS\r\n1 0.5 % first\r\nTODOS h*2\r\n3,2 h $ again\r\n"
                 "MESH_LINES\r\n1 2.0005\r\nTODAS 3\r\n2 4 h*8\r\n4 6 0.5\r\n2 5\r\n"),
            "");
  EXPECT_DOUBLE_EQ(PointNumbered(1).Size, 0.5);
  EXPECT_DOUBLE_EQ(PointNumbered(4).Size, 0.5);
  EXPECT_DOUBLE_EQ(PointNumbered(2).Size, 0.25);
  EXPECT_DOUBLE_EQ(PointNumbered(3).Size, 0.25);
  EXPECT_EQ(LineNumbered(1).Divisions, 3);
  EXPECT_EQ(LineNumbered(3).Divisions, 3);
  EXPECT_DOUBLE_EQ(LineNumbered(3).SpacingRatio, 1);
  // A later row without a ratio keeps the ratio of an earlier one.
  EXPECT_EQ(LineNumbered(2).Divisions, 5);
  EXPECT_DOUBLE_EQ(LineNumbered(2).SpacingRatio, 2);
  EXPECT_EQ(LineNumbered(4).Divisions, 6);
  EXPECT_DOUBLE_EQ(LineNumbered(4).SpacingRatio, 0.5);
  EXPECT_EQ(fem->DesignModel, 1);
  // Every value was read once: nothing of the sections stays for re-evaluation.
  EXPECT_TRUE(fem->Evaluator.Targets.empty());
}

TEST_F(MeshSections, EmptySectionsAndEmptyLists) {
  // No areas: the whole-list row is skipped to its line end, value text and all.
  EXPECT_EQ(Read("MALLADO_ÁREAS\r\nTODAS lo que sea\r\nMALLADO_PUNTOS\r\nMALLADO_LÍNEAS\r\n1 2\r\n"), "");
  EXPECT_EQ(LineNumbered(1).Divisions, 2);
  fem = std::make_unique<FemSectionsOnly>(0);
  EXPECT_EQ(ReadError("MALLADO_PUNTOS\r\nTODOS 0\r\nMATERIALES\r\n1\r\n"), "");
  EXPECT_EQ(fem->Materials.size(), 1u);
}

TEST_F(MeshSections, RefusedRows) {
  const MessageCase cases[] = {
      {"MALLADO_PUNTOS\r\nLIBRE 0.1", "Error en datos: Mallado en punto no válido [LIBRE]"},
      {"MALLADO_LÍNEAS\r\n1.5 2", "Error en datos: Mallado en línea no válida [1.5]"},
      {"MALLADO_ÁREAS\r\n(z) 2", "Error en datos: Mallado en área con parámetro inexistente [z]"},
      {"MALLADO_PUNTOS\r\n1\r\n2 0.1", "Error en datos: Mallado en punto [1] sin tamaño definido"},
      {"MALLADO_LÍNEAS\r\n2,1 % none", "Error en datos: Mallado en línea [2] sin número de divisiones definido"},
      {"MALLADO_ÁREAS\r\n7", "Error en datos: Mallado en área [7] sin tamaño definido"},
      {"MALLADO_PUNTOS\r\n1:2,9 0.1", "Error en datos: Mallado en punto inexistente [9]"},
      {"MALLADO_LÍNEAS\r\n9 2", "Error en datos: Mallado en línea inexistente [9]"},
      {"MALLADO_ÁREAS\r\n1 0.1", "Error en datos: Mallado en área inexistente [1]"},
      {"MALLADO_PUNTOS\r\n1 x1", "Error en datos: Mallado en punto [1] con tamaño no válido [0]"},
      {"MALLADO_PUNTOS\r\n1 q", "Error en datos: Mallado en punto [1] con tamaño con parámetro inexistente [q]"},
      {"MALLADO_PUNTOS\r\n1 0", "Error en datos: Mallado en punto [1] con tamaño no positivo [0]"},
      {"MALLADO_PUNTOS\r\n2 -0.5", "Error en datos: Mallado en punto [2] con tamaño no positivo [-0.5]"},
      {"MALLADO_PUNTOS\r\n1 0.1 0.2", "Error en datos: Mallado en punto [1] con número de parámetros excesivo"},
      {"MALLADO_LÍNEAS\r\n1 2.5", "Error en datos: Mallado en línea [1] con número de divisiones no válido [2.5]"},
      {"MALLADO_LÍNEAS\r\n1 LIBRE", "Error en datos: Mallado en línea [1] con número de divisiones no válido [LIBRE]"},
      {"MALLADO_LÍNEAS\r\n1 0", "Error en datos: Mallado en línea [1] con número de divisiones no positivo [0]"},
      {"MALLADO_LÍNEAS\r\n1 -3.0002",
       "Error en datos: Mallado en línea [1] con número de divisiones no positivo [-3]"},
      {"MALLADO_LÍNEAS\r\n1 2 LIBRE",
       "Error en datos: Mallado en línea [1] con relación de espaciado no válida [LIBRE]"},
      {"MALLADO_LÍNEAS\r\n1 2 x1", "Error en datos: Mallado en línea [1] con relación de espaciado no válida [0]"},
      {"MALLADO_LÍNEAS\r\n1 2 0", "Error en datos: Mallado en línea [1] con relación de espaciado no positiva [0]"},
      {"MALLADO_LÍNEAS\r\n3 2 1.5",
       "Error en datos: Mallado en línea spline [3] con relación de espaciado (no implementado)"},
      {"MALLADO_LÍNEAS\r\n1 2 1.5 1", "Error en datos: Mallado en línea [1] con número de parámetros excesivo"},
      {"MALLADO_ÁREAS\r\n(1) 0.1", "Error en datos: Mallado en área inexistente [1]"},
  };
  for (const MessageCase& c : cases) EXPECT_EQ(Read(c.text), c.message) << c.text;
  // A finite-element model refuses the sections before anything of them is read.
  for (const char* section : {"MALLADO_PUNTOS\r\nx", "MALLADO_LÍNEAS\r\n1 0", "MALLADO_ÁREAS"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    EXPECT_EQ(ReadError(std::string("NODOS\r\n1 0 0\r\n") + section),
              "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos")
        << section;
  }
}

TEST_F(MeshSections, EntitiesBeforeAMissingOneKeepTheirValues) {
  EXPECT_EQ(Read("MALLADO_PUNTOS\r\n2,1,9,3 0.125"), "Error en datos: Mallado en punto inexistente [9]");
  EXPECT_DOUBLE_EQ(PointNumbered(2).Size, 0.125);
  EXPECT_DOUBLE_EQ(PointNumbered(1).Size, 0.125);
  EXPECT_TRUE(Point<double>::IsUnsetSize(PointNumbered(3).Size));
}

TEST_F(MeshSections, BarsThatTakeNoDivisions) {
  const std::string elements =
      "MATERIALES\r\n1 YOUNG 2e11\r\nPROPIEDADES\r\n1 0.01\r\n2 0.01 8e-5 1e6\r\n"
      "ELEMENTOS_LÍNEAS\r\n1 ARTICULADO 1 1\r\n2 RÍGIDO_MEDIO 1 2\r\n";
  EXPECT_EQ(Read(elements + "MALLADO_LÍNEAS\r\n1 4 2"), "Error en datos: Mallado en línea [1] con elemento articulado");
  // The values are stored before the kind is looked at.
  EXPECT_EQ(LineNumbered(1).Divisions, 4);
  EXPECT_DOUBLE_EQ(LineNumbered(1).SpacingRatio, 2);
  EXPECT_EQ(Read(elements + "MALLADO_LÍNEAS\r\n2 4"), "Error en datos: Mallado en línea [2] con elemento rígido-medio");
  // A kind assigned after the mesh row is not seen by it.
  EXPECT_EQ(Read("MALLADO_LÍNEAS\r\n1 4\r\n" + elements), "");
}

TEST_F(MeshSections, AreaSizes) {
  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0\r\n"), "");
  for (const int number : {3, 5}) {
    fem->Areas.push_back(std::make_unique<talu::AreaMapped<double>>());
    fem->Areas.back()->Number = number;
  }
  ASSERT_EQ(ReadError("MALLADO_ÁREAS\r\n5 0.2\r\nTODAS 0.5\r\n3 0.75\r\n"), "");
  EXPECT_DOUBLE_EQ(fem->Areas[0]->Size, 0.75);
  EXPECT_DOUBLE_EQ(fem->Areas[1]->Size, 0.5);
  EXPECT_EQ(ReadError("MALLADO_ÁREAS\r\n5 0"), "Error en datos: Mallado en área [5] con tamaño no positivo [0]");
  EXPECT_EQ(ReadError("MALLADO_ÁREAS\r\n5 1 1"),
            "Error en datos: Mallado en área [5] con número de parámetros excesivo");
}

// What the templates menu inserts is read, in either language; the area row names an area that a
// model of bars does not have.
TEST_F(MeshSections, TemplateSkeletonsAreRead) {
  const std::string expected[] = {"", "", "Error en datos: Mallado en área inexistente [1]"};
  for (const SectionSkeletonGroup& group : SectionSkeletonGroups()) {
    if (group.Item == nullptr || std::string(group.Item) != "MenuMeshed") continue;
    ASSERT_EQ(group.Skeletons.size(), 3u);
    for (const int language : {LanguageSpanish, LanguageEnglish})
      for (std::size_t k = 0; k < 3; ++k) {
        LanguageCurrent = language;
        std::string text;
        for (const TemplateLine& line : group.Skeletons[k].Lines) text += TemplateLineText(line) + "\r\n";
        LanguageCurrent = LanguageSpanish;
        EXPECT_EQ(Read(text), expected[k]) << text;
        if (k == 0) {
          EXPECT_DOUBLE_EQ(PointNumbered(1).Size, 0.1);
        } else if (k == 1) {
          EXPECT_EQ(LineNumbered(1).Divisions, 10);
        }
      }
  }
}

// A point or area section of a three-dimensional text clears the model and reads the text again;
// the second reading finds everything once.
TEST_F(MeshSections, SecondReadingOfThreeDimensionalTexts) {
  const std::string geometry =
      "PARÁMETROS\r\nh 0.5\r\nPUNTOS\r\n1 0 0 0\r\n2 1 0 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nMATERIALES\r\n1\r\n";
  for (const char* section : {"MALLADO_PUNTOS\r\nTODOS h\r\n", "MALLADO_ÁREAS\r\nTODAS h\r\n"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    fem->StopFlag = 0;  // a reading that runs and may be stopped
    ASSERT_EQ(ReadError(geometry + section + "MALLADO_LÍNEAS\r\n1 4\r\n"), "") << section;
    EXPECT_EQ(fem->SecondPass, 1) << section;
    EXPECT_EQ(fem->Points.size(), 2u);
    EXPECT_EQ(fem->Lines.size(), 1u);
    EXPECT_EQ(fem->Materials.size(), 1u);
    EXPECT_EQ(fem->Evaluator.Names.size(), 108u);
    EXPECT_EQ(fem->Lines[0]->Divisions, 4);
    EXPECT_EQ(fem->DesignModel, 1);
    EXPECT_EQ(fem->StopFlag, 0);
    EXPECT_EQ(fem->DataRead, 1);
  }
  EXPECT_DOUBLE_EQ(fem->Points[0]->Size, Point<double>::UnsetSize);
  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(ReadError(geometry + "MALLADO_PUNTOS\r\n2 h\r\n"), "");
  EXPECT_DOUBLE_EQ(fem->Points[1]->Size, 0.5);

  // Lines alone, a plane text and a text without points are read once.
  const std::string once[] = {
      geometry + "MALLADO_LÍNEAS\r\n1 4\r\n",
      std::string("PUNTOS\r\n1 0 0\r\n2 1 0\r\nMALLADO_PUNTOS\r\n1 0.1\r\nMALLADO_ÁREAS\r\n"),
      std::string("MALLADO_PUNTOS\r\nMATERIALES\r\n1\r\n"),
  };
  for (const std::string& text : once) {
    fem = std::make_unique<FemSectionsOnly>(0);
    ASSERT_EQ(ReadError(text), "") << text;
    EXPECT_EQ(fem->SecondPass, 0) << text;
  }
}

// The entities of a block built by the program take mesh sizes: lines in the first reading, while
// an area row sends the solid model to the second reading, where Gmsh builds the block.
TEST_F(MeshSections, EntitiesOfABlock) {
  const std::string block = "VOLÚMENES\r\n1 BLOQUE 0 0 0 1 2 3\r\n";
  fem = std::make_unique<FemSectionsOnly>(0);
  ASSERT_EQ(ReadError(block + "MALLADO_LÍNEAS\r\nTODAS 4\r\n"), "");
  ASSERT_EQ(fem->Lines.size(), 12u);
  for (const auto& line : fem->Lines) EXPECT_EQ(line->Divisions, 4) << line->Number;
  EXPECT_EQ(fem->SecondPass, 0);
  for (const char* section : {"MALLADO_ÁREAS\r\nTODAS 0.5\r\n", "MALLADO_PUNTOS\r\n1 0.5\r\n"}) {
    fem = std::make_unique<FemSectionsOnly>(0);
    EXPECT_EQ(ReadError(block + section), "") << section;
    EXPECT_EQ(fem->SecondPass, 1) << section;
    ASSERT_EQ(fem->Volumes.size(), 1u) << section;
    EXPECT_EQ(fem->Volumes[0]->MeshKind, VolumeMeshGmsh) << section;
  }
}

}  // namespace
