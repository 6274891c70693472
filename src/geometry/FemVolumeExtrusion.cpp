// The mapped volume that a mapped area sweeps along a path line, built by the program itself:
// each corner of the area is carried along the path into a lateral edge of the path's kind, the
// base lines are copied through the carried corners into the top lines, and the side faces and
// the top face close the volume. A bent path of three polynomial points also turns the section
// in the plane of the bend. Existing points, lines and areas are reused.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/VectorExpression.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "geometry/PlaneAngles.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {


template <class T>
std::unique_ptr<Line<T>> MakeLineOfType(int type) {
  switch (type) {
    case LineTypeArc:
      return std::make_unique<LineArc<T>>();
    case LineTypeSpline:
      return std::make_unique<LineSpline<T>>();
    default:
      return std::make_unique<LinePolynomial<T>>();
  }
}

template <class T>
std::vector<T> Unit(std::vector<T> v) {
  DivideByNorm(v);
  return v;
}

template <class T>
std::vector<T> Cross(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> c;
  CrossProduct(c, a, b);
  return c;
}

template <class T>
class VolumeExtrusion {
 public:
  VolumeExtrusion(Fem<T>& fem, Area<T>& base, Line<T>& path)
      : fem_(fem), base_(base), path_(path), volume_(*fem.Volumes.at(fem.Volumes.size() - 1)) {}

  void Build() {
    CheckAndAttach();
    PrepareBend();
    scale_ = path_.ComputeLength(T(1));
    BuildLateralEdges();
    BuildTopLines();
    BuildFaces();
    volume_.PrepareGeometry(1);
  }

 private:
  std::size_t CornerCount() const { return corners_.size(); }
  std::size_t AttachedIndex() const { return startsAtArea_ ? 0 : path_.Points.size() - 1; }

  [[noreturn]] void RefusePath() const {
    throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen extrusión [", volume_.Number,
                             "] con línea no válida [", path_.Number, "]");
  }

  // Everything that can refuse the path, before anything is made.
  void CheckAndAttach() {
    const auto& lines = base_.Lines;
    const auto& points = path_.Points;
    for (const Line<T>* line : lines)
      if (line->Number == path_.Number)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen extrusión [", volume_.Number, "] con línea [",
                                 path_.Number, "] incluida en el área");
    if (lines.empty() || points.empty()) RefusePath();
    Point<T>* first = points.front();
    Point<T>* last = points.back();
    const bool touches = std::any_of(lines.begin(), lines.end(), [&](const Line<T>* line) {
      const Point<T>* a = line->Points.front();
      const Point<T>* b = line->Points.back();
      return a == first || a == last || b == first || b == last;
    });
    if (!touches) RefusePath();
    for (const Line<T>* line : lines) corners_.push_back(line->NormalLeft ? line->Points.back() : line->Points.front());
    tops_.assign(CornerCount(), nullptr);
    edges_.assign(CornerCount(), nullptr);
    // A path whose two ends are corners is attached at both.
    bool attached = false;
    for (std::size_t m = 0; m < CornerCount(); ++m) {
      if (first == corners_[m]) {
        if (std::find(points.begin() + 1, points.end(), first) != points.end()) RefusePath();
        tops_[m] = last;
      } else if (last == corners_[m]) {
        if (std::find(points.begin(), points.end() - 1, last) != points.end() - 1) RefusePath();
        tops_[m] = first;
      } else {
        continue;
      }
      edges_[m] = &path_;
      attached = true;
    }
    if (!attached) RefusePath();
    startsAtArea_ = std::find(corners_.begin(), corners_.end(), first) != corners_.end();
    attached_ = startsAtArea_ ? first : last;
    far_ = startsAtArea_ ? last : first;
  }

  // Asin of a planar cross product of unit vectors: rounding may carry it just past 1, which is
  // taken as 1; further off, the path gives no turning angle.
  T ArcSine(T sine) const {
    if (!(std::fabs(sine) <= 1 + 1e-12)) RefusePath();
    return std::asin(std::clamp(sine, T(-1), T(1)));
  }

