// Contour form of a plane area from lines listed in any order and direction: chains repaired,
// contours oriented by their turning, the outer boundary found by winding sums. Orienting and
// checking run the same steps; only the checking refuses the nestings that cannot be put right.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/PlaneAngles.h"

namespace talu {

namespace {

constexpr int Spans = 10;

// The natural coordinate of sample k of a line's ten sub-spans, in exactly this arithmetic.
template <class T>
T Sample(int k) {
  return static_cast<T>(2 * k) / T(10) + T(-1);
}

template <class T>
bool ShareEnd(const Line<T>& a, const Line<T>& b) {
  return b.EndsAt(a.Points.front()) || b.EndsAt(a.Points.back());
}

// Where a line ends in its direction of travel.
template <class T>
const Point<T>* VertexOf(const Line<T>& line) {
  return line.NormalLeft ? line.Points.front() : line.Points.back();
}

// First positions of the contours by the lines' marks, closed by the line count.
template <class T>
std::vector<int> ContourBounds(const std::vector<Line<T>*>& lines) {
  std::vector<int> bounds{0};
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (lines[i]->LoopMark) bounds.push_back(static_cast<int>(i));
  bounds.push_back(static_cast<int>(lines.size()));
  return bounds;
}

// About 2π for a counter-clockwise closed contour, -2π for a clockwise one.
template <class T>
T TurningSum(const std::vector<Line<T>*>& lines, int begin, int end) {
  T sum = 0;
  for (int i = begin; i < end; ++i) {
    const Line<T>& line = *lines[i];
    T inner = 0;
    for (int k = 0; k < Spans; ++k)
      inner += WrapOnce<T>(line.ComputeTangentAngle(Sample<T>(k + 1)) - line.ComputeTangentAngle(Sample<T>(k)));
    sum += line.NormalLeft ? -inner : inner;

    const Line<T>& next = *lines[i + 1 < end ? i + 1 : begin];
    const Point<T>* first = line.Points.front();
    const Point<T>* last = line.Points.back();
    T turn = 0;
    if (next.Points.front() == last) turn = next.ComputeTangentAngle(-1) - line.ComputeTangentAngle(1);
    else if (next.Points.front() == first) turn = next.ComputeTangentAngle(-1) - line.ComputeTangentAngle(-1);
    else if (next.Points.back() == first) turn = next.ComputeTangentAngle(1) - line.ComputeTangentAngle(-1);
    else if (next.Points.back() == last) turn = next.ComputeTangentAngle(1) - line.ComputeTangentAngle(1);
    sum += WrapOnce<T>(turn, std::numbers::pi + 1e-6);
  }
  return sum;
}

// About ±2π when q lies inside the chain [begin, end) (its sense gives the sign), about 0 outside.
// Each sub-span adds the arcsine of the cross product of the unit vectors to its ends.
template <class T>
T WindingSum(const std::vector<Line<T>*>& lines, int begin, int end, const std::vector<T>& q, std::size_t dimension) {
  auto unit = [&](std::vector<T>& p) {
    T squared = 0;
    for (std::size_t c = 0; c < dimension; ++c) {
      p[c] -= q.at(c);
      squared += p[c] * p[c];
    }
    if (squared > 0) {
      const T length = std::sqrt(squared);
      for (std::size_t c = 0; c < dimension; ++c) p[c] /= length;
    }
  };
  T sum = 0;
  std::vector<T> u(dimension), v(dimension);
  for (int i = begin; i < end; ++i) {
    const Line<T>& line = *lines[i];
    for (int k = 0; k < Spans; ++k) {
      line.ComputePosition(Sample<T>(k), u);
      line.ComputePosition(Sample<T>(k + 1), v);
      unit(u);
      unit(v);
      const T t = std::asin(u[0] * v[1] - u[1] * v[0]);
      sum += line.NormalLeft ? -t : t;
    }
  }
  return sum;
}

template <class T>
void ReverseRun(std::vector<Line<T>*>& lines, int begin, int end) {
  std::reverse(lines.begin() + begin, lines.begin() + end);
}

// Reverses every contour that runs against its role: the first clockwise, a further one
// counter-clockwise. Tells whether any was reversed.
template <class T>
bool OrientRuns(std::vector<Line<T>*>& lines) {
  const std::vector<int> bounds = ContourBounds(lines);
  bool reversed = false;
  for (std::size_t c = 0; c + 1 < bounds.size(); ++c) {
    const T sum = TurningSum(lines, bounds[c], bounds[c + 1]);
    if (c == 0 ? sum < -1e-6 : sum > 1e-6) {
      ReverseRun(lines, bounds[c], bounds[c + 1]);
      reversed = true;
    }
  }
  return reversed;
}

// The two faults that checking refuses.
enum class Nesting { HoleInHole, HoleOutside };

template <class T>
[[noreturn]] void Refuse(const Area<T>& area, Nesting fault) {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Área libre [", area.Number,
                           fault == Nesting::HoleInHole
                               ? "] con contorno interior dentro de otro contorno interior"
                               : "] con algún punto de un contorno interior fuera del contorno exterior");
}

// The steps shared by orienting and checking; with refuse set the two nestings they cannot put
// right are errors, otherwise they stay as they are.
template <class T>
void ArrangeContours(Area<T>& area, std::size_t dimension, bool refuse) {
  auto& lines = area.Lines;
  const int n = static_cast<int>(lines.size());

  // A line that does not join its predecessor is swapped with the first later one that does.
  for (int i = 1; i < n; ++i) {
    if (ShareEnd(*lines[i], *lines[i - 1])) continue;
    for (int j = i + 1; j < n; ++j)
      if (ShareEnd(*lines[j], *lines[i - 1])) {
        std::swap(lines[i], lines[j]);
        break;
      }
  }
  area.PrepareGeometry(1);

  OrientRuns(lines);
  area.PrepareGeometry(1);

  // A contour that starts outside the first one: the first is no outer boundary. Both runs turn
  // round, so that the enclosing contour found below can be brought to the front.
  {
    const std::vector<int> bounds = ContourBounds(lines);
    for (std::size_t c = 1; c + 1 < bounds.size(); ++c) {
      const std::vector<T>& q = lines[bounds[c]]->Points.front()->Coordinates;
      bool ended = false;
      for (std::size_t earlier = 0; earlier < c; ++earlier) {
        const T w = WindingSum(lines, bounds[earlier], bounds[earlier + 1], q, dimension);
        if (earlier == 0 && w < std::numbers::pi) {
          ReverseRun(lines, 0, bounds[1]);
          ReverseRun(lines, bounds[1], n);
          ended = true;
          break;
        }
        if (earlier > 0 && w < -std::numbers::pi && refuse) Refuse(area, Nesting::HoleInHole);
      }
      if (ended) break;
    }
  }
  area.PrepareGeometry(1);

  if (dimension != 2) return;
  const std::vector<int> bounds = ContourBounds(lines);
  const int holes = static_cast<int>(bounds.size()) - 2;
  if (holes == 0 || area.ContourEnclosesVertices(bounds[0], bounds[1], bounds[1], bounds[2])) return;
  for (int j = 1; j <= holes; ++j) {
    if (!area.ContourEnclosesVertices(bounds[j], bounds[j + 1], bounds[0], bounds[1])) continue;
    std::vector<Line<T>*> order;
    order.reserve(lines.size());
    auto append = [&](int from, int to) { order.insert(order.end(), lines.begin() + from, lines.begin() + to); };
    append(bounds[j], bounds[j + 1]);
    append(bounds[1], bounds[j]);
    append(bounds[0], bounds[1]);
    append(bounds[j + 1], n);
    lines = std::move(order);
    area.PrepareGeometry(1);
    // The turning above left every contour after the old first one counter-clockwise: holes among
    // them must run clockwise like the others.
    if (OrientRuns(lines)) area.PrepareGeometry(1);
    return;
  }
  if (refuse) Refuse(area, Nesting::HoleOutside);
}

}  // namespace

template <class T>
void Area<T>::OrientContours() {
  ArrangeContours(*this, static_cast<std::size_t>(Dimension()), false);
}

template <class T>
void Area<T>::CheckFreeContours() {
  const std::size_t dimension = static_cast<std::size_t>(Dimension());
  ArrangeContours(*this, dimension, true);
  if (dimension != 2) return;
  // The steps above test only the start of each hole against earlier holes and only the first hole
  // against the outer boundary: a hole listed before the hole around it, or one outside the outer
  // boundary but not listed first, would pass them.
  const std::vector<int> bounds = ContourBounds(Lines);
  const int contours = static_cast<int>(bounds.size()) - 1;
  for (int hole = 1; hole < contours; ++hole)
    for (int other = 1; other < contours; ++other)
      if (other != hole && ContourEnclosesVertices(bounds[other], bounds[other + 1], bounds[hole], bounds[hole + 1]))
        Refuse(*this, Nesting::HoleInHole);
  for (int hole = 1; hole < contours; ++hole)
    if (!ContourEnclosesVertices(bounds[0], bounds[1], bounds[hole], bounds[hole + 1]))
      Refuse(*this, Nesting::HoleOutside);
}

template <class T>
bool Area<T>::ContourEnclosesVertices(int chainFirst, int chainEnd, int vertexFirst, int vertexEnd) const {
  const std::size_t dimension = static_cast<std::size_t>(Dimension());
  for (int i = vertexFirst; i < vertexEnd; ++i) {
    const T w = WindingSum(Lines, chainFirst, chainEnd, VertexOf(*Lines.at(i))->Coordinates, dimension);
    if (std::fabs(std::fabs(w) - 2 * std::numbers::pi) > 1e-6) return false;
  }
  return true;
}

template void Area<double>::OrientContours();
template void Area<double>::CheckFreeContours();
template bool Area<double>::ContourEnclosesVertices(int, int, int, int) const;

}  // namespace talu
