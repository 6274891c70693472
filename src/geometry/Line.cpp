/*
 * Answers geometric and node questions that do not depend on the line's shape, working from Points
 * and, once meshed, from Nodes or ElementNodes. Where the shape matters it calls the virtual
 * ComputePosition and ComputeTangentAngle, so a derived kind must have its geometry ready before
 * ComputeDirection or ComputeChordSumLength runs.
 */
#include "geometry/Line.h"

#include <cmath>
#include <string>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/Area.h"

namespace talu {

namespace {

// Closest node of the list by |Natural - xi| over [first, end), the first of equally close ones.
template <class T>
void KeepClosest(const std::vector<Node<T>*>& nodes, std::size_t first, std::size_t end, T xi, Node<T>*& best,
                 T& bestDistance) {
  // best and bestDistance carry over between calls, so one search can span several lists; the
  // strict comparison keeps the earlier node on a tie.
  for (std::size_t i = first; i < end; ++i) {
    const T distance = std::fabs(nodes[i]->Natural - xi);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = nodes[i];
    }
  }
}

// Distance of p from the line through a along the chord c (of length |c| > 0): the planar cross
// product for two coordinates, the norm of the spatial one for three.
template <class T>
T DistanceFromChord(const std::vector<T>& a, const std::vector<T>& p, const std::vector<T>& c, T chord) {
  // With a = (0, 0), c = (4, 0) and p = (1, 2), d is (1, 2) and the result is |1·0 - 2·4| / 4 = 2.
  std::vector<T> d(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) d[k] = p.at(k) - a[k];
  if (d.size() == 2) return std::fabs(d[0] * c[1] - d[1] * c[0]) / chord;
  return CrossProductNorm(d, c) / chord;
}

}  // namespace

template <class T>
bool Line<T>::IsStraight(T negligible) const {
  if (Type == LineTypePolynomial && Points.size() == 2) return true;
  if (Type == LineTypeSpline && Points.size() <= 2) return true;
  const bool shaped = (Type == LineTypePolynomial && Points.size() == 3) || Type == LineTypeSpline;
  if (!shaped) return false;
  const auto& a = Points.front()->Coordinates;
  std::vector<T> c(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) c[k] = Points.back()->Coordinates.at(k) - a[k];
  const T chord = Norm(c);
  // A closed line has no chord to be straight along; NaN passes no bound.
  if (!(chord > 0)) return false;
  for (std::size_t i = 1; i + 1 < Points.size(); ++i)
    if (!(DistanceFromChord(a, Points[i]->Coordinates, c, chord) <= negligible)) return false;
  return true;
}

template <class T>
bool Line<T>::IsCircularArc() const {
  // Points[1] is the centre. Radii 2 and 2.001 give a ratio of 0.9995 and pass, 2 and 2.01 do not;
  // two zero radii give NaN, which fails the comparison.
  if (Type != LineTypeArc || Points.size() != 3) return false;
  const T start = Distance(Points[0]->Coordinates, Points[1]->Coordinates);
  const T end = Distance(Points[2]->Coordinates, Points[1]->Coordinates);
  return std::fabs(start / end - 1) < T(0.001);
}

template <class T>
Node<T>* Line<T>::FindNodeAt(T xi) const {
  Node<T>* best = nullptr;
  // The ξ range is 2 long, so for an xi within it an interior node is closer than this start
  // value.
  T bestDistance = 2;
  if (!Nodes.empty()) {
    if (xi == -1) return Nodes.front();
    if (xi == 1) return Nodes.back();
    if (Nodes.size() < 3) return nullptr;
    KeepClosest(Nodes, 1, Nodes.size() - 1, xi, best, bestDistance);
    return best;
  }
  if (ElementNodes.empty()) return nullptr;
  if (xi == -1) return ElementNodes.front().at(0);
  if (xi == 1) return ElementNodes.back().at(1);
  // Starting at 1 skips each element's start node: the element before it has offered that node as
  // its end, and the line's own start is handled above.
  for (const auto& list : ElementNodes) KeepClosest(list, 1, list.size(), xi, best, bestDistance);
  return best;
}

template <class T>
void Line<T>::ComputeDirection(T xi, std::vector<T>& out) const {
  if (Dimension() == 2) {
    const T angle = ComputeTangentAngle(xi);
    out = {std::cos(angle), std::sin(angle)};
    return;
  }
  std::vector<T> position(3, 0);
  ComputePosition(xi, position);
  out.assign(3, 0);
  std::vector<T> normal;
  // The normals of the areas flagged OnContour are summed, then scaled to length 1: (1, 0, 0) and
  // (0, 1, 0) give about (0.707, 0.707, 0). With no such area, or normals that cancel, out stays
  // zero.
  for (Area<T>* area : Areas) {
    if (!area->OnContour) continue;
    area->ComputeNormal(0, 0, normal, position, true, -1);
    for (std::size_t j = 0; j < 3; ++j) out[j] += normal.at(j);
  }
  const T squares = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
  if (squares > 0) {
    const T length = std::sqrt(squares);
    for (T& value : out) value /= length;
  }
}

template <class T>
int Line<T>::GetElementNodeIndex(int element, int local) const {
  // Neighbouring elements share a vertex node, so each element advances the index by its order.
  // For order 2, element 1 has its start at 2, its end at 4 and its interior node (local 2) at 3.
  const int order = static_cast<int>(ElementNodes.at(static_cast<std::size_t>(element)).size()) - 1;
  if (local == 0) return element * order;
  if (local == 1) return (element + 1) * order;
  return element * order + local - 1;
}

template <class T>
T Line<T>::StraightDistance(const std::vector<T>& a, const std::vector<T>& b) {
  T squares = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const T difference = a[i] - b.at(i);
    squares += difference * difference;
  }
  return std::sqrt(squares);
}

template <class T>
T Line<T>::ComputeChordSumLength(T xi) const {
  if (xi <= -1) return 0;
  std::vector<T> previous = Points.at(0)->Coordinates;
  std::vector<T> station(static_cast<std::size_t>(Dimension()), 0);
  T length = 0;
  // The stations are equally spaced in ξ, not in length: for xi = 0 they run from -0.95 to 0 in
  // steps of 0.05. Chords cut across a bend, so a curved line measures slightly short.
  for (int i = 1; i <= 20; ++i) {
    ComputePosition((static_cast<T>(i) / 20) * (xi + 1) + (-1), station);
    length += StraightDistance(station, previous);
    previous = station;
  }
  return length;
}

template <class T>
void Line<T>::RefuseCoincidentPoints(std::size_t first, std::size_t second, T negligible) const {
  const Point<T>* a = Points.at(first);
  const Point<T>* b = Points.at(second);
  if (a != b && PointsCoincide(a->Coordinates, b->Coordinates, negligible)) ThrowCoincidentPoints(first, second);
}

template <class T>
bool Line<T>::FirstTwoPointsEqual() const {
  const auto& a = Points.at(0)->Coordinates;
  const auto& b = Points.at(1)->Coordinates;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b.at(i))) return false;
  return true;
}

template <class T>
void Line<T>::ThrowCoincidentPoints(std::size_t first, std::size_t second) const {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", Number, "] con puntos coincidentes [",
                           Points.at(first)->Number, " y ", Points.at(second)->Number, "]");
}

// The member definitions stand in this source file, so another number type would need its own
// instantiation here.
template class Line<double>;

}  // namespace talu
