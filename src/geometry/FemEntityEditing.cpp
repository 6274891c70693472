// The find-or-create services of areas and volumes, the two middle-point rules of straight edges
// and the removal or replacement of lines, points and areas that the plane construction changes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "geometry/VolumeCoupling.h"
#include "model/Fem.h"

namespace talu {

namespace {

// One above the highest set number of the list, 1 when there is none.
template <class List>
long long NextNumberOf(const List& list) {
  // Counted in long long, so that one above INT_MAX is still representable and the caller can
  // refuse it. Starting at 0 makes an empty list give 1.
  long long highest = 0;
  for (const auto& entity : list)
    if (entity->Number != Point<double>::UnsetNumber) highest = std::max<long long>(highest, entity->Number);
  return highest + 1;
}

// Every listed member is one of the entity's, which has exactly as many.
template <class Member>
bool HoldsExactly(const std::vector<Member*>& own, const std::vector<Member*>& listed) {
  // The order of the members plays no part: lines {3, 1, 2} match an area holding {1, 2, 3}.
  // Members are compared by pointer, not by number or place.
  if (own.size() != listed.size()) return false;
  return std::all_of(listed.begin(), listed.end(),
                     [&](const Member* m) { return std::find(own.begin(), own.end(), m) != own.end(); });
}

// Swaps the pointer where it stands, so the order of the list is kept. A list that does not hold
// the old area stays as it is.
template <class T>
void Repoint(std::vector<Area<T>*>& list, Area<T>* old, Area<T>* replacement) {
  std::replace(list.begin(), list.end(), old, replacement);
}

// Destroys the entity along with its owning pointer. It must be in the list, and other lists must
// have let go of it before.
template <class List, class Entity>
void EraseOwned(List& list, const Entity* entity) {
  list.erase(std::find_if(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == entity; }));
}

}  // namespace

// Returns the area bounded by exactly these lines, whatever their order. Without one it makes a
// mapped area when asked to, or else returns null.
template <class T>
Area<T>* Fem<T>::FindArea(const std::vector<Line<T>*>& lines, bool create) {
  for (const auto& area : Areas)
    if (HoldsExactly(area->Lines, lines)) return area.get();
  if (!create) return nullptr;
  // With areas 2 and 7 the new one gets 8: gaps in the numbering are not filled.
  const long long number = NextNumberOf(Areas);
  if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Área no válida [", number, "]");
  auto made = std::make_unique<AreaMapped<T>>();
  made->Number = static_cast<int>(number);
  made->PolynomialLines =
      std::all_of(lines.begin(), lines.end(), [](const Line<T>* line) { return line->Type == LineTypePolynomial; });
  made->Lines = lines;
  Areas.push_back(std::move(made));
  // The local pointer is empty after the move, so the area is reached through the list from here
  // on.
  Areas.back()->PrepareGeometry(0);
  return Areas.back().get();
}

// Unlike FindArea this never creates: null tells the caller that no volume has exactly these
// areas.
template <class T>
Volume<T>* Fem<T>::FindVolume(const std::vector<Area<T>*>& areas) {
  for (const auto& volume : Volumes)
    if (HoldsExactly(volume->Areas, areas)) return volume.get();
  return nullptr;
}

// Turns a two-point line into a three-point one when the model already has a point halfway. Lists
// of another length are left alone.
template <class T>
void Fem<T>::InsertExistingMidPoint(std::vector<Point<T>*>& points) {
  if (points.size() != 2 || Points.empty()) return;
  const auto& a = points[0]->Coordinates;
  const auto& b = points[1]->Coordinates;
  std::vector<T> middle(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) middle[k] = (a[k] + b.at(k)) / 2;
  // The tolerance scales with the line: ends (0,0) and (10,0) look for a point less than 1e-5 from
  // (5,0). Coincident ends give 0, which the strict comparison below never meets.
  const T tolerance = 1e-6 * Distance(a, b);
  // The first point of the list there wins, not the nearest.
  for (const auto& point : Points)
    if (point->Coordinates.size() == middle.size() && Distance(middle, point->Coordinates) < tolerance) {
      // Placed between the ends, since the order is start, middle, end.
      points.insert(points.begin() + 1, point.get());
      return;
    }
}

// Makes a three-point line straight again by dropping its middle point from the list given. The
// point itself stays in the model.
template <class T>
void Fem<T>::DropOffCentreMiddlePoint(std::vector<Point<T>*>& points) {
  if (points.size() != 3) return;
  const auto& p0 = points[0]->Coordinates;
  const auto& p2 = points[2]->Coordinates;
  std::vector<T> middle(p0.size());
  for (std::size_t k = 0; k < p0.size(); ++k) middle[k] = (p0[k] + p2.at(k)) / 2;
  // With ends (0,0) and (10,0) the limit is 3 from (5,0): a middle point at (7,0) stays, one at
  // (9,0) is 4 away and goes on to the count of uses.
  if (!(Distance(middle, points[1]->Coordinates) > 0.3 * Distance(p0, p2))) return;
  // A middle point far from the middle is kept when other lines, or none, still use it.
  std::size_t uses = 0;
  for (const auto& line : Lines) uses += static_cast<std::size_t>(std::count(line->Points.begin(), line->Points.end(), points[1]));
  if (uses == 1) points.erase(points.begin() + 1);
}

