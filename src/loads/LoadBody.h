// The loads that act on the volume of a model, on the areas of a plane one, the elements of a
// finite-element one or the volumes of a solid one (body forces, temperature increments, rotation
// about the axis), and the acceleration of gravity that acts on the whole model.
#pragma once

#include <istream>

#include "model/Fem.h"

namespace talu {

enum BodyLoadSection : int {
  BodyLoadVolumetric,
  BodyLoadThermal,
  BodyLoadCentrifugal,
};

// The entities a body-load section loads; volumes take no centrifugal section.
enum BodyLoadEntity : int {
  BodyLoadAreas,
  BodyLoadElements,
  BodyLoadVolumes,
};

// Reads the rows of one body-load section whose keyword the loads reader has matched.
template <class T>
void ReadBodyLoadSection(Fem<T>& fem, std::istream& stream, BodyLoadSection section, BodyLoadEntity entity);

// Reads the rows of the gravity section: a state list and the acceleration's global components.
template <class T>
void ReadGravitySection(Fem<T>& fem, std::istream& stream);

}  // namespace talu
