// Crossings of the contour lines of plane areas, and the cutting of those lines at them, so that
// areas that meet share their points and lines.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/PlaneIntersections.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

template <class T>
bool Fem<T>::IntersectLines(const Line<T>& a, const Line<T>& b, std::vector<T>& point) const {
  auto x = [](const Line<T>& line, std::size_t i) { return line.Points.at(i)->Coordinates.at(0); };
  auto y = [](const Line<T>& line, std::size_t i) { return line.Points.at(i)->Coordinates.at(1); };
  const std::size_t la = a.Points.size() - 1, lb = b.Points.size() - 1;
  const T negligible = NegligibleLength();
  const bool straightA = a.IsStraight(negligible), straightB = b.IsStraight(negligible);
  const bool arcA = !straightA && a.IsCircularArc(), arcB = !straightB && b.IsCircularArc();
  T px = 0, py = 0;
  bool crossed = false;
  if (straightA && straightB)
    crossed = IntersectSegments(x(a, 0), y(a, 0), x(a, la), y(a, la), x(b, 0), y(b, 0), x(b, lb), y(b, lb), px, py, true);
  else if (straightA && arcB)
    crossed = IntersectSegmentArc(x(a, 0), y(a, 0), x(a, la), y(a, la), x(b, 0), y(b, 0), x(b, 1), y(b, 1), x(b, 2),
                                  y(b, 2), px, py);
  else if (arcA && straightB)
    crossed = IntersectSegmentArc(x(b, 0), y(b, 0), x(b, lb), y(b, lb), x(a, 0), y(a, 0), x(a, 1), y(a, 1), x(a, 2),
                                  y(a, 2), px, py);
  else if (arcA && arcB)
    crossed = IntersectArcs(x(a, 0), y(a, 0), x(a, 1), y(a, 1), x(a, 2), y(a, 2), x(b, 0), y(b, 0), x(b, 1), y(b, 1),
                            x(b, 2), y(b, 2), px, py);
  else
    return false;  // curved polynomial lines and splines cross nothing here
  point.at(0) = px;
  point.at(1) = py;
  return crossed;
}

namespace {

// Lines the crossing routines do not handle: neither straight nor circular arcs.
template <class T>
bool IsCurved(const Line<T>& line, T negligible) {
  return !line.IsStraight(negligible) && !line.IsCircularArc();
}

// The line as a chain of chords: a straight line its own, any other 40 through its positions.
template <class T>
std::vector<std::vector<T>> SampledChords(const Line<T>& line, T negligible) {
  const std::size_t count = line.IsStraight(negligible) ? 1 : 40;
  std::vector<std::vector<T>> points(count + 1, std::vector<T>(line.Points.front()->Coordinates.size()));
  for (std::size_t k = 0; k <= count; ++k) line.ComputePosition(T(2) * T(k) / T(count) - 1, points[k]);
  return points;
}

// Where a curved line and another cross, through their chords; the ends both lines hold are no
// crossing. Returns the point of the model the crossing stands at (an end point of either line)
// or null; sets `inside` when the crossing lies inside a curved line, which cannot be cut.
template <class T>
Point<T>* FindCurvedCrossing(const Line<T>& a, const Line<T>& b, T negligible, bool& inside) {
  inside = false;
  const auto ca = SampledChords(a, negligible), cb = SampledChords(b, negligible);
  const T tolerance = T(1e-6) * std::max(a.ComputeLength(1), b.ComputeLength(1));
  const Point<T>* ends[4] = {a.Points.front(), a.Points.back(), b.Points.front(), b.Points.back()};
  auto near = [&](const Point<T>* p, T x, T y) {
    return std::hypot(p->Coordinates[0] - x, p->Coordinates[1] - y) < tolerance;
  };
  for (std::size_t i = 0; i + 1 < ca.size(); ++i)
    for (std::size_t j = 0; j + 1 < cb.size(); ++j) {
      T x, y;
      if (!IntersectSegments(ca[i][0], ca[i][1], ca[i + 1][0], ca[i + 1][1], cb[j][0], cb[j][1], cb[j + 1][0],
                             cb[j + 1][1], x, y, true))
        continue;
      bool shared = false;
      for (const Point<T>* end : {ends[0], ends[1]})
        shared = shared || ((end == ends[2] || end == ends[3]) && near(end, x, y));
      if (shared) continue;
      // At an end point of either line: the other is to pass through that point.
      for (const Point<T>* end : ends)
        if (near(end, x, y)) return const_cast<Point<T>*>(end);
      inside = true;
      return nullptr;
    }
  return nullptr;
}

// Where the crossing routines can place a crossing of the line, as an x-y box: a straight line's
// crossings pass the final within-segment test, so they lie in the disc on its chord; an arc's lie
// on the circle of a radius, or on the ellipse through its ends where the radii differ. The box
// is widened by enough tolerances of the line that two lines whose boxes do not meet cannot give a
// crossing: a pair's tolerance, 2^-26 of the box of both lines, stays below the gap between them.
template <class T>
struct CrossingReach {
  T Low[2] = {0, 0};
  T High[2] = {0, 0};
  bool Any = false;

