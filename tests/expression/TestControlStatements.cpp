#include "../model/FemFixture.h"

using namespace talu;

namespace {

struct MessageCase {
  const char* text;
  const char* message;
};

class ControlStatements : public FemTest {
 protected:
  // The numbers of the materials that the text defines, in order.
  std::vector<int> Materials(const std::string& text) {
    fem = std::make_unique<Fem<double>>(0);
    const std::string error = ReadError(text);
    EXPECT_EQ(error, "") << text;
    std::vector<int> numbers;
    for (const auto& material : fem->Materials) numbers.push_back(material->Number);
    return numbers;
  }
  void ExpectMessages(const MessageCase* begin, const MessageCase* end) {
    for (const MessageCase* c = begin; c != end; ++c) {
      fem = std::make_unique<Fem<double>>(0);
      EXPECT_EQ(ReadError(c->text), c->message) << c->text;
    }
  }
};

using Numbers = std::vector<int>;

}  // namespace

TEST_F(ControlStatements, LoopPasses) {
  EXPECT_EQ(Materials("FOR i = 1, 3\r\nMATERIALES\r\ni\r\nEND\r\n"), (Numbers{1, 2, 3}));
  EXPECT_DOUBLE_EQ(Parameter("i"), 4);
  EXPECT_EQ(Materials("FOR i = 3, 1\r\nMATERIALES\r\ni\r\nEND\r\n"), Numbers{});
  EXPECT_DOUBLE_EQ(Parameter("i"), 4);
  EXPECT_EQ(Materials("FOR i = 3, 1, -1\r\nMATERIALES\r\ni\r\nEND\r\n"), (Numbers{3, 2, 1}));
  EXPECT_DOUBLE_EQ(Parameter("i"), 0);
  EXPECT_EQ(Materials("FOR i = 2, 2\r\nMATERIALES\r\ni\r\nEND\r\n"), Numbers{2});
  EXPECT_EQ(Materials("FOR x = 0, 0.3, 0.1\r\nMATERIALES\r\nx*10+1\r\nEND\r\n"), (Numbers{1, 2, 3}));
  EXPECT_EQ(Materials("FOR x = 0, 1, 0.1\r\nMATERIALES\r\nx*10+1\r\nEND\r\n").size(), 11u);
  EXPECT_EQ(Materials("FOR i=1,10,2\r\nMATERIALES\r\ni\r\nEND\r\n"), (Numbers{1, 3, 5, 7, 9}));
  // Nested loops and a loop in the middle of a section's rows.
  EXPECT_EQ(Materials("MATERIALES\r\nFOR i = 1, 2\r\nFOR j = 1, 2\r\ni*10+j\r\nEND\r\nEND\r\n"),
            (Numbers{11, 12, 21, 22}));
  EXPECT_EQ(Materials("FOR i = 1, 2\r\nEND\r\nFOR i = 5, 6\r\nEND\r\nPARÁMETROS\r\nb i\r\n"), Numbers{});
  EXPECT_DOUBLE_EQ(Parameter("b"), 7);
  EXPECT_EQ(Materials("FOR pi = 1, 2\r\nEND\r\n"), Numbers{});
}

TEST_F(ControlStatements, Conditions) {
  const struct {
    const char* condition;
    int material;
  } cases[] = {
      {"1 == 1", 1},
      {"1 != 1", 2},
      {"1 < 2", 1},
      {"2 <= 2", 1},
      {"1 > 2", 2},
      {"1>=2", 2},
      {"1==1&2==3", 2},
      {"1 == 1 | 1 == 2 & 1 == 3", 1},
      {"1 == 2 | 1 == 1 & 2 == 2", 1},
      {"(1+1) == 2", 1},
  };
  for (const auto& c : cases) {
    const std::string text =
        std::string("IF ") + c.condition + "\r\nMATERIALES\r\n1\r\nELSE % otra\r\nMATERIALES\r\n2\r\nEND\r\n";
    EXPECT_EQ(Materials(text), Numbers{c.material}) << c.condition;
  }
}

