// Steps of the own meshing path that belong to single entities: the node positions that loads and
// partial supports force on a line or the sides of an area, and the point-mass element of a point.
#pragma once

#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace talu {

// Recomputes line.RequiredPositions (ascending natural coordinates, both ends included, or empty).
template <class T>
void CollectRequiredNodePositions(Line<T>& line);
// Of a quadrangle area with partial loads or supports: the positions their stretches force on its sides,
// given alike to each side and the side opposite, in place of what the sides' own rows gave.
template <class T>
void CollectRequiredNodePositions(Area<T>& area);

// Gives a point of the point-mass kind its node and one new point-mass element, both appended to
// the owner lists; any other kind is a data error.
template <class T>
void MeshPointMass(Point<T>& point, NodeOwnerList<T>& nodes, ElementOwnerList<T>& elements, int states);

}  // namespace talu
