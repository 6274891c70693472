#include "geometry/GeoStatementsRevolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "geometry/GeoStatements.h"
#include "geometry/GeoStatementsVolumes.h"

namespace talu {

namespace {

constexpr double kFullTurn = 6.283185307179586;
constexpr double kHalfTurn = 3.141592653589793;

using Vector3 = std::array<double, 3>;

// One solid's statement under a tag: whole without a sweep, else swept through the sweep angle.
using SolidStatement = std::function<std::string(int tag, std::optional<double> sweep)>;

// A solid, the axis its sectors and angle cuts turn about, and how its whole copies are joined:
// Gmsh 4.8 unites coincident spheres into a double volume and coincident tori into a torus
// without edges that every later cut empties, while their intersection is the same solid with
// its surface split at each copy's seam.
struct RevolvedSolid {
  SolidStatement Statement;
  Vector3 Axis;
  Vector3 Through;
  GeoBoolean Join = GeoBoolean::Union;
};

struct CuttingBox {
  Vector3 Corner;
  Vector3 Extents;
};

Vector3 FirstThree(std::span<const double> values) { return {values[0], values[1], values[2]}; }

// "Kind(tag) = {values[, sweep]};"
std::string Primitive(const char* kind, int tag, const std::string& values, std::optional<double> sweep) {
  return std::string(kind) + "(" + GeoNumber(tag) + ") = {" + values +
         (sweep ? ", " + FormatGeoAngle(*sweep) : std::string()) + "};" + GeoLineEnd;
}

bool IsFullTurn(double angle) { return std::fabs(angle - kFullTurn) < 1e-6; }

// NaN counts as a half turn.
bool IsHalfTurn(double angle) { return !(std::fabs(angle - kHalfTurn) > 1e-6); }

std::string Difference(int result, int object, int tool) {
  const std::array<int, 2> operands{object, tool};
  return GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Volume, result, operands);
}

std::string Box(int tag, const CuttingBox& box) { return GeoBlockStatement(tag, box.Corner, box.Extents); }

// Whole copies from the tag first, copy i turned by i × angle / sectors, joined under tag result.
std::string JoinedSectors(const RevolvedSolid& solid, int sectors, double angle, int first, int result) {
  std::string text = solid.Statement(first, std::nullopt);
  std::vector<int> copies{first};
  for (int i = 1; i < sectors; ++i) {
    text += solid.Statement(first + i, std::nullopt) +
            GeoRotateVolumeStatement(first + i, solid.Axis, solid.Through, i * angle / sectors);
    copies.push_back(first + i);
  }
  return text + GeoBooleanStatement(solid.Join, GeoEntity::Volume, result, copies);
}

// Volume object less the solid swept through the rest of the turn beyond angle.
std::string CutToAngle(const RevolvedSolid& solid, double angle, int object, int cutter, int result) {
  return solid.Statement(cutter, kFullTurn - angle) +
         GeoRotateVolumeStatement(cutter, solid.Axis, solid.Through, angle) + Difference(result, object, cutter);
}

// A half turn is cut with the box, where there is one; other angles are swept by the statement
// of a single sector, or cut from joined sectors with the solid of the missing angle.
std::string AxialComposition(int number, const RevolvedSolid& solid, double angle, int sectors,
                             const std::optional<CuttingBox>& halfBox, int largestTag) {
  const int scratch = GeoScratchTag(number, largestTag);
  const bool full = IsFullTurn(angle);
  const bool boxCut = !full && IsHalfTurn(angle) && halfBox.has_value();
  if (sectors < 2) {
    if (full) return solid.Statement(number, std::nullopt);
    if (!boxCut) return solid.Statement(number, angle);
    return solid.Statement(scratch, std::nullopt) + Box(scratch + 1, *halfBox) +
           Difference(number, scratch, scratch + 1);
  }
  if (full) return JoinedSectors(solid, sectors, angle, scratch, number);
  const int joined = scratch + sectors;
  std::string text = JoinedSectors(solid, sectors, angle, scratch, joined);
  if (boxCut) return text + Box(joined + 1, *halfBox) + Difference(number, joined, joined + 1);
  return text + CutToAngle(solid, angle, joined, joined + 1, number);
}

bool IsZero(double component) { return std::fabs(component) < 1e-6; }

// The box that takes half away from a solid along a coordinate axis, from the plane of base to
// that of base + axis and reaching the radius on each side: along z the half y ≥ base y stays,
// along y the half x ≥ base x, along x the half y ≤ base y. None for an oblique axis.
std::optional<CuttingBox> HalfBoxAlongAxis(const Vector3& a, const Vector3& b, double radius) {
  const double m = radius;
  if (IsZero(b[0]) && IsZero(b[1])) return CuttingBox{{a[0] - m, a[1], a[2]}, {2 * m, -m, b[2]}};
  if (IsZero(b[0]) && IsZero(b[2])) return CuttingBox{{a[0], a[1], a[2] - m}, {-m, b[1], 2 * m}};
  if (IsZero(b[1]) && IsZero(b[2])) return CuttingBox{{a[0], a[1], a[2] - m}, {b[0], m, 2 * m}};
  return std::nullopt;
}

}  // namespace

