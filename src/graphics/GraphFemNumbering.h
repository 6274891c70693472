// What the label passes share: the label unit and font, the placement of a label by a direction,
// and the mean area normal that pushes a label off a point or a line of a three-dimensional model.
#pragma once

#include <array>
#include <vector>

#include "graphics/GraphFem.h"

namespace talu {

template <class T>
class Fem;
template <class T>
class Point;
template <class T>
class Line;

// A label character's width and a label's height, of the view size per label unit, and the part
// of the height below the raster position.
inline constexpr double LabelWidth = 0.01;
inline constexpr double LabelHeight = 0.016;
inline constexpr double LabelDescent = 0.25;

// Shifts of GraphFem::DrawLabel: per character, fixed, vertical.
template <class T>
struct LabelShift {
  T PerCharacter = 0;
  T Across = 0;
  T Up = 0;
};

// The factor of every label size: the symbol scale, times the text scale while it is in force.
template <class T>
T LabelUnit(const GraphFem<T>& view);
// The label font's height for a label unit: 14 pixels a unit, rounded half away from zero; a unit
// that is not a number or absurdly large gives a height in [0, 10000], never an undefined
// conversion.
template <class T>
int LabelFontHeight(T unit);
// The label font of the view (normal weight).
template <class T>
void SelectLabelFont(GraphFem<T>& view);
// Deletes the 256 glyph lists of the label font.
template <class T>
void ReleaseLabelFont(GraphFem<T>& view);
// The colour of area numbers: blue, apart from the faces' greys, light or shaded, from the black
// point numbers and the grey line numbers.
inline constexpr std::array<double, 3> AreaNumberColour{0, 0, 1};

// Where a face's number stands on its display triangles (three corners each, with the normals at
// them): their centroid when it lies on them; otherwise (a face with a hole, a curved face) the
// middle of the triangle nearest to the centroid among those whose normal turns towards the
// viewer, or among all when none does. normal: the unit mean of that triangle's corner normals.
template <class T>
void FaceNumberAnchor(const std::vector<std::vector<std::vector<T>>>& triangles,
                      const std::vector<std::vector<std::vector<T>>>& normals, const std::vector<T>& towardViewer,
                      std::vector<T>& at, std::vector<T>& normal);

// Right of, left of, above or below the anchor, as the direction theta points.
template <class T>
LabelShift<T> PlaceLabelByAngle(T theta);

// The unit mean of Area::ComputeNormal(0, 0) at the point over the areas whose contour lines use
// it (an arc's centre does not count); (0, 0, 1) when no area does.
template <class T>
void SumAreaNormalsAtPoint(const Fem<T>& fem, const Point<T>& point, std::vector<T>& out);
// The same at the line's middle over the areas whose contour holds the open line.
template <class T>
void SumAreaNormalsAtLine(const Fem<T>& fem, const Line<T>& line, std::vector<T>& out);

}  // namespace talu
