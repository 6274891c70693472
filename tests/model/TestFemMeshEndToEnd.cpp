// Data texts read, checked, prepared and meshed.
#include <gtest/gtest.h>

#include <algorithm>

#include "FemFixture.h"
#include "TestFemMeshModel.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

using namespace talu;
using testing_support::RecordedProgress;
using testing_support::RecordedTexts;
using testing_support::RecordProgress;

namespace {

class MeshFromText : public FemTest {
 protected:
  void SetUp() override { RecordedProgress().clear(); }

  // The driver's closing text after reading and meshing the text.
  std::string Meshed(const std::string& text) {
    const std::string error = ReadError(text);
    if (!error.empty()) return error;
    try {
      fem->Mesh(RecordProgress);
    } catch (const Error<std::string>& failure) {
      return failure.message;
    }
    const auto texts = RecordedTexts();
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [](const std::string& t) { return t.rfind("Finalizado mallado (", 0) == 0; });
    return found == texts.end() ? "" : *found;
  }
};

constexpr const char* kRecords = "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\nPROPIEDADES\r\n1 0.01\r\n2 0.01 8e-5\r\n"
                                 "3 0.02 9e-5\r\n4 5\r\n";

TEST_F(MeshFromText, ModelsMeshIntoTheirNodesAndElements) {
  struct Case {
    const char* name;
    std::string text;
    const char* closing;
    int dofs;  // two translations a plane truss node, three a plane frame node
  };
  const Case cases[] = {
      {"triangular truss",
       std::string("PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 2 3\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
                   "3 POLINOMIAL 3 1\r\n") +
           kRecords + "ELEMENTOS_LÍNEAS\r\n1:3 ARTICULADO 1 1\r\n",
       "Finalizado mallado (nod = 3, ele = 3)", 6},
      {"cantilever of one bar",
       std::string("PUNTOS\r\n1 0 0\r\n2 5 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n") + kRecords +
           "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 2\r\n",
       "Finalizado mallado (nod = 2, ele = 1)", 6},
      // A tapered bar as long as the model's diagonal takes 200 divisions.
      {"tapered cantilever",
       std::string("PUNTOS\r\n1 0 0\r\n2 5 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n") + kRecords +
           "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 2 3\r\n",
       "Finalizado mallado (nod = 201, ele = 200)", 603},
      {"portal with a mass at a corner",
       std::string("PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 4 3\r\n4 4 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n"
                   "2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n") +
           kRecords + "ELEMENTOS_LÍNEAS\r\n1:3 RÍGIDO 1 2\r\nELEMENTOS_PUNTOS\r\n2 MASA NO 4\r\n",
       "Finalizado mallado (nod = 4, ele = 4)", 12},
      {"loaded truss",
       std::string("PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 2 3\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n"
                   "3 POLINOMIAL 3 1\r\n") +
           kRecords +
           "ELEMENTOS_LÍNEAS\r\n1:3 ARTICULADO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 TODOS 0 0\r\n"
           "CARGAS_GLOBALES_PUNTOS\r\n3 1 0 -10\r\n",
       "Finalizado mallado (nod = 3, ele = 3)", 6},
      // A point load at a quarter of a bar of one division forces a node there.
      {"beam with a point load",
       std::string("PUNTOS\r\n1 0 0\r\n2 10 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n") + kRecords +
           "ELEMENTOS_LÍNEAS\r\n1 RÍGIDO 1 2\r\nCARGAS_GLOBALES_LÍNEAS\r\n1 1 PUNTUAL 0 -10 0 2.5\r\n",
       "Finalizado mallado (nod = 3, ele = 2)", 9},
  };
  for (const Case& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    RecordedProgress().clear();
    EXPECT_EQ(Meshed(c.text), c.closing) << c.name;
    // The phase closes with the same counts and the equation count.
    ASSERT_FALSE(RecordedTexts().empty()) << c.name;
    const std::string last = RecordedTexts().back();
    const std::string counts = std::string(c.closing).substr(0, std::string(c.closing).size() - 1);
    EXPECT_EQ(last, counts + ", gdl = " + std::to_string(c.dofs) + ")") << c.name;
  }
}

TEST_F(MeshFromText, OverlappingBarsAreRefusedAfterReading) {
  EXPECT_EQ(Meshed(std::string("PUNTOS\r\n1 0 0\r\n2 4 0\r\n3 2 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n"
                               "2 POLINOMIAL 3 2\r\n") +
                   kRecords + "ELEMENTOS_LÍNEAS\r\n1,2 ARTICULADO 1 1\r\n"),
            "Error en datos: Líneas superpuestas [1 y 2]");
}

TEST_F(MeshFromText, LoadsOfStateZeroAloneAreRefused) {
  EXPECT_EQ(Meshed(std::string("PUNTOS\r\n1 0 0\r\n2 4 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n") + kRecords +
                   "ELEMENTOS_LÍNEAS\r\n1 ARTICULADO 1 1\r\nCARGAS_GLOBALES_PUNTOS\r\n2 0 0 -10\r\n"),
            "Error en datos: No hay ningún estado de cargas definido (sólo se ha definido el estado de cargas 0: debe "
            "haber al menos un estado > 0)");
}

TEST_F(MeshFromText, EntitiesAreSortedAfterReading) {
  ASSERT_EQ(ReadError("NODOS\r\n3 0 0\r\n1 1 0\r\n2 2 0\r\n"), "");
  std::vector<int> numbers;
  for (const auto& point : fem->Points) numbers.push_back(point->Number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

}  // namespace
