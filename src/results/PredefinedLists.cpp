/*
 * Builds the rows of three reference lists as fixed-width text, each with a caption, a three-line
 * heading and a window size. Every list goes through the same helpers, and its rule, column names
 * and data rows must add up to one width, since only padding keeps the columns aligned. The
 * numbers come from the expression evaluator or from the material and section catalogues, whose
 * names and properties are parallel arrays matched by index.
 */
#include "results/PredefinedLists.h"

#include <algorithm>
#include <numbers>

#include "base/NumberFormat.h"
#include "elements/MaterialCatalogue.h"
#include "language/Translate.h"

namespace talu {

namespace {

// No list is sized for more than this many rows; the rest scroll.
constexpr int VisibleRows = 20;

std::string Rule(int width) { return FormatField("", width, '-'); }

std::string Right(const std::string& text, int width) { return FormatField(text, width, ' '); }

// The three heading lines: rule, translated column names, rule.
void AddHeading(PredefinedList& list, int ruleWidth, const std::string& names) {
  list.Rows.push_back(Rule(ruleWidth));
  list.Rows.push_back(Translate(names, AlignmentRight, 0));
  list.Rows.push_back(Rule(ruleWidth));
}

// The 4 extra lines include the three of the heading: 7 rows give 11 lines, 50 rows give 24. The
// minimum is taken before the cast, so a large count cannot overflow the int.
int SizedLines(std::size_t rows) { return static_cast<int>(std::min<std::size_t>(rows, VisibleRows)) + 4; }

}  // namespace

PredefinedList ParametersList(const ExpressionEvaluator<double>* evaluator, bool longFormat) {
  const int valueWidth = longFormat ? 24 : 16;
  const int digits = longFormat ? 16 : 8;
  PredefinedList list;
  list.Caption = Translate(evaluator != nullptr ? "Parámetros" : "Parámetros predefinidos", AlignmentPlain, 0);
  // One column more than the rule: 16 + 10 = 26 gives 27, and 24 + 10 = 34 gives 35.
  list.Columns = longFormat ? 35 : 27;
  AddHeading(list, valueWidth + 10, Right("parámetro", 10) + Right("valor", valueWidth));
  const auto row = [&](const std::string& name, double value) {
    list.Rows.push_back(Right(name, 10) + FormatNumber(value, valueWidth, digits, NotationScientific));
  };
  std::size_t count = 1;
  if (evaluator == nullptr) {
    row("pi", std::numbers::pi);
  } else {
    // Names before FirstConstant are left out. It must not exceed the number of names, because the
    // subtraction below is unsigned and would wrap round.
    const std::size_t first = static_cast<std::size_t>(evaluator->FirstConstant);
    count = evaluator->Names.size() - first;
    for (std::size_t i = first; i < evaluator->Names.size(); ++i) row(evaluator->Names[i], evaluator->Values.at(i));
  }
  list.Lines = SizedLines(count);
  return list;
}

PredefinedList MaterialsList() {
  const auto& names = CatalogMaterialNames();
  const auto& properties = CatalogMaterialProperties();
  PredefinedList list;
  list.Caption = Translate("Materiales predefinidos (SI)", AlignmentPlain, 11);
  list.Columns = 51;
  list.Lines = SizedLines(names.size());
  // The cell widths 11, 11, 8, 9 and 11 add up to the rule of 50 and are repeated in the rows
  // below; change them together.
  AddHeading(list, 50,
             Right("material", 11) + Right("Young", 11) + Right("Poisson", 8) + Right("densidad", 9) +
                 Right("dilatación", 11));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<double>& values = properties.at(i);
    list.Rows.push_back(Translate(Right(names[i], 11), AlignmentRight, 0) +
                        FormatNumber(values.at(0), 11, 3, NotationScientific) +
                        FormatNumber(values.at(1), 8, 3, NotationFixed) + FormatNumber(values.at(2), 9, 1, NotationFixed) +
                        FormatNumber(values.at(3), 11, 2, NotationScientific));
  }
  return list;
}

PredefinedList SectionsList() {
  const auto& names = CatalogSectionNames();
  const auto& properties = CatalogSectionProperties();
  std::size_t longest = 0;
  for (const std::string& name : names) longest = std::max(longest, name.size());
  // At least 6, the length of both "perfil" and "Cd(mm)", plus one character of space. A longest
  // name of 8 gives a cell of 9 and a rule of 31.
  const int nameWidth = std::max(static_cast<int>(longest), 6) + 1;
  PredefinedList list;
  list.Caption = Translate("Propiedades predefinidas (SI)", AlignmentPlain, 11);
  list.Columns = static_cast<int>(longest) + 24;
  // The closing row for circles is not counted in names.size(); it takes the one extra line that
  // the heading leaves over.
  list.Lines = SizedLines(names.size());
  AddHeading(list, nameWidth + 22, Right("perfil", nameWidth) + Right("área", 11) + Right("inercia", 11));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::vector<double>& values = properties.at(i);
    list.Rows.push_back(Right(names[i], nameWidth) + FormatNumber(values.at(0), 11, 3, NotationScientific) +
                        FormatNumber(values.at(1), 11, 3, NotationScientific));
  }
  // Names "C" and a diameter in millimetres outside the catalogue are solid circles.
  list.Rows.push_back(Right("Cd(mm)", nameWidth) + Right("pi*d^2/4", 11) + Right("pi*d^4/64", 11));
  return list;
}

}  // namespace talu
