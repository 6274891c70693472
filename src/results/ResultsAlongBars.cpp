#include "results/ResultsAlongBars.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"

namespace talu {

namespace {

constexpr double Tolerance = 1e-6;
constexpr double Epsilon = 2.220446049250313e-16;
constexpr int BarSlots = 10;

template <class T>
ElementMatrixBar<T>& BarOf(Element<T>* element) {
  auto* bar = dynamic_cast<ElementMatrixBar<T>*>(element);
  if (bar == nullptr) throw std::invalid_argument("bar results asked of an element that is not a bar");
  return *bar;
}

template <class T>
T EndValue(Element<T>* element, int state, int end, int component) {
  return element->NodeStresses.at(state).at(end).at(component);
}

template <class T>
bool IsSpatialLine(const Line<T>& line) {
  return !line.Points.empty() && line.Points.front()->Coordinates.size() == 3;
}

// The largest end-value magnitude of the component over the line's bars.
template <class T>
T ComponentScale(const Line<T>& line, int state, int component) {
  T scale = 0;
  for (Element<T>* element : line.Elements)
    scale = std::max(
        {scale, std::fabs(EndValue(element, state, 0, component)), std::fabs(EndValue(element, state, 1, component))});
  return scale;
}

template <class T>
struct Slots {
  std::vector<T>& values;
  std::vector<T>& positions;
  std::vector<Element<T>*>& elements;

