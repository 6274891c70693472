// Surface loads on the faces of plane elements given by their nodes, kept as local distributed
// loads over the whole side line that forms the face.
#pragma once

#include <istream>

#include "model/Fem.h"

namespace talu {

// Reads the rows of the element-face section whose keyword the loads reader has matched.
template <class T>
void ReadElementFaceLoadSection(Fem<T>& fem, std::istream& stream);

}  // namespace talu
