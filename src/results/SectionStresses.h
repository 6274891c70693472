// Stresses in the cross-section of a bar line and the search for the most stressed section.
#pragma once

#include <vector>

#include "base/ProgressCallback.h"

namespace talu {

template <class T>
class Fem;
template <class T>
class Line;

template <class T>
struct SectionStress {
  T Normal = 0;
  T Tangential1 = 0;
  T Tangential2 = 0;
  T Equivalent = 0;  // von Mises: sqrt(σ² + 3(τ1² + τ2²))
};

// The stresses at one point of the cross-section of the bar that holds the arc length: relative
// height 0 is the upper extreme fibre and 1 the lower one, relative width runs across the width.
// σ = N/A + M y / I, y from the centroid; a set without a name, or a bar without a second moment,
// gives N/A alone. The shear follows the section's shape: parabolic in rectangles and circles,
// the web's mean value inside a catalogue profile's web.
template <class T>
SectionStress<T> ComputeSectionStresses(const Line<T>& line, T arcLength, T axial, T shear, T bending, T relativeHeight,
                                        T relativeWidth);

struct SectionSearch {
  double Position = 0;
  double Axial = 0;
  double Shear = 0;
  double Bending = 0;
  double Stress = -1;
};

// A bar line with elements that the user's selection of bar lines keeps: every one while no
// selection exists (Fem::LinesSelected), else those marked Line::Selected.
template <class T>
bool IsBarLineInSelection(const Fem<T>& fem, const Line<T>& line);

// Searches the bar lines of kinds 2 to 12 (all that the selection keeps when lineIndex is -1,
// else that one) at 101 equal
// steps (the two ends of a pin-jointed line) and at their axial and bending extremes for the
// largest von Mises stress of the two extreme fibres; forces within 1e-6 × the stress scale count
// as zero. lineIndex becomes the index in Fem::Lines of the line found, and stays when no
// position was examined. callback, when given, hears the lines reached, as the listing's rows
// (ReportListingProgress).
template <class T>
SectionSearch FindSectionMostStressed(const Fem<T>& fem, int state, int& lineIndex,
                                      ProgressCallback callback = nullptr);

}  // namespace talu
