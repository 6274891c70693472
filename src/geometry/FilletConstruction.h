// The plane construction of a fillet: the arc of a given radius tangent to the two lines that meet
// at a corner, found from the directions of the lines away from the corner. The fillet of a line
// chain and the fillet of an area corner both build on it.
#pragma once

#include <array>
#include <vector>

#include "geometry/Line.h"
#include "geometry/Point.h"

namespace talu {

template <class T>
using PlanePoint = std::array<T, 2>;

// A corner as the construction sees it, in the plane of its two lines: the corner's position,
// the unit directions of both lines away from it and the angles of those directions, the second
// angle within half a turn of the first.
template <class T>
struct FilletCorner {
  PlanePoint<T> Corner;
  PlanePoint<T> Away0;
  PlanePoint<T> Away1;
  T Angle0;
  T Angle1;

  // The cross product of the two directions: its sign is the side the arc's centre lies on, its
  // size how far the lines are from continuing or doubling back on each other.
  T Turn() const { return Away0[0] * Away1[1] - Away0[1] * Away1[0]; }
};

// The arc's centre and its tangent points on the first and on the second line.
template <class T>
struct FilletArcPoints {
  PlanePoint<T> Centre;
  PlanePoint<T> Tangent0;
  PlanePoint<T> Tangent1;
};

// Below it the cross product of the directions asks for no fillet, and a direction component
// counts as zero.
inline constexpr double FilletParallelBound = 1e-6;

// The angle of the line's tangent at its end on the corner, pointing away from the corner, whatever
// the line's NormalLeft.
template <class T>
T AwayAngle(const Line<T>& line, bool cornerFirst);
// Raises the smaller angle by a full turn when the two lie more than half a turn apart.
template <class T>
void WrapAwayAngles(T& first, T& second);

// The arc tangent to two straight lines: exact along the axes, by a frame along the first line
// otherwise. The tangent points lie at radius / tan(|angle between the directions| / 2) from the
// corner, the centre on the side of the smaller angle.
template <class T>
FilletArcPoints<T> ConstructLineLineFillet(const FilletCorner<T>& corner, T radius);
// The arc tangent to a straight first line and, from outside, to the circle about arcCentre of
// arcRadius that the second line runs on. False, with nothing built, when the two conditions meet
// nowhere (the fillet circle cannot reach the arc's circle from that side of the line).
template <class T>
bool ConstructLineArcFillet(const FilletCorner<T>& corner, const PlanePoint<T>& arcCentre, T arcRadius, T radius,
                            FilletArcPoints<T>& out);

// Every coordinate of a and b differs by less than tolerance.
template <class T>
bool WithinPointTolerance(const std::vector<T>& a, const std::vector<T>& b, T tolerance);

// The point list of a straight line cut back from the corner to its tangent point: the tangent
// point takes the corner's place; a middle point is kept only when the tangent point lies strictly
// between it and the corner (cornerAt, the corner's position before anything moved). A middle
// point that is the tangent point itself is not repeated.
template <class T>
std::vector<Point<T>*> ShortenedPoints(const Line<T>& line, bool cornerFirst, const std::vector<T>& cornerAt,
                                       const std::vector<T>& tangent, Point<T>* tangentPoint);

}  // namespace talu