std::string GeoConeChunk(int number, std::span<const double> base, std::span<const double> axis, double r1,
                         double r2, double angle, int sectors, int largestTag) {
  const Vector3 a = FirstThree(base);
  const Vector3 b = FirstThree(axis);
  const std::string values = GeoList(a) + ", " + GeoList(b) + ", " + GeoNumber(r1) + ", " + GeoNumber(r2);
  const RevolvedSolid cone{[&](int tag, std::optional<double> sweep) { return Primitive("Cone", tag, values, sweep); },
                           b, a};
  return AxialComposition(number, cone, angle, sectors, HalfBoxAlongAxis(a, b, std::max(r1, r2)), largestTag);
}

std::string GeoCylinderChunk(int number, std::span<const double> base, std::span<const double> axis, double radius,
                             double angle, int sectors, int largestTag) {
  const Vector3 a = FirstThree(base);
  const Vector3 b = FirstThree(axis);
  const std::string values = GeoList(a) + ", " + GeoList(b) + ", " + GeoNumber(radius);
  const RevolvedSolid cylinder{
      [&](int tag, std::optional<double> sweep) { return Primitive("Cylinder", tag, values, sweep); }, b, a};
  return AxialComposition(number, cylinder, angle, sectors, HalfBoxAlongAxis(a, b, radius), largestTag);
}

std::string GeoSphereChunk(int number, std::span<const double> centre, double radius,
                           std::span<const double> angles, int sectors, int largestTag) {
  const Vector3 c = FirstThree(centre);
  const std::string values = GeoList(c) + ", " + GeoNumber(radius);
  if (angles.size() == 3)
    return Primitive("Sphere", number,
                     values + ", " + FormatGeoAngle(angles[0]) + ", " + FormatGeoAngle(angles[1]) + ", " +
                         FormatGeoAngle(angles[2]),
                     std::nullopt);
  // The sweep about z keeps the primitive's whole range of latitudes.
  const std::string latitudes = ", " + FormatGeoAngle(-kHalfTurn / 2) + ", " + FormatGeoAngle(kHalfTurn / 2);
  const RevolvedSolid sphere{[&](int tag, std::optional<double> sweep) {
                               if (!sweep) return Primitive("Sphere", tag, values, std::nullopt);
                               return Primitive("Sphere", tag, values + latitudes, sweep);
                             },
                             {0, 0, 1}, c, GeoBoolean::Intersection};
  const double angle = angles.empty() ? kFullTurn : angles[0];
  const Vector3 bottom{c[0], c[1], c[2] - radius};
  return AxialComposition(number, sphere, angle, sectors, HalfBoxAlongAxis(bottom, {0, 0, 2 * radius}, radius),
                          largestTag);
}

std::string GeoTorusChunk(int number, std::span<const double> centre, double R, double r, double angle,
                          int sectors, int half, int largestTag) {
  const Vector3 c = FirstThree(centre);
  const std::string values = GeoList(c) + ", " + GeoNumber(R) + ", " + GeoNumber(r);
  const RevolvedSolid torus{[&](int tag, std::optional<double> sweep) { return Primitive("Torus", tag, values, sweep); },
                            {0, 0, 1}, c, GeoBoolean::Intersection};
  const double k = 1.01 * (R + r);
  const double w = 2.02 * (R + r);
  const CuttingBox box{{c[0] - k, c[1] - k, c[2]}, {w, w, half > 0 ? -r : r}};
  const int scratch = GeoScratchTag(number, largestTag);
  const bool full = IsFullTurn(angle);
  const std::optional<double> sweep = full ? std::nullopt : std::optional<double>(angle);
  if (sectors < 2) {
    if (half == 0) return torus.Statement(number, sweep);
    return torus.Statement(scratch, sweep) + Box(scratch + 1, box) + Difference(number, scratch, scratch + 1);
  }
  const int joined = scratch + sectors;
  if (half == 0) {
    if (full) return JoinedSectors(torus, sectors, angle, scratch, number);
    return JoinedSectors(torus, sectors, angle, scratch, joined) + CutToAngle(torus, angle, joined, joined + 1, number);
  }
  std::string text = full ? JoinedSectors(torus, sectors, angle, scratch, joined + 2)
                          : JoinedSectors(torus, sectors, angle, scratch, joined) +
                                CutToAngle(torus, angle, joined, joined + 1, joined + 2);
  return text + Box(joined + 3, box) + Difference(number, joined + 2, joined + 3);
}

}  // namespace talu
