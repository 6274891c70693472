// The surface-load sections of the areas of a three-dimensional design model: loads in global
// components or in the area's own axes (over the whole area or, on a quadrangle, over a
// sub-rectangle given by four distances), water pressure growing with the global y, and loads
// turning around an axis.
#pragma once

#include <istream>

#include "model/Fem.h"

namespace talu {

enum AreaLoadSection : int {
  AreaLoadGlobal,
  AreaLoadLocal,
  AreaLoadHydrostatic,
  AreaLoadCircumferential,
};

// Reads the rows of one area section whose keyword the loads reader has matched.
template <class T>
void ReadAreaLoadSection(Fem<T>& fem, std::istream& stream, AreaLoadSection section);

}  // namespace talu
