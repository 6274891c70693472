#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <deque>
#include <locale>
#include <string>
#include <vector>

#include "NameDictionaryFixture.h"
#include "expression/ExpressionEvaluator.h"
#include "base/Error.h"

using namespace talu;

namespace {

const double kPi = 3.141592653589793;

class Evaluator : public testing_support::NameDictionary {
 protected:
  // Evaluates while the data text is read: result names are refused.
  bool Eval(const std::string& text, double* value, std::int32_t* kind) {
    return evaluator.Evaluate(text, value, kind, &ResultVariableNone<double>, this);
  }
  std::string ErrorOf(const std::string& text) {
    double value = 0;
    std::int32_t kind = 0;
    try {
      Eval(text, &value, &kind);
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      EXPECT_EQ(error.element, nullptr);
      return error.message;
    }
    return "(no error)";
  }
  // A parameter defined the way the parameters section defines it: its value slot is the destination.
  std::int32_t Define(const std::string& name, const std::string& text) {
    evaluator.Values.push_back(0.0);
    std::int32_t kind = 0;
    EXPECT_FALSE(Eval(text, &evaluator.Values.back(), &kind)) << text;
    evaluator.Kinds.push_back(kind);
    evaluator.Names.push_back(name);
    return kind;
  }
  ExpressionEvaluator<double> evaluator;
};

}  // namespace

TEST_F(Evaluator, NewEvaluatorHoldsTheBuiltInNames) {
  ASSERT_EQ(evaluator.Names.size(), 107u);
  EXPECT_EQ(evaluator.Values.size(), 107u);
  EXPECT_EQ(evaluator.Kinds.size(), 107u);
  EXPECT_EQ(evaluator.FirstCallable, 1);
  EXPECT_EQ(evaluator.FirstConstant, 106);
  const std::vector<std::pair<int, std::string>> names = {
      {0, "x1"},      {1, "abs"},      {3, "alea"},         {11, "máx"},      {13, "raíz"},
      {18, "tan"},    {19, "defNorX"}, {20, "defNorXMáx"},  {64, "masa"},     {65, "módDes"},
      {76, "potMed"}, {77, "potMín"},  {104, "tenVMisMín"}, {105, "volumen"}, {106, "pi"},
  };
  for (const auto& [index, name] : names) EXPECT_EQ(evaluator.Names[index], name) << index;
  for (int i = 0; i < 107; ++i) EXPECT_EQ(evaluator.Kinds[i], ValueKindNumber) << i;
  for (int i = 0; i < 106; ++i) EXPECT_EQ(evaluator.Values[i], 0.0) << i;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(evaluator.Values[106]), 0x400921FB54442D18u);
  EXPECT_TRUE(evaluator.Texts.empty());
  EXPECT_TRUE(evaluator.Targets.empty());
}

TEST_F(Evaluator, ValuesKindsAndRetention) {
  struct Case {
    const char* text;
    double value;
    std::int32_t kind;
  };
  const Case cases[] = {
      {"2+3*4", 14, 1},         {"2^3^2", 64, 1},     {"-2^2", -4, 1},       {"2*-3", -6, 1},
      {"(-3)", -3, 1},          {".5", 0.5, 1},       {"5.", 5, 1},          {"1e-3", 0.001, 1},
      {"1E+3", 1000, 1},        {"10-4-3", 3, 1},     {"12/3/2", 2, 1},      {"2*3^2", 18, 1},
      {"1--3", 4, 1},           {"2-+3", -1, 1},      {"((1+2))*3", 9, 1},   {"0^2", 0, 1},
      {"2*(-pi)", -2 * kPi, 2}, {"pi", kPi, 2},       {"sen(pi/2)", 1, 2},   {"sin(0)", 0, 2},
      {"sqrt(4)", 2, 2},        {"raiz(4)", 2, 2},    {"raíz(4)", 2, 2},     {"x1*2", 0, 4},
      {"acos(1)", 0, 2},        {"raíz(0)", 0, 2},    {"resto(7,3)", 1, 2},  {"resto(7.9,3.2)", 1, 2},
      {"ent(2.7)", 2, 2},       {"redon(2.5)", 3, 2}, {"redon(-0.3)", 0, 2}, {"sgn(1e-17)", 0, 2},
      {"máx(1,2)", 2, 2},       {"max(1,2)", 2, 2},   {"mín(1,2)", 1, 2},    {"atan2(1,0)", kPi / 2, 2},
      {"abs(0-2)+1", 3, 2},
  };
  for (const Case& c : cases) {
    double value = -99;
    std::int32_t kind = 0;
    const std::size_t before = evaluator.Texts.size();
    ASSERT_FALSE(Eval(c.text, &value, &kind)) << c.text;
    EXPECT_NEAR(value, c.value, 1e-15) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
    const bool retained = c.kind != ValueKindNumber;
    ASSERT_EQ(evaluator.Texts.size(), before + (retained ? 1 : 0)) << c.text;
    ASSERT_EQ(evaluator.Targets.size(), evaluator.Texts.size());
    if (retained) {
      EXPECT_EQ(evaluator.Texts.back(), c.text);
      EXPECT_EQ(evaluator.Targets.back(), &value);
      evaluator.Unregister(&value);  // the local goes away
    }
  }
}

