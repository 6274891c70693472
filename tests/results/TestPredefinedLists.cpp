// The parameters, materials and sections lists of the View menu, line by line, in both languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "results/PredefinedLists.h"

using namespace talu;

namespace {

using Rows = std::vector<std::string>;

// The tables and the selected language are global, so the fixture builds the dictionaries before
// each test and puts Spanish back afterwards. Each test checks the Spanish list first, and those
// that switch to English do so midway, building a second list to compare.
class PredefinedLists : public testing::Test {
 protected:
  void SetUp() override { BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2); }
  // Tests that select English never switch back themselves, so without this reset the choice would
  // outlive them.
  void TearDown() override { LanguageCurrent = LanguageSpanish; }

  // The count must not exceed the number of rows, since the iterator arithmetic is unchecked; the
  // tests assert the size of the Spanish list before calling this.
  static Rows Head(const PredefinedList& list, std::size_t count) {
    return Rows(list.Rows.begin(), list.Rows.begin() + static_cast<std::ptrdiff_t>(count));
  }
};

// A null evaluator is a valid argument: it gives pi alone, under a caption that says "predefined",
// which the list of a model's own parameters drops.
TEST_F(PredefinedLists, WithoutAModelOnlyPiIsListed) {
  const PredefinedList list = ParametersList(nullptr, false);
  EXPECT_EQ(list.Caption, "Parámetros predefinidos");
  // One more than the width of the rule: 10 for the name and 16 for the value make 26, plus 1.
  EXPECT_EQ(list.Columns, 27);
  // Also one more than the rows: three of heading and one of pi make 4, plus 1.
  EXPECT_EQ(list.Lines, 5);
  EXPECT_EQ(list.Rows, (Rows{"--------------------------", " parámetro           valor", "--------------------------",
                             "        pi  3.14159265e+00"}));
  LanguageCurrent = LanguageEnglish;
  const PredefinedList english = ParametersList(nullptr, false);
  EXPECT_EQ(english.Caption, "Predefined parameters");
  EXPECT_EQ(english.Rows.at(1), " parameter           value");
  EXPECT_EQ(english.Rows.at(3), "        pi  3.14159265e+00");
}

TEST_F(PredefinedLists, ModelParametersFollowPiInDefinitionOrder) {
  Fem<double> fem{0};
  fem.ReadData("PARÁMETROS\r\nL 2\r\naltura_total -0.125\r\n");
  const PredefinedList list = ParametersList(&fem.Evaluator, false);
  EXPECT_EQ(list.Caption, "Parámetros");
  EXPECT_EQ(list.Lines, 7);
  // A name longer than its column pushes the value to the right, uncut.
  EXPECT_EQ(list.Rows, (Rows{"--------------------------", " parámetro           valor", "--------------------------",
                             "        pi  3.14159265e+00", "         L  2.00000000e+00",
                             "altura_total -1.25000000e-01"}));
  // The flag raises the decimals from 8 to 16, so the value column grows from 16 to 24 and the
  // width to 10 + 24 + 1 = 35. The row of the long name takes 36 characters and does not widen the
  // list.
  const PredefinedList wide = ParametersList(&fem.Evaluator, true);
  EXPECT_EQ(wide.Columns, 35);
  EXPECT_EQ(wide.Lines, 7);
  EXPECT_EQ(wide.Rows, (Rows{"----------------------------------", " parámetro                   valor",
                             "----------------------------------", "        pi  3.1415926535897931e+00",
                             "         L  2.0000000000000000e+00", "altura_total -1.2500000000000000e-01"}));
  // The names and numbers stay as they are in English.
  LanguageCurrent = LanguageEnglish;
  const PredefinedList english = ParametersList(&fem.Evaluator, false);
  EXPECT_EQ(english.Caption, "Parameters");
  // The first three rows are rule, headings and rule; skipping them leaves the rows that must not
  // depend on the language.
  EXPECT_EQ(Rows(english.Rows.begin() + 3, english.Rows.end()), Rows(list.Rows.begin() + 3, list.Rows.end()));
}

