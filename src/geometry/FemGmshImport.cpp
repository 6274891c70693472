// The design entities rebuilt from the Gmsh model, and what ties them back to it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "geometry/AreaGmsh.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "geometry/VolumeGmsh.h"
#include "model/Fem.h"
#include "model/PointLineIndex.h"

namespace talu {

namespace {

// The one Gmsh error that does not stop a builder: a projection that failed while Gmsh went on.
constexpr const char* kIgnoredGmshError = "Error en datos: OCC Project Point on Surface FAIL";

template <class T>
std::unique_ptr<Line<T>> MakeImportedLine(int kind) {
  switch (kind) {
    case 0:
      return std::make_unique<LinePolynomial<T>>();
    case 1:
      return std::make_unique<LineSpline<T>>();
    default:
      return std::make_unique<LineArc<T>>();
  }
}

// With volumes, a Gmsh point that no curve uses is not imported.
template <class T>
std::vector<char> PointsOnCurves(const GeometryGmsh<T>& gmsh) {
  std::vector<char> used(gmsh.PointTags.size(), !gmsh.VolumeTags.empty() ? 0 : 1);
  for (const auto& positions : gmsh.LinePoints)
    for (const int position : positions) used.at(static_cast<std::size_t>(position)) = 1;
  return used;
}

// Gmsh fragments only the entities of the model's highest dimension, and refuses to when there is
// one ("Boolean fragments failed"): nothing would be shared, nor any lower entity merged.
template <class T>
bool HasSeveralTopEntities(const GeometryGmsh<T>& gmsh) {
  for (const std::vector<int>* tags : {&gmsh.VolumeTags, &gmsh.SurfaceTags, &gmsh.LineTags, &gmsh.PointTags})
    if (!tags->empty()) return tags->size() > 1;
  return false;
}

template <class Target, class Source>
std::vector<Target*> Mapped(const std::vector<Source*>& map, const std::vector<int>& positions) {
  std::vector<Target*> entities;
  entities.reserve(positions.size());
  for (const int position : positions) entities.push_back(map.at(static_cast<std::size_t>(position)));
  return entities;
}

// The geometry of the entities before a coherence step, by value: the import replaces the objects.
template <class T>
struct SavedGeometry {
  struct Entry {
    int Number;
    std::vector<std::vector<T>> Places;
  };
  std::vector<Entry> Points, Lines, Areas;

  explicit SavedGeometry(const Fem<T>& fem) {
    const std::size_t dimension = fem.GetDimension() == 2 ? 2 : 3;
    const auto place = [&](const Point<T>* point) {
      std::vector<T> coordinates = point->Coordinates;
      coordinates.resize(dimension, 0);
      return coordinates;
    };
    for (const auto& point : fem.Points) Points.push_back({point->Number, {place(point.get())}});
    for (const auto& line : fem.Lines) {
      Entry entry{line->Number, {}};
      for (const Point<T>* point : line->Points) entry.Places.push_back(place(point));
      Lines.push_back(std::move(entry));
    }
    for (const auto& area : fem.Areas) {
      Entry entry{area->Number, {}};
      for (const Line<T>* line : area->Lines) {
        entry.Places.push_back(place(line->Points.front()));
        entry.Places.push_back(place(line->Points.back()));
      }
      Areas.push_back(std::move(entry));
    }
  }

  // The smallest saved number whose places coincide, one by one, with the given ones.
  static int SmallestMatch(const std::vector<Entry>& saved, const std::vector<const std::vector<T>*>& places,
                           T negligible, int otherwise) {
    int best = otherwise;
    bool found = false;
    for (const Entry& entry : saved) {
      if (entry.Places.size() != places.size()) continue;
      bool same = true;
      for (std::size_t k = 0; k < places.size() && same; ++k) same = PointsCoincide(*places[k], entry.Places[k], negligible);
      if (same && (!found || entry.Number < best)) {
        best = entry.Number;
        found = true;
      }
    }
    return best;
  }
};

// The size of the curves given (the farthest of their places from the first), when one of them
// ran between distinct places that became one point; 0 otherwise.
template <class T>
T MergedAwaySize(const GeometryGmsh<T>& gmsh, const std::vector<int>& curves, const std::vector<Point<T>*>& pointMap) {
  bool merged = false;
  T size = 0;
  const std::vector<T>* first = nullptr;
  for (const int curve : curves) {
    const std::vector<int>& positions = gmsh.LinePoints.at(static_cast<std::size_t>(curve));
    const auto at = [&](std::size_t k) { return static_cast<std::size_t>(positions.at(k)); };
    merged = merged || (at(0) != at(1) && pointMap.at(at(0)) != nullptr && pointMap[at(0)] == pointMap.at(at(1)));
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const std::vector<T>& place = gmsh.PointCoordinates.at(at(k));
      if (first == nullptr) first = &place;
      size = std::max(size, Distance(place, *first));
    }
  }
  return merged ? size : 0;
}

}  // namespace

