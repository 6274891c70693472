#include <cstdio>
#include <fstream>
#include <new>
#include <stdexcept>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "FemFixture.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"

using namespace talu;

namespace {

struct MessageCase {
  const char* text;
  const char* message;
};

class FemRead : public FemTest {};

}  // namespace

TEST_F(FemRead, NewAndClearedModelStartsEmpty) {
  fem->IntegrationOrder = 3;
  fem->SecondPass = 1;
  fem->ReadData("TÍTULO Viga\r\nPARÁMETROS\r\na 1\r\nMATERIALES\r\n1 YOUNG 2\r\n");
  fem->Clear();
  EXPECT_EQ(fem->DataRead, 0);
  EXPECT_EQ(fem->StopFlag, 1);
  EXPECT_EQ(fem->StateShown, -1);
  EXPECT_EQ(fem->ErrorLineStart, -1);
  EXPECT_TRUE(fem->Title.empty());
  EXPECT_TRUE(fem->Materials.empty());
  EXPECT_EQ(fem->Evaluator.Names.size(), 107u);
  EXPECT_EQ(fem->IntegrationOrder, 3);
  EXPECT_EQ(fem->SecondPass, 1);
  EXPECT_NE(fem->Gmsh, nullptr);
}

TEST_F(FemRead, DeletingEntitiesKeepsOrDropsMaterialsWithTheirRegistrations) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\nE 3\r\nMATERIALES\r\n1 YOUNG E\r\nPROPIEDADES\r\n1 E*2\r\n"), "");
  fem->Nodes.push_back(std::make_unique<Node<double>>(2, 2, 2, 1, 0));
  fem->Points.push_back(std::make_unique<Point<double>>());
  fem->CouplingPoints.push_back(std::make_unique<LineCoupling<double>>());
  fem->CombinationStates.push_back({1, 2});
  fem->DeleteEntities(false);
  EXPECT_TRUE(fem->Points.empty());
  EXPECT_TRUE(fem->CouplingPoints.empty());
  EXPECT_TRUE(fem->CombinationStates.empty());
  EXPECT_EQ(fem->Materials.size(), 1u);
  EXPECT_EQ(fem->Properties.size(), 1u);
  EXPECT_EQ(fem->Evaluator.Targets.size(), 2u);
  fem->DeleteEntities(true);
  EXPECT_TRUE(fem->Materials.empty());
  EXPECT_TRUE(fem->Properties.empty());
  EXPECT_TRUE(fem->Evaluator.Targets.empty());
  EXPECT_EQ(fem->Nodes.size(), 1u);
  fem->Clear();
  EXPECT_TRUE(fem->Nodes.empty());
}

TEST_F(FemRead, TextsWithoutInstructionsReadNothing) {
  for (const char* text : {"", "  \r\n\t\r\n", "% comentario\r\n$ otro\r\n", "#TÍTULO x\r\nFOO", "% a # b\r\nFOO"}) {
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_EQ(ReadError(text), "") << text;
    EXPECT_EQ(fem->DataRead, 1);
    EXPECT_TRUE(fem->Title.empty());
  }
}

TEST_F(FemRead, InstructionThatNoReaderTakes) {
  const MessageCase cases[] = {
      {"FOO", "Error en datos: Instrucción no válida [FOO]"},
      {"  ñandú 3", "Error en datos: Instrucción no válida [ñandú]"},
      {"123", "Error en datos: Instrucción incorrecta [123] (debe empezar por letra)"},
      {"&x", "Error en datos: Instrucción incorrecta [&&x] (debe empezar por letra)"},
      {"TODOS", "Error en datos: Instrucción incorrecta [TODOS] (es una subinstrucción)"},
      {"young", "Error en datos: Instrucción incorrecta [young] (es una subinstrucción)"},
      {"TÍTULO Viga\r\nBAR%comentario", "Error en datos: Instrucción no válida [BAR]"},
  };
  for (const auto& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_EQ(ReadError(c.text), c.message) << c.text;
  }
}

