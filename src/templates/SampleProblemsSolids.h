// The sample problems of axisymmetric and three-dimensional elasticity: a slice of a thick-walled
// cylinder under internal pressure, and a quarter block loaded on its top face.
#pragma once

#include <vector>

#include "templates/TemplateLine.h"

namespace talu {

const std::vector<TemplateLine>& SampleProblemAxisymmetry();
const std::vector<TemplateLine>& SampleProblemSolid();

}  // namespace talu
