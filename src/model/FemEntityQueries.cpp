// Questions about the design model: its dimension, the element kinds it holds, the degrees of
// freedom at its points and lines, finding entities by number, and finding or making points and
// lines by their data.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

#include "base/Error.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

// The centre of an arc is no point of the curve.
template <class T>
bool HoldsOnCurve(const Line<T>& line, const Point<T>* point) {
  // The walk goes by position because OnCurve judges the slot a point fills in the line, not the
  // point itself.
  for (std::size_t i = 0; i < line.Points.size(); ++i)
    if (line.Points[i] == point && PointLineIndex<T>::OnCurve(line, i)) return true;
  return false;
}

// Lines are compared by address, so another line through the same points does not count as a side
// of the area.
template <class T>
bool Bounds(const Area<T>& area, const Line<T>* line) {
  return std::find(area.Lines.begin(), area.Lines.end(), line) != area.Lines.end();
}

// Relies on HoldsOnCurve for each side, so an arc's centre does not count as lying on the contour
// either.
template <class T>
bool HoldsOnContour(const Area<T>& area, const Point<T>* point) {
  return std::any_of(area.Lines.begin(), area.Lines.end(), [&](const Line<T>* line) { return HoldsOnCurve(*line, point); });
}

// The count of the first area with an element kind that reaches the entity, or else of the first
// volume with one that has such an area among its own; 0 when none does.
template <class T, class Reaches>
int FirstContinuumDofs(const Fem<T>& fem, Reaches reaches) {
  // Areas come first and use the model's own dimension. An area without an element kind is passed
  // over here, yet it can still give an answer below as a side of a volume.
  for (const auto& area : fem.Areas)
    if (area->ElementKind != 0 && reaches(*area)) return DofsPerNodeOf(area->ElementKind, fem.GetDimension());
  // Volumes count with dimension 3 whatever GetDimension says. Stored order decides when several
  // would match.
  for (const auto& volume : fem.Volumes)
    if (volume->ElementKind != 0 &&
        std::any_of(volume->Areas.begin(), volume->Areas.end(), [&](const Area<T>* area) { return reaches(*area); }))
      return DofsPerNodeOf(volume->ElementKind, 3);
  return 0;
}

}  // namespace

template <class T>
int Fem<T>::GetDimension() const {
  // The first point speaks for the whole model, so every point is expected to have the same number
  // of coordinates. A model without points gives 0, and callers that compute 3 * dim - 3 then get
  // -3.
  return Points.empty() ? 0 : static_cast<int>(Points.front()->Coordinates.size());
}

template <class T>
bool Fem<T>::HasLinkBars() const {
  return LineKinds.Any(IsLinkBar);
}

template <class T>
bool Fem<T>::HasFrameBars() const {
  return LineKinds.Any(IsFrame);
}

template <class T>
bool Fem<T>::HasContinuumElements() const {
  return AreaKinds.Any(IsContinuum) || VolumeKinds.Any(IsContinuum);
}

// Continuum elements take precedence: a model with both solids and bars gets the sparse iterative
// settings. With neither, the three settings keep the values they had.
template <class T>
void Fem<T>::TakeAutomaticSolverOptions() {
  if (HasContinuumElements()) {
    MatrixStorage = MatrixStorageSparse;
    Iterative = 1;
    Renumbering = 0;
  } else if (HasLinkBars() || HasFrameBars()) {
    MatrixStorage = MatrixStorageProfile;
    Iterative = 0;
    Renumbering = 1;
  }
}

template <class T>
bool Fem<T>::HasMechanicalElements() const {
  return PointKinds.Any(IsMass) || LineKinds.Any(IsLineKind) || AreaKinds.Any(IsSolidMechanics) ||
         VolumeKinds.Any(IsSolidMechanics);
}

