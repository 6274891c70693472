// Placement of a line's nodes along its natural coordinate and the steps of node making that every
// shaped line shares.
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "base/Error.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "expression/ExpressionEvaluator.h"
#include "geometry/Line.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;

// Grows only: a count from an int that is negative fails as a length error.
std::size_t Count(long long n) { return n < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(n); }

// Every retained value of the set's evaluator computed again at the line parameter x1.
template <class T>
void SetLineParameter(PropertySet<T>& set, T x1) {
  ExpressionEvaluator<T>& evaluator = *set.Evaluator;
  evaluator.Values.at(ExpressionEvaluator<T>::IndexX1) = x1;
  evaluator.ReevaluateAll(nullptr, nullptr);
}

}  // namespace

template <class T>
T Line<T>::SizeFromDivisions() const {
  const T h = ComputeLength(1) / std::max(Divisions, 1);
  return h * std::min(std::sqrt(SpacingRatio), 1 / std::sqrt(SpacingRatio));
}

template <class T>
void Line<T>::PlaceNodesByDivisions(int order, std::vector<T>& out) {
  const int p = order;
  int n = Divisions;
  out.assign(Count(static_cast<long long>(n) * p + 1), 0);
  if (RequiredPositions.empty()) {
    const int last = n * p;
    if (std::fabs(SpacingRatio - 1) <= Epsilon) {
      const int pointCount = static_cast<int>(Points.size());
      if (Type == LineTypeSpline && pointCount > 1 && n % (pointCount - 1) == 0) {
        // A node on every inner point: find its ξ by bisection on the distance to the point.
        const int s = last / (pointCount - 1);
        out.at(0) = -1;
        out.at(static_cast<std::size_t>(last)) = 1;
        std::vector<T> position(static_cast<std::size_t>(Dimension()), 0);
        const auto& lastPoint = Points.back()->Coordinates;
        for (int k = 1; k <= pointCount - 2; ++k) {
          const auto& point = Points[static_cast<std::size_t>(k)]->Coordinates;
          T lo = out.at(static_cast<std::size_t>((k - 1) * s));
          T hi = 1;
          T dlo = StraightDistance(point, Points[static_cast<std::size_t>(k - 1)]->Coordinates);
          T dhi = StraightDistance(point, lastPoint);
          const T total = dlo + dhi;
          T& node = out.at(static_cast<std::size_t>(k * s));
          for (int iteration = 0; iteration < 100; ++iteration) {
            const T mid = (lo + hi) / 2;
            node = mid;
            ComputePosition(mid, position);
            const T gap = StraightDistance(point, position);
            if (gap / total < 1e-6) break;
            if (dlo < dhi) {
              hi = mid;
              dhi = gap;
            } else {
              lo = mid;
              dlo = gap;
            }
          }
        }
        for (int k = 1; k <= pointCount - 1; ++k) {
          const T start = out[static_cast<std::size_t>((k - 1) * s)];
          const T end = out[static_cast<std::size_t>(k * s)];
          for (int i = 1; i < s; ++i) out[static_cast<std::size_t>((k - 1) * s + i)] = start + i * (end - start) / s;
        }
      } else {
        for (int k = 0; k <= last; ++k) out.at(static_cast<std::size_t>(k)) = static_cast<T>(2 * k) / last - 1;
      }
    } else {
      // Graded: each element g times as long as the one before, the last ρ times the first.
      out.at(0) = -1;
      out.at(static_cast<std::size_t>(last)) = 1;
      if (n > 1) {
        const T g = std::pow(SpacingRatio, 1 / static_cast<T>(n - 1));
        out.at(static_cast<std::size_t>(p)) = 2 * (1 - g) / (1 - std::pow(g, n)) - 1;
        for (int k = 2; k <= n - 1; ++k) {
          const T before = out[static_cast<std::size_t>((k - 1) * p)];
          const T beforeThat = out[static_cast<std::size_t>((k - 2) * p)];
          out[static_cast<std::size_t>(k * p)] = before + g * (before - beforeThat);
        }
      }
      for (int e = 0; e < n && p > 1; ++e) {
        const T a = out[static_cast<std::size_t>(e * p)];
        const T b = out[static_cast<std::size_t>((e + 1) * p)];
        if (p == 2) {
          out[static_cast<std::size_t>(e * p + 1)] = (a + b) / 2;
        } else {
          out[static_cast<std::size_t>(e * p + 1)] = a + (b - a) / 3;
          out[static_cast<std::size_t>(e * p + 2)] = a + 2 * (b - a) / 3;
        }
      }
    }
  } else {
    const auto& r = RequiredPositions;
    const int m = static_cast<int>(r.size()) - 1;
    if (n < m) {
      if (!IsFrame(ElementKind))
        throw Error<std::string>(ErrorCodeData, "Error en mallado: Línea [", Number,
                                 "] con número de divisiones insuficiente");
      n = m;
      Divisions = m;
      out.assign(Count(static_cast<long long>(m) * p + 1), 0);
    }
    // Every interval gets one element, then the longest per element gains one, first on ties.
    std::vector<int> counts(Count(m), 1);
    for (int total = m; total < n; ++total) {
      std::size_t widest = 0;
      for (std::size_t i = 1; i < counts.size(); ++i)
        if ((r.at(i + 1) - r[i]) / counts[i] > (r.at(widest + 1) - r[widest]) / counts[widest]) widest = i;
      ++counts.at(widest);
    }
    out.at(0) = -1;
    std::size_t interval = 0;
    int element = 0;
    for (int k = 1; k < n * p; ++k) {
      const T from = r.at(interval);
      const T width = r.at(interval + 1) - from;
      const int count = counts.at(interval);
      if (k % p != 0) {
        out[static_cast<std::size_t>(k)] = from + width * (element + static_cast<T>(k % p) / p) / count;
        continue;
      }
      if (element + 1 == count) {
        ++interval;
        element = 0;
      } else {
        ++element;
      }
      out[static_cast<std::size_t>(k)] =
          r.at(interval) + element * (r.at(interval + 1) - r.at(interval)) / counts.at(interval);
    }
    out.at(static_cast<std::size_t>(n * p)) = 1;
  }
  // Drop a node that lands on the one before it.
  for (std::size_t k = 0; k + 1 < out.size(); ++k)
    if (std::fabs(out[k] - out[k + 1]) < 1e-9) out.erase(out.begin() + static_cast<std::ptrdiff_t>(k + 1));
}