TEST_F(ControlStatements, ElseIfChains) {
  const std::string chain =
      "IF a==1\r\nMATERIALES\r\n1\r\nELSEIF a==2\r\nMATERIALES\r\n2\r\nELSE\r\nMATERIALES\r\n3\r\nEND  \r\n";
  for (int a = 1; a <= 3; ++a)
    EXPECT_EQ(Materials("PARÁMETROS\r\na " + std::to_string(a) + "\r\n" + chain), Numbers{a}) << a;
  EXPECT_EQ(Materials("FOR a = 1, 3\r\n" + chain + "END\r\nIF 1 == 1\r\nMATERIALES\r\n4\r\nEND\r\n"),
            (Numbers{1, 2, 3, 4}));
  // The abbreviated spelling opens its chained IF too.
  EXPECT_EQ(Materials("PARÁMETROS\r\na 2\r\nIF a==1\r\nMATERIALES\r\n1\r\nELSEI a==2\r\nMATERIALES\r\n2\r\nEND\r\n"),
            Numbers{2});
}

TEST_F(ControlStatements, SkippedText) {
  // A control keyword inside skipped text acts, one inside a comment does not.
  EXPECT_EQ(Materials("IF 1 == 2\r\nTÍTULO uno end\r\nMATERIALES\r\n5\r\n"), Numbers{5});
  EXPECT_EQ(Materials("IF 1 == 2\r\n% END\r\nEND\r\nMATERIALES\r\n5\r\n"), Numbers{5});
  // A loop in an untaken branch still runs its statement and sets its parameter.
  EXPECT_EQ(Materials("IF 1 == 2\r\nFOR k = 1, 3\r\nMATERIALES\r\nk\r\nEND\r\nEND\r\nPARÁMETROS\r\nm k\r\n"),
            Numbers{});
  EXPECT_DOUBLE_EQ(Parameter("m"), 4);
}

