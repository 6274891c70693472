// Curved cells that fold fall back to straight sides.
#pragma once

#include <vector>

#include "elements/Element.h"

namespace talu {

// Judges the continuum elements of a mesh whose side nodes were put on the geometry by the
// elements' own fold check (ElementFinite::Folds): each element that folds takes straight sides,
// every node past its corners moved to where the corners' own map puts it, and so does every
// element that then folds for a node moved under it, until none does. A side node shared by
// several elements is moved to the same place by each of them. Elements of other kinds, and
// those whose matrices are shared, are left alone. Returns the first element (in list order) that
// folds with straight sides, or null. The same elements in the same order give the same nodes.
template <class T>
Element<T>* StraightenFoldedElements(const std::vector<Element<T>*>& elements);

}  // namespace talu
