/*
 * Reads short data texts with a VOLÚMENES section and checks the volumes, areas, lines and points
 * they leave in `fem`, or the exact Spanish message that refuses them. Most tests call
 * `ReadError`, which hands back an empty string when the text is accepted, and then inspect the
 * model of that latest reading. The area flag `OnContour` runs through many of them: a block sets
 * it on its faces, and a further volume on the same face turns it off again. Later tests cover the
 * second pass, where Gmsh builds the solids, the English translation of messages, and the limits
 * on a model's proportions.
 */
#include <algorithm>

#include "GeometryReaderFixture.h"
#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/Volume.h"
#include "geometry/VolumeMapped.h"
#include "language/Translate.h"

using namespace talu;

using Coordinates = std::vector<double>;

namespace {

// The tests rely on the block's faces being areas 1 to 6, with 6 the top. The closing line break
// matters too: tests append the next instruction straight after it.
const char* const kUnitBlock = "VOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1\r\n";
// A unit cube whose top corner (0, 0, 1) is point 1 of a path up to (0, 0, 3).
const char* const kCubeWithPath = "PUNTOS\r\n1 0 0 1\r\n2 0 0 3\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n"
                                  "VOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1\r\n";

}  // namespace

// The helpers look only at the model `fem` holds now, so a pointer or reference taken through them
// must not be used after another reading.
class VolumesReader : public GeometryReader {
 protected:
  // Finds an area by its number, which need not match its place in `fem->Areas`. The reference
  // belongs to the model in `fem`.
  const Area<double>& AreaNumbered(int number) const {
    for (const auto& area : fem->Areas)
      if (area->Number == number) return *area;
    // Throwing makes a wrong number fail the one test with a readable message, where a null result
    // would be dereferenced by the callers.
    throw std::out_of_range("no area " + std::to_string(number));
  }

  // Keeps the volume's own order, because the first area of a mapped volume is its bottom; tests
  // that don't care about the rest sort the result themselves.
  std::vector<int> AreaNumbersOf(const Volume<double>& volume) const {
    std::vector<int> numbers;
    for (const auto* area : volume.Areas) numbers.push_back(area->Number);
    return numbers;
  }

  // One entry for each area in model order, 1 when on the boundary. Position i is the i-th area
  // stored, not the area numbered i.
  std::vector<int> OnContourFlags() const {
    std::vector<int> flags;
    for (const auto& area : fem->Areas) flags.push_back(area->OnContour ? 1 : 0);
    return flags;
  }

  // Smallest and largest of one coordinate over every point.
  std::pair<double, double> Extent(std::size_t coordinate) const {
    // The model must hold at least one point: with none, both iterators would be the end and could
    // not be dereferenced below. `at` throws if a compared point lacks this coordinate, such as z
    // in a plane model.
    auto [low, high] = std::minmax_element(fem->Points.begin(), fem->Points.end(), [&](const auto& a, const auto& b) {
      return a->Coordinates.at(coordinate) < b->Coordinates.at(coordinate);
    });
    return {(*low)->Coordinates[coordinate], (*high)->Coordinates[coordinate]};
  }