  // The local components of the path's normal at x, the first two of which are used.
  std::vector<T> LocalPathNormal(T x) const {
    std::vector<T> normal(3, T(0));
    path_.ComputeNormal(x, normal);
    TransformGlobalToLocal(axes_, normal);
    return normal;
  }

  // The bend frame and the turning angle of the section at every path point, for a path of three
  // points that are not in line.
  void PrepareBend() {
    const auto& points = path_.Points;
    if (points.size() != 3) return;
    const auto& p0 = points[0]->Coordinates;
    const auto& p1 = points[1]->Coordinates;
    const auto& p2 = points[2]->Coordinates;
    const std::vector<T> u = Unit(ConstructVectorFromExpression(p0 - p1));
    std::vector<T> bendNormal = Cross(u, Unit(ConstructVectorFromExpression(p2 - p1)));
    if (!(Norm(bendNormal) > 0.001)) return;
    bent_ = true;
    DivideByNorm(bendNormal);
    const std::vector<T> e1 = u;
    const std::vector<T> e2 = Unit(Cross(Cross(e1, ConstructVectorFromExpression(p2 - p1)), e1));
    axes_ = {e1, e2, Cross(e1, e2)};

    // a.x b.y - a.y b.x of local components: the sine of the turn from a to b in the bend plane.
    auto planeCross = [](const std::vector<T>& a, const std::vector<T>& b) { return a[0] * b[1] - a[1] * b[0]; };
    const std::vector<T> attachedNormal = LocalPathNormal(startsAtArea_ ? T(-1) : T(1));
    std::vector<T> areaNormal;
    base_.ComputeNormal(T(0), T(0), areaNormal, {}, false, -1);
    std::vector<T> w = Cross(areaNormal, bendNormal);
    TransformGlobalToLocal(axes_, w);
    const T correction = ArcSine(planeCross(w, attachedNormal));

    angles_.assign(3, T(0));
    for (std::size_t j = 0; j < 3; ++j) {
      if (j == AttachedIndex()) continue;
      const std::vector<T> normal = LocalPathNormal(T(static_cast<int>(j) - 1));
      T theta = ArcSine(planeCross(attachedNormal, normal));
      const T steps = j == 1 ? 1 : 2;
      theta += (startsAtArea_ ? -steps : steps) * correction;
      angles_[j] = WrapOnce(theta);
    }
  }

  // Where the corner stands at path point j: translated by the point's offset from the attached
  // end and, on a bent path, turned about the bend axis through the point.
  std::vector<T> CarriedPosition(const Point<T>& corner, std::size_t j) const {
    const std::vector<T>& pj = path_.Points[j]->Coordinates;
    std::vector<T> q = ConstructVectorFromExpression(corner.Coordinates + pj - attached_->Coordinates);
    if (!bent_) return q;
    std::vector<T> pivot = pj;
    TransformGlobalToLocal(axes_, q);
    TransformGlobalToLocal(axes_, pivot);
    const T dx = q[0] - pivot[0];
    const T dy = q[1] - pivot[1];
    const T r = std::sqrt(dx * dx + dy * dy);
    if (r > 1e-6 * Distance(q, pivot)) {
      const T alpha = angles_[j] + std::atan2(dy, dx);
      q[0] = pivot[0] + r * std::cos(alpha);
      q[1] = pivot[1] + r * std::sin(alpha);
    } else {  // the corner lies on the bend axis
      q[0] = pivot[0];
      q[1] = pivot[1];
    }
    TransformLocalToGlobal(axes_, q);
    return q;
  }

  Point<T>* FindOrMakePoint(const std::vector<T>& coordinates) {
    return fem_.FindPoint(coordinates, scale_, T(1e-6), true);
  }