  std::size_t Size() const { return elements.size(); }
  void Write(std::size_t i, T value, T position, Element<T>* element) {
    values.at(i) = value;
    positions.at(i) = position;
    elements.at(i) = element;
  }
  void Empty(std::size_t i, T emptyValue) { Write(i, emptyValue, T(-1), nullptr); }
  void Swap(std::size_t a, std::size_t b) {
    std::swap(values.at(a), values.at(b));
    std::swap(positions.at(a), positions.at(b));
    std::swap(elements.at(a), elements.at(b));
  }
  // Moves the slots among [first, last) that are not dropped forward, keeping their order; the
  // dropped ones, already emptied, follow them.
  void Compact(std::size_t first, std::size_t last, const std::vector<bool>& dropped) {
    std::size_t to = first;
    for (std::size_t from = first; from < last; ++from)
      if (!dropped[from]) {
        if (from != to) Swap(from, to);
        ++to;
      }
  }
};

// The next free slot advances unless it is the last one, which later candidates overwrite.
inline void Advance(std::size_t& i, std::size_t size) {
  if (i + 1 < size) ++i;
}

// Diagram slope or curvature changes sign, or exactly one of the two measures is significant.
template <class T>
bool SignChanges(T first, T second) {
  return (first < -Tolerance && second > Tolerance) || (first - Tolerance > Epsilon && second - Tolerance < -Epsilon) ||
         ((std::fabs(first) > Tolerance) != (std::fabs(second) > Tolerance));
}

// The index of the bar of a chain of count bars (count > 0) that holds arc length s: the first
// among all but the last whose end lies at or beyond s, else the last; before becomes the arc
// length at its start.
template <class T, class BarAt>
std::size_t LocateInChain(std::size_t count, const BarAt& barAt, T s, T& before) {
  before = 0;
  for (std::size_t j = 0; j + 1 < count; ++j) {
    const T length = barAt(j).Length;
    if (before + length >= s) return j;
    before += length;
  }
  return count - 1;
}

}  // namespace

template <class T>
ElementMatrixBar<T>& LocateBarAtArcLength(const Line<T>& line, T s, T& abscissa) {
  const auto& bars = line.Elements;
  if (bars.empty()) throw std::invalid_argument("bar results asked of a line without bars");
  T before;
  ElementMatrixBar<T>& bar =
      BarOf(bars[LocateInChain(bars.size(), [&](std::size_t j) -> ElementMatrixBar<T>& { return BarOf(bars[j]); }, s,
                               before)]);
  abscissa = s - before;
  return bar;
}

template <class T>
T ComputeBarChainLength(const Line<T>& line) {
  T length = 0;
  for (Element<T>* element : line.Elements) length += BarOf(element).Length;
  return length;
}

template <class T>
BarChain<T>::BarChain(const Line<T>& line) {
  for (Element<T>* element : line.Elements) {
    bars_.push_back(&BarOf(element));
    length_ += bars_.back()->Length;
  }
}

template <class T>
ElementMatrixBar<T>& BarChain<T>::Locate(T s, T& abscissa) const {
  if (bars_.empty()) throw std::invalid_argument("bar results asked of a line without bars");
  T before;
  ElementMatrixBar<T>& bar =
      *bars_[LocateInChain(bars_.size(), [this](std::size_t j) -> ElementMatrixBar<T>& { return *bars_[j]; }, s,
                           before)];
  abscissa = s - before;
  return bar;
}

template <class T>
void FindDiagramExtremes(const Line<T>& line, int state, int component, std::vector<T>& values,
                         std::vector<T>& positions, std::vector<Element<T>*>& elements) {
  Slots<T> slots{values, positions, elements};
  const std::size_t n = slots.Size();
  for (std::size_t i = 0; i < n; ++i) slots.Empty(i, 0);
  if (n < 2 || IsSpatialLine(line) || line.Elements.empty()) return;
  const int k = component;
  const auto& bars = line.Elements;
  T scale = ComponentScale(line, state, k);
  if (scale <= Tolerance) {
    // A moment diagram that starts at zero still grows from the start shear.
    if (k != 2) return;
    const T shear = std::fabs(EndValue(bars.front(), state, 0, 1));
    if (shear <= Tolerance) return;
    scale = shear * BarOf(bars.front()).Length;
  }
  const std::size_t pointCount = line.Points.size();
  std::size_t i = 1;
  T a = 0;
  std::vector<T> barValues(BarSlots), barPositions(BarSlots);
  for (std::size_t j = 0; j < bars.size(); ++j) {
    ElementMatrixBar<T>& bar = BarOf(bars[j]);
    bar.FindForceExtremes(state, k, barValues, barPositions);
    if (std::fabs(barValues.at(0)) > std::fabs(values[0]))
      slots.Write(0, barValues[0], barPositions.at(0) + a, bars[j]);
    for (int e = 1; e < BarSlots; ++e)
      if (barPositions.at(e) > 0) {
        slots.Write(i, barValues.at(e), barPositions[e] + a, bars[j]);
        Advance(i, n);
      }
    if (j > 0) {
      const T M = EndValue(bars[j - 1], state, 0, k), N = EndValue(bars[j - 1], state, 1, k);
      const T O = EndValue(bars[j], state, 0, k), P = EndValue(bars[j], state, 1, k);
      const T Q = j + 1 < bars.size() ? EndValue(bars[j + 1], state, 1, k) : T(0);
      enum { None, AtJunction, AtEnd } record = None;
      if (pointCount == 2 && (std::fabs(M) > Tolerance || std::fabs(N) > Tolerance || std::fabs(O) > Tolerance ||
                              std::fabs(P) > Tolerance))
        if (SignChanges(M + N, O + P)) record = AtJunction;
      if (record == None && std::fabs(N + O) / scale > 0.1)
        record = (pointCount == 2 || std::fabs(O) > std::fabs(P)) ? AtJunction : AtEnd;
      if (record == None && pointCount >= 3 && j + 1 < bars.size() &&
          !(std::fabs(N) <= Tolerance && std::fabs(P) <= Tolerance && std::fabs(Q) <= Tolerance)) {
        const T d1 = N - P, d2 = P - Q;
        if (SignChanges(d1, d2) && std::min(d2, -d1) / std::max(d2, -d1) > Tolerance)
          record = std::fabs(O) > std::fabs(P) ? AtJunction : AtEnd;
      }
      if (record != None) {
        T value, position;
        if (record == AtJunction) {
          if (k == 1)
            value = std::fabs(N) > std::fabs(O) ? -N : O;
          else
            value = std::fabs(N) > std::fabs(O) ? N : -O;
          position = a;
        } else {
          value = k == 1 ? -P : P;
          position = a + bar.Length;
        }
        slots.Write(i, value, position, bars[j]);
        if (std::fabs(value) > std::fabs(values[0])) slots.Write(0, value, position, bars[j]);
        Advance(i, n);
      }
    }
    a += bar.Length;
  }
  const T length = a;
  const T margin = 0.05 / static_cast<T>(pointCount - 1) * length;
  if (positions[0] > margin && positions[0] < length - margin &&
      std::fabs(std::fabs(values[0]) - std::fabs(EndValue(bars.back(), state, 1, k))) > 1e-6 && i < n) {
    slots.Write(i, values[0], positions[0], elements[0]);
    ++i;
  }
  if (i < 2) return;
  std::vector<bool> dropped(n, false);
  for (std::size_t m = 1; m < i; ++m) {
    if (positions[m] < margin || positions[m] > length - margin)
      dropped[m] = true;
    else if (m >= 2 && std::fabs(positions[m] - positions[m - 1]) < margin)
      dropped[std::fabs(values[m]) > std::fabs(values[m - 1]) ? m - 1 : m] = true;
  }
  for (std::size_t m = 1; m < i; ++m)
    if (dropped[m]) slots.Empty(m, 0);
  if (i < 3) return;
  slots.Compact(1, i, dropped);
  for (std::size_t p = 1; p + 1 < i; ++p)
    for (std::size_t q = p + 1; q < i; ++q)
      if (std::fabs(values[q]) > std::fabs(values[p])) slots.Swap(p, q);
}

template <class T>
std::size_t DiagramSearchSlots(const Line<T>& line) {
  // Per bar its own candidates and one at its start; the overall extreme's slot and its copy.
  return line.Elements.size() * (BarSlots + 1) + 2;
}

template <class T>
void FindDiagramZeros(const Line<T>& line, int state, int component, std::vector<T>& values, std::vector<T>& positions,
                      std::vector<Element<T>*>& elements) {
  Slots<T> slots{values, positions, elements};
  const std::size_t n = slots.Size();
  for (std::size_t i = 0; i < n; ++i) slots.Empty(i, -1);
  if (n < 1 || IsSpatialLine(line) || line.Elements.empty()) return;
  const int k = component;
  const T scale = ComponentScale(line, state, k);
  if (scale <= Tolerance) return;
  const auto& bars = line.Elements;
  const auto significant = [](T v) { return std::fabs(v) <= Tolerance ? T(0) : v; };
  std::size_t j = 0;
  T a = 0;
  std::vector<T> barZeros(BarSlots);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    ElementMatrixBar<T>& bar = BarOf(bars[b]);
    bar.FindForceZeros(state, k, barZeros);
    for (T x : barZeros)
      if (std::fabs(x + 1) > Epsilon) {
        slots.Write(j, x, x + a, bars[b]);
        Advance(j, n);
      }
    if (b > 0) {
      const T e = significant(EndValue(bars[b - 1], state, 1, k)), w0 = significant(EndValue(bars[b - 1], state, 0, k));
      const T f = significant(EndValue(bars[b], state, 0, k)), g = significant(EndValue(bars[b], state, 1, k));
      if (e * f >= 0 && (std::fabs(e) > 0.1 * scale || std::fabs(f) > 0.1 * scale || (w0 * e <= 0 && f * g <= 0))) {
        const bool atStart = e * f > 0 || e == 0 || f * g != 0 || (f == 0 && g == 0);
        const T x = atStart ? T(0) : bar.Length / (std::fabs(g / e) + 1);
        slots.Write(j, x, x + a, bars[b]);
        Advance(j, n);
      }
    }
    a += bar.Length;
  }
  if (j == 0) return;
  const T length = a;
  const T intervals = static_cast<T>(line.Points.size() - 1);
  const T endMargin = 0.01 / intervals * length, spacing = 0.05 / intervals * length;
  std::vector<bool> dropped(n, false);
  for (std::size_t r = 0; r < j; ++r) {
    if (positions[r] < endMargin || positions[r] > length - endMargin)
      dropped[r] = true;
    else if (r >= 1 && std::fabs(positions[r] - positions[r - 1]) < spacing)
      dropped[r] = true;
  }
  for (std::size_t r = 0; r < j; ++r)
    if (dropped[r]) slots.Empty(r, -1);
  if (j < 2) return;
  slots.Compact(0, j, dropped);
  for (std::size_t l = 0; l + 1 < j; ++l)
    for (std::size_t m = l + 1; m < j; ++m)
      if (positions[m] != -1 && positions[l] > positions[m]) slots.Swap(l, m);
}

