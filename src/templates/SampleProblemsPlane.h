// The two sample problems of plane elasticity: one quarter of a rectangular plate under a load on
// part of one side, in plane stress and in plane strain.
#pragma once

#include <vector>

#include "templates/TemplateLine.h"

namespace talu {

const std::vector<TemplateLine>& SampleProblemPlaneStress();
const std::vector<TemplateLine>& SampleProblemPlaneStrain();

}  // namespace talu