template <class T>
void Fem<T>::ImportGmshEntities(bool checkErrors, bool mergePoints) {
  DeleteEntities(false);
  GeometryGmsh<T>& gmsh = *Gmsh;
  // Even the harmless error is one when Gmsh stopped reading at it: the rest of the chunk is missing.
  const bool brokenOff = gmsh.ModelFailed();
  if (gmsh.ReadGeoUnrolled() && checkErrors) throw Error<std::string>(ErrorCodeData, ModelNotGeneratedMessage());
  if (checkErrors && GeometryGmsh<T>::ErrorCount() > 0) {
    const std::string text = GeometryGmsh<T>::DescribeError();
    if (text != kIgnoredGmshError || brokenOff) throw Error<std::string>(ErrorCodeData, text);
  }
  // Before the display mesh or any mesh of Gmsh meets it.
  if (checkErrors) gmsh.RefuseUnmeshableProportions();
  if (gmsh.PointTags.empty()) return;

  const std::vector<char> imported = PointsOnCurves(gmsh);
  std::vector<Point<T>*> pointMap(gmsh.PointTags.size(), nullptr);
  // A spline's inner place that falls on a point imported before it (a vertex the spline was
  // drawn through) leaves that point what it is.
  std::vector<char> merged(gmsh.PointTags.size(), 0);
  // The points are being made: the negligible length is that of Gmsh's box of them all.
  T farthest = 0;
  for (const auto& place : gmsh.PointCoordinates)
    for (const T coordinate : place) farthest = std::max(farthest, std::fabs(coordinate));
  const T negligible = ModelExtent<T>::NegligibleAt(gmsh.Extent, farthest);
  for (std::size_t i = 0; i < gmsh.PointTags.size(); ++i) {
    if (!imported[i]) continue;
    std::vector<T> coordinates = gmsh.PointCoordinates[i];
    if (gmsh.Dimension == 2) coordinates.resize(2);
    Point<T>* point = mergePoints ? FindPoint(coordinates, negligible, 1, false) : nullptr;
    merged[i] = point != nullptr;
    if (point == nullptr) {
      Points.push_back(std::make_unique<Point<T>>());
      point = Points.back().get();
      point->Number = gmsh.PointTags[i];
      point->Coordinates = std::move(coordinates);
    }
    pointMap[i] = point;
  }

  std::vector<Line<T>*> lineMap;
  lineMap.reserve(gmsh.LineTags.size());
  for (std::size_t i = 0; i < gmsh.LineTags.size(); ++i) {
    const std::vector<int>& positions = gmsh.LinePoints[i];
    std::vector<Point<T>*> points = Mapped<Point<T>>(pointMap, positions);
    const int kind = gmsh.LineKinds.at(i);
    if (kind == 1)
      for (std::size_t j = 1; j + 1 < points.size(); ++j)
        if (points[j] != points.front() && !merged[static_cast<std::size_t>(positions[j])])
          points[j]->Construction = true;
    std::unique_ptr<Line<T>> line = MakeImportedLine<T>(kind);
    line->Number = line->GmshTag = gmsh.LineTags[i];
    line->Points = std::move(points);
    line->PrepareGeometry(NegligibleLength());
    lineMap.push_back(line.get());
    Lines.push_back(std::move(line));
  }
  // An arc's centre that ends no curve is no design point of its own (the summary leaves it out).
  std::unordered_set<const Point<T>*> ends;
  for (const Line<T>* line : lineMap) ends.insert({line->Points.front(), line->Points.back()});
  for (std::size_t i = 0; i < lineMap.size(); ++i)
    if (gmsh.LineKinds[i] == 2 && lineMap[i]->Points.size() == 3 && !ends.contains(lineMap[i]->Points[1]))
      lineMap[i]->Points[1]->IsArcCentre = true;

  const bool plane = GetDimension() == 2;
  std::vector<Area<T>*> areaMap;
  areaMap.reserve(gmsh.SurfaceTags.size());
  for (std::size_t i = 0; i < gmsh.SurfaceTags.size(); ++i) {
    auto area = std::make_unique<AreaGmsh<T>>(&gmsh);
    area->Number = area->GmshTag = gmsh.SurfaceTags[i];
    area->Lines = Mapped<Line<T>>(lineMap, gmsh.SurfaceLines[i]);
    area->PrepareGeometry(0);
    if (plane)
      for (Line<T>* line : area->Lines) line->BoundaryMark = !line->BoundaryMark;
    areaMap.push_back(area.get());
    Areas.push_back(std::move(area));
  }

  // A curve that starts and ends on one point without passing elsewhere bounds nothing.
  for (std::size_t i = 0; i < Lines.size();) {
    Line<T>* line = Lines[i].get();
    if (line->Points.size() < 2 || line->Points[0] != line->Points[1]) {
      ++i;
      continue;
    }
    // A periodic surface lists its seam twice: no pointer to the line may stay behind.
    for (const auto& area : Areas) std::erase(area->Lines, line);
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Every query of an area starts from its lines. A face of a solid left without them is one that
  // Gmsh made below its precision (OpenCASCADE's fixed tolerance, at the poles of a sphere of
  // radius above about 2e9, say): its number is Gmsh's own, so the volume is named.
  for (std::size_t i = 0; i < areaMap.size(); ++i) {
    if (!areaMap[i]->Lines.empty()) continue;
    for (std::size_t v = 0; v < gmsh.VolumeTags.size(); ++v) {
      const std::vector<int>& faces = gmsh.VolumeSurfaces[v];
      if (std::find(faces.begin(), faces.end(), static_cast<int>(i)) != faces.end())
        throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen [", gmsh.VolumeTags[v],
                                 "] con superficie demasiado pequeña para la precisión de Gmsh");
    }
    // Its curves closed up on merged points: the area is below the negligible length of the model.
    if (const T size = MergedAwaySize(gmsh, gmsh.SurfaceLines[i], pointMap); size > 0)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Modelo con detalle menor [", size,
                               "] demasiado pequeño para su extensión [", gmsh.Extent, "]");
    throw Error<std::string>(ErrorCodeData, "Error en datos: Área [", areaMap[i]->Number, "] sin líneas");
  }

  for (std::size_t i = 0; i < gmsh.VolumeTags.size(); ++i) {
    auto volume = std::make_unique<VolumeGmsh<T>>(&gmsh);
    volume->Number = gmsh.VolumeTags[i];
    volume->Areas = Mapped<Area<T>>(areaMap, gmsh.VolumeSurfaces[i]);
    volume->PrepareGeometry(1);
    for (Area<T>* area : volume->Areas) area->OnContour = !area->OnContour;
    Volumes.push_back(std::move(volume));
  }
  ResetEntityIndexes();
}

template <class T>
void Fem<T>::ApplyGmshCoherence() {
  using Saved = SavedGeometry<T>;
  const Saved saved(*this);
  if (HasSeveralTopEntities(*Gmsh)) {
    Gmsh->AddGeoText("Coherence;\r\n", false);
    ImportGmshEntities(true, true);
  }
  // Asked once: the renumbering below would have the point box made again at every question.
  const T negligible = NegligibleLength();
  for (const auto& point : Points)
    point->Number = Saved::SmallestMatch(saved.Points, {&point->Coordinates}, negligible, point->Number);
  for (const auto& line : Lines) {
    std::vector<const std::vector<T>*> places;
    for (const Point<T>* point : line->Points) places.push_back(&point->Coordinates);
    line->Number = Saved::SmallestMatch(saved.Lines, places, negligible, line->Number);
  }
  for (const auto& area : Areas) {
    std::vector<const std::vector<T>*> places;
    for (const Line<T>* line : area->Lines) {
      places.push_back(&line->Points.front()->Coordinates);
      places.push_back(&line->Points.back()->Coordinates);
    }
    area->Number = Saved::SmallestMatch(saved.Areas, places, negligible, area->Number);
  }
  // Points that only shape a spline give their numbers to the later vertices, once each.
  for (std::size_t i = 0; i + 1 < Points.size(); ++i) {
    Point<T>& inner = *Points[i];
    if (!inner.Construction) continue;
    for (std::size_t j = i + 1; j < Points.size(); ++j) {
      Point<T>& vertex = *Points[j];
      if (vertex.Construction || vertex.Number <= inner.Number) continue;
      std::swap(inner.Number, vertex.Number);
      break;
    }
  }
  ResetEntityIndexes();
  Gmsh->TriangulateSurfaces(SurfaceTriangulation.TrianglePoints, SurfaceTriangulation.TriangleNormals,
                            SurfaceTriangulation.BoundingBox, ReadProgress, ProgressId);
}

namespace {

std::string RenumberStatement(const char* kind, int wanted, int current) {
  const std::string entity = std::string("{") + kind + "{" + FormatNumber(current) + "}; Delete;}";
  return "BooleanUnion(" + FormatNumber(wanted) + ") = " + entity + " " + entity +
         "; // para cambiar la numeración\r\n";
}

}  // namespace

template <class T>
void Fem<T>::AddGeoRenumberSurface(int wanted, int current) {
  if (wanted == current) return;
  Gmsh->AddGeoText(RenumberStatement("Surface", wanted, current), false);
  ImportGmshEntities(false, false);
}

template <class T>
void Fem<T>::AddGeoRenumberVolume(int wanted, int current) {
  if (wanted == current) return;
  Gmsh->AddGeoText(RenumberStatement("Volume", wanted, current), false);
  ImportGmshEntities(false, false);
}

template <class T>
Point<T>* Fem<T>::FindPointOfGmshPoint(const std::vector<T>& coordinates) {
  for (const auto& point : Points)
    if (PointsCoincide(point->Coordinates, coordinates, NegligibleLength())) return point.get();
  return nullptr;
}

template <class T>
Line<T>* Fem<T>::FindLineOfGmshCurve(const std::vector<int>& pointPositions) {
  const auto& places = Gmsh->PointCoordinates;
  const Point<T>* first = FindPointOfGmshPoint(places.at(static_cast<std::size_t>(pointPositions.at(0))));
  const Point<T>* last = FindPointOfGmshPoint(places.at(static_cast<std::size_t>(pointPositions.back())));
  const std::size_t count = pointPositions.size();
  if (first == nullptr || last == nullptr || count < 2) return nullptr;
  for (const auto& line : Lines) {
    const bool candidate = count == 2 ? line->Points.size() == 2 : line->Points.size() >= 3;
    if (candidate && line->Points.front() == first && line->Points.back() == last) return line.get();
  }
  return nullptr;
}

template <class T>
bool Fem<T>::IsPointOnContour(const Point<T>* point) const {
  const auto holds = [&](const Area<T>* area) {
    for (const Line<T>* line : area->Lines)
      for (std::size_t i = 0; i < line->Points.size(); ++i)
        if (line->Points[i] == point && PointLineIndex<T>::OnCurve(*line, i)) return true;
    return false;
  };
  if (Volumes.empty())
    return std::any_of(Areas.begin(), Areas.end(), [&](const auto& area) { return holds(area.get()); });
  for (const auto& volume : Volumes)
    if (std::any_of(volume->Areas.begin(), volume->Areas.end(), holds)) return true;
  return false;
}

template void Fem<double>::ImportGmshEntities(bool, bool);
template void Fem<double>::ApplyGmshCoherence();
template void Fem<double>::AddGeoRenumberSurface(int, int);
template void Fem<double>::AddGeoRenumberVolume(int, int);
template Point<double>* Fem<double>::FindPointOfGmshPoint(const std::vector<double>&);
template Line<double>* Fem<double>::FindLineOfGmshCurve(const std::vector<int>&);
template bool Fem<double>::IsPointOnContour(const Point<double>*) const;

}  // namespace talu