TEST_F(Evaluator, NegativeBaseWithFractionalExponentIsNotANumber) {
  double value = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("(-8)^(1/3)", &value, &kind));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_EQ(kind, ValueKindNumber);
}

TEST_F(Evaluator, TextsThatDoNotFitFailWithoutMessage) {
  const char* texts[] = {
      "1e",         "1.2.3", "2*-pi",   "2 + 3",   "3*",       "()",      "2(3)",     "Sen(0)",
      "sen",        "x1(2)", "alea(1)", "desX(1)", "abs(1,2)", "masa(1)", "masa()",   "desX(1,2)",
      "desXMáx(1)", "",      "(1+2",    "abs(1",   "X1",       "Pi",      "foo",      "foo(1)",
      "abs()",      "1+",    "2*+-3",   "e",       ".",        "1)",      "max(1;2)", "volumen(1)",
  };
  for (const char* text : texts) {
    double value = 0;
    std::int32_t kind = -7;
    EXPECT_TRUE(Eval(text, &value, &kind)) << text;
    EXPECT_EQ(kind, -7) << text;
    EXPECT_TRUE(evaluator.Texts.empty()) << text;
    EXPECT_TRUE(evaluator.Targets.empty()) << text;
  }
}

TEST_F(Evaluator, ArithmeticWithoutValueRaisesTheExactMessage) {
  struct Case {
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {"1/0", "Error en datos: Expresión con denominador nulo [1/0]"},
      {"1/1e-20", "Error en datos: Expresión con denominador nulo [1/1e-20]"},
      {"2+1/x1", "Error en datos: Expresión con denominador nulo [2+1/x1]"},
      {"0^0", "Error en datos: Expresión indeterminada [0^0]"},
      {"0^-1", "Error en datos: Expresión infinita [0^-1]"},
      {"acos(2)", "Error en datos: Expresión [acos(2)] con función [acos] con argumento no válido"},
      {"asen(-1.5)", "Error en datos: Expresión [asen(-1.5)] con función [asen] con argumento no válido"},
      {"asin(2)", "Error en datos: Expresión [asin(2)] con función [asin] con argumento no válido"},
      {"ln(0)", "Error en datos: Expresión [ln(0)] con función [ln] con argumento no válido"},
      {"1+ln(-1)", "Error en datos: Expresión [1+ln(-1)] con función [ln] con argumento no válido"},
      {"sqrt(-1)", "Error en datos: Expresión [sqrt(-1)] con función [sqrt] con argumento no válido"},
      {"raiz(-1)", "Error en datos: Expresión [raiz(-1)] con función [raiz] con argumento no válido"},
      {"raíz(-1)", "Error en datos: Expresión [raíz(-1)] con función [raíz] con argumento no válido"},
      {"atan2(0,0)", "Error en datos: Expresión [atan2(0,0)] con función [atan2] con argumentos no válidos"},
      {"resto(7,0)", "Error en datos: Expresión [resto(7,0)] con función [resto] con argumentos no válidos"},
      {"resto(7,0.5)", "Error en datos: Expresión [resto(7,0.5)] con función [resto] con argumentos no válidos"},
      {"mod(7,0)", "Error en datos: Expresión [mod(7,0)] con función [mod] con argumentos no válidos"},
      {"alea(0,1)", "Error en datos: Expresión [alea(0,1)] con función [alea] con argumentos no válidos"},
      {"alea(1,-1)", "Error en datos: Expresión [alea(1,-1)] con función [alea] con argumentos no válidos"},
      {"rand(-1,0)", "Error en datos: Expresión [rand(-1,0)] con función [rand] con argumentos no válidos"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
    EXPECT_TRUE(evaluator.Texts.empty()) << c.text;
  }
}

TEST_F(Evaluator, EveryFunctionInEverySpelling) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"abs(0-2.5)", 2.5},
      {"acos(0-1)", kPi},
      {"asen(1)", kPi / 2},
      {"asin(0-1)", -kPi / 2},
      {"atan(1)", kPi / 4},
      {"atan2(0-1,0-1)", -3 * kPi / 4},
      {"atan2(0,0-1)", kPi},
      {"cos(pi)", -1},
      {"ent(0-2.7)", -2},
      {"int(9.99)", 9},
      {"exp(1)", std::exp(1.0)},
      {"ln(exp(2))", 2},
      {"máx(3,0-1)", 3},
      {"max(0-1,0-1)", -1},
      {"mín(3,0-1)", -1},
      {"min(2,2)", 2},
      {"raíz(2)", std::sqrt(2.0)},
      {"redon(2.49)", 2},
      {"round(0.5)", 1},
      {"resto(17,5)", 2},
      {"mod(17.9,5.9)", 2},
      {"resto(3,5)", 3},
      {"sen(pi/6)", 0.5},
      {"sin(pi)", std::sin(kPi)},
      {"sgn(3)", 1},
      {"sgn(0-3)", -1},
      {"sgn(0-1e-17)", 0},
      {"tan(pi/4)", std::tan(kPi / 4)},
      {"rand(2,7)", -1},  // only the range is known here
  };
  for (const Case& c : cases) {
    double value = -99;
    std::int32_t kind = 0;
    ASSERT_FALSE(Eval(c.text, &value, &kind)) << c.text;
    if (c.value == -1 && std::string(c.text).starts_with("rand")) {
      EXPECT_GE(value, 0.0);
      EXPECT_LE(value, 2.0);
    } else {
      EXPECT_NEAR(value, c.value, 1e-14) << c.text;
    }
    EXPECT_EQ(kind, ValueKindParametric) << c.text;
    evaluator.Unregister(&value);
  }
}

