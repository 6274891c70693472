#include "results/SectionStresses.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "elements/ElementMatrixBar.h"
#include "elements/MaterialCatalogue.h"
#include "geometry/Line.h"
#include "model/Fem.h"
#include "results/ResultScales.h"
#include "results/ResultsListing.h"
#include "results/ResultsAlongBars.h"

namespace talu {

namespace {

constexpr int ExtremeSlots = 200;

// Height of the section and the distance of its upper fibre above the centroid; width and web.
struct SectionShape {
  enum Kind { AxialOnly, Rectangle, Circle, Profile } kind = AxialOnly;
  double height = 0, top = 0, width = 0, web = 0;
  bool webAtSide = false;
};

SectionShape ShapeOf(const std::string& name, double area, double inertia) {
  SectionShape shape;
  if (name.empty() || inertia <= 0 || area <= 0) return shape;
  if (name == "RECTANGULAR") {
    shape.kind = SectionShape::Rectangle;
    shape.height = std::sqrt(12 * inertia / area);
    shape.width = area / shape.height;
  } else if (name == "CIRCULAR" || name[0] == 'C') {
    shape.kind = SectionShape::Circle;
    shape.height = shape.width = std::sqrt(4 * area / std::numbers::pi);
  } else {
    const auto& names = CatalogSectionNames();
    for (std::size_t row = 0; row < names.size(); ++row)
      if (names[row] == name) {
        const auto& d = CatalogSectionDimensions().at(row);
        shape.kind = SectionShape::Profile;
        shape.height = d.at(0);
        shape.width = d.at(1);
        shape.web = name[0] == 'U' ? d.at(2) / 2 : d.at(2);
        shape.webAtSide = name[0] == 'U';
        // A T profile's centroid lies nearer its flange, which is its upper face.
        shape.top = name[0] == 'T' ? d.at(5) : shape.height / 2;
        if (name[0] == 'R') shape.kind = SectionShape::Rectangle;
        return shape;
      }
    return shape;
  }
  shape.top = shape.height / 2;
  return shape;
}

// The shape of the section of the bar, as its line names it.
template <class T>
SectionShape ShapeOfBar(const Line<T>& line, const ElementMatrixBar<T>& bar) {
  const std::string& name = line.PropertySets.empty() || line.PropertySets.front() == nullptr
                                ? std::string()
                                : line.PropertySets.front()->Name;
  return ShapeOf(name, std::max(bar.Properties.at(0), T(1e-15)), bar.Properties.size() > 1 ? bar.Properties[1] : T(0));
}

template <class T>
SectionStress<T> StressesInSection(const ElementMatrixBar<T>& bar, const SectionShape& shape, T axial, T shear,
                                   T bending, T relativeHeight, T relativeWidth) {
  const T area = std::max(bar.Properties.at(0), T(1e-15));
  const T inertia = bar.Properties.size() > 1 ? bar.Properties[1] : T(0);
  SectionStress<T> result;
  result.Normal = axial / area;
  if (shape.kind != SectionShape::AxialOnly) {
    const T y = shape.top - relativeHeight * shape.height;
    result.Normal += bending * y / inertia;
    const T ratio = shape.height > 0 ? 2 * y / shape.height : T(0);
    const T parabola = std::max(T(0), 1 - ratio * ratio);
    if (shape.kind == SectionShape::Rectangle) {
      result.Tangential1 = 1.5 * shear / area * parabola;
    } else if (shape.kind == SectionShape::Circle) {
      result.Tangential1 = 4.0 / 3.0 * shear / area * parabola;
    } else {
      const T across = relativeWidth * shape.width;
      const bool inWeb = shape.webAtSide ? across <= shape.web : std::fabs(across - shape.width / 2) <= shape.web / 2;
      if (inWeb && std::fabs(y) < shape.height / 2 && shape.web > 0)
        result.Tangential1 = shear / (shape.height * shape.web);
    }
  }
  result.Equivalent = std::sqrt(result.Normal * result.Normal + 3 * (result.Tangential1 * result.Tangential1 +
                                                                     result.Tangential2 * result.Tangential2));
  return result;
}

}  // namespace

template <class T>
SectionStress<T> ComputeSectionStresses(const Line<T>& line, T arcLength, T axial, T shear, T bending, T relativeHeight,
                                        T relativeWidth) {
  T abscissa;
  const ElementMatrixBar<T>& bar = LocateBarAtArcLength(line, arcLength, abscissa);
  return StressesInSection(bar, ShapeOfBar(line, bar), axial, shear, bending, relativeHeight, relativeWidth);
}

template <class T>
bool IsBarLineInSelection(const Fem<T>& fem, const Line<T>& line) {
  return IsBar(line.ElementKind) && !line.Elements.empty() && (!fem.LinesSelected || line.Selected);
}

template <class T>
SectionSearch FindSectionMostStressed(const Fem<T>& fem, int state, int& lineIndex, ProgressCallback callback) {
  SectionSearch best;
  const T zero = 1e-6 * StressScale(fem);
  const auto significant = [zero](T v) { return std::fabs(v) <= zero ? T(0) : v; };
  const bool everyLine = lineIndex == -1;
  const int first = everyLine ? 0 : lineIndex;
  const int last = everyLine ? static_cast<int>(fem.Lines.size()) - 1 : lineIndex;
  std::vector<T> values(ExtremeSlots), positions(ExtremeSlots);
  std::vector<Element<T>*> elements(ExtremeSlots);
  ProgressPacer pacer;
  pacer.Restart();
  for (int index = first; index <= last; ++index) {
    ReportListingProgress(callback, pacer, fem.ProgressId, "secci\xF3n m\xE1s solicitada", state, "l\xEDnea",
                          static_cast<std::size_t>(index - first), static_cast<std::size_t>(last - first + 1));
    const Line<T>& line = *fem.Lines.at(index);
    const bool wanted = everyLine ? IsBarLineInSelection(fem, line) : IsBar(line.ElementKind) && !line.Elements.empty();
    if (!wanted) continue;
    const bool link = IsLinkBar(line.ElementKind);
    const BarChain<T> chain(line);
    const T length = chain.Length();
    std::vector<T> samples;
    const int steps = link ? 1 : 100;
    for (int i = 0; i <= steps; ++i) samples.push_back(length * i / steps);
    for (int component : {0, 2}) {
      if (link && component == 2) break;
      FindDiagramExtremes(line, state, component, values, positions, elements);
      for (int slot = 0; slot < ExtremeSlots; ++slot)
        if (elements[slot] != nullptr) samples.push_back(positions[slot]);
    }
    // The section shape of the bar last sampled: consecutive samples mostly share their bar.
    const ElementMatrixBar<T>* shapeBar = nullptr;
    SectionShape shape;
    std::vector<T> forces;
    for (T s : samples) {
      T abscissa;
      ElementMatrixBar<T>& bar = chain.Locate(s, abscissa);
      if (&bar != shapeBar) {
        shape = ShapeOfBar(line, bar);
        shapeBar = &bar;
      }
      forces.assign(static_cast<std::size_t>(bar.ResultCount), 0.0);
      bar.ComputeForcesAt(state, abscissa, forces);
      const T axial = significant(forces.at(0));
      const T shearForce = forces.size() > 1 ? significant(forces[1]) : T(0);
      const T bending = forces.size() > 2 ? significant(forces[2]) : T(0);
      T stress = 0;
      for (T height : {T(0), T(1)})
        stress = std::max(stress, StressesInSection(bar, shape, axial, shearForce, bending, height, T(0.5)).Equivalent);
      if (stress > best.Stress) {
        best = {s, axial, shearForce, bending, stress};
        lineIndex = index;
      }
    }
  }
  return best;
}

template SectionStress<double> ComputeSectionStresses(const Line<double>&, double, double, double, double, double,
                                                      double);
template bool IsBarLineInSelection(const Fem<double>&, const Line<double>&);
template SectionSearch FindSectionMostStressed(const Fem<double>&, int, int&, ProgressCallback);

}  // namespace talu
