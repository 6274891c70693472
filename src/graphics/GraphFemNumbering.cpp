// Numbering labels: the user's numbers of points (coincident coupled points in one label), lines
// and areas, the node found at each loose point of a plane mesh, and the label helpers that the
// label passes share.
#include "graphics/GraphFemNumbering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "elements/PropertySet.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "results/ResultsAtPoint.h"

namespace talu {

namespace {

constexpr int LabelFontBase = 14;
constexpr int LabelFontWeight = 400;
// Labels are drawn by calling one display list per byte of the text, so the lists to delete cover
// all 256 byte values.
constexpr int GlyphCount = 256;
constexpr double NormalOffset = 0.013;  // of the view size, per label unit
constexpr double NodeCrossHalf = 0.006;  // of the view size
// Used twice in FaceNumberAnchor: times the face's extent as the allowed distance from a
// triangle's plane, and as a bare ratio in the test for lying inside its edges.
constexpr double FaceTolerance = 1e-6;   // of a face's extent

// Points with different numbers of coordinates never coincide; that is settled before the
// coordinates are compared.
template <class T>
bool Coincide(const Point<T>& a, const Point<T>& b, T negligible) {
  return a.Coordinates.size() == b.Coordinates.size() && PointsCoincide(a.Coordinates, b.Coordinates, negligible);
}

// Needs at least three components. A zero vector stays zero instead of being divided by its
// length, so a label moved along it stays where it is.
template <class T>
void ScaleToUnit(std::vector<T>& v) {
  const T length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length != 0)
    for (T& c : v) c /= length;
}

// Reads a missing component as 0, so that two-component plane positions and displacements can go
// where three are expected.
template <class T>
T Coordinate(const std::vector<T>& v, std::size_t k) {
  return k < v.size() ? v[k] : T(0);
}

// The node at the coordinates with its results of the state shown; a model whose nodes hold no
// results of that state has none to show.
template <class T>
bool FindNodeAt(const Fem<T>& fem, const std::vector<T>& at, std::vector<T>& displacements) {
  try {
    const Node<T>* node = nullptr;
    return FindNodeAtCoordinates(fem, at, fem.StateShown, node, displacements, T(1e-6));
  } catch (const std::out_of_range&) {
    return false;
  }
}

// The direction towards the viewer in model coordinates: the eye's z axis taken back through the
// view rotation (about X, then about Y).
template <class T>
std::vector<T> TowardViewer(T rotationX, T rotationY) {
  // This is the depth row of the rotation whose other two rows PanelPoint applies, so the two must
  // change together. Without rotation it gives (0, 0, 1); a turn of 90 degrees about Y alone gives
  // (-1, 0, 0).
  const T x = rotationX * std::numbers::pi_v<T> / 180, y = rotationY * std::numbers::pi_v<T> / 180;
  return {-std::sin(y) * std::cos(x), std::sin(x), std::cos(y) * std::cos(x)};
}

// Both vectors need three components; at() throws std::out_of_range for a shorter one.
template <class T>
std::vector<T> Minus(const std::vector<T>& a, const std::vector<T>& b) {
  return {a.at(0) - b.at(0), a.at(1) - b.at(1), a.at(2) - b.at(2)};
}

}  // namespace