TEST_F(PredefinedLists, ManyParametersScrollInAWindowOfTwentyFourLines) {
  std::string text = "PARÁMETROS\r\n";
  for (int i = 1; i <= 25; ++i) text += "p" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
  Fem<double> fem{0};
  fem.ReadData(text);
  const PredefinedList list = ParametersList(&fem.Evaluator, false);
  // The 29 rows would ask for 30 lines; the window stops at 24 while Rows still holds them all.
  EXPECT_EQ(list.Lines, 24);
  ASSERT_EQ(list.Rows.size(), 3u + 26u);
  EXPECT_EQ(list.Rows.back(), "       p25  2.50000000e+01");
}

TEST_F(PredefinedLists, MaterialsInSiUnits) {
  const PredefinedList list = MaterialsList();
  EXPECT_EQ(list.Caption, "Materiales predefinidos (SI)");
  // The columns take 11 + 11 + 8 + 9 + 11 = 50 characters, plus 1.
  EXPECT_EQ(list.Columns, 51);
  EXPECT_EQ(list.Lines, 24);
  ASSERT_EQ(list.Rows.size(), 3u + 20u);
  const std::string rule(50, '-');
  EXPECT_EQ(Head(list, 5), (Rows{rule, "   material      Young Poisson densidad dilatación", rule,
                                 "      ACERO  2.100e+11   0.300   7850.0   1.20e-05",
                                 "   ALUMINIO  7.060e+10   0.345   2700.0   2.35e-05"}));
  // Concrete of grade 20: 8.5e9 (20 + 8)^(1/3) Pa.
  EXPECT_EQ(list.Rows.at(7), " HORMIGÓN20  2.581e+10   0.200   2500.0   1.00e-05");
  EXPECT_EQ(list.Rows.back(), " MADERA_C40  1.400e+10   0.400    420.0   6.00e-06");

  LanguageCurrent = LanguageEnglish;
  const PredefinedList english = MaterialsList();
  EXPECT_EQ(english.Caption, "Predefined materials (IS)");
  // Unlike parameter names, material names are translated, so whole rows are compared here, not
  // just the headings.
  EXPECT_EQ(Head(english, 5), (Rows{rule, "   material      Young Poisson  density  expansion", rule,
                                    "      STEEL  2.100e+11   0.300   7850.0   1.20e-05",
                                    "  ALUMINIUM  7.060e+10   0.345   2700.0   2.35e-05"}));
  EXPECT_EQ(english.Rows.back(), "   WOOD_C40  1.400e+10   0.400    420.0   6.00e-06");
}

TEST_F(PredefinedLists, SectionsInSiUnitsThenTheRuleOfSolidCircles) {
  const PredefinedList list = SectionsList();
  EXPECT_EQ(list.Caption, "Propiedades predefinidas (SI)");
  // The longest name, "R100X100X10", has 11 characters.
  EXPECT_EQ(list.Columns, 35);
  EXPECT_EQ(list.Lines, 24);
  // Three heading rows, 224 sections and the closing row of formulas, so section k, counted from
  // zero, is at 3 + k.
  ASSERT_EQ(list.Rows.size(), 3u + 224u + 1u);
  const std::string rule(34, '-');
  EXPECT_EQ(Head(list, 4), (Rows{rule, "      perfil       área    inercia", rule, "       IPE80  7.640e-04  8.010e-07"}));
  // A tube 40 mm across with a 2 mm wall: pi (0.04^2 - 0.036^2) / 4 = 2.39e-4 m2.
  EXPECT_EQ(list.Rows.at(3 + 119), "       C40X2  2.390e-04  4.320e-08");
  EXPECT_EQ(list.Rows.at(3 + 223), " R300X300X16  1.710e-02  2.208e-04");
  EXPECT_EQ(list.Rows.back(), "      Cd(mm)   pi*d^2/4  pi*d^4/64");

  LanguageCurrent = LanguageEnglish;
  const PredefinedList english = SectionsList();
  EXPECT_EQ(english.Caption, "Predefined properties (IS)");
  EXPECT_EQ(english.Rows.at(1), "     profile       area    inertia");
  // The range runs to the end, so the closing formulas must match in both languages too.
  EXPECT_EQ(Rows(english.Rows.begin() + 3, english.Rows.end()), Rows(list.Rows.begin() + 3, list.Rows.end()));
}

}  // namespace
