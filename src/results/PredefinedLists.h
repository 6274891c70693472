// The reference lists of the View menu: the parameters of a model, the predefined materials and
// the predefined steel sections, as the lines that the list window shows. Captions, headings and
// material names are in the interface language; numbers, parameter and section names are not.
#pragma once

#include <string>
#include <vector>

#include "expression/ExpressionEvaluator.h"

namespace talu {

struct PredefinedList {
  std::string Caption;
  int Columns = 0;  // character columns the window is sized for
  int Lines = 0;    // text lines the window is sized for; longer lists scroll
  std::vector<std::string> Rows;
};

// The parameters from "pi" on with the values of the last update; without an evaluator (no model)
// the predefined form, "pi" alone. The long format widens the values to 16 digits after the point.
PredefinedList ParametersList(const ExpressionEvaluator<double>* evaluator, bool longFormat);

// The catalogue materials in SI units: Young's modulus, Poisson's ratio, density and thermal
// expansion.
PredefinedList MaterialsList();

// The catalogue sections in SI units: area and second moment of area, then the rule for the solid
// circles named by their diameter.
PredefinedList SectionsList();

}  // namespace talu