  bool Meets(const CrossingReach& other) const {
    return Any && other.Any && Low[0] <= other.High[0] && other.Low[0] <= High[0] && Low[1] <= other.High[1] &&
           other.Low[1] <= High[1];
  }
  void Take(const CrossingReach& other) {
    if (!other.Any) return;
    for (int i = 0; i < 2; ++i) {
      Low[i] = Any ? std::min(Low[i], other.Low[i]) : other.Low[i];
      High[i] = Any ? std::max(High[i], other.High[i]) : other.High[i];
    }
    Any = true;
  }
};

template <class T>
CrossingReach<T> ReachOf(const Line<T>& line, T negligible) {
  CrossingReach<T> reach;
  auto at = [&](std::size_t i, int c) { return line.Points.at(i)->Coordinates.at(c); };
  T centreX, centreY, radius, t;
  if (line.IsStraight(negligible)) {
    const std::size_t last = line.Points.size() - 1;
    t = PlaneTolerance<T>({at(0, 0), at(0, 1), at(last, 0), at(last, 1)});
    centreX = (at(0, 0) + at(last, 0)) / 2;
    centreY = (at(0, 1) + at(last, 1)) / 2;
    radius = std::hypot(at(last, 0) - at(0, 0), at(last, 1) - at(0, 1)) / 2;
  } else if (line.IsCircularArc()) {
    const T sx = at(0, 0) - at(1, 0), sy = at(0, 1) - at(1, 1), ex = at(2, 0) - at(1, 0), ey = at(2, 1) - at(1, 1);
    t = PlaneTolerance<T>({at(0, 0), at(0, 1), at(1, 0), at(1, 1), at(2, 0), at(2, 1)});
    centreX = at(1, 0);
    centreY = at(1, 1);
    const T r1 = std::hypot(sx, sy), r2 = std::hypot(ex, ey);
    radius = std::max(r1, r2);
    // Radii within the crossings' ratio tolerance make the circle; others the ellipse through the ends.
    T a2, b2;
    if (!(std::fabs(r2 / r1 - 1) < RootEpsilon<T>) && EllipseThroughEnds(sx, sy, ex, ey, a2, b2))
      radius = std::max({radius, std::sqrt(a2), std::sqrt(b2)});
  } else {
    // A curved line: the box of its sampled chords, widened by a tenth of its size for the bulge
    // between samples.
    const auto samples = SampledChords(line, negligible);
    T low[2] = {samples[0][0], samples[0][1]}, high[2] = {samples[0][0], samples[0][1]};
    for (const auto& p : samples)
      for (int c = 0; c < 2; ++c) low[c] = std::min(low[c], p[c]), high[c] = std::max(high[c], p[c]);
    centreX = (low[0] + high[0]) / 2;
    centreY = (low[1] + high[1]) / 2;
    radius = T(0.6) * std::hypot(high[0] - low[0], high[1] - low[1]);
    t = PlaneTolerance<T>({low[0], low[1], high[0], high[1]});
  }
  const T extent = radius + 4 * t;
  reach.Low[0] = centreX - extent, reach.High[0] = centreX + extent;
  reach.Low[1] = centreY - extent, reach.High[1] = centreY + extent;
  // A reach that cannot be bounded meets everything.
  for (int i = 0; i < 2; ++i)
    if (!std::isfinite(reach.Low[i]) || !std::isfinite(reach.High[i])) {
      reach.Low[i] = -std::numeric_limits<T>::infinity();
      reach.High[i] = std::numeric_limits<T>::infinity();
    }
  reach.Any = true;
  return reach;
}

// The crossing point must become a point of the line: it is not yet one of its points, or it is
// the middle point of a straight three-point line.
template <class T>
bool MustCut(const Line<T>& line, const Point<T>* point, T negligible) {
  const auto& points = line.Points;
  if (std::find(points.begin(), points.end(), point) == points.end()) return true;
  return points.size() == 3 && points[1] == point && line.IsStraight(negligible);
}

// The working records of one splitting: the lines cut while each area came first of a pair, the
// cut lines in order, the crossing reaches of lines and areas, and the count of cuts of each line
// of the start and the pieces that descend from it.
template <class T>
class LineSplitter {
 public:
  LineSplitter(Fem<T>& fem, const std::vector<Area<T>*>& areas) : fem_(fem), areas_(areas), done_(areas.size()) {
    for (Area<T>* area : areas) startLines_ += area->Lines.size();
    areaReach_.resize(areas.size());
    areaTaken_.resize(areas.size(), 0);
  }

