// The axes: the global triad with its letters and rotation sense at the origin, and the local axes
// of every line of a plane model or every area of a three-dimensional one.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/MatrixHelpers.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double Pi = std::numbers::pi;

// The test is a range, so it relies on the enumerators between the two ends being contiguous. A
// kind added between them would also get the rotation arcs below.
bool IsRigidBar(int kind) { return kind >= ElementKindRigid && kind <= ElementKindRigidEnvironment; }

template <class T>
T Component(const std::vector<T>& v, std::size_t k) {
  // A missing entry reads as zero, so a two-component coordinate or axis can be used as a spatial
  // one.
  return k < v.size() ? v[k] : T(0);
}

}  // namespace

template <class T>
void GraphFem<T>::DrawAxes() {
  if ((Flags & GraphFlags::Axes) == 0 || Fem == nullptr) return;
  const talu::Fem<T>& model = *Fem;
  const T size = this->ViewSize();
  // A single point is the origin itself; otherwise the triad stands a little off the structure.
  const T o = model.Points.size() == 1 ? T(0) : 0.015 * size;
  const T e = 0.026 * size * LabelUnit(*this);
  const int dimension = model.GetDimension();
  // A model of dimension 0 gets the flat triad unless SecondPass is set.
  const bool spatial = dimension == 3 || (dimension == 0 && model.SecondPass != 0);
  this->PushView();
  SelectLabelFont(*this);
  this->Color(SymbolBlack.data());
  // With both turns zero an arrow runs along x; a second turn of pi/2 points it along y, and a
  // first turn of -pi/2 along z. Labels sit at the tips: with size 100, o is 1.5 and the x tip
  // lies at 8 - 1.5 = 6.5.
  DrawArrow(-o, -o, spatial ? -o : 0, 0.08 * size, 0, 0, 1);
  DrawArrow(-o, -o, spatial ? -o : 0, 0.06 * size, 0, Pi / 2, 1);
  if (spatial) {
    DrawArrow(-o, -o, -o, 0.04 * size, -Pi / 2, 0, 1);
    DrawLabel("X", 0.08 * size - o, -o, -o - e, 0, 0, 0);
    DrawLabel("Y", -o - e, 0.06 * size - o, -o, 0, 0, 0);
    DrawLabel("Z", -o - e, -o, 0.04 * size - o, 0, 0, 0);
  } else {
    // One axisymmetric area is enough to reletter the triad for the whole model.
    const bool axisymmetric = std::any_of(model.Areas.begin(), model.Areas.end(), [](const auto& area) {
      return area->ElementKind == ElementKindAxisymmetric;
    });
    DrawLabel(axisymmetric ? "R" : "X", 0.08 * size - o, -o - e, 0, 0, 0, 0);
    DrawLabel(axisymmetric ? "Z" : "Y", -o - e, 0.06 * size - o, 0, 0, 0, 0);
  }
  const bool frames = std::any_of(model.Lines.begin(), model.Lines.end(),
                                  [](const auto& line) { return IsRigidBar(line->ElementKind); });
  // Three quarters of a turn, from -90 to 180 degrees, centred on the true origin rather than on
  // the offset triad.
  if (frames) DrawArrowArc(0, 0, 0, 0.025 * size, 0, -Pi / 2, Pi, 1.8);

  this->Color(SymbolGrey.data());
  if (dimension == 2) {
    for (const auto& line : model.Lines) {
      // The check for points must precede front(), which is undefined on an empty vector.
      if (line->ElementKind == ElementKindSpring || line->Points.empty()) continue;
      const std::vector<T>& first = line->Points.front()->Coordinates;
      // The tangent at the first point, from the normal on the line's own side.
      const T t = line->ComputeTangentAngle(-1) + (line->NormalLeft ? -Pi / 2 : Pi / 2);
      // The shift at 45 degrees to the tangent places the anchor between the two axes, clear of
      // the line.
      const T x = Component(first, 0) + o * std::cos(t + Pi / 4);
      const T y = Component(first, 1) + o * std::sin(t + Pi / 4);
      DrawArrow(x, y, 0, 0.05 * size, 0, t, 1.2);
      if (line->ElementKind != ElementKindLink) DrawArrow(x, y, 0, 0.025 * size, 0, t + Pi / 2, 1.5);
      if (IsRigidBar(line->ElementKind)) DrawArrowArc(x, y, 0, 0.02 * size, 0, t - Pi / 2, t + Pi, 1.8);
    }
  } else {
    std::vector<T> centre, normal;
    DenseMatrix<T> axes;
    for (const auto& area : model.Areas) {
      // The buffers are shared by all areas, so they are zeroed each time to keep one area's
      // values out of the next.
      centre.assign(3, 0);
      area->ComputePosition(0, 0, centre);
      axes.assign(3, std::vector<T>(3, T(0)));
      area->ComputeAxes(0, 0, axes, {}, true);
      normal.assign(3, 0);
      area->ComputeNormal(0, 0, normal, {}, true, -1);
      if (axes.size() < 2) continue;
      T anchor[3];
      // Stepping along both axes and the normal lifts the anchor off the surface as well as away
      // from the centre.
      for (std::size_t k = 0; k < 3; ++k)
        anchor[k] =
            Component(centre, k) + 0.01 * size * (Component(axes[0], k) + Component(axes[1], k) + Component(normal, k));
      const T lengths[2] = {0.05 * size, 0.025 * size};
      // The first axis is drawn twice as long as the second, which tells them apart without
      // letters.
      for (std::size_t row = 0; row < 2; ++row) {
        const auto& a = axes[row];
        const DirectionTurns<T> turns = ComputeDirectionTurns(Component(a, 0), Component(a, 1), Component(a, 2));
        DrawArrow(anchor[0], anchor[1], anchor[2], lengths[row], turns.A1, turns.A2, 1);
      }
    }
  }
  this->Flush();
  // Setup is undone in reverse: the font selected after PushView is released before PopView.
  ReleaseLabelFont(*this);
  this->PopView();
}

template void GraphFem<double>::DrawAxes();

}  // namespace talu