// Takes the line out of the last area and the operands. It is destroyed only if no other area
// holds it; otherwise it stays in the model for that area.
template <class T>
void Fem<T>::RemoveLine(Line<T>* line, const std::vector<Area<T>*>& operands) {
  bool stillUsed = false;
  for (const auto& area : Areas) {
    auto& lines = area->Lines;
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) continue;
    // The last area and the operands are the ones being worked on, so their hold on the line does
    // not keep it alive.
    const bool working =
        area == Areas.back() || std::find(operands.begin(), operands.end(), area.get()) != operands.end();
    if (working) lines.erase(std::remove(lines.begin(), lines.end(), line), lines.end());
    else stillUsed = true;
  }
  if (stillUsed) return;
  EraseOwned(Lines, line);
  ResetEntityIndexes();
}

// Only areas other than the last and the operands protect a point. A line that belongs to none of
// those does not: it loses the point.
template <class T>
void Fem<T>::DeleteUnusedPoint(Point<T>* point, const std::vector<Area<T>*>& operands) {
  if (Areas.size() >= 2)
    for (std::size_t i = 0; i + 1 < Areas.size(); ++i) {
      const Area<T>* area = Areas[i].get();
      if (std::find(operands.begin(), operands.end(), area) != operands.end()) continue;
      for (const Line<T>* line : area->Lines)
        if (std::find(line->Points.begin(), line->Points.end(), point) != line->Points.end()) return;
    }
  // Lines hold plain pointers, so they must drop the point before it is destroyed.
  for (const auto& line : Lines)
    line->Points.erase(std::remove(line->Points.begin(), line->Points.end(), point), line->Points.end());
  EraseOwned(Points, point);
  ResetEntityIndexes();
}

// Lines and volumes that used the area remain, even if their lists end up empty.
template <class T>
void Fem<T>::DeleteArea(Area<T>* area) {
  // No pointer to it may outlive it: the lines' lists of their areas drop it too.
  for (const auto& volume : Volumes)
    volume->Areas.erase(std::remove(volume->Areas.begin(), volume->Areas.end(), area), volume->Areas.end());
  for (const auto& line : Lines)
    line->Areas.erase(std::remove(line->Areas.begin(), line->Areas.end(), area), line->Areas.end());
  EraseOwned(Areas, area);
}

// Puts a free area in the place of a mapped one, with its number, data and position in the list.
// The reference passed in is dead afterwards; callers go on with the returned one.
template <class T>
Area<T>& Fem<T>::ReplaceByFreeArea(Area<T>& mapped) {
  auto free = std::make_unique<AreaFree<T>>(true);
  free->Number = mapped.Number;
  free->ElementKind = mapped.ElementKind;
  free->ElementOrder = mapped.ElementOrder;
  free->Triangles = mapped.Triangles;
  free->OnContour = mapped.OnContour;
  free->PolynomialLines = mapped.PolynomialLines;
  free->Size = mapped.Size;
  free->CollectEdgePositions = mapped.CollectEdgePositions;
  free->Material = mapped.Material;
  // Moved, not copied: the values keep the storage they were read into.
  free->PropertySets = std::move(mapped.PropertySets);
  free->Lines = std::move(mapped.Lines);
  free->PrescribedValues = std::move(mapped.PrescribedValues);
  free->PrescribedFlags = std::move(mapped.PrescribedFlags);
  free->PrescribedLocal = std::move(mapped.PrescribedLocal);
  free->Accelerations = std::move(mapped.Accelerations);
  // Taken before the owning pointer is moved away; the object's address does not change with the
  // move.
  Area<T>* replacement = free.get();
  for (const auto& line : Lines) Repoint(line->Areas, &mapped, replacement);
  for (const auto& volume : Volumes) Repoint(volume->Areas, &mapped, replacement);
  for (const auto& group : CouplingAreas) Repoint(group->Areas, &mapped, replacement);
  // The range covers this one object. It is unregistered while the object still exists, for the
  // assignment below destroys it.
  Evaluator.UnregisterRange(&mapped, &mapped + 1);
  *std::find_if(Areas.begin(), Areas.end(), [&](const auto& owned) { return owned.get() == &mapped; }) =
      std::move(free);
  return *replacement;
}

// The bodies are in this source file, so other sources can link only to the instantiations listed
// here: another number type needs its own lines.
template Area<double>* Fem<double>::FindArea(const std::vector<Line<double>*>&, bool);
template Volume<double>* Fem<double>::FindVolume(const std::vector<Area<double>*>&);
template void Fem<double>::InsertExistingMidPoint(std::vector<Point<double>*>&);
template void Fem<double>::DropOffCentreMiddlePoint(std::vector<Point<double>*>&);
template void Fem<double>::RemoveLine(Line<double>*, const std::vector<Area<double>*>&);
template void Fem<double>::DeleteUnusedPoint(Point<double>*, const std::vector<Area<double>*>&);
template void Fem<double>::DeleteArea(Area<double>*);
template Area<double>& Fem<double>::ReplaceByFreeArea(Area<double>&);

}  // namespace talu
