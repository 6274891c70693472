// The Gmsh model read back through Gmsh's entity queries: the unrolled lists the import builds
// the design entities from, the display triangulation of the surfaces (meshed in a child
// process) and the surface queries of the Gmsh areas.
#include <gmsh.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <unordered_map>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/GeometryGmsh.h"
#include "geometry/LineArc.h"
#include "model/ModelExtent.h"
#include "mesh/GmshMeshChild.h"

namespace talu {

namespace {

// A position that names no entity of the list it points into.
constexpr int kMissingPosition = INT_MAX;

std::vector<int> SortedTags(int dimension) {
  gmsh::vectorpair entities;
  gmsh::model::getEntities(entities, dimension);
  std::vector<int> tags;
  tags.reserve(entities.size());
  for (const auto& entity : entities) tags.push_back(entity.second);
  std::sort(tags.begin(), tags.end());
  return tags;
}

std::unordered_map<int, int> PositionsOf(const std::vector<int>& tags) {
  std::unordered_map<int, int> positions;
  for (std::size_t i = 0; i < tags.size(); ++i) positions.emplace(tags[i], static_cast<int>(i));
  return positions;
}

int PositionOf(const std::unordered_map<int, int>& positions, int tag) {
  const auto found = positions.find(std::abs(tag));
  return found == positions.end() ? kMissingPosition : found->second;
}

// The boundary tags of one entity in Gmsh's order, signed by orientation when asked.
std::vector<int> BoundaryTags(int dimension, int tag, bool oriented) {
  gmsh::vectorpair boundary;
  gmsh::model::getBoundary({{dimension, tag}}, boundary, false, oriented, false);
  std::vector<int> tags;
  tags.reserve(boundary.size());
  for (const auto& entity : boundary) tags.push_back(entity.second);
  return tags;
}

template <class T>
std::vector<T> Difference(const std::vector<T>& a, const std::vector<T>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The centre of the circle through three points of space.
template <class T>
std::vector<T> Circumcentre(const std::vector<T>& a, const std::vector<T>& b, const std::vector<T>& c) {
  const std::vector<T> u = Difference(b, a), v = Difference(c, a);
  std::vector<T> w, p, q;
  CrossProduct(w, u, v);
  CrossProduct(p, v, w);
  CrossProduct(q, w, u);
  const T scale = 2 * Dot(w, w);
  std::vector<T> centre(3);
  for (int k = 0; k < 3; ++k) centre[k] = a[k] + (Dot(u, u) * p[k] + Dot(v, v) * q[k]) / scale;
  return centre;
}

template <class T>
std::vector<T> Slice(const std::vector<double>& values, std::size_t first, std::size_t count) {
  if (first + count > values.size()) throw std::out_of_range("Gmsh answered fewer values than asked");
  return std::vector<T>(values.begin() + static_cast<std::ptrdiff_t>(first),
                        values.begin() + static_cast<std::ptrdiff_t>(first + count));
}

// Points of a model closer than a billionth of its extent are one point.
template <class T>
T CoincidenceTolerance(T extent) {
  return T(1e-9) * extent;
}

// Of the model's box as Gmsh holds it: its diagonal and the largest absolute value of its
// coordinates; both 0 for a model with nothing in it, which has no box.
void ModelBox(double& diagonal, double& farthest) {
  diagonal = farthest = 0;
  gmsh::vectorpair entities;
  gmsh::model::getEntities(entities);
  if (entities.empty()) return;
  double x0, y0, z0, x1, y1, z1;
  gmsh::model::getBoundingBox(-1, -1, x0, y0, z0, x1, y1, z1);
  diagonal = std::hypot(x1 - x0, y1 - y0, z1 - z0);
  for (const double coordinate : {x0, y0, z0, x1, y1, z1}) farthest = std::max(farthest, std::fabs(coordinate));
}

double ModelDiagonal() {
  double diagonal, farthest;
  ModelBox(diagonal, farthest);
  return diagonal;
}

// The shortest piece of a spline read from a curve, against the model's extent: four of the
// model's negligible lengths.
constexpr double SplinePieceFraction = 4 * ModelExtent<double>::NegligibleFraction;

// From the first place through the inner places (three values each) to the last.
template <class T>
T PolylineLength(const std::vector<T>& first, const std::vector<double>& inner, const std::vector<T>& last) {
  T length = 0;
  std::vector<T> from = first;
  for (std::size_t i = 0; i + 2 < inner.size(); i += 3) {
    std::vector<T> to = Slice<T>(inner, i, 3);
    length += Distance(from, to);
    from = std::move(to);
  }
  return length + Distance(from, last);
}

// The unrolled lists being built, with the places as Gmsh holds them: swapped into the holder only
// once the whole model was read.
template <class T>
struct UnrolledModel {
  std::vector<int> PointTags, LineTags, SurfaceTags, VolumeTags, LineKinds;
  std::vector<std::vector<T>> PointCoordinates;
  std::vector<std::vector<int>> LinePoints, SurfaceLines, VolumeSurfaces;
  std::vector<char> CollapsedCurves;
  int HighestPointTag = 0;
  T Extent = 0;

  int AddPoint(int tag, std::vector<T> coordinates) {
    PointTags.push_back(tag);
    PointCoordinates.push_back(std::move(coordinates));
    HighestPointTag = std::max(HighestPointTag, tag);
    return static_cast<int>(PointTags.size()) - 1;
  }

  void ReadPoints() {
    for (const int tag : SortedTags(0)) {
      std::vector<double> xyz;
      gmsh::model::getValue(0, tag, {}, xyz);
      AddPoint(tag, Slice<T>(xyz, 0, 3));
    }
  }

  // The points of a curve in statement order: its ends, with what shapes it between them.
  void ReadCurves(bool plane) {
    const std::unordered_map<int, int> vertices = PositionsOf(PointTags);
    double segments = 40;
    gmsh::option::getNumber("Geometry.NumSubEdges", segments);
    const int count = std::max(1, static_cast<int>(segments));
    for (const int tag : SortedTags(1)) {
      const std::vector<int> ends = BoundaryTags(1, tag, false);
      if (ends.size() < 2) continue;  // a curve without both end vertices has no statement
      const int first = PositionOf(vertices, ends.front());
      int last = PositionOf(vertices, ends.back());
      std::string type;
      gmsh::model::getType(1, tag, type);
      std::vector<int> points{first};
      int kind = 0;
      if (type != "Line") {
        std::vector<double> low, high;
        gmsh::model::getParametrizationBounds(1, tag, low, high);
        const double span = high.at(0) - low.at(0);
        // Near half a turn (a sphere cut through its centre) the three points would not tell the
        // arc's plane: such a circle is read as a spline.
        if (type == "Circle" && ends.front() != ends.back() && span < std::numbers::pi &&
            std::sin(span) > 2 * LineArc<T>::SpanningSine) {
          kind = 2;
          std::vector<double> xyz;
          gmsh::model::getValue(1, tag, {low[0], low[0] + span / 2, high[0]}, xyz);
          const std::vector<T> start = Slice<T>(xyz, 0, 3), centre = Circumcentre(start, Slice<T>(xyz, 3, 3),
                                                                                  Slice<T>(xyz, 6, 3));
          points.push_back(AddPoint(HighestPointTag + 1, centre));
          // A plane arc runs counter-clockwise from its first point to its last.
          const T turn = (start[0] - centre[0]) * (xyz[4] - centre[1]) - (start[1] - centre[1]) * (xyz[3] - centre[0]);
          if (plane && turn < 0) std::swap(points.front(), last);
        } else {
          std::vector<double> parameters, xyz;
          const auto sample = [&](int pieces) {
            parameters.clear();
            for (int i = 1; i < pieces; ++i) parameters.push_back(low[0] + span * i / pieces);
            gmsh::model::getValue(1, tag, parameters, xyz);
          };
          sample(count);
          // Points closer than the model's negligible length are one point to the model's own
          // checks: a curve small against its model is cut into fewer pieces, each some
          // negligible lengths long, and a closed one into three at least.
          const T piece = SplinePieceFraction * Extent;
          const T length = PolylineLength(PointCoordinates.at(static_cast<std::size_t>(first)), xyz,
                                          PointCoordinates.at(static_cast<std::size_t>(last)));
          if (piece > 0 && length < piece * count) sample(std::max(3, static_cast<int>(length / piece)));
          if (!IsDegenerate(ends, xyz)) {
            kind = 1;
            for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
              points.push_back(AddPoint(HighestPointTag + 1, Slice<T>(xyz, i, 3)));
          }
        }
      }
      points.push_back(last);
      LineTags.push_back(tag);
      LineKinds.push_back(kind);
      CollapsedCurves.push_back(IsCollapsed(points));
      LinePoints.push_back(std::move(points));
    }
  }

  // The curve's first two points one point (a position that names none leaves it a curve).
  bool IsCollapsed(const std::vector<int>& points) const {
    const auto place = [&](int position) {
      return static_cast<std::size_t>(position) < PointCoordinates.size() ? &PointCoordinates[static_cast<std::size_t>(position)]
                                                                          : nullptr;
    };
    const std::vector<T>* first = place(points.at(0));
    const std::vector<T>* second = place(points.at(1));
    return first != nullptr && second != nullptr && Distance(*first, *second) <= CoincidenceTolerance(Extent);
  }

  // Both ends on one vertex and every inner point there too: a curve of no length, as
  // OpenCASCADE keeps at the poles of a sphere.
  bool IsDegenerate(const std::vector<int>& ends, const std::vector<double>& inner) const {
    if (ends.front() != ends.back()) return false;
    const auto found = std::find(PointTags.begin(), PointTags.end(), std::abs(ends.front()));
    if (found == PointTags.end()) return false;
    const std::vector<T>& vertex = PointCoordinates[static_cast<std::size_t>(found - PointTags.begin())];
    const T tolerance = CoincidenceTolerance(Extent);
    for (std::size_t i = 0; i + 2 < inner.size(); i += 3)
      for (int k = 0; k < 3; ++k)
        if (std::fabs(inner[i + static_cast<std::size_t>(k)] - vertex[static_cast<std::size_t>(k)]) > tolerance)
          return false;
    return true;
  }

  // Surfaces and volumes: their boundaries as positions in the curve and surface lists.
  static void ReadBounded(int dimension, const std::vector<int>& parts, std::vector<int>& tags,
                          std::vector<std::vector<int>>& members) {
    const std::unordered_map<int, int> positions = PositionsOf(parts);
    for (const int tag : SortedTags(dimension)) {
      const std::vector<int> boundary = BoundaryTags(dimension, tag, dimension == 2);
      if (boundary.empty()) continue;  // nothing bounds it: no loop statement
      std::vector<int> listed;
      listed.reserve(boundary.size());
      for (const int part : boundary) listed.push_back(PositionOf(positions, part));
      tags.push_back(tag);
      members.push_back(std::move(listed));
    }
  }
};

// The display mesh's smallest size, as a fraction of the model's diagonal.
constexpr double DisplaySizeFraction = 0.01;
// A closed curve shorter than this many of the display's smallest sizes bounds a face too thin to
// be meshed round at them (a bore's face between its rims): sizes from the curvature, clamped
// there, leave Delaunay a face it cannot mesh, and MeshAdapt refines it for many seconds (40 s
// for a bore whose rim is a third of the smallest size), where without them it takes well under one.
constexpr double RoundClosedCurveSizes = 4;

// Options of the coarse display mesh of a model of that diagonal, set in the child that makes it;
// sizes from the curvature unless a closed curve is as short as said above.
// Errors must not raise inside Gmsh's mesher: they are only counted, and a surface that fails has
// no triangles. An option this Gmsh does not know is left alone. Sizes from curvature shrink
// without end towards an apex (of a pointed cone, say), so a drawing needs a smallest size; and
// there the frontal mesher gives up and hands over to MeshAdapt, whose projections near the apex
// fail for seconds, while Delaunay meshes it at once.
void SetDisplayMeshOptions(double diagonal, double shortestClosedCurve) {
  const double smallest = DisplaySizeFraction * diagonal;
  const bool round = shortestClosedCurve == 0 || shortestClosedCurve >= RoundClosedCurveSizes * smallest;
  const std::pair<const char*, double> options[] = {
      {"General.AbortOnError", 0},
      {"Mesh.Algorithm", 5},
      {"Mesh.MeshSizeFromPoints", 0},
      {"Mesh.MeshSizeFromCurvature", round ? 12 : 0},
      {"Mesh.MeshSizeMin", smallest},
      {"Mesh.MeshSizeMax", diagonal / 6},
  };
  for (const auto& [name, value] : options) {
    try {
      gmsh::option::setNumber(name, value);
    } catch (...) {
    }
  }
}


// A corner normal that points against both others is turned round; at most one per triangle.
template <class T>
void AgreeCornerNormals(std::vector<std::vector<T>>& normals) {
  const T d12 = Dot(normals[0], normals[1]), d13 = Dot(normals[0], normals[2]), d23 = Dot(normals[1], normals[2]);
  int against = -1;
  if (d12 < 0 && d13 < 0)
    against = 0;
  else if (d12 < 0 && d23 < 0)
    against = 1;
  else if (d13 < 0 && d23 < 0)
    against = 2;
  if (against >= 0)
    for (T& component : normals[static_cast<std::size_t>(against)]) component = -component;
}

// The display triangles of one meshed surface with the surface normals at their corners.
template <class T>
void TriangulateSurface(int tag, std::vector<std::vector<std::vector<T>>>& points,
                        std::vector<std::vector<std::vector<T>>>& normals) {
  constexpr int kTriangle = 2;
  std::vector<std::size_t> elementTags, cornerTags, nodeTags;
  gmsh::model::mesh::getElementsByType(kTriangle, elementTags, cornerTags, tag);
  std::vector<double> xyz, unused;
  gmsh::model::mesh::getNodes(nodeTags, xyz, unused, 2, tag, true, false);
  std::vector<double> uv, nodeNormals;
  gmsh::model::getParametrization(2, tag, xyz, uv);
  gmsh::model::getNormal(tag, uv, nodeNormals);
  std::unordered_map<std::size_t, std::size_t> place;
  for (std::size_t i = 0; i < nodeTags.size(); ++i) place.emplace(nodeTags[i], 3 * i);
  const std::size_t triangles = cornerTags.size() / 3;
  points.assign(triangles, {});
  normals.assign(triangles, {});
  for (std::size_t t = 0; t < triangles; ++t) {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t at = place.at(cornerTags[3 * t + k]);
      points[t].push_back(Slice<T>(xyz, at, 3));
      normals[t].push_back(Slice<T>(nodeNormals, at, 3));
    }
    AgreeCornerNormals(normals[t]);
  }
}

template <class T>
using TriangleLists = std::vector<std::vector<std::vector<std::vector<T>>>>;

// The display triangles come back from the child as one file of doubles: the surface count,
// then per surface its triangle count and, triangle by triangle, the nine coordinates of its
// corners as Gmsh holds them and the nine components of their normals. Raises when the file cannot be written.
void WriteDisplayTriangles(const std::string& path, const TriangleLists<double>& points,
                           const TriangleLists<double>& normals) {
  std::vector<double> values{static_cast<double>(points.size())};
  for (std::size_t c = 0; c < points.size(); ++c) {
    values.push_back(static_cast<double>(points[c].size()));
    for (std::size_t t = 0; t < points[c].size(); ++t)
      for (const auto* corners : {&points[c][t], &normals[c][t]})
        for (const auto& corner : *corners) values.insert(values.end(), corner.begin(), corner.end());
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
  if (!file.flush()) throw std::runtime_error("Unable to write file '" + path + "'");
}

// True, with the lists untouched, when the file is missing or is not what the child writes
// for that many surfaces.
template <class T>
bool ReadDisplayTriangles(const std::string& path, std::size_t surfaces, TriangleLists<T>& points,
                          TriangleLists<T>& normals) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file || bytes.size() % sizeof(double) != 0) return true;
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), bytes.size());
  constexpr std::size_t perTriangle = 18;
  std::size_t at = 0;
  const auto count = [&](std::size_t& n) {
    if (at >= values.size() || !(values[at] >= 0) || values[at] > static_cast<double>(values.size())) return false;
    n = static_cast<std::size_t>(values[at++]);
    return true;
  };
  std::size_t listed = 0;
  if (!count(listed) || listed != surfaces) return true;
  TriangleLists<T> readPoints(surfaces), readNormals(surfaces);
  for (std::size_t c = 0; c < surfaces; ++c) {
    std::size_t triangles = 0;
    if (!count(triangles) || triangles > (values.size() - at) / perTriangle) return true;
    readPoints[c].resize(triangles);
    readNormals[c].resize(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
      for (auto* corners : {&readPoints[c][t], &readNormals[c][t]})
        for (int k = 0; k < 3; ++k, at += 3) corners->push_back(Slice<T>(values, at, 3));
    }
  }
  if (at != values.size()) return true;
  points = std::move(readPoints);
  normals = std::move(readNormals);
  return false;
}

