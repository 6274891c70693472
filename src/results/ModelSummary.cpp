// The model summary of the results pane: what the design model or its finite-element mesh holds,
// with its volume and mass where they are known.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "elements/Material.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "language/Translate.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr char kSeparator = '\xA0';

class SummaryWriter {
 public:
  explicit SummaryWriter(std::string& text) : text_(text) {}

  void Heading(const char* rule, const std::string& heading) {
    text_ += rule;
    text_ += Translate(kSeparator + heading + "\r\n", AlignmentRight, 0);
    text_ += rule;
  }
  // The labels of a group come padded to one width, so that their "=" signs stay in one column.
  void Entry(const std::string& label, const std::string& value) {
    text_ += Translate(kSeparator + label, AlignmentLeft, 0);
    text_ += kSeparator + value + "\r\n";
  }

 private:
  std::string& text_;
};

std::string Count(std::size_t n) { return FormatNumber(static_cast<std::uint64_t>(n)); }

// Entities with elements and a material, each with or without a density; points (point masses)
// and entities without a material take no part.
struct DensityCensus {
  bool withDensity = false;
  bool withoutDensity = false;

  template <class List>
  void Visit(const List& entities) {
    for (const auto& entity : entities) {
      if (entity->ElementKind == 0 || entity->Material == nullptr) continue;
      (entity->Material->IsUnset(entity->Material->Density) ? withoutDensity : withDensity) = true;
    }
  }
  bool MassKnown() const { return withDensity && !withoutDensity; }
};

}  // namespace

template <class T>
std::string& Fem<T>::WriteModelSummary(std::string& text) const {
  text.clear();
  if (DataError) return text;

  DensityCensus densities;
  densities.Visit(Lines);
  densities.Visit(Areas);
  densities.Visit(Volumes);
  const bool massKnown = densities.MassKnown();
  const int precision = LongFormat ? 8 : 4;
  const auto real = [precision](T value) { return FormatNumber(value, 0, precision, NotationScientific); };

  SummaryWriter out(text);
  if ((HasContinuumElements() && Meshed) || (ElementModel && Nodes.empty())) {
    const char* rule = "----------------------------\r\n";
    out.Heading(rule, "modelo de elementos finitos");
    out.Entry("nodos     =", Count(ElementModel && Nodes.empty() ? Points.size() : Nodes.size()));
    out.Entry("elementos =", Count(Elements.size()));
    if (DofCount <= 0) return text;
    const bool coupled = !SemirigidJointPoints.empty() || !CouplingPoints.empty() || !CouplingLines.empty() ||
                         !CouplingAreas.empty();
    out.Entry(coupled ? "gdl (aco) =" : "gdl       =", FormatNumber(DofCount));
    out.Entry("volumen   =", real(TotalVolume));
    if (massKnown) out.Entry("masa      =", real(TotalMass));
    return text;
  }

  const char* rule = "-----------------\r\n";
  out.Heading(rule, "modelo de diseño");
  // The centres of the arcs that the Gmsh model was imported with are no points of the design.
  std::size_t pointCount = Points.size();
  if (SecondPass)
    pointCount -= static_cast<std::size_t>(
        std::count_if(Points.begin(), Points.end(), [](const auto& point) { return point->IsArcCentre; }));
  const std::string points = Count(pointCount);
  const std::string lines = Count(Lines.size());
  if (!Volumes.empty()) {
    out.Entry("puntos    =", points);
    out.Entry("líneas    =", lines);
    out.Entry("áreas     =", Count(Areas.size()));
    out.Entry("volúmenes =", Count(Volumes.size()));
  } else if (!Areas.empty()) {
    out.Entry("puntos =", points);
    out.Entry("líneas =", lines);
    out.Entry("áreas  =", Count(Areas.size()));
  } else if (HasLinkBars() || HasFrameBars()) {
    out.Entry("puntos  =", points);
    out.Entry("líneas  =", lines);
    out.Entry("volumen =", real(TotalVolume));
    if (massKnown) out.Entry("masa    =", real(TotalMass));
  } else {
    out.Entry("puntos =", points);
    if (!Lines.empty()) out.Entry("líneas =", lines);
  }
  return text;
}

template std::string& Fem<double>::WriteModelSummary(std::string&) const;

}  // namespace talu