namespace {

// A model whose materials section fails inside its first row as the standard library would,
// after reading on into the word as the section readers do.
template <class Failure>
class FemFailingMaterials : public Fem<double> {
 public:
  using Fem<double>::Fem;
  bool ReadMaterials(std::istream& stream, std::string& word) override {
    if (word != "MATERIALES") return Fem<double>::ReadMaterials(stream, word);
    stream >> word >> word;
    throw Failure("failure");
  }
};

struct BadAlloc : std::bad_alloc {
  explicit BadAlloc(const char*) {}
};

}  // namespace

TEST_F(FemRead, StandardFailuresOfASectionAreWorded) {
  const std::string text = "TÍTULO Viga\r\nMATERIALES\r\n1 YOUNG 2\r\n";
  fem = std::make_unique<FemFailingMaterials<BadAlloc>>(0);
  EXPECT_EQ(ReadError(text), "Error en asignación de memoria: Lectura de datos");
  fem = std::make_unique<FemFailingMaterials<std::out_of_range>>(0);
  EXPECT_EQ(ReadError(text), "Error en datos: Fila no procesada [1 YOUNG 2] en [MATERIALES]");
}

TEST_F(FemRead, OpenBlocksAtTheEnd) {
  const MessageCase cases[] = {
      {"IF 1 == 1\r\n", "Error en datos: 'IF' sin 'END'"},
      {"IF 1 == 2\r\nELSE\r\n", "Error en datos: 'IF' sin 'END'"},
      {"FOR i = 1, 2\r\n", "Error en datos: 'FOR' sin 'END'"},
      {"FOR i = 1, 2\r\nIF 1 == 1\r\n", "Error en datos: 'IF' sin 'END'"},
      {"PUNTOS\r\nFOR i = 1, 3\r\ni i 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n", "Error en datos: 'FOR' sin 'END'"},
      {"FOR i = 1, 2\r\nFOR j = 1, 2\r\nEND\r\nXYZ\r\n", "Error en datos: 'FOR' sin 'END'"},
      {"FOR i = 1, 2\r\n% END\r\nXYZ\r\n", "Error en datos: 'FOR' sin 'END'"},
  };
  for (const auto& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_EQ(ReadError(c.text), c.message) << c.text;
  }
}

TEST_F(FemRead, SectionsInEverySpellingAndCase) {
  const char* text =
      "% problema de prueba\r\n"
      "title Ménsula $ con comentario\r\n"
      "parameters\r\n"
      "  L 2.5   E 2e5 % módulo\r\n"
      "  A L*2\r\n"
      "Materiales\r\n"
      "  1 young E poisson 0.3 densidad 7.85\r\n"
      "  2 YOU 1 POI 0.2 DIL 1e-5 CON 40\r\n"
      "PRO\r\n"
      "  1 A 3\r\n"
      "  2\r\n"
      "PARAMETROS\r\n"
      "  B 1\r\n"
      "#\r\n"
      "FOO\r\n";
  ASSERT_EQ(ReadError(text), "");
  EXPECT_EQ(fem->Title, "Ménsula $ con comentario\r");
  EXPECT_DOUBLE_EQ(Parameter("L"), 2.5);
  EXPECT_DOUBLE_EQ(Parameter("A"), 5.0);
  EXPECT_DOUBLE_EQ(Parameter("B"), 1.0);
  ASSERT_EQ(fem->Materials.size(), 2u);
  EXPECT_EQ(fem->Materials[0]->Number, 1);
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Young, 2e5);
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Poisson, 0.3);
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Density, 7.85);
  EXPECT_TRUE(Material<double>::IsUnset(fem->Materials[0]->Expansion));
  EXPECT_DOUBLE_EQ(fem->Materials[1]->Expansion, 1e-5);
  EXPECT_DOUBLE_EQ(fem->Materials[1]->Conductivity, 40);
  ASSERT_EQ(fem->Properties.size(), 2u);
  EXPECT_EQ(fem->Properties[0]->Values, (std::vector<double>{5, 3}));
  EXPECT_TRUE(fem->Properties[1]->Values.empty());
}