  // Reads text into a new model that already holds a free area numbered 7.
  std::string ReadWithFreeArea(const std::string& text) {
    // A fresh model for each call, so nothing from an earlier reading can affect the result.
    fem = std::make_unique<talu::FemSectionsOnly>(0);
    // The area is put in directly and has no lines; its kind and number are all that the refusals
    // under test need.
    fem->Areas.push_back(std::make_unique<AreaFree<double>>(false));
    fem->Areas.back()->Number = 7;
    // Only the program's own error type becomes a message. Any other exception leaves this
    // function and fails the test.
    try {
      fem->ReadData(text);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return "";
  }
};

// With no PUNTOS section before it, the block itself has to fix the model's dimension at three.
TEST_F(VolumesReader, BlockMakesTheFirstPointsOfTheModel) {
  // The three values after the number's keyword are a corner, the next three the sizes. With L = 2
  // the block runs from 1 to 3 in x, 2 to 4 in y and 3 to 3 + 2*2 = 7 in z, which the extents
  // below check.
  ASSERT_EQ(ReadError("PARÁMETROS\r\nL 2\r\nVOLÚMENES\r\n9 BLOQUE 1 2 3 L L 2*L"), "");
  EXPECT_EQ(fem->GetDimension(), 3);
  EXPECT_EQ(fem->DesignModel, 1);
  EXPECT_EQ(fem->Points.size(), 8u);
  EXPECT_EQ(fem->Lines.size(), 12u);
  EXPECT_EQ(fem->Areas.size(), 6u);
  EXPECT_EQ(Extent(0), (std::pair<double, double>{1, 3}));
  EXPECT_EQ(Extent(1), (std::pair<double, double>{2, 4}));
  EXPECT_EQ(Extent(2), (std::pair<double, double>{3, 7}));
  ASSERT_EQ(fem->Volumes.size(), 1u);
  // The cast gives null for any other kind of volume, so the assertion after it must stop the test
  // before `block` is used.
  const auto* block = dynamic_cast<const VolumeMapped<double>*>(fem->Volumes[0].get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Number, 9);
  EXPECT_EQ(block->MeshKind, VolumeMeshMapped);
  EXPECT_TRUE(block->IdenticalElements);
  EXPECT_EQ(block->Areas.size(), 6u);
  // Prepared: the hexahedral structure was found.
  EXPECT_TRUE(std::none_of(block->Corners.begin(), block->Corners.end(), [](auto* p) { return p == nullptr; }));
  // Each face bounds just this one volume, so all six stay on the boundary.
  EXPECT_EQ(OnContourFlags(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  // The smallest size allowed.
  EXPECT_EQ(ReadError("VOLÚMENES\r\n4 BLOQUE 0 0 0 1 1 0.000001"), "");
  // One volume, not two: the block numbered 9 from the first reading is gone.
  EXPECT_EQ(fem->Volumes.size(), 1u);
}

TEST_F(VolumesReader, BlocksSharingAFaceLeaveItOffTheBoundary) {
  // The second block starts at x = 1, where the first one ends, so the face there is found again
  // and not made twice: 6 + 6 - 1 = 11 areas.
  ASSERT_EQ(ReadError(std::string(kUnitBlock) + "2 BLOQUE 1 0 0 1 1 1"), "");
  ASSERT_EQ(fem->Areas.size(), 11u);
  int inside = 0;
  for (const auto& area : fem->Areas) inside += area->OnContour ? 0 : 1;
  EXPECT_EQ(inside, 1);
  const Area<double>* shared = nullptr;
  for (const auto& area : fem->Areas)
    if (!area->OnContour) shared = area.get();
  // Both volumes must list the very same area object, which is why the search below compares
  // pointers and not numbers.
  ASSERT_NE(shared, nullptr);
  for (const auto& volume : fem->Volumes)
    EXPECT_NE(std::find(volume->Areas.begin(), volume->Areas.end(), shared), volume->Areas.end());
}

TEST_F(VolumesReader, MappedVolumeOfSixAreas) {
  // Over the block's six faces, in any order: every face then bounds two volumes.
  ASSERT_EQ(ReadError(std::string(kUnitBlock) + "2 MAPEADO 6 5 4 3 2 1"), "");
  ASSERT_EQ(fem->Volumes.size(), 2u);
  // Volumes are stored in reading order, so index 0 is the block and index 1 the mapped volume.
  const auto* mapped = dynamic_cast<const VolumeMapped<double>*>(fem->Volumes[1].get());
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(mapped->Number, 2);
  EXPECT_FALSE(mapped->IdenticalElements);
  // The preparation keeps the first area given as the bottom and puts the others in face order.
  std::vector<int> numbers = AreaNumbersOf(*mapped);
  // Only the first place is fixed by the input. The other five depend on the preparation, so they
  // are sorted before being compared.
  EXPECT_EQ(numbers.front(), 6);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(std::none_of(mapped->Corners.begin(), mapped->Corners.end(), [](auto* p) { return p == nullptr; }));
  // The block turned each flag to 1 and the mapped volume, taking the same six faces, turned it
  // back to 0.
  EXPECT_EQ(OnContourFlags(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(AreaNumbered(1).PolynomialLines);

  // Every area of the model, in its order.
  ASSERT_EQ(ReadError(std::string(kUnitBlock) + "2 MAPEADO TODAS"), "");
  numbers = AreaNumbersOf(*fem->Volumes[1]);
  // TODAS takes the areas in model order, so area 1 becomes the bottom here, where the explicit
  // list above made it area 6.
  EXPECT_EQ(numbers.front(), 1);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(VolumesReader, ExtrusionAlongALine) {
  ASSERT_EQ(ReadError(std::string(kCubeWithPath) + "2 EXTRUSIÓN 6 1"), "");
  ASSERT_EQ(fem->Volumes.size(), 2u);
  const Volume<double>& volume = *fem->Volumes[1];
  EXPECT_NE(dynamic_cast<const VolumeMapped<double>*>(&volume), nullptr);
  EXPECT_EQ(volume.Number, 2);
  ASSERT_EQ(volume.Areas.size(), 6u);
  const Area<double>& top = AreaNumbered(6);
  // The base is shared with the block, not copied, and comes first in the list.
  EXPECT_EQ(volume.Areas[0], &top);
  // The block's top bounds both volumes; the path's far end is a corner of the new top.
  EXPECT_FALSE(top.OnContour);
  // The path brings 2 points and the block adds 7, as its corner (0, 0, 1) is already point 1. The
  // extrusion adds 3 more, since point 2 serves as the fourth corner of the new top: 2 + 7 + 3 =
  // 12.
  EXPECT_EQ(fem->Points.size(), 12u);
  EXPECT_EQ(Extent(2), (std::pair<double, double>{0, 3}));
  // Starts at 1 to skip the shared base; the new top and the four sides bound only the extrusion.
  for (std::size_t i = 1; i < 6; ++i) EXPECT_TRUE(volume.Areas[i]->OnContour) << i;
  EXPECT_TRUE(top.PolynomialLines);

  // A curved path: the base no longer has only polynomial lines.
  ASSERT_EQ(ReadError("PUNTOS\r\n1 0 0 1\r\n2 -1 0 2\r\n3 -1 0 1\r\nLÍNEAS\r\n1 ARCO 3 1 2\r\n"
                      "VOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1\r\n2 EXTRUSIÓN 6 1"),
            "");
  // Points 1 and 2 both lie at distance 1 from point 3, so the path is a quarter circle of radius
  // 1 leaving the corner (0, 0, 1).
  EXPECT_EQ(fem->Volumes.size(), 2u);
  // The flag drops on the existing area 6, although its own four edges are still straight.
  EXPECT_FALSE(AreaNumbered(6).PolynomialLines);
}

TEST_F(VolumesReader, RefusedInstructions) {
  // Held as std::string so that the rows can append literals with +, which two plain character
  // pointers would not allow.
  const std::string block = kUnitBlock;
  const std::string path = kCubeWithPath;
  // Each row pairs a text with its full message, and is built so that only the fault named is met
  // first. The list 1:7 needs the second, adjoining block so that area 7 exists and the count is
  // what fails. Counts of 4 and 5 lie within the stated range of four to six but have their own
  // refusal. In sizes 1 -2 0, the first bad one, -2, is quoted.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"PUNTOS\r\n1 0 0\r\nVOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1", "Error en datos: Volumen en problema bidimensional"},
      {"NODOS\r\n1 0 0 0\r\nVOLÚMENES\r\n",
       "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos"},
      {"VOLÚMENES\r\n2.4 BLOQUE 0 0 0 1 1 1", "Error en datos: Volumen no válido [2.4]"},
      {block + "1 BLOQUE 2 0 0 1 1 1", "Error en datos: Volumen repetido [1]"},
      {"VOLÚMENES\r\n3 % sin tipo\r\n", "Error en datos: Volumen [3] sin tipo definido"},
      {"VOLÚMENES\r\n3 CUBO 0 0 0 1", "Error en datos: Volumen [3] con tipo no válido [CUBO]"},
      {"VOLÚMENES\r\n8 LIBRE 1 2 3 4", "Error en datos: Volumen [8] con mallador libre (no implementado)"},
      // Mapped volumes.
      {block + "2 MAPEADO 1:5 9", "Error en datos: Volumen [2] con área inexistente [9]"},
      {block + "2 MAPEADO 1 2 2 3 4 5", "Error en datos: Volumen [2] con área repetida [2]"},
      {block + "2 MAPEADO 1:5 1.5", "Error en datos: Volumen [2] con área no válida [1.5]"},
      {block + "2 MAPEADO 1:3",
       "Error en datos: Volumen mapeado [2] con número de áreas incorrecto [3] (deben ser de cuatro a seis)"},
      {block + "2 MAPEADO 1:5",
       "Error en datos: Volumen mapeado [2] con número de áreas no permitido [5] (no implementado)"},
      {block + "2 MAPEADO 1:4",
       "Error en datos: Volumen mapeado [2] con número de áreas no permitido [4] (no implementado)"},
      {block + "2 BLOQUE 1 0 0 1 1 1\r\n3 MAPEADO 1:7",
       "Error en datos: Volumen mapeado [3] con número de áreas incorrecto [7] (deben ser de cuatro a seis)"},
      // Five faces of one block and the far face of another do not close.
      {block + "2 BLOQUE 5 0 0 1 1 1\r\n3 MAPEADO 1:5 12",
       "Error en datos: Volumen mapeado [3] con contorno discontinuo"},
      // Blocks.
      {"VOLÚMENES\r\n4 BLOQUE 0 0 0 1 1",
       "Error en datos: Volumen bloque [4] con número de parámetros no válido [5] (deben ser seis)"},
      {"VOLÚMENES\r\n4 BLOQUE 0 0 0 1 1 1 1",
       "Error en datos: Volumen bloque [4] con número de parámetros no válido [7] (deben ser seis)"},
      {"VOLÚMENES\r\n4 BLOQUE 0 0 0 1 -2 0",
       "Error en datos: Volumen bloque [4] con alguna dimensión no positiva [-2]"},
      {"VOLÚMENES\r\n4 BLOQUE 0 0 0 1 1 0.0000009",
       "Error en datos: Volumen bloque [4] con alguna dimensión no positiva [9e-07]"},
      {"VOLÚMENES\r\n9 BLOQUE 0 0 0 1 1 (L)", "Error en datos: Volumen bloque [9] con parámetro con parámetro inexistente [L]"},
      // Extrusions along lines.
      {path + "2 EXTRUSIÓN", "Error en datos: Volumen extrusión [2] sin área definida"},
      {path + "2 EXTRUSIÓN 6.5 1", "Error en datos: Volumen extrusión [2] con área no válida [6.5]"},
      {path + "2 EXTRUSIÓN 9 1", "Error en datos: Volumen extrusión [2] con área inexistente [9]"},
      {path + "2 EXTRUSIÓN 6", "Error en datos: Volumen extrusión [2] sin línea definida"},
      // Never a translation in the program's own reading.
      {path + "2 EXTRUSIÓN 6 0 0 2", "Error en datos: Volumen extrusión [2] con más de una línea definida"},
      {path + "2 EXTRUSIÓN 6 1.5", "Error en datos: Volumen extrusión [2] con número de línea no entero"},
      {path + "2 EXTRUSIÓN 6 99", "Error en datos: Volumen extrusión [2] con línea inexistente [99]"},
      {path + "2 EXTRUSIÓN 6 (q)", "Error en datos: Volumen extrusión [2] con parámetro con parámetro inexistente [q]"},
  };
  // The text is printed with a failure, to tell which row it was, and the remaining rows still
  // run.
  for (const auto& [text, message] : cases) EXPECT_EQ(ReadError(text), message) << text;
}

TEST_F(VolumesReader, RefusedPathsOfTheConstruction) {
  // Line 13 is an edge of the block's top, line 1 only touches the bottom face's plane away from it.
  const std::string path = kCubeWithPath;
  EXPECT_EQ(ReadError(path + "2 EXTRUSIÓN 6 13"),
            "Error en datos: Volumen extrusión [2] con línea [13] incluida en el área");
  EXPECT_EQ(ReadError(path + "2 EXTRUSIÓN 1 1"), "Error en datos: Volumen extrusión [2] con línea no válida [1]");
}

// Area 7 exists in the model, so these refusals are about its kind and not about a missing number.
TEST_F(VolumesReader, AreasThatAreNotMapped) {
  // A single area would also fail the count of four to six; the kind is checked first.
  EXPECT_EQ(ReadWithFreeArea("VOLÚMENES\r\n1 MAPEADO 7"),
            "Error en datos: Volumen mapeado [1] con área no mapeada [7]");
  EXPECT_EQ(ReadWithFreeArea("VOLÚMENES\r\n1 EXTRUSIÓN 7 1"),
            "Error en datos: Volumen extrusión [1] con área no mapeada [7] (no implementado)");
  EXPECT_TRUE(fem->Volumes.empty());
  // The refusal comes before area 7 is marked as bounding a volume.
  EXPECT_FALSE(fem->Areas[0]->OnContour);
}

TEST_F(VolumesReader, RefusedInstructionLeavesNoVolume) {
  // Five areas are refused only after they have been taken, which is what leaves the flags checked
  // below as they are.
  EXPECT_NE(ReadError(std::string(kUnitBlock) + "2 MAPEADO 1:5"), "");
  ASSERT_EQ(fem->Volumes.size(), 1u);
  EXPECT_EQ(fem->Volumes[0]->Number, 1);
  // The areas the refused volume took keep their toggled flag.
  EXPECT_EQ(OnContourFlags(), (std::vector<int>{0, 0, 0, 0, 0, 1}));

  EXPECT_NE(ReadError(std::string(kCubeWithPath) + "2 EXTRUSIÓN 6 99"), "");
  EXPECT_EQ(fem->Volumes.size(), 1u);
  EXPECT_FALSE(AreaNumbered(6).OnContour);

  // A zero size is refused before any corner is made, hence the empty point list.
  EXPECT_NE(ReadError("VOLÚMENES\r\n4 BLOQUE 0 0 0 1 1 0"), "");
  EXPECT_TRUE(fem->Volumes.empty());
  EXPECT_TRUE(fem->Points.empty());
  EXPECT_NE(ReadError("VOLÚMENES\r\n8 LIBRE 1 2 3 4"), "");
  EXPECT_TRUE(fem->Volumes.empty());
}

// These solids cannot be built in the first pass, so meeting one starts the whole text again with
// `SecondPass` set.
TEST_F(VolumesReader, SolidsOnlyGmshBuildsRestartTheReading) {
  // The last two entries check that English keywords and lower case are recognised as well.
  for (const char* keyword : {"CUÑA", "ESFERA", "CILINDRO", "CONO", "TORO", "TRASLACIÓN", "ROTACIÓN", "SUMA", "RESTA",
                              "INTERSECCIÓN", "RADIO_ACUERDO", "SPHERE", "cilindro"}) {
    // The block before the solid is read again in the second pass, where Gmsh builds it; the
    // solid's own values are then refused.
    const std::string message = ReadError(std::string(kUnitBlock) + "2 " + keyword + " 0 0 0");
    // Each solid refuses its three values in its own words, so only the parts common to all
    // messages are checked: the bracketed volume number and what follows it.
    EXPECT_NE(message.find("] con "), std::string::npos) << keyword << ": " << message;
    EXPECT_NE(message.find(" [2] "), std::string::npos) << keyword << ": " << message;
    EXPECT_EQ(fem->SecondPass, 1) << keyword;
    ASSERT_EQ(fem->Volumes.size(), 1u) << keyword;
    EXPECT_EQ(fem->Volumes[0]->Number, 1) << keyword;
    // In the first pass a block gets `VolumeMeshMapped`; the different kind shows that it was
    // rebuilt through Gmsh.
    EXPECT_EQ(fem->Volumes[0]->MeshKind, VolumeMeshGmsh) << keyword;
    // Eight points, not sixteen: the block of the abandoned first pass leaves nothing behind.
    EXPECT_EQ(fem->Points.size(), 8u) << keyword;
  }
  // A mapped volume, a block or an extrusion along a line alone never restarts.
  ReadError(std::string(kCubeWithPath) + "2 EXTRUSIÓN 6 1\r\n3 MAPEADO 1:6");
  EXPECT_EQ(fem->SecondPass, 0);
}

// The second pass takes fewer types: MAPEADO, valid in the tests above, is refused here like
// LIBRE, and the message quotes the word as typed. An extrusion by a vector is accepted as a form,
// so the last row fails on its missing area and not on having more than one line.
TEST_F(VolumesReader, SecondPassHeads) {
  ExpectMessages(
      {
          {"VOLÚMENES\r\n0 BLOQUE 0 0 0 1 1 1", "Error en datos: Volumen no positivo [0]"},
          {"VOLÚMENES\r\n1 MAPEADO 1:6", "Error en datos: Volumen [1] con tipo no válido [MAPEADO]"},
          {"VOLÚMENES\r\n1 mapped 1:6", "Error en datos: Volumen [1] con tipo no válido [mapped]"},
          {"VOLÚMENES\r\n1 LIBRE 1:6", "Error en datos: Volumen [1] con tipo no válido [LIBRE]"},
          {"VOLÚMENES\r\n1\r\n", "Error en datos: Volumen [1] sin tipo definido"},
          {"VOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1", ""},
          {"VOLÚMENES\r\n2 ESFERA 0 0 0 1", ""},
          {"VOLÚMENES\r\n3 EXTRUSIÓN 5 0 0 2", "Error en datos: Volumen extrusión [3] con área inexistente [5]"},
      },
      true);
  EXPECT_TRUE(fem->Volumes.empty());
}

// `LanguageCurrent` is shared by the whole program, so it is put back at the end; other tests
// expect Spanish. The checks between use EXPECT, because an ASSERT that failed would return before
// the restore. The data texts keep their Spanish keywords even with English current.
TEST_F(VolumesReader, MessagesInEnglish) {
  const int language = LanguageCurrent;
  LanguageCurrent = LanguageEnglish;
  EXPECT_EQ(Translate(ReadError(std::string(kCubeWithPath) + "2 EXTRUSIÓN 6 0 0 2")),
            "Error in data: Volume extrusion [2] with more than one line defined");
  EXPECT_EQ(Translate(ReadError(std::string(kCubeWithPath) + "2 EXTRUSIÓN 6 1.5")),
            "Error in data: Volume extrusion [2] with non-integer line number");
  EXPECT_EQ(Translate(ReadError(std::string(kUnitBlock) + "2 MAPEADO 1:5")),
            "Error in data: Mapped volume [2] with number of areas not allowed [5] (not implemented)");
  LanguageCurrent = language;
}

TEST_F(VolumesReader, FailureWordsInEnglish) {
  const int language = LanguageCurrent;
  LanguageCurrent = LanguageEnglish;
  // These texts go straight to `Translate`, as most arise in meshing or analysis, which a reading
  // does not reach. What stands in brackets, braces or quotes is data and must come through
  // unchanged, so [VOLÚMENES] stays Spanish inside an English sentence.
  const MessageCase cases[] = {
      {"Error en datos: Área [2] sin líneas", "Error in data: Area [2] without lines"},
      {"Error en datos: Volumen [3] sin volumen resultante único", "Error in data: Volume [3] without single resulting volume"},
      {"Error en mallado: Área [1] con malla de contorno no válida {overlapping facets}",
       "Error in mesh: Area [1] with invalid boundary mesh {overlapping facets}"},
      {"Error en mallado: Área [6] con arista no recuperada {on surface 6}",
       "Error in mesh: Area [6] with unrecovered edge {on surface 6}"},
      {"Error en mallado: Volumen [1] sin elementos {No elements in volume 1}",
       "Error in mesh: Volume [1] without elements {No elements in volume 1}"},
      {"Error en asignación de memoria: Lectura de datos", "Error in allocation of memory: Data reading"},
      {"Error en asignación de memoria: Análisis", "Error in allocation of memory: Analysis"},
      {"Error en datos: Fila no procesada [1 TORO] en [VOLÚMENES]", "Error in data: Row not processed [1 TORO] in [VOLÚMENES]"},
      {"Error en mallado: Proceso de mallado terminado por la señal [9]", "Error in mesh: Meshing process ended by signal [9]"},
      {"Error en mallado: Sin espacio para escribir la malla en '/tmp/talu-x/'",
       "Error in mesh: No room to write the mesh in '/tmp/talu-x/'"},
      {"Error en datos: Modelo con detalle menor [1] demasiado pequeño para su extensión [1e+15]",
       "Error in data: Model with smallest detail [1] too small for its extent [1e+15]"},
      {"Error en datos: Modelo con detalle menor [1] demasiado pequeño para Gmsh a su distancia del origen [1e+15]",
       "Error in data: Model with smallest detail [1] too small for Gmsh at its distance from the origin [1e+15]"},
      {"Error en datos: Volumen [3] con detalle curvo de radio [1e-06] demasiado pequeño para su extensión [1.73205]",
       "Error in data: Volume [3] with curved detail of radius [1e-06] too small for its extent [1.73205]"},
      {"Error en datos: Volumen [1] con superficie demasiado pequeña para la precisión de Gmsh",
       "Error in data: Volume [1] with surface too small for Gmsh's precision"},
  };
  for (const MessageCase& c : cases) EXPECT_EQ(Translate(c.text), c.message);
  LanguageCurrent = language;
}

// What counts is the smallest detail against the model's extent, not size alone: a cube of side
// 1e12 is accepted, while a cone 1 high with a base radius of 1e10 is refused.
TEST_F(VolumesReader, ProportionsNoMeshCanHonourAreRefusedAtTheRead) {
  // The figures quoted follow from the shapes. The cone's extent is the diagonal of its bounding
  // box, sqrt(2e10² + 2e10² + 1) = 2.82843e10. The cylinder of radius 1 has its diameter, 2, as
  // smallest detail. The unit square gives its diagonal, 1.41421, against an extent of 1e7. The
  // block moved by 1e15 is measured by its distance from the origin, so it gets the other message.
  ExpectMessages({
      {"VOLÚMENES\r\n1 CONO 0 0 0 0 0 1 1e10 0",
       "Error en datos: Modelo con detalle menor [1] demasiado pequeño para su extensión [2.82843e+10]"},
      {"VOLÚMENES\r\n1 BLOQUE 0 0 0 1 1 1\r\n2 TRASLACIÓN 1 1e15 0 0",
       "Error en datos: Modelo con detalle menor [1] demasiado pequeño para Gmsh a su distancia del origen [1e+15]"},
      {"PUNTOS\r\n1 0 0\r\n2 1 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n5 EXTRUSIÓN 1 0 1e23",
       "Error en datos: Modelo con detalle menor [1] demasiado pequeño para su extensión [1e+23]"},
      {"VOLÚMENES\r\n1 CILINDRO 0 0 0 0 0 1e10 1",
       "Error en datos: Modelo con detalle menor [2] demasiado pequeño para su extensión [1e+10]"},
      // A unit square of Gmsh ten million away from one of the program's own: at that extent both
      // are below the negligible length, and the Gmsh one closes up on merged points.
      {"PUNTOS\r\n1 1e7 0\r\n2 10000001 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n1 EXTRUSIÓN 1 0 1\r\n"
       "2 RECTÁNGULO 0 0 1 1",
       "Error en datos: Modelo con detalle menor [1.41421] demasiado pequeño para su extensión [1e+07]"},
  });
  // A sphere is the same at any size, but OpenCASCADE's fixed tolerance leaves tiny faces at the
  // poles of one so large; the volume is named, not a face of Gmsh's numbering.
  EXPECT_EQ(ReadError("VOLÚMENES\r\n1 ESFERA 0 5 0 1e10"),
            "Error en datos: Volumen [1] con superficie demasiado pequeña para la precisión de Gmsh");
  // Proportions within reach, however large or far out.
  ExpectMessages({
      {"VOLÚMENES\r\n1 CONO 0 0 0 0 0 1 1e5 0", ""},
      {"VOLÚMENES\r\n1 BLOQUE 1e8 1e8 1e8 1 1 1", ""},
      // Written far out, it is given to Gmsh about its own corner; only a move within Gmsh (above)
      // takes it where Gmsh cannot resolve it.
      {"VOLÚMENES\r\n1 BLOQUE 1e15 0 0 1 1 1", ""},
      {"VOLÚMENES\r\n1 BLOQUE 0 0 0 1e12 1e12 1e12", ""},
      // Fillets of 3 mm on a block 10 cm wide: a detail within reach of its extent and of Gmsh at
      // site coordinates.
      {"VOLÚMENES\r\n1 BLOQUE 500000 4600000 0 0.1 0.1 0.02\r\n2 RADIO_ACUERDO 1 TODAS 0.003", ""},
  });
}