template <class T>
bool Fem<T>::HasSpringLines(bool checkLength) const {
  // The kind index settles the common case without a walk over the lines. With checkLength, a
  // spring counts only if its first two points differ, so a model whose springs all join equal
  // points gives false.
  if (!LineKinds.Any(IsSpring)) return false;
  return !checkLength || std::any_of(Lines.begin(), Lines.end(), [&](const auto& line) {
    return IsSpring(line->ElementKind) && !line->FirstTwoPointsEqual();
  });
}

template <class T>
bool Fem<T>::HasAssignedElements() const {
  const auto assigned = [](int kind) { return kind != 0; };
  return LineKinds.Any(assigned) || AreaKinds.Any(assigned) || VolumeKinds.Any(assigned) || PointKinds.Any(assigned);
}

template <class T>
bool Fem<T>::IsFieldProblem() const {
  return AreaKinds.Any(IsField) || VolumeKinds.Any(IsField);
}

// Keeps the smallest and largest component of the surface's normals along one axis and looks at
// the sign of their product. Components 0.2 and 0.9 give 0.18, so true; -0.5 and 0.8 give -0.4, so
// false. The small negative limit keeps rounding noise around zero from counting as a change of
// side. Before the second pass the answer is true.
template <class T>
bool Fem<T>::IsSurfaceNormalUniform(int position, int axis) const {
  if (!SecondPass) return true;
  const std::size_t along = axis == 0 ? 0 : axis == 1 ? 1 : 2;
  // These start values are crossed over so that the first normal replaces both. If no normal is
  // found they stay, their product is -1 and the answer is false.
  T smallest = 1, largest = -1;
  const auto& surfaces = SurfaceTriangulation.TriangleNormals;
  if (position >= 0 && static_cast<std::size_t>(position) < surfaces.size())
    for (const auto& triangle : surfaces[static_cast<std::size_t>(position)])
      for (const auto& normal : triangle) {
        // A normal with fewer components than the axis asks for, such as a plane one asked about
        // axis 2, counts as zero there.
        const T component = along < normal.size() ? normal[along] : T(0);
        smallest = std::min(smallest, component);
        largest = std::max(largest, component);
      }
  return smallest * largest > -1e-6;
}

// The tests run from strongest to weakest and the first that holds decides: an articulated point,
// then anything that brings rotations, then bars and springs, then a mass, and last the
// surrounding areas and volumes. Moving a test changes the count of points where several kinds
// meet.
template <class T>
int Fem<T>::GetPointDofCount(const Point<T>* point) const {
  const int dim = GetDimension();
  // Displacements plus rotations: 3 in the plane and 6 in space.
  const int frame = 3 * dim - 3;
  const int coordinates = static_cast<int>(point->Coordinates.size());
  if (IsArticulatedPoint(*point)) return coordinates;
  const std::vector<std::size_t>& holding = PointLines.LinesHolding(point);
  for (const std::size_t position : holding) {
    const Line<T>& line = *Lines[position];
    if (IsFrame(line.ElementKind)) return frame;
    // A spring between two equal points has no direction of its own and gives its point the full
    // frame count; one with length is left to the second walk below.
    if (IsSpring(line.ElementKind) && line.FirstTwoPointsEqual()) return frame;
  }
  // Twins are separate objects kept in their own list, so they are matched to the point by number,
  // not by address.
  for (const auto& twin : SemirigidJointPoints)
    if (twin->Number == point->Number) return frame;
  for (const auto& spring : SemirigidJointSprings)
    if (spring->Points.at(0) == point || spring->Points.at(1) == point) return frame;
  // A second walk over the same lines, because a frame or a semirigid joint must win wherever it
  // is stored. In the plane, a point held by a link bar and then by a frame gets 3, not 2.
  for (const std::size_t position : holding)
    if (IsLinkBar(Lines[position]->ElementKind) || IsSpring(Lines[position]->ElementKind)) return coordinates;
  if (IsMass(point->ElementKind)) return coordinates;
  return FirstContinuumDofs(*this, [&](const Area<T>& area) { return HoldsOnContour(area, point); });
}

