// Couplings and bar sections: the symbols of the coupling groups, the hinge circles of released
// bar ends, and the bar cross-sections to scale.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "elements/PropertySet.h"
#include "elements/SectionDrawing.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphScopes.h"
#include "graphics/GraphTessellation.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double Black[3] = {0, 0, 0};
constexpr double DarkRed[3] = {0.5, 0, 0};
constexpr double Grey[3] = {0.7, 0.7, 0.7};
constexpr double HingeRadius = 0.006;  // of the view size
constexpr double HingeOffset = 0.01;
constexpr double CouplingSymbol = 0.05;
constexpr int HingeSegments = 25;
constexpr double DegreesPerRadian = 1 / 0.017453292519943295;

template <class T>
using Position = std::array<T, 3>;

template <class T>
Position<T> ToPosition(const std::vector<T>& coordinates) {
  Position<T> p{0, 0, 0};
  for (std::size_t k = 0; k < std::min<std::size_t>(3, coordinates.size()); ++k) p[k] = coordinates[k];
  return p;
}

// The line's point at the natural coordinate x, z = 0 in a plane model.
template <class T>
Position<T> PositionOn(const Line<T>& line, T x) {
  std::vector<T> q(line.Points.front()->Coordinates.size(), 0);
  line.ComputePosition(x, q);
  return ToPosition(q);
}

template <class T>
bool Contains(const Line<T>& line, const Point<T>* point) {
  return std::find(line.Points.begin(), line.Points.end(), point) != line.Points.end();
}

bool IsHinged(int kind, int end) { return KindRecord(kind).Joints[end] == BarJoint::Hinged; }

// The natural coordinate `distance` along the line from its first point (or from its last).
template <class T>
T NaturalFromEnd(const Line<T>& line, T distance, bool fromFirst) {
  const T length = line.ComputeLength(1);
  const T shift = length > 0 ? 2 * distance / length : 0;  // a line of no length keeps its ends
  return fromFirst ? -1 + shift : 1 - shift;
}

// The bar element of the line that holds the arc length `distance` measured from the first
// point (or from the last), the last one walked when the line is shorter, with the distance of
// that place from the element's first node. No element: null.
template <class T>
ElementMatrixBar<T>* FindBarElementAt(const Line<T>& line, T distance, bool fromFirst, T& local) {
  const auto& elements = line.Elements;
  const std::size_t count = elements.size();
  T before = 0;
  for (std::size_t k = 0; k < count; ++k) {
    auto* bar = dynamic_cast<ElementMatrixBar<T>*>(elements[fromFirst ? k : count - 1 - k]);
    if (bar == nullptr) return nullptr;
    if (before + bar->Length >= distance || k + 1 == count) {
      local = fromFirst ? distance - before : bar->Length - (distance - before);
      return bar;
    }
    before += bar->Length;
  }
  return nullptr;
}

// The section contours: hollow shapes hold their outer contour in the first half of the points.
bool IsHollowSection(const std::string& name) {
  const auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
  return (starts("C") && !starts("CI")) || (starts("R") && !starts("RE"));
}

// The displacement of a node in the state shown over the model's coordinates; none for a node
// not meshed or a state it has no values of. Components the node lacks count as zero.
template <class T>
std::optional<Position<T>> ShownDisplacement(const Fem<T>& fem, const Node<T>* node) {
  if (node == nullptr) return std::nullopt;
  return ComputeShownDisplacement(fem, *node, static_cast<std::size_t>(std::max(fem.GetDimension(), 0)),
                                  ShownComponents::AnyPresent);
}

}  // namespace