TEST_F(ControlStatements, FaultyStatements) {
  const MessageCase cases[] = {
      {"IF\r\n", "Error en datos: 'IF' sin condición definida"},
      {"IF zz == 1", "Error en datos: 'IF' con condición con primera expresión con parámetro inexistente [zz]"},
      {"IF 1\r\n", "Error en datos: 'IF' con condición sin operador definido"},
      {"IF 1=1\r\n", "Error en datos: 'IF' con condición con operador incorrecto [=]"},
      {"IF 1 =! 1\r\n", "Error en datos: 'IF' con condición con operador incorrecto [=!]"},
      {"IF 1 ==\r\n", "Error en datos: 'IF' con condición sin segunda expresión definida"},
      {"IF 1 == 2**3", "Error en datos: 'IF' con condición con segunda expresión con dos operadores unidos [* y *]"},
      {"IF 1 == 1 2", "Error en datos: 'IF' con expresión después de una condición"},
      {"IF 1 == 1 &\r\n", "Error en datos: 'IF' con operador [&] sin condición posterior definida"},
      {"IF 1 == 2\r\n% END\r\n", "Error en datos: 'IF' sin 'END'"},
      {"ELSE\r\n", "Error en datos: 'ELSE' sin 'IF'"},
      {"elseif 1 == 1\r\n", "Error en datos: 'elseif' sin 'IF'"},
      {"IF 1 == 1\r\nELSE x\r\nEND", "Error en datos: Instrucción [ELSE] con expresión posterior [x]"},
      {"END", "Error en datos: 'END' sin 'IF' ni 'FOR'"},
      {"IF 1 == 1\r\nEND\r\nEND", "Error en datos: 'END' sin 'IF' ni 'FOR'"},
      {"FOR\r\n", "Error en datos: 'FOR' sin índice definido"},
      {"FOR 1 = 1, 2", "Error en datos: 'FOR' con índice incorrecto"},
      {"FOR a<b = 1, 2", "Error en datos: Parámetro incorrecto [a<b]"},
      {"FOR x1 = 1, 2", "Error en datos: Parámetro reservado [x1]"},
      {"FOR sen = 1, 2", "Error en datos: Parámetro reservado [sen]"},
      {"FOR i = 1, 2\r\nFOR i = 1, 2\r\nEND\r\nEND", "Error en datos: Parámetro repetido [i]"},
      {"FOR i 1, 2", "Error en datos: 'FOR' sin '=' después del índice"},
      {"FOR i =\r\n", "Error en datos: 'FOR' sin valor inicial definido"},
      {"FOR i = zz, 2", "Error en datos: 'FOR' con valor inicial con parámetro inexistente [zz,]"},
      {"FOR i = 1 2", "Error en datos: 'FOR' sin ',' después del valor inicial"},
      {"FOR i = 1,\r\n", "Error en datos: 'FOR' sin valor final definido"},
      {"FOR i = 1, TODOS", "Error en datos: 'FOR' con valor final incorrecto"},
      {"FOR i = 1, 2**3", "Error en datos: 'FOR' con valor final con dos operadores unidos [* y *]"},
      {"FOR i = 1, 2 3", "Error en datos: 'FOR' sin ',' después del valor final"},
      {"FOR i = 1, 2,\r\n", "Error en datos: 'FOR' sin valor incremental definido"},
      {"FOR i = 1, 2, zz", "Error en datos: 'FOR' con valor incremental con parámetro inexistente [zz]"},
      {"FOR i = 1, 2, 0", "Error en datos: 'FOR' con valor incremental nulo"},
      {"FOR i = 1, 2, 1e-20", "Error en datos: 'FOR' con valor incremental nulo"},
      {"FOR i = 1, 2, 1 x", "Error en datos: 'FOR' con expresión después del valor incremental"},
      {"FOR i = 1, 2\r\n", "Error en datos: 'FOR' sin 'END'"},
      {"FOR i = 3, 1\r\n", "Error en datos: 'FOR' sin 'END'"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
  // A refused loop takes its new parameter away again.
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_NE(ReadError("FOR q = 1 2"), "");
  EXPECT_EQ(fem->Evaluator.Names.size(), 107u);
  EXPECT_EQ(fem->Evaluator.Values.size(), 107u);
}

// A loop runs no more turns than a range may give values, and is refused before its first turn:
// a slip such as a missing digit of the step would otherwise run for ever.
TEST_F(ControlStatements, LoopsOfMoreTurnsThanTheValueLimitAreRefused) {
  const MessageCase cases[] = {
      {"FOR i = 1, 1e9\r\nEND\r\n", "Error en datos: 'FOR' [1:1e+09] con demasiados valores (más de 10000000)"},
      // The step moves the parameter, but 1e300 turns would be needed.
      {"FOR i = 0, 1, 1e-300\r\nEND\r\n", "Error en datos: 'FOR' [0:1] con demasiados valores (más de 10000000)"},
      {"FOR i = 1e9, 1, -1\r\nEND\r\n", "Error en datos: 'FOR' [1e+09:1] con demasiados valores (más de 10000000)"},
      // The span overflows: an infinite count.
      {"FOR i = -1e308, 1e308\r\nEND\r\n",
       "Error en datos: 'FOR' [-1e+308:1e+308] con demasiados valores (más de 10000000)"},
      // Ten million and one turns, and ten million: the body's fault shows that the second
      // loop has begun, without running it to its end.
      {"FOR i = 0, 10000000\r\nXYZ\r\nEND\r\n",
       "Error en datos: 'FOR' [0:1e+07] con demasiados valores (más de 10000000)"},
      {"FOR i = 1, 10000000\r\nXYZ\r\nEND\r\n", "Error en datos: Instrucción no válida [XYZ]"},
      // A loop that makes no turn is no slip of that kind.
      {"FOR i = 1e9, 1\r\nXYZ\r\nEND\r\n", ""},
      // The zero step keeps its own message.
      {"FOR i = 1, 2, 1e-20\r\nEND\r\n", "Error en datos: 'FOR' con valor incremental nulo"},
  };
  ExpectMessages(std::begin(cases), std::end(cases));
  // The refused loop takes its new parameter away again.
  fem = std::make_unique<Fem<double>>(0);
  EXPECT_NE(ReadError("FOR q = 1, 1e9\r\nEND\r\n"), "");
  EXPECT_EQ(fem->Evaluator.Names.size(), 107u);
}

TEST_F(ControlStatements, StatementEndAcceptsComments) {
  EXPECT_EQ(Materials("IF 1 == 1 % cierto\r\nMATERIALES\r\n1\r\nEND % fin\r\n"), Numbers{1});
  EXPECT_EQ(Materials("IF 1 == 2\r\nELSE$\r\nMATERIALES\r\n2\r\nEND#"), Numbers{2});
}
