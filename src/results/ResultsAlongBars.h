// Results of a whole bar line of a plane model, measured by arc length along its chain of bar
// elements from the line's first point: diagram extremes and zeros, the transverse deflection and
// the point at an arc length. They read the analysed model and change nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace talu {

template <class T>
class Line;
template <class T>
class Element;
template <class T>
class ElementMatrixBar;

// The bar of the line's chain that holds arc length s, with s's abscissa within it (not clamped:
// beyond the end it lies past the last bar's end). Every element of the line must be a bar.
template <class T>
ElementMatrixBar<T>& LocateBarAtArcLength(const Line<T>& line, T s, T& abscissa);

// The sum of the lengths of the line's bars.
template <class T>
T ComputeBarChainLength(const Line<T>& line);

// The line's chain of bars taken once, for searches that locate many arc lengths along one line:
// Locate and Length answer as LocateBarAtArcLength and ComputeBarChainLength do.
template <class T>
class BarChain {
 public:
  explicit BarChain(const Line<T>& line);
  ElementMatrixBar<T>& Locate(T s, T& abscissa) const;
  T Length() const { return length_; }

 private:
  std::vector<ElementMatrixBar<T>*> bars_;
  T length_ = 0;
};

// Candidate slots, three parallel vectors sized by the caller: a null element marks an empty slot.
// Extremes: slot 0 holds the overall extreme of end-result component `component`; the interior
// candidates follow in decreasing magnitude. Three-dimensional lines give no candidate.
template <class T>
void FindDiagramExtremes(const Line<T>& line, int state, int component, std::vector<T>& values,
                         std::vector<T>& positions, std::vector<Element<T>*>& elements);

// The slots that a search of the line's extremes or zeros can fill: slots beyond them stay empty,
// so slots sized to the smaller of these and a caller's count give that count's answer.
template <class T>
std::size_t DiagramSearchSlots(const Line<T>& line);

// Zeros of the component's diagram from slot 0 in increasing position; values hold the abscissa of
// each zero within its bar.
template <class T>
void FindDiagramZeros(const Line<T>& line, int state, int component, std::vector<T>& values, std::vector<T>& positions,
                      std::vector<Element<T>*>& elements);

// The transverse deflection at arc length 0 and at the chain's length, and its interior extreme
// with the extreme's arc length (0 and -1 when there is none).
template <class T>
void FindDeflectionExtreme(const Line<T>& line, int state, T& start, T& end, T& extreme, T& extremePosition);

// The point of the chain of bars at arc length s, interpolated along the bar that holds it.
template <class T>
void EvaluateAtArcLength(const Line<T>& line, T s, std::vector<T>& out);

}  // namespace talu