// The coarse display mesh is made in a child, for Gmsh cannot be stopped: a degenerate surface
// (a closed spline swept within its own plane, say) can keep its mesher going for minutes. A
// child that fails, or does not finish within the time or memory limit (a long thin surface can
// take gigabytes within seconds), leaves every surface without triangles. The current model is
// the one the child meshes.
template <class T>
void MeshDisplayTriangles(const std::vector<int>& surfaceTags, double shortestClosedCurve, TriangleLists<T>& points,
                          TriangleLists<T>& normals, const GmshChildProgress& progress, std::chrono::milliseconds limit,
                          std::size_t memoryLimit) {
  // Removed before, so that a file of an earlier run is never read, and after, however this ends.
  struct WorkFile {
    std::string path;
    explicit WorkFile(std::string name) : path(std::move(name)) { std::remove(path.c_str()); }
    ~WorkFile() { std::remove(path.c_str()); }
  } file(GmshWorkFolder() + "gmsh.triangles");
  const auto work = [&] {
    SetDisplayMeshOptions(ModelDiagonal(), shortestClosedCurve);
    try {
      gmsh::model::mesh::generate(2);
    } catch (...) {
      // What Gmsh meshed before it stopped is shown; the rest has no triangles.
    }
    TriangleLists<double> meshedPoints(surfaceTags.size()), meshedNormals(surfaceTags.size());
    for (std::size_t c = 0; c < surfaceTags.size(); ++c) {
      try {
        TriangulateSurface(surfaceTags[c], meshedPoints[c], meshedNormals[c]);
      } catch (...) {
        meshedPoints[c].clear();
        meshedNormals[c].clear();
      }
    }
    WriteDisplayTriangles(file.path, meshedPoints, meshedNormals);
  };
  if (RunInGmshChild(work, progress, limit, memoryLimit).End == GmshChildEnd::Succeeded)
    ReadDisplayTriangles(file.path, surfaceTags.size(), points, normals);
}

}  // namespace

