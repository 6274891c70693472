// The points, lines, areas and swept volumes that the Gmsh road builds: each composes its .geo
// chunk, has Gmsh read it into the model's Gmsh model and rebuilds the design entities from it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/Area.h"
#include "geometry/GeoStatements.h"
#include "geometry/GeoStatementsAreas.h"
#include "geometry/GeometryGmsh.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
std::vector<int> NumbersOfPoints(const std::vector<Point<T>*>& points) {
  std::vector<int> numbers;
  numbers.reserve(points.size());
  for (const Point<T>* point : points) numbers.push_back(point->Number);
  return numbers;
}

// The operands' Gmsh surfaces: once a coherence step has given areas back their numbers from
// before, a number need not be its surface's tag.
template <class T>
std::vector<int> SurfaceTagsOf(const std::vector<Area<T>*>& areas) {
  std::vector<int> tags;
  tags.reserve(areas.size());
  for (const Area<T>* area : areas) tags.push_back(area->GmshTag);
  return tags;
}

// The line's Gmsh curve and its end points, the points told apart by identity alone. Coherence may
// give a line back its earlier number while its curve keeps a new tag: Gmsh knows the tag.
template <class T>
std::vector<GeoLineEnds> LineEnds(const std::vector<Line<T>*>& lines) {
  std::map<const Point<T>*, int> identities;
  const auto identity = [&](const Point<T>* point) {
    return identities.emplace(point, static_cast<int>(identities.size())).first->second;
  };
  std::vector<GeoLineEnds> ends;
  ends.reserve(lines.size());
  for (const Line<T>* line : lines)
    ends.push_back({line->GmshTag, identity(line->Points.front()), identity(line->Points.back())});
  return ends;
}

// The tag of the surface or volume a chunk made: the last of the tags now in use that were not
// before it. The lists are in tag order, so their last tag need not be the newest entity. A
// chunk read without error that made none has not built what it was sent for.
int NewestTag(const std::vector<int>& before, const std::vector<int>& after) {
  for (auto tag = after.rbegin(); tag != after.rend(); ++tag)
    if (std::find(before.begin(), before.end(), *tag) == before.end()) return *tag;
  throw Error<std::string>(ErrorCodeData, ModelNotGeneratedMessage());
}

// OpenCASCADE unifies the pieces of a union only where they face the same way: two plane areas
// facing apart (an extrusion runs clockwise, a rectangle counter-clockwise) would stay several
// surfaces. A planar tool facing away from a planar object is replaced, under its tag, by its
// mirror image in its own plane, which covers the same place facing the other way: the chunk that
// does so, or "" when the two agree. The image is a copy given the tag by a union with itself, for
// Gmsh 4.8 keeps stale curves of a surface turned in place that shares them with another.
template <class T>
std::string MirrorFacingApart(GeometryGmsh<T>& gmsh, int object, int tool) {
  std::vector<T> point, facing, normal;
  if (!gmsh.SurfacePlane(object, point, facing) || !gmsh.SurfacePlane(tool, point, normal) ||
      Dot(facing, normal) >= 0)
    return "";
  // Adding 0 writes a negative zero as 0.
  const std::vector<double> place = gmsh.ToGmsh(point);
  const double plane[] = {normal[0] + 0, normal[1] + 0, normal[2] + 0, 0 - Dot(normal, place)};
  const std::string surface = "Surface{" + GeoNumber(tool) + "};", image = "{Surface{out[0]}; Delete;}";
  return "out[] = Symmetry {" + GeoList(plane) + "} {Duplicata{" + surface + "}};" + GeoLineEnd +
         "Recursive Delete{" + surface + "}" + GeoLineEnd + "BooleanUnion(" + GeoNumber(tool) + ") = " + image + " " +
         image + ";" + GeoLineEnd;
}

}  // namespace