// Takes the area-weighted centroid of the triangles if it lies on one of them, otherwise the
// middle of a triangle, preferring those that face the viewer. `triangles` must not be empty, and
// `normals` must hold an entry with corner normals for each triangle at the same index.
template <class T>
void FaceNumberAnchor(const std::vector<std::vector<std::vector<T>>>& triangles,
                      const std::vector<std::vector<std::vector<T>>>& normals, const std::vector<T>& towardViewer,
                      std::vector<T>& at, std::vector<T>& normal) {
  std::vector<T> centroid(3, 0), low(3, std::numeric_limits<T>::max()), high(3, std::numeric_limits<T>::lowest());
  std::vector<T> cross;
  T total = 0;
  for (const auto& corners : triangles) {
    CrossProduct(cross, Minus(corners.at(1), corners.at(0)), Minus(corners.at(2), corners.at(0)));
    // The cross product's length is twice the triangle's area; the factor cancels when the sum is
    // divided by `total`. Triangles of area 1 and 3 weigh 2 and 6, so the second pulls the
    // centroid with 6/8.
    const T weight = Norm(cross);
    total += weight;
    for (std::size_t k = 0; k < 3; ++k) {
      centroid[k] += weight * (corners[0][k] + corners[1][k] + corners[2][k]) / 3;
      for (const auto& corner : corners) {
        low[k] = std::min(low[k], corner[k]);
        high[k] = std::max(high[k], corner[k]);
      }
    }
  }
  // If every triangle is degenerate the centroid stays at the origin. The next loop then skips
  // them all, and the last one measures its distances from there.
  if (total > 0)
    for (T& c : centroid) c /= total;
  // The extent is the diagonal of the bounding box: a face with diagonal 10 allows a distance of
  // 1e-5 from a triangle's plane.
  const T tolerance = FaceTolerance * Distance(low, high);
  // Writes straight into the output `normal`, so whichever triangle was passed last decides what
  // the caller gets.
  const auto meanNormal = [&](std::size_t t) {
    normal.assign(3, 0);
    for (const auto& corner : normals.at(t))
      for (std::size_t k = 0; k < 3; ++k) normal[k] += Coordinate(corner, k);
    DivideByNorm(normal);
  };
  // The centroid of a plain face lies on one of its triangles.
  std::vector<T> w(3);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto& p = triangles[t];
    CrossProduct(cross, Minus(p[1], p[0]), Minus(p[2], p[0]));
    const T length = Norm(cross);
    // The dot product is the distance from the plane times `length`, so the tolerance is
    // multiplied by `length` too. A degenerate triangle has no plane and is passed over.
    if (length == 0 || std::fabs(Dot(Minus(centroid, p[0]), cross)) > tolerance * length) continue;
    bool inside = true;
    for (std::size_t k = 0; k < 3 && inside; ++k) {
      CrossProduct(w, Minus(p[(k + 1) % 3], centroid), Minus(p[(k + 2) % 3], centroid));
      // The dot product equals the centroid's barycentric weight for corner k times the squared
      // length. In the middle of a triangle each weight is 1/3; a weight down to -1e-6 still
      // counts as inside, so a centroid on an edge shared by two triangles is not lost between
      // them.
      inside = Dot(w, cross) >= -FaceTolerance * length * length;
    }
    if (!inside) continue;
    at = centroid;
    meanNormal(t);
    return;
  }
  // Off the face (a hole, a curved face): the middle of the nearest triangle that can be seen.
  T nearest = std::numeric_limits<T>::max();
  bool facing = false;
  std::size_t best = 0;
  std::vector<T> middle(3);
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto& p = triangles[t];
    for (std::size_t k = 0; k < 3; ++k) middle[k] = (p[0][k] + p[1][k] + p[2][k]) / 3;
    meanNormal(t);
    const bool seen = Dot(normal, towardViewer) > 0;
    const T distance = Distance(middle, centroid);
    // The first triangle facing the viewer replaces any that does not, however near; after that
    // only nearer facing ones win. With distances 1 (turned away), 5 (facing), 0.5 (turned away)
    // and 3 (facing), the choice goes 1, 5, 5, 3.
    if ((seen && !facing) || (seen == facing && distance < nearest)) {
      facing = seen;
      nearest = distance;
      best = t;
      at = middle;
    }
  }
  // The search left the normal of the last triangle tried in `normal`, so that of the chosen one
  // is computed again.
  meanNormal(best);
}

// The common scale of the font height, the label shifts and the offset along a normal, so that
// text and spacing grow together. SymbolScale 2 with a used TextScale of 1.5 gives 3.
template <class T>
T LabelUnit(const GraphFem<T>& view) {
  return view.SymbolScale * (view.UseTextScale ? view.TextScale : T(1));
}

template <class T>
int LabelFontHeight(T unit) {
  const T height = std::round(LabelFontBase * unit);
  // NaN fails both comparisons and becomes 0.
  if (!(height > 0)) return 0;
  // The cap keeps the conversion to int in range, even for an infinite height.
  return static_cast<int>(std::min<T>(height, 10000));
}