// The generator's rule, written out independently: x -> x * 22695477 + 1 (mod 2^32), bits 16-30.
TEST_F(Evaluator, AleaFollowsTheProgramsGenerator) {
  std::uint32_t state = 5;
  state = state * 22695477u + 1u;  // seeding advances once
  state = state * 22695477u + 1u;  // the draw
  const double seeded = 3.0 * double((state >> 16) & 0x7FFF) / 32767.0;
  state = state * 22695477u + 1u;
  const double next = 2.0 * double((state >> 16) & 0x7FFF) / 32767.0;

  double value = 0;
  std::int32_t kind = 0;
  for (int repeat = 0; repeat < 3; ++repeat) {
    ASSERT_FALSE(Eval("alea(3,5)", &value, &kind));
    EXPECT_DOUBLE_EQ(value, seeded);
    EXPECT_EQ(kind, ValueKindParametric);
    evaluator.Unregister(&value);
  }
  // An unseeded draw goes on from where the sequence stands.
  ASSERT_FALSE(Eval("alea(2,0)", &value, &kind));
  EXPECT_DOUBLE_EQ(value, next);
  evaluator.Unregister(&value);
  // 5.9 seeds with its integer part; a seed beyond 2147483647 does not seed.
  ASSERT_FALSE(Eval("rand(3,5.9)", &value, &kind));
  EXPECT_DOUBLE_EQ(value, seeded);
  evaluator.Unregister(&value);
  ASSERT_FALSE(Eval("alea(2,3e9)", &value, &kind));
  EXPECT_GE(value, 0.0);
  EXPECT_LE(value, 2.0);
  EXPECT_NE(value, seeded * 2 / 3);
  evaluator.Unregister(&value);
}