// A line with its own element kind answers for itself: 1 for a field kind, otherwise the
// displacements, with rotations added on request. Without a kind it takes the count of an area or
// volume it bounds, and rotations has no effect.
template <class T>
int Fem<T>::GetLineDofCount(const Line<T>* line, bool rotations) const {
  const int dim = GetDimension();
  if (line->ElementKind != 0) {
    if (IsField(line->ElementKind)) return 1;
    return rotations ? 3 * dim - 3 : dim;
  }
  return FirstContinuumDofs(*this, [&](const Area<T>& area) { return Bounds(area, line); });
}

template <class T>
int Fem<T>::GetAreaDofCount(const Area<T>* area) const {
  if (area->ElementKind != 0) return DofsPerNodeOf(area->ElementKind, GetDimension());
  // An area that reaches this point has no kind, so the search's walk over areas cannot match it.
  // The count comes from a volume that has it among its faces, or is 0.
  return FirstContinuumDofs(*this, [&](const Area<T>& other) { return &other == area; });
}

template <class T>
int Fem<T>::GetModelDofCount() const {
  // Only bars give a count for the whole model. With continuum elements alone the result is 0 and
  // the counts have to be asked for entity by entity.
  return HasLinkBars() || HasFrameBars() ? 3 * GetDimension() - 3 : 0;
}

template <class T>
T Fem<T>::ComputeBoundingDiagonal() const {
  return Extent.Diagonal();
}

template <class T>
template <class Entity>
Entity* Fem<T>::FindByNumber(const std::vector<std::unique_ptr<Entity>>& list, int number) {
  // The number indexes cover only the model's main lists, so the list's address decides whether
  // one may be used. A different list of the same type, such as the semirigid joint points, falls
  // through to the plain walk, as areas and volumes do.
  if constexpr (std::is_same_v<Entity, Point<T>>) {
    if (&list == &Points) return PointNumbers.Find(number);
  } else if constexpr (std::is_same_v<Entity, Line<T>>) {
    if (&list == &Lines) return LineNumbers.Find(number);
  } else if constexpr (std::is_same_v<Entity, Material<T>>) {
    if (&list == &Materials) return MaterialNumbers.Find(number);
  } else if constexpr (std::is_same_v<Entity, PropertySet<T>>) {
    if (&list == &Properties) return PropertyNumbers.Find(number);
  }
  for (const auto& entity : list)
    if (entity->Number == number) return entity.get();
  return nullptr;
}

// Covers the indexes that the queries above read. One left out would go on answering from its old
// state while the others start afresh.
template <class T>
void Fem<T>::ResetEntityIndexes() {
  PointNumbers.Reset();
  LineNumbers.Reset();
  MaterialNumbers.Reset();
  PropertyNumbers.Reset();
  PointPlaces.Reset();
  Extent.Reset();
  PointGroups.Reset();
  PointLines.Reset();
  PointKinds.Reset();
  LineKinds.Reset();
  AreaKinds.Reset();
  VolumeKinds.Reset();
}