// Height and weight must be the ones that LabelBoxAt passes to MeasureText, or the reserved boxes
// no longer fit the drawn text.
template <class T>
void SelectLabelFont(GraphFem<T>& view) {
  view.SelectFont(LabelFontHeight(LabelUnit(view)), LabelFontWeight);
}

template <class T>
void ReleaseLabelFont(GraphFem<T>& view) {
  view.DeleteLists(GraphOpengl<T>::FontListBase, GlyphCount);
}

// Picks one of four sides by the direction theta, with borders on the diagonals. Near 0 the label
// starts right of the point, near pi it ends left of it, and otherwise it is centred above or
// below. For pi/2 the result is (-0.5, 0, 0.6): three characters start 1.5 label widths to the
// left and 0.6 label heights up.
template <class T>
LabelShift<T> PlaceLabelByAngle(T theta) {
  constexpr T c45 = 0.7071067811865476;
  const T c = std::cos(theta);
  if (c > c45) return {0, 0.6, -0.4};
  if (c < -c45) return {-1, -0.4, -0.4};
  if (std::sin(theta) > 0) return {-0.5, 0, 0.6};
  return {-0.5, 0, -1.4};
}

// Gives the unit direction of the mean normal of the areas with a line through the point, or the z
// axis if there is none. Normals that cancel exactly leave a zero vector.
template <class T>
void SumAreaNormalsAtPoint(const Fem<T>& fem, const Point<T>& point, std::vector<T>& out) {
  out.assign(3, 0);
  int count = 0;
  std::vector<T> normal;
  for (const auto& area : fem.Areas) {
    const auto usesPoint = [&](const Line<T>* line) {
      for (std::size_t k = 0; k < line->Points.size(); ++k)
        if (line->Points[k] == &point && !(line->Type == LineTypeArc && k == 1)) return true;
      return false;
    };
    // Tested per area, not per line: an area with two lines meeting at the point still contributes
    // once.
    if (std::none_of(area->Lines.begin(), area->Lines.end(), usesPoint)) continue;
    normal.assign(3, 0);
    area->ComputeNormal(0, 0, normal, point.Coordinates, true, -1);
    for (std::size_t k = 0; k < 3; ++k) out[k] += Coordinate(normal, k);
    ++count;
  }
  if (count == 0) {
    out = {0, 0, 1};
    return;
  }
  for (T& c : out) c /= count;
  ScaleToUnit(out);
}

// Works like SumAreaNormalsAtPoint for the areas that contain the line itself. The normals are
// taken at the line's parameter 0, even when DrawNumbering places the label at 0.1.
template <class T>
void SumAreaNormalsAtLine(const Fem<T>& fem, const Line<T>& line, std::vector<T>& out) {
  std::vector<T> middle(static_cast<std::size_t>(fem.GetDimension()), T(0));
  line.ComputePosition(0, middle);
  out.assign(3, 0);
  int count = 0;
  std::vector<T> normal;
  // A line that ends at the point where it starts, or has no points, collects no normals and so
  // gets the z axis.
  const bool open = !line.Points.empty() && line.Points.front() != line.Points.back();
  for (const auto& area : fem.Areas) {
    if (!open || std::find(area->Lines.begin(), area->Lines.end(), &line) == area->Lines.end()) continue;
    normal.assign(3, 0);
    area->ComputeNormal(0, 0, normal, middle, true, -1);
    for (std::size_t k = 0; k < 3; ++k) out[k] += Coordinate(normal, k);
    ++count;
  }
  if (count == 0) {
    out = {0, 0, 1};
    return;
  }
  ScaleToUnit(out);
}

template <class T>
std::array<T, 3> GraphFem<T>::LabelRaster(std::string& text, T x, T y, T z, T kx, T ox, T oy) {
  ReplaceAll(text, "e+0", "e");
  ReplaceAll(text, "e-0", "e-");
  const T size = this->ViewSize();
  const T unit = LabelUnit(*this);
  T width = static_cast<T>(text.size()) * LabelWidth * size * unit, height = LabelHeight * size * unit;
  // Shifted by its own size, a label is shifted by the size it takes in the window's font, its
  // glyphs' width and the font's height: one set beside its anchor then never reaches over it.
  if (kx != 0 || oy != 0)
    if (const auto extent = this->MeasureText(text, LabelFontHeight(unit), LabelFontWeight);
        extent && this->PanelWidth > 0) {
      const T perPixel = this->ViewWidth / this->PanelWidth;
      width = extent->Width * perPixel;
      height = static_cast<T>(LabelFontHeight(unit)) * perPixel;
    }
  // A plane model's labels stand just in front of its drawing.
  const bool plane = Fem == nullptr || Fem->GetDimension() != 3;
  return {x + kx * width + ox * LabelWidth * size * unit, y + oy * height, plane ? z + 0.02 * size : z};
}

