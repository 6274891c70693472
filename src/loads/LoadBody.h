// The loads that act on the volume of a plane model, on its areas or on the elements of a
// finite-element model (body forces, temperature increments, rotation about the axis), and the
// acceleration of gravity that acts on the whole model.
#pragma once

#include <istream>

#include "model/Fem.h"

namespace talu {

enum BodyLoadSection : int {
  BodyLoadVolumetric,
  BodyLoadThermal,
  BodyLoadCentrifugal,
};

// Reads the rows of one body-load section whose keyword the loads reader has matched; elements
// tells the finite-element twin of the section from the design one.
template <class T>
void ReadBodyLoadSection(Fem<T>& fem, std::istream& stream, BodyLoadSection section, bool elements);

// Reads the rows of the gravity section: a state list and the acceleration's global components.
template <class T>
void ReadGravitySection(Fem<T>& fem, std::istream& stream);

}  // namespace talu
