#include <clocale>
#include <locale>
#include <stdexcept>

#include "FemFixture.h"

using namespace talu;

namespace {

struct MessageCase {
  const char* text;
  const char* message;
};

class FemSections : public FemTest {
 protected:
  void ExpectMessages(const MessageCase* begin, const MessageCase* end) {
    for (const MessageCase* c = begin; c != end; ++c) {
      fem = std::make_unique<Fem<double>>(0);
      EXPECT_EQ(ReadError(c->text), c->message) << c->text;
    }
  }
};

}  // namespace

TEST_F(FemSections, Title) {
  ASSERT_EQ(ReadError("TÍTULO \tPórtico # 2 % 3\r\nTITLE otro"), "");
  EXPECT_EQ(fem->Title, "otro");
  const std::string line(255, 'x');
  fem = std::make_unique<Fem<double>>(0);
  ASSERT_EQ(ReadError("TÍTULO " + line + "yz\nMATERIALES"), "");
  EXPECT_EQ(fem->Title, line);
  const MessageCase cases[] = {
      {"TÍTULO   \r\nx", "Error en datos: El título se debe escribir en la misma línea que TÍTULO"},
      {"TÍTULO % nada", "Error en datos: El título se debe escribir en la misma línea que TÍTULO"},
      {"TÍTULO", "Error en datos: El título se debe escribir en la misma línea que TÍTULO"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
}

TEST_F(FemSections, ParametersAreDefinedInOrderWithTheirKinds) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\na 2 b a*3 % dos\r\nc x1+b\r\nSen 1 PI 2\r\n"), "");
  const auto& e = fem->Evaluator;
  ASSERT_EQ(e.Names.size(), 112u);
  EXPECT_EQ(e.Names[107], "a");
  EXPECT_DOUBLE_EQ(Parameter("b"), 6);
  EXPECT_EQ(e.Kinds[107], ValueKindNumber);
  EXPECT_EQ(e.Kinds[108], ValueKindParametric);
  EXPECT_EQ(e.Kinds[109], ValueKindVariable);
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_EQ(ReadError("PARÁMETROS\r\nMATERIALES\r\n1\r\n"), "");
  EXPECT_EQ(fem->Evaluator.Names.size(), 107u);
  EXPECT_EQ(fem->Materials.size(), 1u);
}

TEST_F(FemSections, RefusedParameters) {
  const MessageCase cases[] = {
      {"PARÁMETROS\r\na<b 1", "Error en datos: Parámetro incorrecto [a<b]"},
      {"PARÁMETROS\r\na-b 1", "Error en datos: Instrucción no válida [a-b]"},
      {"PARÁMETROS\r\na\r\n", "Error en datos: Parámetro sin definir [a]"},
      {"PARÁMETROS\r\na % 1", "Error en datos: Parámetro sin definir [a]"},
      {"PARÁMETROS\r\na 1 2", "Error en datos: Parámetro [a] definido con más de un número o expresión [1 y 2]"},
      {"PARÁMETROS\r\na 1:3", "Error en datos: Parámetro [a] definido incorrectamente [1]"},
      {"PARÁMETROS\r\na zz", "Error en datos: Parámetro [a] definido con parámetro inexistente [zz]"},
      {"PARÁMETROS\r\na a", "Error en datos: Parámetro [a] definido con parámetro inexistente [a]"},
      {"PARÁMETROS\r\na 2**3", "Error en datos: Parámetro [a] definido con dos operadores unidos [* y *]"},
      {"PARÁMETROS\r\nx1 1", "Error en datos: Parámetro reservado [x1]"},
      {"PARÁMETROS\r\nsin 1", "Error en datos: Parámetro reservado [sin]"},
      {"PARÁMETROS\r\nraiz 1", "Error en datos: Parámetro reservado [raiz]"},
      {"PARÁMETROS\r\ndesXMax 1", "Error en datos: Parámetro reservado [desXMax]"},
      {"PARÁMETROS\r\npi 3", "Error en datos: Parámetro repetido [pi]"},
      {"PARÁMETROS\r\nb 1\r\nb 2", "Error en datos: Parámetro repetido [b]"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
  // A refused definition leaves nothing half-defined behind.
  fem = std::make_unique<Fem<double>>(0);
  ReadError("PARÁMETROS\r\nb 1\r\nc b*2 3");
  EXPECT_EQ(fem->Evaluator.Names.size(), 108u);
  EXPECT_EQ(fem->Evaluator.Values.size(), 108u);
  EXPECT_TRUE(fem->Evaluator.Texts.empty());
}

TEST_F(FemSections, MaterialRows) {
  ASSERT_EQ(ReadError("MATERIALES\r\n1.0005 POISSON 0.5\r\n2 POISSON -1 YOUNG 1 YOUNG 2 DENSIDAD 0 DILATACIÓN 0\r\n"
                      "3\r\nPROPIEDADES"),
            "");
  ASSERT_EQ(fem->Materials.size(), 3u);
  EXPECT_EQ(fem->Materials[0]->Number, 1);
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Poisson, 0.499999999);
  EXPECT_DOUBLE_EQ(fem->Materials[1]->Poisson, -0.999);
  EXPECT_DOUBLE_EQ(fem->Materials[1]->Young, 2);
  EXPECT_DOUBLE_EQ(fem->Materials[1]->Density, 0);
  EXPECT_TRUE(Material<double>::IsUnset(fem->Materials[2]->Young));
}

TEST_F(FemSections, RefusedMaterials) {
  const MessageCase cases[] = {
      {"MATERIALES\r\n1.5", "Error en datos: Material no válido [1.5]"},
      {"MATERIALES\r\n1\r\n1", "Error en datos: Material repetido [1]"},
      {"MATERIALES\r\n1 RIGIDEZ 2", "Error en datos: Material [1] con propiedad no válida [RIGIDEZ]"},
      {"MATERIALES\r\n1 YOUNG\r\n2", "Error en datos: Material [1] sin módulo de elasticidad longitudinal definido"},
      {"MATERIALES\r\n1 POISSON % nada", "Error en datos: Material [1] sin coeficiente de Poisson definido"},
      {"MATERIALES\r\n1 DENSIDAD", "Error en datos: Material [1] sin densidad definida"},
      {"MATERIALES\r\n1 DILATACIÓN", "Error en datos: Material [1] sin coeficiente de dilatación térmica definido"},
      {"MATERIALES\r\n1 CONDUCTIVIDAD", "Error en datos: Material [1] sin conductividad definida"},
      {"MATERIALES\r\n1 YOUNG 0",
       "Error en datos: Material [1] con módulo de elasticidad longitudinal no positivo [0]"},
      {"MATERIALES\r\n1 YOUNG 1 2",
       "Error en datos: Material [1] con módulo de elasticidad longitudinal con más de un valor"},
      {"MATERIALES\r\n1 YOUNG x1", "Error en datos: Material [1] con módulo de elasticidad longitudinal no válido [0]"},
      {"MATERIALES\r\n1 YOUNG zz",
       "Error en datos: Material [1] con módulo de elasticidad longitudinal con parámetro inexistente [zz]"},
      {"MATERIALES\r\n1 POISSON 0.51", "Error en datos: Material [1] con coeficiente de Poisson mayor que 0.5 [0.51]"},
      {"MATERIALES\r\n1 POISSON -1.2", "Error en datos: Material [1] con coeficiente de Poisson menor que -1 [-1.2]"},
      {"MATERIALES\r\n1 POISSON 0.2 0.3", "Error en datos: Material [1] con propiedad no válida [0.3]"},
      {"MATERIALES\r\n1 DENSIDAD -2", "Error en datos: Material [1] con densidad negativa [-2]"},
      {"MATERIALES\r\n1 DENSIDAD 1 2", "Error en datos: Material [1] con densidad con más de un valor"},
      {"MATERIALES\r\n1 DENSIDAD sen", "Error en datos: Material [1] con densidad con función [sen] sin paréntesis"},
      {"MATERIALES\r\n1 DILATACIÓN -1e-5",
       "Error en datos: Material [1] con coeficiente de dilatación térmica negativo [-1e-05]"},
      {"MATERIALES\r\n1 CONDUCTIVIDAD 0", "Error en datos: Material [1] con conductividad no positiva [0]"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
}

TEST_F(FemSections, RefusedMaterialRowLeavesNoRegistration) {
  EXPECT_EQ(ReadError("PARÁMETROS\r\nE 3\r\nMATERIALES\r\n1 YOUNG E\r\n2 YOUNG E POISSON 0.7\r\n"),
            "Error en datos: Material [2] con coeficiente de Poisson mayor que 0.5 [0.7]");
  ASSERT_EQ(fem->Materials.size(), 1u);
  ASSERT_EQ(fem->Evaluator.Targets.size(), 1u);
  EXPECT_EQ(fem->Evaluator.Targets[0], &fem->Materials[0]->Young);
}

TEST_F(FemSections, PropertyRows) {
  ASSERT_EQ(ReadError("PARÁMETROS\r\nh 0.5\r\nPROPIEDADES\r\n1 h*x1+1 2 3 4 5 6 7 8 9 10 11 h\r\n2 0.1\r\n"), "");
  ASSERT_EQ(fem->Properties.size(), 2u);
  const PropertySet<double>& set = *fem->Properties[0];
  ASSERT_EQ(set.Values.size(), 12u);
  EXPECT_DOUBLE_EQ(set.Values[0], 1);
  EXPECT_TRUE(set.DependsOnX1);
  EXPECT_EQ(set.Evaluator, &fem->Evaluator);
  EXPECT_FALSE(fem->Properties[1]->DependsOnX1);
  // The registrations follow the values when the list grows past its reserved places.
  fem->Evaluator.Values[0] = 1;  // x1 at the end of a line
  fem->Evaluator.ReevaluateAll(nullptr, nullptr);
  EXPECT_DOUBLE_EQ(set.Values[0], 1.5);
  EXPECT_DOUBLE_EQ(set.Values[11], 0.5);
  EXPECT_DOUBLE_EQ(set.Values[10], 11);
}

TEST_F(FemSections, RefusedProperties) {
  const MessageCase cases[] = {
      {"PROPIEDADES\r\n2.5", "Error en datos: Propiedad no válida [2.5]"},
      {"PROPIEDADES\r\n1 2\r\n1 3", "Error en datos: Propiedad repetida [1]"},
      {"PROPIEDADES\r\n1 2 TODOS", "Error en datos: Propiedad [1] con valor no válido [TODOS]"},
      {"PROPIEDADES\r\n1 2 abc", "Error en datos: Propiedad [1] con valor no válido [abc]"},
      {"PROPIEDADES\r\n1 0", "Error en datos: Propiedad [1] con valor no positivo [0] (su valor 1)"},
      {"PROPIEDADES\r\n1 -3", "Error en datos: Propiedad [1] con valor no positivo [-3] (su valor 1)"},
      {"PROPIEDADES\r\n1 0.01 -3", "Error en datos: Propiedad [1] con valor no positivo [-3] (su valor 2)"},
      {"PROPIEDADES\r\n1 x1", "Error en datos: Propiedad [1] con valor no positivo [0] (su valor 1)"},
      {"PROPIEDADES\r\n1 2;3", "Error en datos: Propiedad [1] con valor con carácter no permitido [;]"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
  fem = std::make_unique<Fem<double>>(0);
  ReadError("PROPIEDADES\r\n1 2\r\n2 x1+1 0");
  EXPECT_EQ(fem->Properties.size(), 1u);
  EXPECT_TRUE(fem->Evaluator.Targets.empty());
}

TEST_F(FemSections, NumbersDoNotDependOnTheProcessLocale) {
  std::locale spanish;
  try {
    spanish = std::locale("es_ES.utf8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  const std::locale saved = std::locale::global(spanish);
  std::setlocale(LC_ALL, "es_ES.utf8");
  const std::string error = ReadError("MATERIALES\r\n1 YOUNG 2.5e3 POISSON 0.51\r\n");
  fem = std::make_unique<Fem<double>>(0);
  const std::string rows = ReadError("MATERIALES\r\n1 YOUNG 2.5e3 POISSON 0.25\r\n");
  std::locale::global(saved);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(error, "Error en datos: Material [1] con coeficiente de Poisson mayor que 0.5 [0.51]");
  ASSERT_EQ(rows, "");
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Young, 2500);
  EXPECT_DOUBLE_EQ(fem->Materials[0]->Poisson, 0.25);
}