template <class T>
void Line<T>::PlaceNodesBySizes(const std::vector<T>& positions, const std::vector<T>& sizes, int order,
                                std::vector<T>& out) const {
  const auto& r = positions;
  const auto& S = sizes;
  const int p = order;
  out.clear();
  bool allLarge = true;
  for (std::size_t i = 0; i < r.size(); ++i) allLarge = allLarge && S.at(i) >= 2.0;
  if (allLarge) {
    if (r.size() == 3 && p != 2) {
      for (int j = 0; j <= p; ++j) out.push_back(r[0] + (r[1] - r[0]) * j / p);
      for (int j = 1; j <= p; ++j) out.push_back(r[1] + (r[2] - r[1]) * j / p);
    } else {
      for (int j = 0; j <= p; ++j) out.push_back(r.at(0) + (r.back() - r.at(0)) * j / p);
    }
    return;
  }
  // Two fronts grow from the ends of every interval until they meet, then are scaled to fit.
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    const T h = r[i + 1] - r[i];
    const T sizeStart = S.at(i);
    const T sizeEnd = S.at(i + 1);
    std::vector<T> fromStart{0};
    std::vector<T> fromEnd{0};
    while (fromStart.back() + fromEnd.back() < h) {
      const T a = fromStart.back();
      const T b = fromEnd.back();
      const bool growStart =
          fromStart.size() != fromEnd.size() ? fromStart.size() < fromEnd.size() : sizeStart <= sizeEnd;
      const T e = growStart ? sizeStart + (sizeEnd - sizeStart) * a / h : sizeEnd + (sizeStart - sizeEnd) * b / h;
      // A front that cannot advance would never meet the other one.
      if (!(e > 0))
        throw Error<std::string>(ErrorCodeData, "Error en mallado: Línea [", Number,
                                 "] con tamaño de elemento no positivo");
      auto& front = growStart ? fromStart : fromEnd;
      const T base = growStart ? a : b;
      for (int j = 1; j <= p; ++j) front.push_back(base + e * j / p);
    }
    const T t = h / (fromStart.back() + fromEnd.back());
    for (std::size_t k = i == 0 ? 0 : 1; k < fromStart.size(); ++k) out.push_back(r[i] + fromStart[k] * t);
    for (std::size_t k = fromEnd.size() - 1; k-- > 0;) out.push_back(r[i + 1] - fromEnd[k] * t);
  }
}