  // The line through the points, or a new prepared one of the type; the middle-point rule may
  // drop an off-centre middle point of a new line.
  Line<T>* FindOrMakeLine(std::vector<Point<T>*> points, int type) {
    fem_.InsertExistingMidPoint(points);
    if (Line<T>* found = fem_.FindLine(points, false)) return found;
    if (type != LineTypeArc) fem_.DropOffCentreMiddlePoint(points);
    const long long number = fem_.LineNumbers.NextNumber();
    if (number > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Línea no válida [", number, "]");
    auto made = MakeLineOfType<T>(type);
    made->Number = static_cast<int>(number);
    made->Points = std::move(points);
    fem_.Lines.push_back(std::move(made));
    Line<T>& line = *fem_.Lines.back();
    line.PrepareGeometry(fem_.NegligibleLength());
    return &line;
  }

  // Each lateral edge runs in the path's direction.
  void BuildLateralEdges() {
    const std::size_t count = path_.Points.size();
    for (std::size_t i = 0; i < CornerCount(); ++i) {
      if (tops_[i] != nullptr) continue;
      std::vector<Point<T>*> points;
      for (std::size_t j = 0; j < count; ++j)
        points.push_back(j == AttachedIndex() ? corners_[i] : FindOrMakePoint(CarriedPosition(*corners_[i], j)));
      tops_[i] = startsAtArea_ ? points.back() : points.front();
      edges_[i] = FindOrMakeLine(points, path_.Type);
    }
  }

  // Curved base lines keep their shape on top by translation only.
  void BuildTopLines() {
    const std::vector<T> shift = ConstructVectorFromExpression(far_->Coordinates - attached_->Coordinates);
    for (std::size_t m = 0; m < CornerCount(); ++m) {
      const Line<T>& line = *base_.Lines[m];
      Point<T>* start = tops_[m];
      Point<T>* end = tops_[(m + 1) % CornerCount()];
      if (line.Points.front() != corners_[m]) std::swap(start, end);
      std::vector<Point<T>*> points{start};
      for (std::size_t k = 1; k + 1 < line.Points.size(); ++k)
        points.push_back(FindOrMakePoint(ConstructVectorFromExpression(line.Points[k]->Coordinates + shift)));
      points.push_back(end);
      topLines_.push_back(FindOrMakeLine(points, line.Type));
    }
  }

  void AddFace(Area<T>* face) {
    face->OnContour = !face->OnContour;
    volume_.Areas.push_back(face);
  }

  void BuildFaces() {
    const std::size_t n = CornerCount();
    for (std::size_t m = 0; m < n; ++m)
      AddFace(fem_.FindArea({topLines_[m], edges_[m], edges_[(m + 1) % n], base_.Lines[m]}, true));
    AddFace(fem_.FindArea(topLines_, true));
  }

  Fem<T>& fem_;
  Area<T>& base_;
  Line<T>& path_;
  Volume<T>& volume_;
  // Per base line i: the start of the line in the contour, where it arrives at the far end, the
  // lateral edge from it and the copy of the line on top.
  std::vector<Point<T>*> corners_;
  std::vector<Point<T>*> tops_;
  std::vector<Line<T>*> edges_;
  std::vector<Line<T>*> topLines_;
  Point<T>* attached_ = nullptr;  // the path's end at the area
  Point<T>* far_ = nullptr;
  bool startsAtArea_ = false;
  T scale_ = 0;  // of the point look-ups: the path's length
  bool bent_ = false;
  DenseMatrix<T> axes_;   // e1 from the middle point to the first, e2 in the bend plane, e3 its normal
  std::vector<T> angles_;  // per path point, the section's turning
};

}  // namespace

template <class T>
void Fem<T>::CreateVolumeExtrusionAlongLine(Area<T>& base, Line<T>& path) {
  VolumeExtrusion<T>(*this, base, path).Build();
}

template void Fem<double>::CreateVolumeExtrusionAlongLine(Area<double>&, Line<double>&);

}  // namespace talu
