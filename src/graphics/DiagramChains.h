// What the value labels of the bar diagrams are found on: chains of bar lines that carry one
// diagram end to end, the extremes of a diagram sampled along a chain, and the text of a value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace talu {

template <class T>
class Line;
template <class T>
class Point;

// A value as a diagram labels it: its magnitude to four significant digits (six in the long
// format), trailing zeros dropped, so that 9 × 10 × 4² / 128 reads 11.25.
std::string DiagramValueText(double value, bool longFormat);

// Values of a diagram nearer than this share of its largest magnitude are equal, and a value as
// near to zero is zero: round-off of any load's size stays below it.
inline constexpr double DiagramRelativeTolerance = 1e-6;

// A line of a chain, walked from its last point to its first when Reversed.
struct ChainLink {
  std::size_t Line = 0;  // index in the list given
  bool Reversed = false;
};

// The chains of the lines: lines joined end to end at a point where the two of them end, of one
// kind (rigid or pin-jointed), their bars meeting nearly straight on, and no other line of the list
// ends or passes, nor lies a stop. Every line is in one chain; a closed line, or one with fewer
// than two points, is a chain alone; a ring of lines is cut at one of its joints.
template <class T>
std::vector<std::vector<ChainLink>> FindBarChains(const std::vector<const Line<T>*>& lines,
                                                  const std::vector<const Point<T>*>& stops);

// A stretch of a diagram's samples that a label names: the samples First..Last, all equal, with
// the one of largest magnitude at Peak; Middle when the stretch is long enough to be labelled at
// its middle (a constant force) rather than at its peak.
struct DiagramExtreme {
  std::size_t First = 0, Last = 0, Peak = 0;
  bool Middle = false;
};

// The extremes of a diagram given by its samples in order along a chain (their arc lengths and
// signed values, a jump as two samples at one arc length): each stretch of equal samples (within
// tolerance of its first) that is larger than both stretches beside it or smaller than both, a
// stretch at an end of the chain compared with its one neighbour; stretches whose values are zero
// (within tolerance) are left out. Middle is set for a stretch longer than a tenth of the chain.
template <class T>
std::vector<DiagramExtreme> FindChainExtremes(const std::vector<T>& arcs, const std::vector<T>& values, T tolerance);

}  // namespace talu