template <class T>
bool GeometryGmsh<T>::ReadGeoUnrolled() {
  UnrolledModel<T> model;
  try {
    DiscardFailedModel();
    MakeCurrent();
    model.Extent = static_cast<T>(ModelDiagonal());
    model.ReadPoints();
    model.ReadCurves(Dimension == 2);
    UnrolledModel<T>::ReadBounded(2, model.LineTags, model.SurfaceTags, model.SurfaceLines);
    UnrolledModel<T>::ReadBounded(3, model.SurfaceTags, model.VolumeTags, model.VolumeSurfaces);
  } catch (...) {
    return true;
  }
  PointTags = std::move(model.PointTags);
  LineTags = std::move(model.LineTags);
  SurfaceTags = std::move(model.SurfaceTags);
  VolumeTags = std::move(model.VolumeTags);
  LineKinds = std::move(model.LineKinds);
  PointCoordinates = std::move(model.PointCoordinates);
  FromGmsh(PointCoordinates);
  LinePoints = std::move(model.LinePoints);
  SurfaceLines = std::move(model.SurfaceLines);
  VolumeSurfaces = std::move(model.VolumeSurfaces);
  CollapsedCurves = std::move(model.CollapsedCurves);
  Extent = model.Extent;
  return false;
}

template <class T>
T GeometryGmsh<T>::ShortestClosedCurve() const {
  T shortest = 0;
  for (const std::vector<int>& points : LinePoints) {
    if (points.size() < 3 || points.front() != points.back()) continue;
    T length = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      length += Distance(PointCoordinates.at(static_cast<std::size_t>(points[k])),
                         PointCoordinates.at(static_cast<std::size_t>(points[k + 1])));
    if (length > 0 && (shortest == 0 || length < shortest)) shortest = length;
  }
  return shortest;
}