TEST_F(Evaluator, RetainedAleaDrawsAgainUnlessSeeded) {
  double unseeded = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("alea(1000,0)", &unseeded, &kind));
  std::vector<double> draws = {unseeded};
  for (int i = 0; i < 3; ++i) {
    evaluator.ReevaluateAll(nullptr, nullptr);
    draws.push_back(unseeded);
  }
  for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_NE(draws[i], draws[i - 1]);

  // A seeded text that stands before the unseeded one restarts the sequence at every pass.
  double seeded = 0;
  evaluator.ResetParameters();
  ASSERT_FALSE(Eval("alea(1000,7)", &seeded, &kind));
  ASSERT_FALSE(Eval("alea(1000,0)", &unseeded, &kind));
  const double firstSeeded = seeded, firstUnseeded = unseeded;
  for (int i = 0; i < 3; ++i) {
    evaluator.ReevaluateAll(nullptr, nullptr);
    EXPECT_EQ(seeded, firstSeeded);
    EXPECT_EQ(unseeded, firstUnseeded);
  }
}

TEST_F(Evaluator, NumbersDoNotDependOnTheProcessLocale) {
  const char* names[] = {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8"};
  std::locale chosen;
  bool found = false;
  for (const char* name : names) {
    try {
      chosen = std::locale(name);
      found = std::setlocale(LC_ALL, name) != nullptr;
    } catch (const std::runtime_error&) {
      continue;
    }
    if (found) break;
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::locale previous = std::locale::global(chosen);
  double value = 0;
  std::int32_t kind = 0;
  const bool failed = Eval("1.5", &value, &kind);
  const bool commaFailed = Eval("1,5", &value, &kind);
  double scaled = 0;
  const bool scaledFailed = Eval("2.5e-1*2", &scaled, &kind);
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_FALSE(failed);
  EXPECT_TRUE(commaFailed);
  EXPECT_FALSE(scaledFailed);
  EXPECT_EQ(scaled, 0.5);
  ASSERT_FALSE(Eval("1.5", &value, &kind));
  EXPECT_EQ(value, 1.5);
}

TEST_F(Evaluator, NumbersOfAnyLength) {
  const std::string zeros(3000, '0');
  double value = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("0." + zeros + "1e3001", &value, &kind));
  EXPECT_DOUBLE_EQ(value, 1.0);
  ASSERT_FALSE(Eval("1" + zeros + "e-3000+1", &value, &kind));
  EXPECT_DOUBLE_EQ(value, 2.0);
}

TEST_F(Evaluator, ReservedAndRepeatedParameterNames) {
  Define("L", "2");
  const auto matched = [&](const std::string& name) { return evaluator.FindName(name, true, evaluator.Names.size()); };
  for (const char* reserved : {"x1", "sen", "sin", "raíz", "raiz", "sqrt", "desXMax", "desXMáx", "masa", "volumen"}) {
    const std::int32_t index = matched(reserved);
    EXPECT_GE(index, 0) << reserved;
    EXPECT_LT(index, evaluator.FirstConstant) << reserved;
  }
  EXPECT_EQ(matched("pi"), 106);
  EXPECT_EQ(matched("L"), 107);
  for (const char* accepted : {"Sen", "PI", "l", "X1", "ráiz", "desXMin2"})
    EXPECT_EQ(matched(accepted), -1) << accepted;
  // Only names before the limit are compared: a parameter is not its own earlier name.
  EXPECT_EQ(evaluator.FindName("L", true, 107), -1);
  // Without a call the functions are not names at all.
  EXPECT_EQ(evaluator.FindName("sen", false), -1);
}

TEST_F(Evaluator, ParametersCarryTheirKindIntoLaterTexts) {
  EXPECT_EQ(Define("a", "3"), ValueKindNumber);
  EXPECT_EQ(Define("b", "a*2"), ValueKindParametric);
  EXPECT_EQ(Define("c", "x1*10"), ValueKindVariable);
  EXPECT_EQ(Define("d", "c+b"), ValueKindVariable);
  EXPECT_EQ(evaluator.Values[110], 6.0);
  double property = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("d/2", &property, &kind));
  EXPECT_EQ(kind, ValueKindVariable);
  EXPECT_EQ(property, 3.0);

  evaluator.Values[0] = 0.5;
  evaluator.ReevaluateAll(nullptr, nullptr);
  EXPECT_EQ(evaluator.Values[109], 5.0);
  EXPECT_EQ(evaluator.Values[110], 11.0);
  EXPECT_EQ(property, 5.5);
  // A number is not retained: "a" keeps its value only through its slot.
  EXPECT_EQ(evaluator.Texts.size(), 4u);
  evaluator.Unregister(&property);
  EXPECT_EQ(evaluator.Texts.size(), 3u);
}

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string temporaries.
std::string Numbered(const char* prefix, int i, const char* suffix = "") {
  std::string text = prefix;
  text += std::to_string(i);
  text += suffix;
  return text;
}

}  // namespace

