// The eight sample problems in the order of the templates menu, with the captions of their items:
// the menu and the help pages both read this list.
#pragma once

#include <vector>

#include "templates/TemplateLine.h"

namespace talu {

struct SampleProblemEntry {
  const char* Caption;  // Spanish caption of its menu item
  const std::vector<TemplateLine>& (*Lines)();
};

const std::vector<SampleProblemEntry>& SampleProblemList();

}  // namespace talu
