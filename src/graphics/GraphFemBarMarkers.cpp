// The marks of the deformed frame bars: a dot at each zero of the bending moment and, in the
// plane, a dash at the largest transverse deflection and the deflection values asked for.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/DiagramChains.h"
#include "graphics/GraphFemDiagrams.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"
#include "results/IntermediatePoints.h"
#include "results/ResultQueries.h"
#include "results/ResultScales.h"
#include "results/ResultsAlongBars.h"

namespace talu {

namespace {

constexpr int MarkedPositions = 1000;  // zero-moment places looked at per line
constexpr int BendingMoment = 2;
constexpr double DotRadius = 0.005;  // of the view size
constexpr int DotSegments = 25;
constexpr double DashHalf = 0.006;  // of the view size

bool IsFrameKind(int kind) { return kind >= 3 && kind <= 12; }

// Every element a bar whose nodes hold results of the state: only then are the line's results read.
template <class T>
bool HasBarResults(const Line<T>& line, int state) {
  if (line.Elements.empty() || state < 0) return false;
  return std::all_of(line.Elements.begin(), line.Elements.end(), [&](Element<T>* element) {
    if (dynamic_cast<ElementMatrixBar<T>*>(element) == nullptr || element->Nodes.size() < 2) return false;
    return std::all_of(element->Nodes.begin(), element->Nodes.end(), [&](const Node<T>* node) {
      return static_cast<std::size_t>(state) < node->Displacements.size();
    });
  });
}

// The bar's displacement in global axes at a distance along it, sized to its node's freedoms.
template <class T>
std::vector<T> BarDisplacement(ElementMatrixBar<T>& bar, int state, T abscissa) {
  std::vector<T> u(static_cast<std::size_t>(std::max(2, bar.DofsPerNode)), T(0));
  bar.ComputeDisplacementAt(state, abscissa, u, false);
  return u;
}

template <class T>
T Component(const std::vector<T>& v, std::size_t k) {
  return k < v.size() ? v[k] : T(0);
}

}  // namespace

template <class T>
void GraphFem<T>::DrawDeformedBarMarkers() {
  if (Fem == nullptr) return;
  const talu::Fem<T>& model = *Fem;
  const int state = model.StateShown;
  const T size = this->ViewSize();
  const T scale = model.DeformScale;
  const bool plane = model.GetDimension() == 2;
  const bool values = (NumberingSelector & (0x20 | 0x40)) != 0;
  this->Color(0.5, 0, 0);  // dark red, as the deformed shape

  // A value label at the displaced point Q, on the side of the normal angle a that its sign and
  // the line's direction choose.
  const auto valueLabel = [&](const Line<T>& line, T value, T a, T qx, T qy) {
    const LabelFontScope<T> scope(*this);
    const bool turned = line.NormalLeft ? value < 0 : value > 0;
    const LabelShift<T> shift = PlaceLabelByAngle(turned ? a + std::numbers::pi_v<T> : a);
    DrawLabel(DiagramValueText(static_cast<double>(value), model.LongFormat), qx, qy, 0, shift.PerCharacter,
              shift.Across, shift.Up, LabelRoom::WhereFree);
  };
  // The displaced point of the bar chain at arc length s, and its displacement.
  const auto displacedAt = [&](const Line<T>& line, T s, std::vector<T>& point, std::vector<T>& u) {
    EvaluateAtArcLength(line, s, point);
    T abscissa = 0;
    ElementMatrixBar<T>& bar = LocateBarAtArcLength(line, s, abscissa);
    u = BarDisplacement(bar, state, abscissa);
  };

  std::vector<const Line<T>*> lines;
  for (const auto& line : model.Lines)
    if (IsFrameKind(line->ElementKind) && HasBarResults(*line, state)) lines.push_back(line.get());
  std::vector<const Point<T>*> points;
  if (values && plane)
    for (const auto& p : model.Points) points.push_back(p.get());
  const auto inside = FindPointsInsideLines(model, points, lines);
  // The value labels of every line share the pass's font.
  const LabelFontPass<T> font(*this);

  diagrams::LineSearchSlots<T> zeros;
  std::vector<T> point, u;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const Line<T>* line = lines[index];

    zeros.Fit(*line, MarkedPositions);
    FindDiagramZeros(*line, state, BendingMoment, zeros.Values, zeros.Positions, zeros.Elements);
    for (std::size_t k = 0; k < zeros.Elements.size(); ++k) {
      if (zeros.Elements[k] == nullptr) continue;
      auto& bar = dynamic_cast<ElementMatrixBar<T>&>(*zeros.Elements[k]);
      const T w = bar.Length != 0 ? zeros.Values[k] / bar.Length : T(0);
      const std::vector<T>& a = bar.Nodes[0]->Coordinates;
      const std::vector<T>& b = bar.Nodes[1]->Coordinates;
      u = BarDisplacement(bar, state, zeros.Values[k]);
      T centre[3];
      for (std::size_t c = 0; c < 3; ++c)
        centre[c] = (1 - w) * Component(a, c) + w * Component(b, c) + scale * Component(u, c);
      // The z of a plane bar's displacement is a rotation, not a place.
      if (plane) centre[2] = 0;
      DrawArc(centre[0], centre[1], centre[2], DotRadius * size, 0, 0, 2 * std::numbers::pi_v<T>, true, nullptr,
              DotSegments);
    }
    if (!plane) continue;

    const T length = line->ComputeLength(1);
    T start = 0, end = 0, deflection = 0, s = -1;
    FindDeflectionExtreme(*line, state, start, end, deflection, s);
    if (s >= 0) {
      displacedAt(*line, s, point, u);
      const T qx = Component(point, 0) + scale * Component(u, 0), qy = Component(point, 1) + scale * Component(u, 1);
      const T a = line->ComputeTangentAngle(2 * std::min<T>(length > 0 ? s / length : T(1), 1) - 1);
      const T dx = DashHalf * size * std::cos(a), dy = DashHalf * size * std::sin(a);
      this->Begin(GL_LINES);
      this->Vertex(qx - dx, qy - dy, 0);
      this->Vertex(qx + dx, qy + dy, 0);
      this->End();
      if (values) valueLabel(*line, deflection, a, qx, qy);
    }

    if (!values) continue;
    for (const auto& [p, t] : inside[index]) {
      displacedAt(*line, t * length, point, u);
      const T a = line->ComputeTangentAngle(2 * t - 1);
      const T along = std::cos(a) * Component(u, 0) + std::sin(a) * Component(u, 1);
      if (std::fabs(along) <= 1e-9 * DisplacementScale(model)) continue;
      valueLabel(*line, along, a, Component(point, 0) + scale * Component(u, 0),
                 Component(point, 1) + scale * Component(u, 1));
    }
  }
}

template void GraphFem<double>::DrawDeformedBarMarkers();

}  // namespace talu
