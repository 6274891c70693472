#include "../model/FemFixture.h"

using namespace talu;

namespace {

class FemReadValue : public FemTest {
 protected:
  std::istream& Load(const std::string& text) {
    fem->DataStream.str(text);
    fem->DataStream.clear();
    return fem->DataStream;
  }
  std::string Rest() {
    std::string rest;
    std::getline(fem->DataStream, rest, '\0');
    return rest;
  }
  // The list read from text, or the failure's text prefixed by "!".
  std::string List(const std::string& text) {
    std::vector<double> values;
    std::string buffer;
    const bool failed = fem->ReadValueList(Load(text), values, buffer);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(17);
    if (failed) out << "!" << buffer;
    for (double v : values) out << (out.tellp() > 0 ? " " : "") << v;
    return out.str();
  }
};

}  // namespace

TEST_F(FemReadValue, ValueIsCutAtSeparatorsAndComparisons) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\na 2 b 3\r\n"), "");
  double value = 0;
  std::string text;
  EXPECT_EQ(fem->ReadValue(Load("2*a:5"), &value, text, true, true, false), ValueKindParametric);
  EXPECT_EQ(text, "2*a");
  EXPECT_DOUBLE_EQ(value, 4);
  EXPECT_EQ(Rest(), ":5");
  EXPECT_EQ(fem->ReadValue(Load("a<=b"), &value, text, false, true, false), ValueKindParametric);
  EXPECT_EQ(Rest(), "<=b");
  EXPECT_EQ(fem->ReadValue(Load("atan2(1,2) 7"), &value, text, true, true, false), ValueKindParametric);
  EXPECT_NEAR(value, 0.4636476090008061, 1e-15);
  EXPECT_EQ(fem->ReadValue(Load("atan2(1,2)"), &value, text, true, true, true), ValueKindInvalid);
  EXPECT_EQ(text, "atan2(1");
  EXPECT_EQ(fem->ReadValue(Load("x1*2"), &value, text, true, true, false), ValueKindVariable);
  EXPECT_EQ(fem->ReadValue(Load("1.5e3"), &value, text, true, true, false), ValueKindNumber);
  EXPECT_DOUBLE_EQ(value, 1500);
  for (const char* refused : {"TODOS", ":1", ",", "", "#1", "desX(1,2)"}) {
    EXPECT_EQ(fem->ReadValue(Load(refused), &value, text, true, true, false), ValueKindInvalid) << refused;
  }
}

TEST_F(FemReadValue, KeptExpressionsAndTemporaryPlaces) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\na 2\r\n"), "");
  double kept = 0;
  double once = 0;
  std::string text;
  fem->ReadValue(Load("a*3"), &kept, text, true, true, false);
  fem->ReadValueOnce(Load("a*4"), &once, text, true, false);
  EXPECT_DOUBLE_EQ(once, 8);
  ASSERT_EQ(fem->Evaluator.Targets.size(), 1u);
  EXPECT_EQ(fem->Evaluator.Targets[0], &kept);
  fem->Evaluator.UnregisterRange(&kept, &kept + 1);
}

TEST_F(FemReadValue, ListsExpandRanges) {
  const struct {
    const char* text;
    const char* values;
  } cases[] = {
      {"1:5", "1 2 3 4 5"},
      {"5:1", ""},
      {"10:1:-3", "10 7 4 1"},
      {"1 , 3 : 5", "1 3 4 5"},
      {"0:0.3:0.1", "0 0.10000000000000001 0.20000000000000001 0.30000000000000004"},
      {"0:0.3:0.1,7", "0 0.10000000000000001 0.20000000000000001 7"},
      {"-1e-13", "0"},
      {"1e-13,2", "1e-13 2"},
      {"1,\r\n2", "!1,"},
      {"1\r\n,2", "1 2"},
      {"1:2:3:4", "!3:"},
      {"3,", "!3,"},
      {"1,zz", "!zz 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.text), c.values) << c.text;
  // What follows the list is left to the caller, blanks and comments included.
  List("1:2 % nota\r\nMATERIALES");
  EXPECT_EQ(Rest(), " % nota\r\nMATERIALES");
}

TEST_F(FemReadValue, ZeroStepIsAnError) {
  try {
    List("1:2:0");
    ADD_FAILURE() << "a zero step is refused";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en datos: Vector (:0] con incremento nulo");
  }
  EXPECT_THROW(List("1e20:2e20:1"), Error<std::string>);
}

TEST_F(FemReadValue, AbsurdRangeIsRefusedBeforeItIsExpanded) {
  try {
    List("1:2000000000");
    ADD_FAILURE() << "a range of two thousand million values is refused";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en datos: Vector [1:2e+09] con demasiados valores (más de 10000000)");
  }
  EXPECT_THROW(List("0:1:1e-9"), Error<std::string>);
  EXPECT_EQ(List("1:3,10:8:-1"), "1 2 3 10 9 8");
}

// A value beyond the range of numbers is refused where it is read, nothing of it kept, and every
// reader's message shows it as written.
TEST_F(FemReadValue, NonFiniteValuesAreRefused) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\nbig 1e308\r\n"), "");
  for (const char* refused : {"1e308*10", "-1e308*10", "1e999", "big*big", "big*x1+big*10"}) {
    double value = 0;
    std::string text;
    EXPECT_EQ(fem->ReadValue(Load(refused), &value, text, true, true, false), ValueKindInvalid) << refused;
    EXPECT_EQ(text, refused);
    EXPECT_TRUE(fem->Evaluator.Targets.empty()) << refused;
  }
  double value = 0;
  std::string text;
  EXPECT_EQ(fem->ReadValue(Load("big"), &value, text, true, true, false), ValueKindParametric);
  fem->Evaluator.UnregisterRange(&value, &value + 1);

  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"PARÁMETROS\r\na 1e308*10", "Error en datos: Parámetro [a] definido incorrectamente [1e308*10]"},
      {"PARÁMETROS\r\na 1e308\r\nb a*a", "Error en datos: Parámetro [b] definido incorrectamente [a*a]"},
      {"MATERIALES\r\n1 YOUNG 1e308*10",
       "Error en datos: Material [1] con módulo de elasticidad longitudinal no válido [1e308*10]"},
      {"PROPIEDADES\r\n1 1e400", "Error en datos: Propiedad [1] con valor no válido [1e400]"},
      {"PUNTOS\r\n1 0 -1e308*1e308", "Error en datos: Punto [1] con coordenada no válida [-1e308*1e308]"},
      {"PUNTOS\r\n1 0 0\r\nMALLADO_PUNTOS\r\n1 1e308*10",
       "Error en datos: Mallado en punto [1] con tamaño no válido [1e308*10]"},
  };
  for (const auto& c : cases) {
    fem = std::make_unique<Fem<double>>(0);
    EXPECT_EQ(ReadError(c.text), c.message) << c.text;
  }
}