// Gives the box that DrawLabel would reserve for the same arguments, without drawing or reserving.
// The text is a copy, so the caller's string is not shortened.
template <class T>
LabelBox<T> GraphFem<T>::LabelBoxOf(std::string text, T x, T y, T z, T kx, T ox, T oy) {
  const auto [rx, ry, rz] = LabelRaster(text, x, y, z, kx, ox, oy);
  return LabelBoxAt(rx, ry, rz, text);
}

// Fixed draws without looking at or reserving room. WhereFree gives up and returns false if the
// box is taken, reserving nothing. Kept draws in any case but reserves its box, so that later
// WhereFree labels avoid it. The order of calls therefore decides which labels survive.
template <class T>
bool GraphFem<T>::DrawLabel(std::string text, T x, T y, T z, T kx, T ox, T oy, LabelRoom room) {
  const auto [rx, ry, rz] = LabelRaster(text, x, y, z, kx, ox, oy);
  if (room != LabelRoom::Fixed) {
    const LabelBox<T> box = LabelBoxAt(rx, ry, rz, text);
    if (room == LabelRoom::WhereFree && !LabelsTaken.IsFree(box)) return false;
    LabelsTaken.Take(box);
  }
  this->RasterPos(rx, ry, rz);
  this->CallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
  return true;
}

// Gives panel pixels from the lower left corner; the depth is dropped, as in a parallel
// projection. With a panel 800 wide and a view of 4 by 3, a pixel scale of 200 puts an unrotated
// point 1 right of the centre at (600, 300).
template <class T>
std::array<T, 2> GraphFem<T>::PanelPoint(T x, T y, T z) const {
  // As PushView turns the model: about Y, then about the screen's X axis, through the view centre.
  const auto& c = this->ViewCentre;
  const T ay = this->RotationY * std::numbers::pi_v<T> / 180, ax = this->RotationX * std::numbers::pi_v<T> / 180;
  const T dx = x - c[0], dy = y - c[1], dz = z - c[2];
  const T across = std::cos(ay) * dx + std::sin(ay) * dz;
  const T deep = std::cos(ay) * dz - std::sin(ay) * dx;
  const T up = std::cos(ax) * dy - std::sin(ax) * deep;
  const T pixels = this->PanelWidth / this->ViewWidth;
  return {(across + this->ViewWidth / 2) * pixels, (up + this->ViewHeight / 2) * pixels};
}

template <class T>
LabelBox<T> GraphFem<T>::PanelExtent(const Area<T>& area) const {
  LabelBox<T> extent{std::numeric_limits<T>::max(), std::numeric_limits<T>::max(), std::numeric_limits<T>::lowest(),
                     std::numeric_limits<T>::lowest()};
  for (const Line<T>* line : area.Lines)
    for (std::size_t k = 0; k < line->Points.size(); ++k) {
      // An arc's middle point is its centre, off the area's contour.
      if (line->Type == LineTypeArc && k == 1) continue;
      const std::vector<T>& c = line->Points[k]->Coordinates;
      const std::array<T, 2> at = PanelPoint(Coordinate(c, 0), Coordinate(c, 1), Coordinate(c, 2));
      extent = {std::min(extent.Left, at[0]), std::min(extent.Bottom, at[1]), std::max(extent.Right, at[0]),
                std::max(extent.Top, at[1])};
    }
  return extent;
}