template <class T>
void GraphFem<T>::DrawCouplings() {
  const auto hingeCircle = [this](const Position<T>& centre, const double* colour) {
    DrawArc(centre[0], centre[1], centre[2], HingeRadius * this->ViewSize(), 0, 0, 2 * std::numbers::pi_v<T>, false,
            colour, HingeSegments);
  };
  this->PushView();
  for (const auto& group : Fem->CouplingPoints) {
    std::array<bool, 3> mask{false, false, false};
    for (const int code : group->CoupledDofs)
      if (code >= 0) mask[std::min(code, 2)] = true;
    DrawCouplingGroup(*group, mask);
  }

  // A released end sits on the joint, or just inside its bar where rigid members continue there
  // (or one does and the joint's rotation is prescribed).
  const auto rigidConnections = [this](const Point<T>* point, const Line<T>* hinged) {
    int count = 0;
    for (const auto& other : Fem->Lines) {
      if (other.get() == hinged || !IsFrame(other->ElementKind) || !Contains(*other, point)) continue;
      const bool first = other->Points.front() == point, last = other->Points.back() == point;
      const int kind = other->ElementKind;
      if ((IsHinged(kind, 0) && IsHinged(kind, 1)) || (first && IsHinged(kind, 0)) || (last && IsHinged(kind, 1)))
        continue;
      if (first || last)
        count += 1;
      else if (other->Type == LineTypePolynomial)
        count += 1;
      else if (other->Type == LineTypeSpline)
        count += 2;
    }
    return count;
  };
  const auto rotationPrescribed = [](const Point<T>* point) {
    return std::any_of(point->PrescribedFlags.begin(), point->PrescribedFlags.end(),
                       [](const std::vector<char>& flags) { return flags.size() >= 3 && flags[2] != 0; });
  };
  for (const auto& line : Fem->Lines) {
    if (!IsBar(line->ElementKind) || line->Points.empty()) continue;
    for (int end = 0; end < 2; ++end) {
      if (!IsHinged(line->ElementKind, end)) continue;
      const Point<T>* point = end == 0 ? line->Points.front() : line->Points.back();
      const int rigid = rigidConnections(point, line.get());
      const T offset = rigid >= 2 || (rigid == 1 && rotationPrescribed(point)) ? HingeOffset * this->ViewSize() : 0;
      const T x = NaturalFromEnd(*line, offset, end == 0);
      const Position<T> centre = PositionOn(*line, x);
      hingeCircle(centre, Black);
      if (!(Flags & GraphFlags::Deform)) continue;
      const auto first = ShownDisplacement(*Fem, line->Points.front()->Node);
      const auto last = ShownDisplacement(*Fem, line->Points.back()->Node);
      if (!first || !last) continue;
      Position<T> moved = centre;
      for (int k = 0; k < 3; ++k) moved[k] += Fem->DeformScale * ((1 + x) * (*last)[k] + (1 - x) * (*first)[k]) / 2;
      hingeCircle(moved, DarkRed);
    }
  }
  this->PopView();
}