// The smallest detail Gmsh resolves, as a fraction of its distance from the origin: a detail must
// span some million of the values a double holds there.
constexpr double FarthestResolvedFraction = 0x1p16 * 0x1p-52;

template <class T>
void GeometryGmsh<T>::RefuseUnmeshableProportions() const {
  double extent = 0, farthest = 0, detail = 0, perturbation = 0;
  try {
    MakeCurrent();
    ModelBox(extent, farthest);
    const auto smaller = [&](double size) {
      if (size > 0 && (detail == 0 || size < detail)) detail = size;
    };
    // A curve's size: the farthest of its listed points from its first. The curves of no
    // length that OpenCASCADE keeps at the poles of a sphere are unrolled as lines from a vertex
    // to itself, and are no detail.
    for (const std::vector<int>& positions : LinePoints) {
      const std::vector<T>& first = PointCoordinates.at(static_cast<std::size_t>(positions.at(0)));
      double size = 0;
      for (const int position : positions) {
        const std::vector<T>& point = PointCoordinates.at(static_cast<std::size_t>(position));
        size = std::max(size, std::hypot(point[0] - first[0], point[1] - first[1], point[2] - first[2]));
      }
      smaller(size);
    }
    for (const int tag : SortedTags(3)) {
      double x0, y0, z0, x1, y1, z1;
      gmsh::model::getBoundingBox(3, tag, x0, y0, z0, x1, y1, z1);
      smaller(std::min({x1 - x0, y1 - y0, z1 - z0}));
    }
    gmsh::option::getNumber("Mesh.RandomFactor", perturbation);
  } catch (...) {
    return;
  }
  if (!(detail > 0)) return;
  if (perturbation > 0 && detail < perturbation * extent)
    throw Error<std::string>(ErrorCodeData, "Error en datos: Modelo con detalle menor [", detail,
                             "] demasiado pequeño para su extensión [", extent, "]");
  if (detail < FarthestResolvedFraction * farthest)
    throw Error<std::string>(ErrorCodeData, "Error en datos: Modelo con detalle menor [", detail,
                             "] demasiado pequeño para Gmsh a su distancia del origen [", farthest, "]");
  RefuseCurvesBelowTheirPieces(extent);
}