TEST_F(Evaluator, ValueSlotsStayInPlaceWhileTheTablesGrow) {
  // 200 parameters and 200 values of records, each depending on x1 through the previous one.
  ASSERT_EQ(Define("p0", "x1"), ValueKindVariable);
  for (int i = 1; i < 200; ++i)
    ASSERT_EQ(Define(Numbered("p", i), Numbered("p", i - 1, "+x1")), ValueKindVariable);
  std::deque<double> recordValues;  // a record list whose values never move
  for (int i = 0; i < 200; ++i) {
    recordValues.push_back(0.0);
    std::int32_t kind = 0;
    ASSERT_FALSE(Eval(Numbered("p199*", i), &recordValues.back(), &kind));
  }
  const double* firstSlot = &evaluator.Values[107];
  for (const double x1 : {0.25, 1.0, 0.5}) {
    evaluator.Values[0] = x1;
    evaluator.ReevaluateAll(nullptr, nullptr);
    for (int i = 0; i < 200; ++i) ASSERT_DOUBLE_EQ(evaluator.Values[107 + i], (i + 1) * x1) << i;
    for (int i = 0; i < 200; ++i) ASSERT_DOUBLE_EQ(recordValues[i], 200 * x1 * i) << i;
  }
  EXPECT_EQ(&evaluator.Values[107], firstSlot);
  EXPECT_EQ(evaluator.Texts.size(), 400u);
}

TEST_F(Evaluator, RemovingANameOrARecordRemovesItsRegistrations) {
  Define("a", "x1+1");
  Define("b", "a*2");
  struct Record {
    double first = 0, second = 0;
  } record;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("b+1", &record.first, &kind));
  ASSERT_FALSE(Eval("b+2", &record.second, &kind));
  double other = 0;
  ASSERT_FALSE(Eval("a", &other, &kind));
  ASSERT_EQ(evaluator.Texts.size(), 5u);

  evaluator.UnregisterRange(&record, &record + 1);
  EXPECT_EQ(evaluator.Texts, (std::vector<std::string>{"x1+1", "a*2", "a"}));
  evaluator.RemoveLastName();  // "b" refused after its value was read
  EXPECT_EQ(evaluator.Names.size(), 108u);
  EXPECT_EQ(evaluator.Values.size(), 108u);
  EXPECT_EQ(evaluator.Kinds.size(), 108u);
  EXPECT_EQ(evaluator.Texts, (std::vector<std::string>{"x1+1", "a"}));
  ASSERT_EQ(evaluator.Targets.size(), 2u);
  EXPECT_EQ(evaluator.Targets[0], &evaluator.Values[107]);
  EXPECT_EQ(evaluator.Targets[1], &other);
  evaluator.Values[0] = 1;
  evaluator.ReevaluateAll(nullptr, nullptr);
  EXPECT_EQ(other, 2.0);
}