template <class T>
void FindDeflectionExtreme(const Line<T>& line, int state, T& start, T& end, T& extreme, T& extremePosition) {
  const std::size_t dofs = std::max(2, BarOf(line.Elements.at(0)).DofsPerNode);
  std::vector<T> displacement(dofs);
  const BarChain<T> chain(line);
  const auto deflection = [&](T s) {
    T x;
    chain.Locate(s, x).ComputeDisplacementAt(state, x, displacement, true);
    return displacement.at(1);
  };
  const T length = chain.Length();
  start = deflection(0);
  end = deflection(length);
  extreme = 0;
  extremePosition = -1;
  T h = 0, m = 0;
  // One refinement: samples `first + k` over `denominator` of the length for k = 1 .. 199, the
  // window shifting after every test; returns at the first sample where the middle one is a turn.
  const auto scan = [&](long long first, T denominator, auto& onTurn) {
    for (int k = 1; k <= 199; ++k) {
      const T s = static_cast<T>(first + k) / denominator * length;
      const T v = deflection(s);
      if (k == 1) {
        h = v;
        continue;
      }
      if (k == 2) {
        m = v;
        continue;
      }
      const bool turn = (m - v) * (m - h) / (v * v) > 0;
      const T middle = m, middlePosition = static_cast<T>(first + k - 1) / denominator * length;
      h = m;
      m = v;
      if (turn) {
        onTurn(first + k, middle, middlePosition);
        return;
      }
    }
  };
  const auto recordFine = [&](long long, T middle, T middlePosition) {
    extreme = middle;
    extremePosition = middlePosition;
  };
  const auto refineMedium = [&](long long q, T, T) { scan(100 * q - 200, T(1000000), recordFine); };
  for (int i = 1; i <= 99; ++i) {
    const T u = deflection(static_cast<T>(i) / 100 * length);
    if (i == 1) {
      h = u;
      continue;
    }
    if (i == 2) {
      m = u;
      continue;
    }
    if (std::fabs(u) > 1e-9 && (m - u) * (m - h) / (u * u) > 1e-18 && std::fabs(m) > std::fabs(extreme)) {
      scan(100LL * i - 200, T(10000), refineMedium);
      continue;
    }
    h = m;
    m = u;
  }
}