template <class T>
void GeometryGmsh<T>::RefuseCurvesBelowTheirPieces(double extent) const {
  const T piece = SplinePieceFraction * Extent;
  for (std::size_t c = 0; c < LinePoints.size(); ++c) {
    const std::vector<int>& positions = LinePoints[c];
    const auto place = [&](std::size_t k) -> const std::vector<T>& {
      return PointCoordinates.at(static_cast<std::size_t>(positions.at(k)));
    };
    if (LineKinds.at(c) == 0 || IsCollapsedCurve(c) || positions.size() < 3) continue;
    T length = 0;
    for (std::size_t k = 0; k + 1 < positions.size(); ++k) length += Distance(place(k), place(k + 1));
    // An arc's second point is its centre.
    if (LineKinds[c] == 2 ? !(Distance(place(0), place(1)) < piece) : !(length < 3 * piece)) continue;
    double radius = 0;
    try {
      std::vector<double> low, high, curvatures;
      gmsh::model::getParametrizationBounds(1, LineTags.at(c), low, high);
      gmsh::model::getCurvature(1, LineTags[c], {(low.at(0) + high.at(0)) / 2}, curvatures);
      if (!curvatures.empty() && curvatures[0] != 0) radius = 1 / std::fabs(curvatures[0]);
    } catch (...) {
      // Told by its size instead.
    }
    if (!(radius > 0))
      throw Error<std::string>(ErrorCodeData, "Error en datos: Modelo con detalle menor [", length,
                               "] demasiado pequeño para su extensión [", extent, "]");
    // Named by the volume (in a plane model the area) it bounds.
    std::string holder;
    for (std::size_t s = 0; s < SurfaceLines.size() && holder.empty(); ++s) {
      const std::vector<int>& lines = SurfaceLines[s];
      if (std::find(lines.begin(), lines.end(), static_cast<int>(c)) == lines.end()) continue;
      holder = "Área [" + std::to_string(SurfaceTags.at(s)) + "]";
      for (std::size_t v = 0; v < VolumeSurfaces.size(); ++v) {
        const std::vector<int>& faces = VolumeSurfaces[v];
        if (std::find(faces.begin(), faces.end(), static_cast<int>(s)) == faces.end()) continue;
        holder = "Volumen [" + std::to_string(VolumeTags.at(v)) + "]";
        break;
      }
    }
    throw Error<std::string>(ErrorCodeData, "Error en datos: ", holder.empty() ? std::string("Modelo") : holder,
                             " con detalle curvo de radio [", radius, "] demasiado pequeño para su extensión [", extent,
                             "]");
  }
}

