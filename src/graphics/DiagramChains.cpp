/*
 * Groups lines into chains by looking up which line ends share a point, and separately reduces a
 * sampled diagram to the stretches worth a label. FindBarChains first indexes ends and blocked
 * points, then walks each chain back to its start and forward again, with one joint test for both
 * directions that compares bar headings. FindChainExtremes uses none of this: it merges samples
 * into stretches, then compares neighbours. Nothing is kept between calls.
 */
#include "graphics/DiagramChains.h"

#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace talu {

std::string DiagramValueText(double value, bool longFormat) {
  return FormatNumber(std::fabs(value), 0, longFormat ? 6 : 4);
}

namespace {

// Two lines whose bars meet at a smaller angle than about 11 degrees carry one diagram on.
constexpr double StraightOn = 0.98;

// The direction of a walk along the line's bars as it leaves the line (entering clear) or enters
// it (entering set) through its last point or its first; none for a line without bars.
template <class T>
std::vector<T> Heading(const Line<T>& line, bool atLast, bool entering) {
  if (line.Elements.empty()) return {};
  const auto* bar = dynamic_cast<const ElementMatrixBar<T>*>(atLast ? line.Elements.back() : line.Elements.front());
  if (bar == nullptr || bar->Axes.empty()) return {};
  std::vector<T> heading = bar->Axes.front();
  // The first axis is taken as running from the line's first point to its last, so it is turned
  // round when the walk leaves through the first point or enters through the last.
  if (atLast == entering)
    for (T& c : heading) c = -c;
  return heading;
}

template <class T>
T HeadingDot(const std::vector<T>& a, const std::vector<T>& b) {
  // A missing heading gives 0, which is below StraightOn, so a line without usable bars joins
  // nothing.
  if (a.empty() || a.size() != b.size()) return 0;
  T sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * b[k];
  return sum;
}

}  // namespace

template <class T>
std::vector<std::vector<ChainLink>> FindBarChains(const std::vector<const Line<T>*>& lines,
                                                  const std::vector<const Point<T>*>& stops) {
  using End = std::pair<std::size_t, bool>;  // a line and whether at its last point
  const auto open = [&](std::size_t i) {
    const auto& points = lines[i]->Points;
    return points.size() >= 2 && points.front() != points.back();
  };
  // Must be complete before any joint is tested, because a line later in the list may still pass
  // through a point. Points match by address, not by coordinates.
  std::unordered_set<const Point<T>*> blocked(stops.begin(), stops.end());
  std::unordered_map<const Point<T>*, std::vector<End>> ends;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& points = lines[i]->Points;
    if (!open(i)) {
      blocked.insert(points.begin(), points.end());
      continue;
    }
    ends[points.front()].push_back({i, false});
    ends[points.back()].push_back({i, true});
    blocked.insert(points.begin() + 1, points.end() - 1);
  }
  // The end of another line that the line's end meets, when they join there.
  const auto joined = [&](std::size_t i, bool atLast) -> std::optional<End> {
    if (!open(i)) return std::nullopt;
    const Point<T>* point = atLast ? lines[i]->Points.back() : lines[i]->Points.front();
    const auto found = ends.find(point);
    // With three ends at one point the count is 3, so none of them join, not even two that are in
    // line.
    if (blocked.contains(point) || found == ends.end() || found->second.size() != 2) return std::nullopt;
    const End other = found->second[0] == End{i, atLast} ? found->second[1] : found->second[0];
    // Written as a negated >= so that a NaN heading also refuses the joint.
    if (other.first == i || IsFrame(lines[i]->ElementKind) != IsFrame(lines[other.first]->ElementKind) ||
        !(HeadingDot(Heading(*lines[i], atLast, false), Heading(*lines[other.first], other.second, true)) >= StraightOn))
      return std::nullopt;
    return other;
  };
  std::vector<bool> taken(lines.size(), false);
  std::vector<std::vector<ChainLink>> chains;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (taken[i]) continue;
    // Back to the chain's first line: a link walked forwards is entered at its first point.
    ChainLink first{i, false};
    // In a ring 0, 1, 2 the walk from 0 goes back to 2, then 1, and stops on meeting 0 again, so
    // the chain reads 1, 2, 0.
    for (std::size_t steps = 0; steps < lines.size(); ++steps) {
      const std::optional<End> before = joined(first.Line, first.Reversed);
      if (!before || before->first == i) break;
      // Meeting the earlier line at its last point means it was walked forwards, hence the
      // negation.
      first = {before->first, !before->second};
    }
    std::vector<ChainLink>& chain = chains.emplace_back();
    for (ChainLink link = first;;) {
      chain.push_back(link);
      taken[link.Line] = true;
      const std::optional<End> after = joined(link.Line, !link.Reversed);
      if (!after || taken[after->first]) break;
      link = {after->first, after->second};
    }
  }
  return chains;
}

template <class T>
std::vector<DiagramExtreme> FindChainExtremes(const std::vector<T>& arcs, const std::vector<T>& values, T tolerance) {
  std::vector<DiagramExtreme> stretches;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Compared with the stretch's first sample, not the previous one, so a slow drift cannot
    // stretch it without limit.
    if (stretches.empty() || std::fabs(values[i] - values[stretches.back().First]) > tolerance) {
      stretches.push_back({i, i, i, false});
      continue;
    }
    DiagramExtreme& last = stretches.back();
    last.Last = i;
    if (std::fabs(values[i]) > std::fabs(values[last.Peak])) last.Peak = i;
  }
  if (stretches.empty()) return {};
  const T length = arcs.back() - arcs.front();
  const auto value = [&](std::size_t j) { return values[stretches[j].First]; };
  std::vector<DiagramExtreme> extremes;
  for (std::size_t j = 0; j < stretches.size(); ++j) {
    DiagramExtreme stretch = stretches[j];
    if (!(std::fabs(values[stretch.Peak]) > tolerance)) continue;
    const bool first = j == 0, last = j + 1 == stretches.size();
    // A lone stretch passes both tests, so a constant diagram is kept. For 0, 5, 11.25, 5, 0 only
    // 11.25 remains: the end zeros pass as minima but were dropped above.
    const bool above = (first || value(j) > value(j - 1)) && (last || value(j) > value(j + 1));
    const bool below = (first || value(j) < value(j - 1)) && (last || value(j) < value(j + 1));
    if (!above && !below) continue;
    stretch.Middle = arcs[stretch.Last] - arcs[stretch.First] > length / 10;
    extremes.push_back(stretch);
  }
  return extremes;
}

template std::vector<std::vector<ChainLink>> FindBarChains(const std::vector<const Line<double>*>&,
                                                           const std::vector<const Point<double>*>&);
template std::vector<DiagramExtreme> FindChainExtremes(const std::vector<double>&, const std::vector<double>&, double);

}  // namespace talu
