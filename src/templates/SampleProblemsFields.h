// The two sample problems of scalar fields on a quarter rectangle: steady heat conduction and
// Saint-Venant torsion.
#pragma once

#include <vector>

#include "templates/TemplateLine.h"

namespace talu {

const std::vector<TemplateLine>& SampleProblemHeat();
const std::vector<TemplateLine>& SampleProblemTorsion();

}  // namespace talu