template <class T>
void GeometryGmsh<T>::TriangulateSurfaces(TriangleLists<T>& trianglePoints, TriangleLists<T>& triangleNormals,
                                          std::vector<std::vector<T>>& boundingBox, ProgressCallback callback,
                                          int progressId) {
  trianglePoints.assign(SurfaceTags.size(), {});
  triangleNormals.assign(SurfaceTags.size(), {});
  bool ready = true;
  try {
    DiscardFailedModel();
    MakeCurrent();
  } catch (...) {
    ready = false;
  }
  if (ready && !SurfaceTags.empty())
    MeshDisplayTriangles(SurfaceTags, static_cast<double>(ShortestClosedCurve()), trianglePoints, triangleNormals,
                         {"Lectura de datos", callback, progressId},
                         DisplayMeshTimeLimit, DisplayMeshMemoryLimit);
  for (auto& surface : trianglePoints)
    for (auto& corners : surface) FromGmsh(corners);
  try {
    if (!VolumeTags.empty()) {
      double x0, y0, z0, x1, y1, z1;
      gmsh::model::getBoundingBox(-1, -1, x0, y0, z0, x1, y1, z1);
      boundingBox = {FromGmsh(std::vector<double>{x0, y0, z0}), FromGmsh(std::vector<double>{x1, y1, z1})};
    }
  } catch (...) {
    // The box stays as it was.
  }
  ResetErrorCounter();
}

