// The section skeletons of the templates menu: each inserts one section of the data language at
// the caret, as its keyword line, a "%" line naming its columns and an example row (the title
// skeleton is a single line). Every first line opens a section at the caret.
#pragma once

#include <vector>

#include "templates/TemplateLine.h"

namespace talu {

struct SectionSkeleton {
  const char* Item;     // name of its menu item
  const char* Caption;  // Spanish caption of that item
  std::vector<TemplateLine> Lines;
};

// The skeletons of one submenu of the templates menu; a group without an item stands directly in
// the templates menu.
struct SectionSkeletonGroup {
  const char* Item;
  const char* Caption;
  std::vector<SectionSkeleton> Skeletons;
};

// All groups in menu order: the direct items, then elements, meshing, couplings, displacements
// and loads.
const std::vector<SectionSkeletonGroup>& SectionSkeletonGroups();

}  // namespace talu