template <class T>
void GraphFem<T>::DrawCouplingGroup(LineCoupling<T>& group, const std::array<bool, 3>& mask) {
  if (group.Points.empty()) return;
  const T size = this->ViewSize();
  const bool spatial = Fem->GetDimension() == 3;
  const auto hingeCircle = [this, size](const Position<T>& centre, const double* colour) {
    DrawArc(centre[0], centre[1], centre[2], HingeRadius * size, 0, 0, 2 * std::numbers::pi_v<T>, false, colour,
            HingeSegments);
  };

  // Points on exactly one rigid bar, and whether some point joins two or more.
  std::vector<std::pair<const Point<T>*, const Line<T>*>> barEnds;
  bool joint = false;
  for (const Point<T>* point : group.Points) {
    const Line<T>* found = nullptr;
    int count = 0;
    for (const auto& line : Fem->Lines)
      if (IsFrame(line->ElementKind) && Contains(*line, point)) {
        found = line.get();
        ++count;
      }
    if (count == 1) barEnds.emplace_back(point, found);
    if (count >= 2) joint = true;
  }

  this->PushMatrix();
  this->Color(Black[0], Black[1], Black[2]);
  const bool translations = mask[0] && mask[1] && !mask[2];
  if (joint && !barEnds.empty() && translations) {
    // The hinge goes just inside each single bar's end rather than onto the joint.
    const T offset = HingeOffset * size;
    for (const auto& [point, line] : barEnds) {
      const bool fromFirst = line->Points.front() == point;
      const Position<T> centre = PositionOn(*line, NaturalFromEnd(*line, offset, fromFirst));
      hingeCircle(centre, Black);
      if (!(Flags & GraphFlags::Deform) || Fem->StateShown < 0) continue;
      T local = 0;
      ElementMatrixBar<T>* bar = FindBarElementAt(*line, offset, fromFirst, local);
      if (bar == nullptr || bar->Nodes.empty() || !ShownDisplacement(*Fem, bar->Nodes.front())) continue;
      std::vector<T> d(static_cast<std::size_t>(bar->DofsPerNode), 0);
      bar->ComputeDisplacementAt(Fem->StateShown, local, d, false);
      Position<T> moved = centre;
      for (std::size_t k = 0; k < std::min<std::size_t>(spatial ? 3 : 2, d.size()); ++k)
        moved[k] += Fem->DeformScale * d[k];
      hingeCircle(moved, DarkRed);
    }
    this->PopMatrix();
    return;
  }

  const Position<T> p0 = ToPosition(group.Points.front()->Coordinates);
  const T f = CouplingSymbol * size;
  const T z = spatial ? p0[2] : 0;
  const bool vertical = mask[0] && mask[2] && !mask[1];
  const bool horizontal = mask[1] && mask[2] && !mask[0];
  // Two short dashes through the given places, across the coupled translation.
  const auto dashes = [this, f, z, vertical](T x1, T y1, T x2, T y2) {
    this->Begin(GL_LINES);
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
      if (vertical) {
        this->Vertex(x, y - 0.3 * f, z);
        this->Vertex(x, y + 0.3 * f, z);
      } else {
        this->Vertex(x - 0.3 * f, y, z);
        this->Vertex(x + 0.3 * f, y, z);
      }
    }
    this->End();
  };
  if (translations)
    hingeCircle({p0[0], p0[1], z}, Black);
  else if (vertical)
    dashes(p0[0] - 0.1 * f, p0[1], p0[0] + 0.1 * f, p0[1]);
  else if (horizontal)
    dashes(p0[0], p0[1] - 0.1 * f, p0[0], p0[1] + 0.1 * f);

  if ((Flags & GraphFlags::Deform) && (translations || vertical || horizontal)) {
    const auto first = ShownDisplacement(*Fem, group.Points.front()->Node);
    const auto last = ShownDisplacement(*Fem, group.Points.back()->Node);
    if (first && last) {
      const T scale = Fem->DeformScale;
      this->Color(DarkRed[0], DarkRed[1], DarkRed[2]);
      if (translations)
        hingeCircle({p0[0] + scale * (*first)[0], p0[1] + scale * (*first)[1], spatial ? p0[2] + scale * (*first)[2] : 0},
                    DarkRed);
      else
        dashes(p0[0] + scale * (*first)[0], p0[1] + scale * (*first)[1], p0[0] + scale * (*last)[0],
               p0[1] + scale * (*last)[1]);
    }
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawSections() {
  if (!(Flags & GraphFlags::Sections)) return;
  // Not under the view rotation: the sections lie flat in the model's x-y plane.
  this->PushMatrix();
  try {
    const T quarter = std::numbers::pi_v<T> / 2;
    for (std::size_t i = 0; i < Fem->Lines.size(); ++i) {
      const Line<T>& line = *Fem->Lines[i];
      if (!IsBar(line.ElementKind) || line.PropertySets.empty()) continue;
      const bool constant = line.PropertySets.size() == 1 && !line.PropertySets.front()->DependsOnX1;
      const std::vector<T> places = constant ? std::vector<T>{0} : std::vector<T>{-0.5, 0, 0.5};
      for (const T x : places) {
        const Position<T> q = PositionOn(line, x);
        const T s = (x + 1) * 0.5 * line.ComputeLength(1);
        // The tangent angle is the normal's: turned back onto the bar's direction.
        const T angle = line.ComputeTangentAngle(x) + (line.NormalLeft ? -quarter : quarter);
        DrawSectionShape(static_cast<int>(i), s, q[0] - this->ViewCentre[0], q[1] - this->ViewCentre[1], angle,
                         1 / SectionFactor);
      }
    }
  } catch (...) {
    this->PopMatrix();
    throw;
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawSectionShape(int line, T s, T dx, T dy, T angle, T divisor) {
  Line<T>& bar = *Fem->Lines.at(static_cast<std::size_t>(line));
  if (bar.PropertySets.empty()) return;
  T local = 0;
  ElementMatrixBar<T>* element = FindBarElementAt(bar, s, true, local);
  if (element == nullptr) return;
  PropertySet<T>& set = *bar.PropertySets.front();
  ComputeSectionDimensions(set, element->Properties);
  const std::vector<std::vector<T>>& contour = set.SectionDrawing;
  const std::size_t n = contour.size();
  if (n < 3) return;  // no shape to draw

  T minA = DBL_MAX / 2, maxA = -DBL_MAX / 2, minB = DBL_MAX / 2, maxB = -DBL_MAX / 2;
  for (const auto& p : contour) {
    minA = std::min(minA, p.at(0));
    maxA = std::max(maxA, p[0]);
    minB = std::min(minB, p.at(1));
    maxB = std::max(maxB, p[1]);
  }
  const T ca = (minA + maxA) / 2, cb = (minB + maxB) / 2;
  std::vector<Position<T>> points(n);
  for (std::size_t k = 0; k < n; ++k)
    points[k] = {(contour[k][0] - ca) / divisor + dx, (contour[k][1] - cb) / divisor + dy, 0};
  const std::vector<std::size_t> contourStarts =
      IsHollowSection(set.Name) ? std::vector<std::size_t>{n / 2} : std::vector<std::size_t>{};

  bool filled = false;
  {
    MatrixScope<T> matrix(*this);
    this->Translate(this->ViewCentre[0] + dx, this->ViewCentre[1] + dy, 0);
    this->Rotate(angle * DegreesPerRadian, 0, 0, 1);
    this->Translate(-dx, -dy, 0);
    this->Color(Black[0], Black[1], Black[2]);
    this->Begin(GL_LINE_LOOP);
    for (std::size_t k = 0; k < n; ++k) {
      if (!contourStarts.empty() && k == contourStarts.front()) {
        this->End();
        this->Begin(GL_LINE_LOOP);
      }
      this->Vertex(points[k][0], points[k][1], points[k][2]);
    }
    this->End();
    this->Color(Grey[0], Grey[1], Grey[2]);
    ViewTessellation<T> tessellation(*this);
    filled = tessellation.Fill(points, contourStarts);
  }
  if (!filled) throw Error<std::string>(ErrorCodeData);
}

template void GraphFem<double>::DrawCouplings();
template void GraphFem<double>::DrawCouplingGroup(LineCoupling<double>&, const std::array<bool, 3>&);
template void GraphFem<double>::DrawSections();
template void GraphFem<double>::DrawSectionShape(int, double, double, double, double, double);

}  // namespace talu