// Gmsh's inverse mapping fails for points far from the surface (the axis of a cylinder, say):
// the point is put onto the surface by OpenCASCADE's projection first, which always answers.
template <class T>
std::vector<double> GeometryGmsh<T>::NearestInGmsh(const std::vector<T>& point, int tag) const {
  if (point.size() < 3) throw std::out_of_range("A point of the surface has three coordinates");
  const std::vector<double> place = Subtracted(std::span<const T>(point).first(3));
  std::vector<double> nearest, unused;
  try {
    MakeCurrent();
    gmsh::model::getClosestPoint(2, tag, place, nearest, unused);
  } catch (...) {
    RethrowAsError("Error en datos: ");
  }
  return Slice<double>(nearest, 0, 3);
}

template <class T>
std::vector<T> GeometryGmsh<T>::ProjectOntoSurface(const std::vector<T>& point, int tag) const {
  return FromGmsh(NearestInGmsh(point, tag));
}

template <class T>
std::vector<T> GeometryGmsh<T>::SurfaceParameters(const std::vector<T>& point, int tag) const {
  const std::vector<double> onSurface = NearestInGmsh(point, tag);
  std::vector<double> uv;
  try {
    gmsh::model::getParametrization(2, tag, {onSurface[0], onSurface[1], onSurface[2]}, uv);
  } catch (...) {
    RethrowAsError("Error en datos: ");
  }
  return Slice<T>(uv, 0, 2);
}