  // Runs the passes; true when a line that had to be cut cannot be.
  bool Run();

 private:
  const CrossingReach<T>& Reach(const Line<T>* line) {
    auto found = lineReach_.find(line);
    if (found == lineReach_.end()) found = lineReach_.emplace(line, ReachOf(*line, fem_.NegligibleLength())).first;
    return found->second;
  }
  // Of every line the area holds now.
  const CrossingReach<T>& AreaReach(std::size_t j) {
    const auto& lines = areas_[j]->Lines;
    for (; areaTaken_[j] < lines.size(); ++areaTaken_[j]) areaReach_[j].Take(Reach(lines[areaTaken_[j]]));
    return areaReach_[j];
  }
  // Cuts the line of area `owner` at the point when it must be; false when it cannot be cut.
  bool CutWhereNeeded(std::size_t owner, Line<T>* line, Point<T>* point, std::size_t k, bool& cut);
  [[noreturn]] static void ThrowUnresolved() {
    throw Error<std::string>(ErrorCodeData, "Error en datos: Áreas con intersección de líneas no resuelta");
  }

  Fem<T>& fem_;
  const std::vector<Area<T>*>& areas_;
  std::vector<std::unordered_set<const Line<T>*>> done_;
  std::vector<Line<T>*> splitLines_;
  std::unordered_set<const Line<T>*> split_;
  std::unordered_map<const Line<T>*, CrossingReach<T>> lineReach_;
  std::vector<CrossingReach<T>> areaReach_;
  std::vector<std::size_t> areaTaken_;
  std::unordered_map<const Line<T>*, std::size_t> cutsOfOrigin_;  // piece -> its start line's count slot
  std::vector<std::size_t> cutCounts_;
  std::size_t startLines_ = 0;
};

template <class T>
bool LineSplitter<T>::CutWhereNeeded(std::size_t owner, Line<T>* line, Point<T>* point, std::size_t k, bool& cut) {
  cut = MustCut(*line, point, fem_.NegligibleLength());
  if (!cut) return true;
  // A line of the start is cut at most at two crossings with each other line of the start and the
  // two ends of an overlap; pieces cut again and again are crossings that never settle.
  auto origin = cutsOfOrigin_.find(line);
  if (origin == cutsOfOrigin_.end()) {
    origin = cutsOfOrigin_.emplace(line, cutCounts_.size()).first;
    cutCounts_.push_back(0);
  }
  const std::size_t slot = origin->second;
  if (++cutCounts_[slot] > 4 * startLines_ + 16) ThrowUnresolved();
  auto& lines = areas_[owner]->Lines;
  const std::size_t before = lines.size();
  if (fem_.SplitLine(*areas_[owner], *line, point)) return false;
  for (std::size_t i = before; i < lines.size(); ++i) cutsOfOrigin_.emplace(lines[i], slot);
  if (split_.insert(line).second) splitLines_.push_back(line);
  done_[k].insert(line);
  return true;
}

template <class T>
bool LineSplitter<T>::Run() {
  const std::size_t n = areas_.size();
  const std::size_t dimension = static_cast<std::size_t>(std::max(fem_.GetDimension(), 2));
  // Each pass after the first needs a crossing that a pass before could not see: far fewer than
  // the lines in any model whose crossings settle.
  const std::size_t passLimit = startLines_ + 16;
  std::size_t passes = 0;
  bool changed = n >= 2;
  while (changed) {
    changed = false;
    if (++passes > passLimit) ThrowUnresolved();
    for (std::size_t k = 0; k + 1 < n; ++k) {
      // Lists are read afresh at every step: pieces appended during the pass are visited too.
      const auto& firstLines = areas_[k]->Lines;
      for (std::size_t ia = 0; ia < firstLines.size(); ++ia) {
        Line<T>* la = firstLines[ia];
        bool laCut = false;
        for (std::size_t j = k + 1; j < n && !laCut; ++j) {
          // Lines cut while area k came first are not tried again; boxes that do not meet give no
          // crossing, so skipping them changes nothing.
          if (done_[k].count(la) || !AreaReach(j).Meets(Reach(la))) continue;
          const auto& secondLines = areas_[j]->Lines;
          for (std::size_t ib = 0; ib < secondLines.size() && !laCut; ++ib) {
            Line<T>* lb = secondLines[ib];
            if (done_[k].count(lb) || !Reach(lb).Meets(Reach(la))) continue;
            Point<T>* point = nullptr;
            const T negligible = fem_.NegligibleLength();
            if (IsCurved(*la, negligible) || IsCurved(*lb, negligible)) {
              // A curved line cannot be cut: one that another line crosses inside is refused, and
              // only an end point of one line that lies on the other is a place to cut at.
              bool inside = false;
              point = FindCurvedCrossing(*la, *lb, negligible, inside);
              if (inside) return true;
              if (point == nullptr) continue;
            } else {
              std::vector<T> crossing(dimension, T(0));
              if (!fem_.IntersectLines(*la, *lb, crossing)) continue;
              const T size = std::max(la->ComputeLength(1), lb->ComputeLength(1));
              const T factor = la->IsStraight(negligible) && lb->IsStraight(negligible) ? T(1e-6) : T(1e-7);
              point = fem_.FindPoint(crossing, size, factor, true);
            }
            bool lbCut = false;
            if (!CutWhereNeeded(k, la, point, k, laCut)) return true;
            if (!CutWhereNeeded(j, lb, point, k, lbCut)) return true;
            changed = changed || laCut || lbCut;
          }
        }
      }
    }
  }
  for (Line<T>* line : splitLines_) fem_.RemoveLine(line, areas_);
  return false;
}

template <class T, class Kind>
Line<T>* MakePiece(Fem<T>& fem, const Line<T>& cut, const std::vector<Point<T>*>& points) {
  const long long number = fem.LineNumbers.NextNumber();
  if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Línea no válida [", number, "]");
  auto piece = std::make_unique<Kind>();
  piece->Number = static_cast<int>(number);
  piece->NormalLeft = cut.NormalLeft;
  piece->BoundaryMark = cut.BoundaryMark;
  piece->Points = points;
  fem.Lines.push_back(std::move(piece));
  return fem.Lines.back().get();
}

template <class T>
void AppendOnce(Area<T>& area, Line<T>* line) {
  if (std::find(area.Lines.begin(), area.Lines.end(), line) == area.Lines.end()) area.Lines.push_back(line);
}

}  // namespace