TEST_F(Evaluator, AppendNameKeepsTheTablesParallel) {
  const std::int32_t index = evaluator.AppendName("i", 4.0, ValueKindNumber);
  EXPECT_EQ(index, 107);
  double value = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("i*i", &value, &kind));
  EXPECT_EQ(value, 16.0);
  EXPECT_EQ(kind, ValueKindParametric);
  evaluator.Unregister(&value);
}

TEST_F(Evaluator, ResetParametersKeepsTheBuiltInNamesAndX1) {
  Define("a", "x1+1");
  evaluator.Values[0] = 0.75;
  evaluator.Current = 3;
  evaluator.Cursor = 2;
  evaluator.ResetParameters();
  EXPECT_EQ(evaluator.Names.size(), 107u);
  EXPECT_EQ(evaluator.Values.size(), 107u);
  EXPECT_EQ(evaluator.Kinds.size(), 107u);
  EXPECT_TRUE(evaluator.Texts.empty());
  EXPECT_TRUE(evaluator.Targets.empty());
  EXPECT_EQ(evaluator.Values[0], 0.75);
  EXPECT_EQ(evaluator.Values[106], kPi);
  EXPECT_EQ(evaluator.Current, 0);
  EXPECT_EQ(evaluator.Cursor, 0);
  double value = 0;
  std::int32_t kind = 0;
  EXPECT_TRUE(Eval("a", &value, &kind));
}

TEST_F(Evaluator, ReevaluateAllWithNothingRetained) {
  evaluator.Current = 5;
  evaluator.Cursor = 4;
  evaluator.ReevaluateAll(nullptr, nullptr);
  EXPECT_EQ(evaluator.Current, 0);
  EXPECT_EQ(evaluator.Cursor, 4);
}

TEST_F(Evaluator, FaultDuringReevaluationStopsThePass) {
  double first = 0, second = 0, third = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("x1+1", &first, &kind));
  ASSERT_FALSE(Eval("3+1/(x1-0.5)", &second, &kind));
  ASSERT_FALSE(Eval("x1+7", &third, &kind));
  EXPECT_EQ(second, 1.0);
  evaluator.Values[0] = 0.5;
  try {
    evaluator.ReevaluateAll(nullptr, nullptr);
    FAIL() << "no error";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en datos: Expresión con denominador nulo [3+1/(x1-0.5)]");
  }
  EXPECT_EQ(first, 1.5);
  EXPECT_EQ(second, 3.0);  // what the parse had stored before the fault
  EXPECT_EQ(third, 0.0);
  EXPECT_EQ(evaluator.Texts.size(), 3u);
  EXPECT_EQ(evaluator.Targets.size(), 3u);
}

TEST_F(Evaluator, ErrorLeavesEarlierTextsAndNamesUnchanged) {
  Define("a", "x1+2");
  const auto names = evaluator.Names;
  EXPECT_EQ(ErrorOf("a/x1"), "Error en datos: Expresión con denominador nulo [a/x1]");
  EXPECT_EQ(evaluator.Names, names);
  EXPECT_EQ(evaluator.Texts, std::vector<std::string>{"x1+2"});
  EXPECT_EQ(evaluator.Targets.size(), 1u);
}

TEST_F(Evaluator, TrialModeRetainsNothing) {
  double value = 0;
  std::int32_t kind = 0;
  {
    ExpressionEvaluator<double>::TrialScope trial(evaluator);
    ASSERT_FALSE(Eval("x1+pi", &value, &kind));
    EXPECT_EQ(kind, ValueKindVariable);
    EXPECT_EQ(value, kPi);
    EXPECT_TRUE(Eval("x1+", &value, &kind));
    { ExpressionEvaluator<double>::TrialScope nested(evaluator); }
    EXPECT_TRUE(evaluator.TrialMode);
    EXPECT_THROW(Eval("1/x1", &value, &kind), Error<std::string>);
  }
  EXPECT_FALSE(evaluator.TrialMode);
  EXPECT_TRUE(evaluator.Texts.empty());
  EXPECT_TRUE(evaluator.Targets.empty());
  ASSERT_FALSE(Eval("x1+pi", &value, &kind));
  EXPECT_EQ(evaluator.Texts.size(), 1u);
  evaluator.Unregister(&value);
}