template <class T>
void Fem<T>::AddGeoPoint(int number, const std::vector<T>& coordinates) {
  Gmsh->Dimension = static_cast<unsigned>(coordinates.size());
  Gmsh->AddGeoText(GeoPointStatement(number, Gmsh->ToGmsh(coordinates)), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoLine(int number, const std::vector<Point<T>*>& points) {
  Gmsh->AddGeoText(GeoLineStatement(number, NumbersOfPoints(points)), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoCircle(int number, const std::vector<Point<T>*>& points) {
  Gmsh->AddGeoText(GeoCircleStatement(number, NumbersOfPoints(points)), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoSpline(int number, const std::vector<Point<T>*>& points) {
  Gmsh->AddGeoText(GeoSplineStatement(number, NumbersOfPoints(points)), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoRectangle(int area, const std::vector<T>& corner, const std::vector<T>& sizes, T radius) {
  // The plane forms write z = 0: in a solid model the points keep their three coordinates.
  Gmsh->Dimension = GetDimension() == 3 ? 3u : static_cast<unsigned>(corner.size());
  const std::vector<int> before = Gmsh->SurfaceTags;
  Gmsh->AddGeoText(GeoRectangleChunk(area, Gmsh->ToGmsh(corner), sizes, radius), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberSurface(area, NewestTag(before, Gmsh->SurfaceTags));
}

template <class T>
void Fem<T>::AddGeoDisk(int area, const std::vector<T>& centre, const std::vector<T>& radii, int sectors) {
  Gmsh->Dimension = GetDimension() == 3 ? 3u : static_cast<unsigned>(centre.size());
  const std::vector<int> before = Gmsh->SurfaceTags;
  Gmsh->AddGeoText(GeoDiskChunk(area, Gmsh->ToGmsh(centre), radii, sectors), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberSurface(area, NewestTag(before, Gmsh->SurfaceTags));
}

template <class T>
void Fem<T>::AddGeoSurface(int area, std::vector<Line<T>*>& lines) {
  const std::vector<GeoLineEnds> given = LineEnds(lines);
  const std::vector<std::size_t> order = GeoChainOrder(given);
  std::vector<GeoLineEnds> chained;
  std::vector<Line<T>*> reordered;
  for (const std::size_t position : order) {
    chained.push_back(given[position]);
    reordered.push_back(lines[position]);
  }
  lines = std::move(reordered);
  Gmsh->AddGeoText(GeoSurfaceChunk(area, chained, Gmsh->Dimension == 2), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoExtrudeLines(int area, int line, const std::vector<T>& translation) {
  Gmsh->Dimension = static_cast<unsigned>(translation.size());
  const std::vector<int> before = Gmsh->SurfaceTags;
  Gmsh->AddGeoText(GeoExtrudeLineStatement(line, translation), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberSurface(area, NewestTag(before, Gmsh->SurfaceTags));
}

template <class T>
void Fem<T>::AddGeoRevolveLines(int area, int line, const std::vector<T>& axis, const std::vector<T>& point,
                                T angle) {
  Gmsh->Dimension = static_cast<unsigned>(axis.size());
  const std::vector<int> before = Gmsh->SurfaceTags;
  Gmsh->AddGeoText(GeoRevolveLineStatement(line, axis, Gmsh->ToGmsh(point), angle), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberSurface(area, NewestTag(before, Gmsh->SurfaceTags));
}

template <class T>
void Fem<T>::AddGeoExtrudeAreas(int volume, int area, const std::vector<T>& translation) {
  const std::vector<int> before = Gmsh->VolumeTags;
  Gmsh->AddGeoText(GeoExtrudeAreaStatement(area, translation), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberVolume(volume, NewestTag(before, Gmsh->VolumeTags));
}

template <class T>
void Fem<T>::AddGeoRevolveAreas(int volume, int area, const std::vector<T>& axis, const std::vector<T>& point,
                                T angle) {
  const std::vector<int> before = Gmsh->VolumeTags;
  Gmsh->AddGeoText(GeoRevolveAreaStatement(area, axis, Gmsh->ToGmsh(point), angle), false);
  ImportGmshEntities(true, false);
  AddGeoRenumberVolume(volume, NewestTag(before, Gmsh->VolumeTags));
}

template <class T>
void Fem<T>::AddGeoAreaUnion(int area, const std::vector<Area<T>*>& operands) {
  const std::vector<int> tags = SurfaceTagsOf(operands);
  std::string text;
  for (std::size_t i = 1; i < tags.size(); ++i) text += MirrorFacingApart(*Gmsh, tags.front(), tags[i]);
  Gmsh->AddGeoText(text + GeoBooleanStatement(GeoBoolean::Union, GeoEntity::Surface, area, tags), false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoAreaDifference(int area, const std::vector<Area<T>*>& operands) {
  Gmsh->AddGeoText(GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Surface, area, SurfaceTagsOf(operands)),
                   false);
  ImportGmshEntities(true, false);
}

template <class T>
void Fem<T>::AddGeoAreaIntersection(int area, const std::vector<Area<T>*>& operands) {
  Gmsh->AddGeoText(
      GeoBooleanStatement(GeoBoolean::Intersection, GeoEntity::Surface, area, SurfaceTagsOf(operands)), false);
  ImportGmshEntities(true, false);
}

template void Fem<double>::AddGeoPoint(int, const std::vector<double>&);
template void Fem<double>::AddGeoLine(int, const std::vector<Point<double>*>&);
template void Fem<double>::AddGeoCircle(int, const std::vector<Point<double>*>&);
template void Fem<double>::AddGeoSpline(int, const std::vector<Point<double>*>&);
template void Fem<double>::AddGeoRectangle(int, const std::vector<double>&, const std::vector<double>&, double);
template void Fem<double>::AddGeoDisk(int, const std::vector<double>&, const std::vector<double>&, int);
template void Fem<double>::AddGeoSurface(int, std::vector<Line<double>*>&);
template void Fem<double>::AddGeoExtrudeLines(int, int, const std::vector<double>&);
template void Fem<double>::AddGeoRevolveLines(int, int, const std::vector<double>&, const std::vector<double>&,
                                              double);
template void Fem<double>::AddGeoExtrudeAreas(int, int, const std::vector<double>&);
template void Fem<double>::AddGeoRevolveAreas(int, int, const std::vector<double>&, const std::vector<double>&,
                                              double);
template void Fem<double>::AddGeoAreaUnion(int, const std::vector<Area<double>*>&);
template void Fem<double>::AddGeoAreaDifference(int, const std::vector<Area<double>*>&);
template void Fem<double>::AddGeoAreaIntersection(int, const std::vector<Area<double>*>&);

}  // namespace talu