// The box is left, bottom, right, top in panel pixels with y upwards, so labels at different
// depths can be compared for overlap.
template <class T>
LabelBox<T> GraphFem<T>::LabelBoxAt(T x, T y, T z, const std::string& text) {
  const auto [left, base] = PanelPoint(x, y, z);
  // The glyphs of the window's font stand on the raster position, their descent below it.
  if (const auto extent = this->MeasureText(text, LabelFontHeight(LabelUnit(*this)), LabelFontWeight))
    return {left, base - extent->Descent, left + extent->Width, base - extent->Descent + extent->Height};
  // Without glyphs, a label unit's share of the view for each character.
  const T pixels = this->PanelWidth / this->ViewWidth;
  const T unit = LabelUnit(*this) * this->ViewSize() * pixels;
  const T height = LabelHeight * unit;
  return {left, base - LabelDescent * height, left + static_cast<T>(text.size()) * LabelWidth * unit,
          base + (1 - LabelDescent) * height};
}

template <class T>
void GraphFem<T>::DrawNumbering() {
  if (Fem == nullptr) return;
  const talu::Fem<T>& model = *Fem;
  const T size = this->ViewSize();
  const T unit = LabelUnit(*this);
  const std::size_t dimension = static_cast<std::size_t>(model.GetDimension());
  const bool solid = dimension == 3;
  const bool deformed = (Flags & GraphFlags::Deform) != 0;
  const auto wants = [&](int bit) { return (NumberingSelector & (bit | 0x40)) != 0; };
  const T offset = NormalOffset * size * unit;
  const auto labelAtNormal = [&](const std::string& text, const std::vector<T>& at, const std::vector<T>& normal) {
    DrawLabel(text, Coordinate(at, 0) + offset * normal[0], Coordinate(at, 1) + offset * normal[1],
              Coordinate(at, 2) + offset * normal[2], 0, 0, 0, LabelRoom::WhereFree);
  };

  // A plane point's number at its place, ox label widths right and oy heights up; where that is
  // taken, in the same place mirrored above or below, then to the left, then as much again farther
  // out (clear of a support or a moment drawn there).
  const auto besidePoint = [&](const std::string& text, const std::vector<T>& at, T ox, T oy) {
    const T middle = oy + T(0.5);  // of the label, from the point
    for (const T ring : {T(1), T(2.5)})
      for (const T side : {T(1), T(-1)})
        for (const T vertical : {T(1), T(-1)})
          if (DrawLabel(text, Coordinate(at, 0), Coordinate(at, 1), 0, side > 0 ? T(0) : T(-1), side * ring * ox,
                        vertical * ring * middle - T(0.5), LabelRoom::WhereFree))
            return;
  };

  this->PushView();
  // Labels on the top face of the slabs that the area pass draws for a plane model.
  T lift = 0;
  if (!model.DataError && (Flags & (GraphFlags::Fem | GraphFlags::Deform)) == 0 && Map == GraphMap::None)
    for (const auto& area : model.Areas)
      for (const PropertySet<T>* set : area->PropertySets)
        if (set != nullptr && !set->Values.empty()) lift = std::max(lift, set->Values.front());
  this->Translate(0, 0, lift <= size ? 0.5 * lift : T(0));
  SelectLabelFont(*this);

  // The area and face numbers, one an area, claim their room before the many point and line
  // numbers; those that find none are left out.
  struct NumberLabel {
    std::string Text;
    T X, Y, Z, PerCharacter, Across, Up;
    bool Kept;
  };
  std::vector<NumberLabel> areaLabels;
  if (wants(0x8)) {
    const auto& faces = model.SurfaceTriangulation;
    const std::vector<T> viewer = TowardViewer(this->RotationX, this->RotationY);
    std::vector<T> at, normal;
    for (std::size_t a = 0; a < model.Areas.size(); ++a) {
      const Area<T>& area = *model.Areas[a];
      if (area.Number == Area<T>::UnsetNumber) continue;
      const std::string text = FormatNumber(area.Number);
      const bool triangulated = a < faces.TrianglePoints.size() && !faces.TrianglePoints[a].empty();
      if (solid && triangulated) {
        FaceNumberAnchor(faces.TrianglePoints[a], faces.TriangleNormals.at(a), viewer, at, normal);
      } else {
        at.assign(dimension, 0);
        area.ComputePosition(0, 0, at);
        if (solid) {
          normal.assign(3, 0);
          area.ComputeNormal(0, 0, normal, {}, false, -1);
          normal.resize(3, 0);
        }
      }
      NumberLabel label = solid ? NumberLabel{text, Coordinate(at, 0) + offset * normal[0],
                                              Coordinate(at, 1) + offset * normal[1],
                                              Coordinate(at, 2) + offset * normal[2], 0, 0, 0, false}
                                : NumberLabel{text, Coordinate(at, 0), Coordinate(at, 1), 0, -0.5, 0, -0.4, false};
      LabelBox<T> box = LabelBoxOf(label.Text, label.X, label.Y, label.Z, label.PerCharacter, label.Across, label.Up);
      // An area narrower or lower than its number would carry it over its own sides: it stands
      // beside the area instead, above it or to its right.
      if (!solid) {
        const LabelBox<T> extent = PanelExtent(area);
        const bool low = extent.Top - extent.Bottom < box.Top - box.Bottom;
        const bool narrow = extent.Right - extent.Left < box.Right - box.Left;
        // A plane model's view is not turned: a panel pixel maps back through the view's box.
        const T perPixel = this->PanelWidth > 0 ? this->ViewWidth / this->PanelWidth : T(0);
        const ViewBox<T> view = this->GetViewBox();
        const auto fromPanel = [&](T px, T py) {
          return std::array<T, 2>{view.Left + px * perPixel, view.Bottom + py * perPixel};
        };
        if (low && perPixel > 0) {
          const auto top = fromPanel((extent.Left + extent.Right) / 2, extent.Top);
          label = {text, top[0], top[1], 0, -0.5, 0, 0.6, false};
        } else if (narrow && perPixel > 0) {
          const auto right = fromPanel(extent.Right, (extent.Bottom + extent.Top) / 2);
          label = {text, right[0], right[1], 0, 0, 0.6, -0.4, false};
        }
        box = LabelBoxOf(label.Text, label.X, label.Y, label.Z, label.PerCharacter, label.Across, label.Up);
      }
      if (LabelsTaken.IsFree(box)) {
        LabelsTaken.Take(box);
        label.Kept = true;
      }
      areaLabels.push_back(std::move(label));
    }
  }

  if (wants(0x2)) {
    this->Color(0, 0, 0);
    std::vector<int> grouped;
    const T negligible = model.NegligibleLength();
    for (const auto& group : model.CouplingPoints) {
      if (group->Points.empty()) continue;
      const Point<T>& first = *group->Points.front();
      std::vector<int> numbers;
      std::string text;
      for (const Point<T>* p : group->Points) {
        if (std::find(numbers.begin(), numbers.end(), p->Number) != numbers.end() || !Coincide(*p, first, negligible)) continue;
        numbers.push_back(p->Number);
        if (!text.empty()) text += ",";
        text += FormatNumber(p->Number);
      }
      if (numbers.size() < 2) continue;
      grouped.insert(grouped.end(), numbers.begin(), numbers.end());
      besidePoint(text, first.Coordinates, first.PrescribedFlags.empty() ? 1.5 : 3.5, -2);
    }
    std::vector<T> normal;
    std::vector<T> found;
    for (const auto& point : model.Points) {
      if (point->Construction || std::find(grouped.begin(), grouped.end(), point->Number) != grouped.end()) continue;
      const std::vector<T>& at = point->Coordinates;
      const bool numbered = point->Number != Point<T>::UnsetNumber;
      if (solid) {
        if (numbered && model.Areas.empty()) {
          DrawLabel(FormatNumber(point->Number), Coordinate(at, 0), Coordinate(at, 1), Coordinate(at, 2), 0, 0, 0,
                    LabelRoom::WhereFree);
        } else if (numbered) {
          SumAreaNormalsAtPoint(model, *point, normal);
          labelAtNormal(FormatNumber(point->Number), at, normal);
        }
        continue;
      }
      if (numbered) {
        if (model.Lines.empty() || model.HasContinuumElements())
          besidePoint(FormatNumber(point->Number), at, 0.7, 0.35);
        else
          besidePoint(FormatNumber(point->Number), at, point->PrescribedFlags.empty() ? 1.0 : 2.5, -1.5);
      }
      if (model.ElementModel) continue;
      // A loose point inside a meshed area: a cross on the node found there.
      if (model.StateShown == -1 || model.Areas.empty() || point->Node != nullptr || !model.HasContinuumElements())
        continue;
      const bool onLine = std::any_of(model.Lines.begin(), model.Lines.end(), [&](const auto& line) {
        return std::find(line->Points.begin(), line->Points.end(), point.get()) != line->Points.end();
      });
      if (onLine || !FindNodeAt(model, at, found)) continue;
      T px = Coordinate(at, 0), py = Coordinate(at, 1);
      if (deformed) {
        px += model.DeformScale * Coordinate(found, 0);
        py += model.DeformScale * Coordinate(found, 1);
      }
      const T half = NodeCrossHalf * size;
      this->Begin(GL_LINES);
      this->Vertex(px - half, py, 0);
      this->Vertex(px + half, py, 0);
      this->Vertex(px, py - half, 0);
      this->Vertex(px, py + half, 0);
      this->End();
    }
  }

  if (wants(0x4)) {
    const T grey = model.WireModel ? 0.4 : 0.5;
    this->Color(grey, grey, grey);
    const T x0 = (Flags & GraphFlags::Sections) != 0 ? 0.1 : 0.0;
    std::vector<T> at, normal;
    for (const auto& line : model.Lines) {
      if (line->Number == Line<T>::UnsetNumber) continue;
      at.assign(dimension, 0);
      line->ComputePosition(x0, at);
      const std::string text = FormatNumber(line->Number);
      if (solid) {
        if (model.Areas.empty()) normal = {0, 0, 0};
        else SumAreaNormalsAtLine(model, *line, normal);
        labelAtNormal(text, at, normal);
      } else {
        const LabelShift<T> shift = PlaceLabelByAngle(line->ComputeTangentAngle(x0) + std::numbers::pi_v<T>);
        DrawLabel(text, Coordinate(at, 0), Coordinate(at, 1), 0, shift.PerCharacter, shift.Across, shift.Up,
                  LabelRoom::WhereFree);
      }
    }
  }

  if (wants(0x8)) {
    this->Color(AreaNumberColour[0], AreaNumberColour[1], AreaNumberColour[2]);
    // Every face of a solid is named, also those turned away or behind others, in its colour
    // as it is, not as the light would shade it.
    if (solid) {
      this->Disable(GL_DEPTH_TEST);
      this->Disable(GL_LIGHTING);
    }
    for (const NumberLabel& label : areaLabels)
      if (label.Kept)
        DrawLabel(label.Text, label.X, label.Y, label.Z, label.PerCharacter, label.Across, label.Up, LabelRoom::Fixed);
    if (solid) {
      this->Enable(GL_LIGHTING);
      this->Enable(GL_DEPTH_TEST);
    }
  }

  this->Flush();
  ReleaseLabelFont(*this);
  this->PopView();
}