template <class T>
void Line<T>::CheckSizes(const std::vector<Point<T>*>& needed) const {
  for (const Point<T>* point : needed)
    if (Point<T>::IsUnsetSize(point->Size))
      throw Error<std::string>(ErrorCodeData, "Error en mallado: Línea [", Number,
                               "] sin número de divisiones definido o Punto [", point->Number, "] sin tamaño definido");
}

template <class T>
Node<T>* Line<T>::MakeNode(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, T xi,
                           const std::vector<T>& coordinates) {
  try {
    auto node = std::make_unique<::talu::Node<T>>(Dimension(), dofs, results, states, properties);
    node->Natural = xi;
    for (std::size_t i = 0; i < node->Coordinates.size(); ++i) node->Coordinates[i] = coordinates.at(i);
    nodes.push_back(std::move(node));
  } catch (const std::bad_alloc&) {
    throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando línea");
  }
  return nodes.back().get();
}

template <class T>
void Line<T>::StartNodeList(const Point<T>& last) {
  Nodes.assign(Naturals.size(), nullptr);
  Nodes.at(0) = Points.at(0)->Node;
  Nodes.back() = last.Node;
}

template <class T>
void Line<T>::BuildElementNodes(int order) {
  const std::size_t p = static_cast<std::size_t>(order);
  const std::size_t count = (Nodes.size() - 1) / p;
  ElementNodes.assign(count, {});
  for (std::size_t e = 0; e < count; ++e) {
    auto& list = ElementNodes[e];
    list.push_back(Nodes.at(e * p));
    list.push_back(Nodes.at((e + 1) * p));
    for (std::size_t k = 1; k < p; ++k) list.push_back(Nodes.at(e * p + k));
  }
}

template <class T>
bool Line<T>::WriteSingleSetProperties() {
  if (PropertySets.empty()) return true;
  if (PropertySets.size() > 1) return false;
  PropertySet<T>& set = *PropertySets[0];
  for (std::size_t j = 0; j < Nodes.size(); ++j) {
    if (set.DependsOnX1) SetLineParameter(set, (Naturals.at(j) + 1) / 2);
    Nodes[j]->Properties = set.Values;
  }
  return true;
}

template <class T>
void Line<T>::InterpolateVertexProperties(int order) {
  // Start and end values only: a third set has no place in the two-node interpolation.
  if (PropertySets.size() > 2) throw std::out_of_range("a line interpolates between two property sets");
  const auto& first = PropertySets[0]->Values;
  const auto& second = PropertySets[1]->Values;
  for (std::size_t j = 0; j < Nodes.size(); j += static_cast<std::size_t>(order)) {
    const T xi = Naturals.at(j);
    auto& values = Nodes[j]->Properties;
    values.resize(first.size());
    for (std::size_t i = 0; i < first.size(); ++i) values[i] = (1 - xi) / 2 * first[i] + (1 + xi) / 2 * second.at(i);
  }
}

// The line's other members are instantiated with the class in Line.cpp.
template void Line<double>::PlaceNodesByDivisions(int, std::vector<double>&);
template double Line<double>::SizeFromDivisions() const;
template void Line<double>::PlaceNodesBySizes(const std::vector<double>&, const std::vector<double>&, int,
                                              std::vector<double>&) const;
template void Line<double>::CheckSizes(const std::vector<Point<double>*>&) const;
template Node<double>* Line<double>::MakeNode(NodeOwnerList<double>&, int, int, int, int, double,
                                              const std::vector<double>&);
template void Line<double>::StartNodeList(const Point<double>&);
template void Line<double>::BuildElementNodes(int);
template bool Line<double>::WriteSingleSetProperties();
template void Line<double>::InterpolateVertexProperties(int);

}  // namespace talu