namespace {

struct Call {
  std::string name;
  std::int32_t first, second;
  void* data;
};

std::vector<Call> calls;

bool RecordingCallback(const std::string& name, std::int32_t first, std::int32_t second, void* data, double* out) {
  calls.push_back({name, first, second, data});
  *out = 100.0 + first;
  return name != "pot";
}

}  // namespace

TEST_F(Evaluator, ResultNamesReachTheCallbackAsWritten) {
  calls.clear();
  struct Case {
    const char* text;
    bool fails;
    Call call;
    double value;
  };
  int context = 0;
  const Case cases[] = {
      {"masa()", false, {"masa", -1, 0, &context}, 99},
      {"volumen()*2", false, {"volumen", -1, 0, &context}, 198},
      {"desX(1.9,0-2.7)", false, {"desX", 1, -2, &context}, 101},
      {"desXMáx(3)", false, {"desXMáx", 3, 0, &context}, 103},
      {"desXMax(4)", false, {"desXMax", 4, 0, &context}, 104},
      {"módDes(1,2)", false, {"módDes", 1, 2, &context}, 101},
      {"modDes(1,2)", false, {"modDes", 1, 2, &context}, 101},
      {"potMed(1)", false, {"potMed", 1, 0, &context}, 101},
      {"desY(3e10,0-3e10)", false, {"desY", 2147483647, -2147483647 - 1, &context}, 100.0 + 2147483647},
      {"Foo(2)", false, {"Foo", 2, 0, &context}, 102},  // no such name: only the callback can say so
      {"pot(1,1)", true, {"pot", 1, 1, &context}, 0},
  };
  for (const Case& c : cases) {
    calls.clear();
    double value = 0;
    std::int32_t kind = 0;
    EXPECT_EQ(evaluator.Evaluate(c.text, &value, &kind, &RecordingCallback, &context), c.fails) << c.text;
    ASSERT_EQ(calls.size(), 1u) << c.text;
    EXPECT_EQ(calls[0].name, c.call.name);
    EXPECT_EQ(calls[0].first, c.call.first) << c.text;
    EXPECT_EQ(calls[0].second, c.call.second) << c.text;
    EXPECT_EQ(calls[0].data, &context);
    if (!c.fails) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(kind, ValueKindParametric);
      evaluator.Unregister(&value);
    }
  }
}

TEST_F(Evaluator, WithoutCallbackAResultCallLeavesItsValue) {
  double value = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(evaluator.Evaluate("desX(1,2)+5", &value, &kind, nullptr, nullptr));
  EXPECT_EQ(value, 5.0);  // the result name's own value, 0
  EXPECT_EQ(kind, ValueKindParametric);
  evaluator.Unregister(&value);
}

TEST_F(Evaluator, ARetainedTextCanBeEvaluatedAgainFromTheTable) {
  double first = 0, second = 0;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("x1+pi", &first, &kind));
  evaluator.Texts.shrink_to_fit();  // the next retained text makes the table move
  ASSERT_FALSE(Eval(evaluator.Texts[0], &second, &kind));
  EXPECT_EQ(second, kPi);
  EXPECT_EQ(evaluator.Texts, (std::vector<std::string>{"x1+pi", "x1+pi"}));
}

// A FOR statement appends its new index to Names before it reads the start value into a new slot.
TEST_F(Evaluator, NameWithoutValueOrKindYetReadsAsZero) {
  evaluator.Names.push_back("i");
  double value = -1;
  std::int32_t kind = 0;
  ASSERT_FALSE(Eval("i+1", &value, &kind));
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(kind, ValueKindParametric);
  evaluator.Unregister(&value);
  evaluator.Values.push_back(0.0);
  ASSERT_FALSE(Eval("i+2", &evaluator.Values.back(), &kind));
  EXPECT_EQ(evaluator.Values.back(), 2.0);
  EXPECT_EQ(kind, ValueKindParametric);
}