// A point qualifies when each coordinate differs by less than scale * factor, and the nearest one
// wins. The test is a box, not a sphere: with a tolerance of 0.01, differences of 0.009 on both
// axes qualify although the distance is about 0.0127. The comparison is strict, so a zero
// tolerance matches nothing, not even an equal point.
template <class T>
Point<T>* Fem<T>::FindPoint(const std::vector<T>& coordinates, T scale, T factor, bool create) {
  const T tolerance = scale * factor;
  Point<T>* best = nullptr;
  T bestDistance = DBL_MAX / 2;
  const auto consider = [&](Point<T>* point) {
    const auto& c = point->Coordinates;
    if (c.size() != coordinates.size()) return;
    bool candidate = true;
    T squares = 0;
    for (std::size_t i = 0; i < c.size() && candidate; ++i) {
      const T difference = c[i] - coordinates[i];
      candidate = std::fabs(difference) < tolerance;
      squares += difference * difference;
    }
    // The strict comparison keeps the earlier of two equally near points.
    if (candidate && std::sqrt(squares) < bestDistance) {
      bestDistance = std::sqrt(squares);
      best = point;
    }
  };
  // The index gives every candidate in stored order, so the nearest and the first of equally near
  // ones are those of the whole list.
  std::vector<std::size_t> near;
  if (PointPlaces.FindNear(coordinates, tolerance, near)) {
    for (std::size_t k : near) consider(Points[k].get());
  } else {
    for (const auto& point : Points) consider(point.get());
  }
  if (best != nullptr || !create) return best;
  // The next number is held in a wider type so that one past the int range is seen before it is
  // narrowed. The throw comes before the list grows, so a refusal leaves the model as it was.
  const long long number = PointNumbers.NextNumber();
  if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Punto no válido [", number, "]");
  Points.push_back(std::make_unique<Point<T>>());
  Point<T>* made = Points.back().get();
  made->Number = static_cast<int>(number);
  made->Coordinates = coordinates;
  return made;
}

// Points are compared by address. Two points match in either order, so A-B finds B-A; with more
// points the order must be the same, so A-M-B does not find B-M-A. The returned line stays owned
// by Lines.
template <class T>
Line<T>* Fem<T>::FindLine(const std::vector<Point<T>*>& points, bool create) {
  for (const auto& line : Lines) {
    const auto& own = line->Points;
    if (own.size() != points.size()) continue;
    const bool match = points.size() == 2
                           ? std::find(own.begin(), own.end(), points[0]) != own.end() &&
                                 std::find(own.begin(), own.end(), points[1]) != own.end()
                           : own == points;
    if (match) return line.get();
  }
  if (!create) return nullptr;
  const long long number = LineNumbers.NextNumber();
  if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Línea no válida [", number, "]");
  // A line made here is a polynomial one and is given only its number and points.
  Lines.push_back(std::make_unique<LinePolynomial<T>>());
  Line<T>* made = Lines.back().get();
  made->Number = static_cast<int>(number);
  made->Points = points;
  return made;
}

// The template bodies live in this source, so other sources can link only to what is instantiated
// here. FindByNumber needs one entry for each entity type it is called with.
template int Fem<double>::GetDimension() const;
template bool Fem<double>::HasLinkBars() const;
template bool Fem<double>::HasFrameBars() const;
template bool Fem<double>::HasContinuumElements() const;
template void Fem<double>::TakeAutomaticSolverOptions();
template bool Fem<double>::HasMechanicalElements() const;
template bool Fem<double>::HasSpringLines(bool) const;
template bool Fem<double>::HasAssignedElements() const;
template bool Fem<double>::IsFieldProblem() const;
template bool Fem<double>::IsSurfaceNormalUniform(int, int) const;
template int Fem<double>::GetPointDofCount(const Point<double>*) const;
template int Fem<double>::GetLineDofCount(const Line<double>*, bool) const;
template int Fem<double>::GetAreaDofCount(const Area<double>*) const;
template int Fem<double>::GetModelDofCount() const;
template double Fem<double>::ComputeBoundingDiagonal() const;
template Point<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<Point<double>>>&, int);
template Line<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<Line<double>>>&, int);
template Area<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<Area<double>>>&, int);
template Volume<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<Volume<double>>>&, int);
template Material<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<Material<double>>>&, int);
template PropertySet<double>* Fem<double>::FindByNumber(const std::vector<std::unique_ptr<PropertySet<double>>>&,
                                                        int);
template void Fem<double>::ResetEntityIndexes();
template Point<double>* Fem<double>::FindPoint(const std::vector<double>&, double, double, bool);
template Line<double>* Fem<double>::FindLine(const std::vector<Point<double>*>&, bool);

}  // namespace talu