template <class T>
bool Fem<T>::SplitIntersectingLines(const std::vector<Area<T>*>& areas) {
  if (SecondPass) return false;
  std::vector<std::size_t> counts;
  for (const Area<T>* area : areas) counts.push_back(area->Lines.size());
  // A refused model stays as cut so far and is still drawn: a mapped area cut at a crossing holds
  // more sides than a mapped area can, and goes free.
  const auto freeCutMappedAreas = [&] {
    for (std::size_t j = 0; j < areas.size(); ++j)
      if (areas[j]->MeshKind == AreaMeshMapped && areas[j]->Lines.size() > counts[j]) ReplaceByFreeArea(*areas[j]);
  };
  try {
    if (!LineSplitter<T>(*this, areas).Run()) return false;
  } catch (const Error<std::string>&) {
    freeCutMappedAreas();
    throw;
  }
  freeCutMappedAreas();
  return true;
}

template <class T>
bool Fem<T>::SplitLine(Area<T>& area, Line<T>& line, Point<T>* point) {
  if (SecondPass) return false;
  const auto& points = line.Points;
  if (line.IsStraight(NegligibleLength())) {
    Point<T>* first = points.front();
    Point<T>* last = points.back();
    // A middle point stays in the piece it falls in.
    Point<T>* middle = points.size() > 2 && points[1] != point ? points[1] : nullptr;
    T side = 0;
    if (middle != nullptr)
      for (std::size_t i = 0; i < point->Coordinates.size(); ++i)
        side += (point->Coordinates[i] - middle->Coordinates.at(i)) * (point->Coordinates[i] - first->Coordinates.at(i));
    std::vector<std::vector<Point<T>*>> pieces(2);
    if (middle != nullptr && side >= 0) {
      pieces[0] = {first, middle, point};
    } else {
      pieces[0] = {first, point};
      InsertExistingMidPoint(pieces[0]);
    }
    if (middle != nullptr && side <= 0) {
      pieces[1] = {point, middle, last};
    } else {
      pieces[1] = {point, last};
      InsertExistingMidPoint(pieces[1]);
    }
    for (auto& piece : pieces) {
      Line<T>* made = FindLine(piece, false);
      if (made == nullptr) {
        DropOffCentreMiddlePoint(piece);
        made = MakePiece<T, LinePolynomial<T>>(*this, line, piece);
      }
      AppendOnce(area, made);
    }
    return false;
  }
  if (line.Type == LineTypeArc) {
    const std::vector<std::vector<Point<T>*>> pieces{{points.at(0), points.at(1), point},
                                                     {point, points.at(1), points.at(2)}};
    for (const auto& piece : pieces) {
      Line<T>* made = FindLine(piece, false);
      if (made == nullptr) {
        made = MakePiece<T, LineArc<T>>(*this, line, piece);
        made->PrepareGeometry(NegligibleLength());
      }
      AppendOnce(area, made);
    }
    return false;
  }
  return line.Type == LineTypePolynomial || line.Type == LineTypeSpline;
}

template bool Fem<double>::IntersectLines(const Line<double>&, const Line<double>&, std::vector<double>&) const;
template bool Fem<double>::SplitIntersectingLines(const std::vector<Area<double>*>&);
template bool Fem<double>::SplitLine(Area<double>&, Line<double>&, Point<double>*);

}  // namespace talu