template <class T>
void EvaluateAtArcLength(const Line<T>& line, T s, std::vector<T>& out) {
  T x;
  ElementMatrixBar<T>& bar = LocateBarAtArcLength(line, s, x);
  const auto& x0 = bar.NodeAt(0).Coordinates;
  const auto& x1 = bar.NodeAt(1).Coordinates;
  const T t = x / bar.Length;
  out.resize(x0.size());
  for (std::size_t i = 0; i < x0.size(); ++i) out[i] = (1 - t) * x0[i] + t * x1.at(i);
}

template ElementMatrixBar<double>& LocateBarAtArcLength(const Line<double>&, double, double&);
template double ComputeBarChainLength(const Line<double>&);
template class BarChain<double>;
template void FindDiagramExtremes(const Line<double>&, int, int, std::vector<double>&, std::vector<double>&,
                                  std::vector<Element<double>*>&);
template std::size_t DiagramSearchSlots(const Line<double>&);
template void FindDiagramZeros(const Line<double>&, int, int, std::vector<double>&, std::vector<double>&,
                               std::vector<Element<double>*>&);
template void FindDeflectionExtreme(const Line<double>&, int, double&, double&, double&, double&);
template void EvaluateAtArcLength(const Line<double>&, double, std::vector<double>&);

}  // namespace talu