TEST_F(FemRead, ErrorLineIsTheLineOfTheLastCharacterRead) {
  struct LineCase {
    const char* text;
    int start;
    int length;
  } const cases[] = {
      {"FOO\r\n", 0, 3},
      {"TÍTULO a\r\nMATERIALES\r\n1 YOUNG -1\r\n", 20, 10},
      {"TÍTULO a\r\nPARÁMETROS\r\nx 1 2\r\n", 20, 5},
      {"IF 1 == 1\r\n", -1, 0},
      // A loop without its END is named on its own line, not on the section it swallowed.
      {"PUNTOS\r\nFOR i = 1, 3\r\ni i 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\n", 7, 12},
  };
  for (const auto& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_NE(ReadError(c.text), "");
    fem->LocateErrorLine(-1);
    EXPECT_EQ(fem->ErrorLineStart, c.start) << c.text;
    EXPECT_EQ(fem->ErrorLineLength, c.length) << c.text;
  }
  // When the last character read is the LF that ends a line, the following line is marked.
  fem = std::make_unique<Fem<double>>(0);
  fem->DataStream.str("ab\r\ncd\r\n");
  fem->DataStream.seekg(4);
  fem->LocateErrorLine(-1);
  EXPECT_EQ(fem->ErrorLineStart, 3);
  EXPECT_EQ(fem->ErrorLineLength, 2);
  // Without correction the position counts the CR of each line end.
  fem = std::make_unique<Fem<double>>(0);
  ReadError("TÍTULO a\r\nMATERIALES\r\n1 YOUNG -1\r\n");
  fem->LocateErrorLine(0);
  EXPECT_EQ(fem->ErrorLineStart, 22);
}

TEST_F(FemRead, ReadTextFileMakesWindowsLineEnds) {
  // One file per process: test programs of other builds may run beside this one.
  const std::string path = testing::TempDir() + "talu_read_text_" + std::to_string(getpid()) + ".talu";
  auto write = [&](const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
  };
  write("a\nb\r\nc\rd");
  std::string text = "x";
  EXPECT_FALSE(ReadTextFile("\"" + path + "\"", text, -1));
  EXPECT_EQ(text, "xa\r\nb\r\nc\rd");

  // UTF-8 from a Linux editor becomes the program's one byte per character.
  write("T\xC3\x8DTULO");
  text.clear();
  EXPECT_FALSE(ReadTextFile(path, text, -1));
  EXPECT_EQ(text, "TÍTULO");

  write(std::string(65535, 'a'));
  text.clear();
  EXPECT_FALSE(ReadTextFile(path, text, 65536));
  EXPECT_EQ(text.size(), 65535u);
  write(std::string(65536, 'a'));
  text.clear();
  try {
    ReadTextFile(path, text, 65536);
    ADD_FAILURE() << "a file at the limit is refused";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, "");
  }
  // A lone CR counts two.
  write(std::string(65534, 'a') + "\r");
  text.clear();
  EXPECT_THROW(ReadTextFile(path, text, 65536), Error<std::string>);

  std::remove(path.c_str());
  EXPECT_TRUE(ReadTextFile(path, text, -1));
}

// The reading reports where it stands while a loop of ten million turns runs; a report may end
// it, as the window's does when Stop was pressed. The first report ends this one.
TEST_F(FemRead, ReadingReportsItsProgressAndEndsWhenAReportThrows) {
  static std::vector<std::string> texts;
  texts.clear();
  const ProgressCallback stopAtFirst = [](int id, const std::string& text, int busy, bool throttle) {
    texts.push_back(text);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(busy, 1);
    EXPECT_TRUE(throttle);
    throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  };
  fem->ProgressId = 4;
  int code = 0;
  try {
    fem->ReadData("PARÁMETROS\r\nFOR i = 1, 10000000\r\nEND\r\n", stopAtFirst);
  } catch (const Error<std::string>& error) {
    code = error.code;
  }
  EXPECT_EQ(code, ErrorCodeInterrupted);
  ASSERT_EQ(texts.size(), 1u);
  std::smatch turn;
  ASSERT_TRUE(std::regex_match(texts[0], turn, std::regex(R"(Lectura de datos \(\d+ %, 'FOR' (\d+) de 10000000\))")))
      << texts[0];
  EXPECT_GE(std::stoi(turn[1]), 1);
  // The callback served that reading only.
  EXPECT_EQ(fem->ReadProgress, nullptr);
  fem->Clear();
  EXPECT_EQ(ReadError("PARÁMETROS\r\nFOR i = 1, 3\r\nEND\r\n"), "");
  EXPECT_EQ(texts.size(), 1u);
}