template <class T>
std::vector<T> GeometryGmsh<T>::SurfacePoint(T u, T v, int tag) const {
  std::vector<double> xyz;
  try {
    MakeCurrent();
    gmsh::model::getValue(2, tag, {u, v}, xyz);
  } catch (...) {
    RethrowAsError("Error en datos: ");
  }
  return FromGmsh(Slice<double>(xyz, 0, 3));
}

// OpenCASCADE surfaces find a point's parameters by projection whether or not the point lies on
// them, so the on-surface flag changes nothing here.
template <class T>
void GeometryGmsh<T>::SurfaceDerivatives(const std::vector<T>& point, int tag, bool /*onSurface*/,
                                         std::vector<T>& first, std::vector<T>& second) const {
  const std::vector<T> uv = SurfaceParameters(point, tag);
  std::vector<double> derivatives;
  try {
    gmsh::model::getDerivative(2, tag, {uv[0], uv[1]}, derivatives);
  } catch (...) {
    RethrowAsError("Error en datos: ");
  }
  first = Slice<T>(derivatives, 0, 3);
  second = Slice<T>(derivatives, 3, 3);
}

template <class T>
std::vector<T> GeometryGmsh<T>::SurfaceNormal(const std::vector<T>& point, int tag, bool /*onSurface*/) const {
  const std::vector<T> uv = SurfaceParameters(point, tag);
  std::vector<double> normal;
  try {
    gmsh::model::getNormal(tag, {uv[0], uv[1]}, normal);
  } catch (...) {
    RethrowAsError("Error en datos: ");
  }
  return Slice<T>(normal, 0, 3);
}

template bool GeometryGmsh<double>::ReadGeoUnrolled();
template void GeometryGmsh<double>::RefuseUnmeshableProportions() const;
template double GeometryGmsh<double>::ShortestClosedCurve() const;
template void GeometryGmsh<double>::TriangulateSurfaces(TriangleLists<double>&, TriangleLists<double>&,
                                                        std::vector<std::vector<double>>&, ProgressCallback, int);
template std::vector<double> GeometryGmsh<double>::SurfacePoint(double, double, int) const;
template std::vector<double> GeometryGmsh<double>::ProjectOntoSurface(const std::vector<double>&, int) const;
template void GeometryGmsh<double>::SurfaceDerivatives(const std::vector<double>&, int, bool, std::vector<double>&,
                                                       std::vector<double>&) const;
template std::vector<double> GeometryGmsh<double>::SurfaceNormal(const std::vector<double>&, int, bool) const;

}  // namespace talu