template double LabelUnit(const GraphFem<double>&);
template int LabelFontHeight(double);
template void SelectLabelFont(GraphFem<double>&);
template void ReleaseLabelFont(GraphFem<double>&);
template LabelShift<double> PlaceLabelByAngle(double);
template void SumAreaNormalsAtPoint(const Fem<double>&, const Point<double>&, std::vector<double>&);
template void SumAreaNormalsAtLine(const Fem<double>&, const Line<double>&, std::vector<double>&);
template bool GraphFem<double>::DrawLabel(std::string, double, double, double, double, double, double, LabelRoom);
template LabelBox<double> GraphFem<double>::LabelBoxAt(double, double, double, const std::string&);
template LabelBox<double> GraphFem<double>::LabelBoxOf(std::string, double, double, double, double, double, double);
template std::array<double, 3> GraphFem<double>::LabelRaster(std::string&, double, double, double, double, double,
                                                             double);
template std::array<double, 2> GraphFem<double>::PanelPoint(double, double, double) const;
template LabelBox<double> GraphFem<double>::PanelExtent(const Area<double>&) const;
template void GraphFem<double>::DrawNumbering();
template void FaceNumberAnchor(const std::vector<std::vector<std::vector<double>>>&,
                               const std::vector<std::vector<std::vector<double>>>&, const std::vector<double>&,
                               std::vector<double>&, std::vector<double>&);

}  // namespace talu
