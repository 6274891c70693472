// The primitives every force, moment, axis and value symbol is built from.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "graphics/GraphFem.h"
#include "graphics/GraphFemSymbols.h"
#include "language/Translate.h"

namespace talu {

namespace {

constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr int ArcSteps = 25;

}  // namespace

template <class T>
DirectionTurns<T> ComputeDirectionTurns(T dx, T dy, T dz) {
  const T a1 = std::abs(dx) < 1e-6 && std::abs(dz) < 1e-6 ? T(0) : -std::atan2(dz, dx);
  return {a1, std::atan2(dy, std::sqrt(dx * dx + dz * dz))};
}

template <class T>
ScaledOperand<T> MakeScaledOperand(const std::vector<T>& values, T scale) {
  const auto count = std::min<std::size_t>(values.size(), std::numeric_limits<std::int32_t>::max());
  return {static_cast<std::int32_t>(count), values.data(), scale};
}

template <class T>
std::vector<T>& VectorAssignScaled(std::vector<T>& target, const ScaledOperand<T>& operand) {
  const std::size_t count =
      operand.Count > 0 && operand.Data != nullptr ? static_cast<std::size_t>(operand.Count) : 0;
  target.resize(count, T(0));
  for (std::size_t i = 0; i < count; ++i) target[i] = operand.Data[i] * operand.Scale;
  return target;
}

template <class T>
void GraphFem<T>::DrawArrow(T x, T y, T z, T length, T a1, T a2, T head, const T* colour) {
  // Placed here rather than by matrix calls: the driver ends its batch of vertices at every matrix
  // change, so the arrows of many bars would each be a batch of their own. The local x axis turns
  // about z by a2, then about y by a1; a negative length ends the shaft on the anchor. The lit
  // shade is the turned frame's too: its normal, the passes' (0, 0, 1) turned about y, is given
  // for the strokes and given back after them.
  const T c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
  const T shift = length < 0 ? -length : T(0);
  const auto vertex = [&](T u, T v) {
    const T px = (u + shift) * c2 - v * s2, py = (u + shift) * s2 + v * c2;
    this->Vertex(x + px * c1, y + py, z - px * s1);
  };
  if (colour != nullptr) this->Color(colour);
  const bool turned = a1 != 0;
  if (turned) this->Normal(s1, 0, c1);
  const T back = length - 0.25 * head * length;
  const T half = 0.09 * head * length;
  this->Begin(GL_LINES);
  vertex(0, 0);
  vertex(length, 0);
  vertex(length, 0);
  vertex(back, half);
  vertex(length, 0);
  vertex(back, -half);
  this->End();
  if (turned) this->Normal(0, 0, 1);
}

template <class T>
void GraphFem<T>::DrawArrowArc(T x, T y, T z, T radius, T a1, T a, T b, T head, const T* colour) {
  const T r = std::abs(radius);
  const T headAngle = radius >= 0 ? b : a;
  const T tailAngle = radius >= 0 ? a : b;
  this->PushMatrix();
  this->Translate(x, y, z);
  this->Rotate(a1 / RadiansPerDegree, 0, 1, 0);
  this->Rotate(headAngle / RadiansPerDegree, 0, 0, 1);
  if (colour != nullptr) this->Color(colour);
  if (r != 0) {
    this->Begin(GL_LINE_STRIP);
    for (int i = 0; i <= ArcSteps; ++i) {
      const T theta = (tailAngle - headAngle) * (1 - T(i) / ArcSteps);
      this->Vertex(r * std::cos(theta), r * std::sin(theta), 0);
    }
    this->End();
  }
  // The head at arc angle 0 of the turned frame; the sign of the radius puts its strokes behind
  // the sense of turning.
  this->Begin(GL_LINE_STRIP);
  this->Vertex(r - 0.2 * head * r, -0.2 * head * radius, 0);
  this->Vertex(r, 0, 0);
  this->Vertex(r + 0.1 * head * r, -0.3 * head * radius, 0);
  this->End();
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawVectorLine(T x, T y, T z, T dx, T dy, T dz, const T* colour) {
  const T length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const DirectionTurns<T> turns = ComputeDirectionTurns(dx, dy, dz);
  DrawArrow(x, y, z, length, turns.A1, turns.A2, 1, colour);
}

template <class T>
bool GraphFem<T>::DrawValueLabel(const std::string& text, T x, T y, T z, T angle) {
  // Compacted here, searching again from the start, so that three exponent digits lose both
  // zeros (1e-007 becomes 1e-7) and the label is placed by the length drawn.
  std::string compact = text;
  ReplaceAll(compact, "e+0", "e");
  ReplaceAll(compact, "e-0", "e-");
  // Per character half a width back, then 0.8 widths along the angle from the text's middle.
  const T c = std::cos(angle);
  const T d = std::sin(angle);
  return DrawLabel(std::move(compact), x, y, z, 0.5 * c - 0.5, 0.8 * c, 0.8 * d - 0.4, LabelRoom::WhereFree);
}

template <class T>
void GraphFem<T>::TakeSymbolRoom(T x, T y, T z, T radius) {
  if (!(this->ViewWidth > 0)) return;
  const std::array<T, 2> at = PanelPoint(x, y, z);
  const T reach = std::fabs(radius) * this->PanelWidth / this->ViewWidth;
  LabelsTaken.Take({at[0] - reach, at[1] - reach, at[0] + reach, at[1] + reach});
}

template <class T>
void GraphFem<T>::DrawSpreadValueLabel(const std::string& text, T x, T y, T z, T angle) {
  // Near: within a fifth of the view size on the panel.
  const std::array<T, 2> at = PanelPoint(x, y, z);
  const T near = 0.2 * this->ViewSize() * this->PanelWidth / this->ViewWidth;
  for (const auto& [shown, place] : SpreadValuesShown)
    if (shown == text && std::hypot(place[0] - at[0], place[1] - at[1]) < near) return;
  if (DrawValueLabel(text, x, y, z, angle)) SpreadValuesShown.push_back({text, at});
}

template DirectionTurns<double> ComputeDirectionTurns(double, double, double);
template ScaledOperand<double> MakeScaledOperand(const std::vector<double>&, double);
template std::vector<double>& VectorAssignScaled(std::vector<double>&, const ScaledOperand<double>&);
template void GraphFem<double>::DrawArrow(double, double, double, double, double, double, double, const double*);
template void GraphFem<double>::DrawArrowArc(double, double, double, double, double, double, double, double,
                                             const double*);
template void GraphFem<double>::DrawVectorLine(double, double, double, double, double, double, const double*);
template bool GraphFem<double>::DrawValueLabel(const std::string&, double, double, double, double);
template void GraphFem<double>::TakeSymbolRoom(double, double, double, double);
template void GraphFem<double>::DrawSpreadValueLabel(const std::string&, double, double, double, double);

}  // namespace talu
