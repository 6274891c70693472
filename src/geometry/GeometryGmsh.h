// The Gmsh model of one problem: the .geo text sent to it so far, the lists into which the model
// is unrolled before the problem's own entities are rebuilt from it, and the mesh read back.
//
// The Gmsh library is process-wide: it is initialised once, by the first holder, and every
// holder owns one named Gmsh model that it makes current before each use. The work files live
// in a private folder made for this process and removed at exit.
#pragma once

#include <chrono>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "base/ProgressCallback.h"

namespace talu {

// Display triangulation of the Gmsh surfaces: per surface, per triangle, its three corners
// (three coordinates each) and the unit normals at them; the bounding box as two rows
// (smallest x, y, z, then largest).
template <class T>
struct SurfaceTriangulation {
  std::vector<std::vector<std::vector<std::vector<T>>>> TrianglePoints;
  std::vector<std::vector<std::vector<std::vector<T>>>> TriangleNormals;
  std::vector<std::vector<T>> BoundingBox;
};

// The folder of the Gmsh work files, with its trailing separator: made on first use under
// $TMPDIR (or /tmp) and removed, with what it holds, when the program ends. Raises Error when
// the folder cannot be made.
const std::string& GmshWorkFolder();

// The address quoted by the messages of failures that nobody foresaw (TALU_SUPPORT_EMAIL).
std::string SupportAddress();
// "Modelo no generado": Gmsh failed in a way nobody foresaw; it asks for the data file.
std::string ModelNotGeneratedMessage();

template <class T>
class GeometryGmsh {
 public:
  static constexpr const char* FactoryStatement = "SetFactory(\"OpenCASCADE\");\r\n";
  static constexpr const char* PartialFileName = "gmsh.geo_partial";

  unsigned Dimension = 0;  // coordinates of the last point, rectangle, extrusion or circle built
  std::string ModelName;   // the Gmsh model of this problem
  std::string GeoText;     // every chunk given to the current model, as written
  std::string UnrolledText;
  std::string UnrolledEdited;
  std::string MeshText;
  std::vector<int> PointTags;
  std::vector<int> LineTags;
  std::vector<int> SurfaceTags;
  std::vector<int> VolumeTags;
  std::vector<int> MeshNodeTags;
  std::vector<int> LineKinds;  // 0 straight, 1 spline, 2 circular arc
  std::vector<std::vector<T>> PointCoordinates;
  std::vector<std::vector<int>> LinePoints;
  std::vector<std::vector<int>> SurfaceLines;
  std::vector<std::vector<int>> VolumeSurfaces;
  std::vector<char> CollapsedCurves;  // per curve, as IsCollapsedCurve
  T Extent = 0;  // the diagonal of the unrolled model's box: its size, wherever it stands
  std::vector<std::vector<T>> MeshNodeCoordinates;
  std::vector<int> PointMeshNodes;
  std::vector<std::vector<std::vector<int>>> LineMeshElements;
  std::vector<std::vector<std::vector<int>>> SurfaceMeshElements;
  std::vector<std::vector<std::vector<int>>> VolumeMeshElements;

  GeometryGmsh();
  ~GeometryGmsh();
  GeometryGmsh(const GeometryGmsh&) = delete;
  GeometryGmsh& operator=(const GeometryGmsh&) = delete;

  // Has Gmsh read the .geo statements into this problem's model (a new, empty one first with
  // newModel) and appends them to GeoText; the first chunk of a model is preceded by the
  // OpenCASCADE factory statement. Statement errors that Gmsh counts are left for the import
  // to report; any other failure of Gmsh is an Error.
  void AddGeoText(const std::string& text, bool newModel);

  // Gmsh sees the model about a point of the model, its origin, so that Gmsh's arithmetic spends
  // its digits on the model rather than on the model's distance from the origin: every place
  // written to Gmsh is given to it less the origin (ToGmsh: two values stay two, a plane place),
  // every place Gmsh answers (three values, or lists of them) is taken back plus the origin
  // (FromGmsh). The first place given fixes the origin for the holder's life, for every text sent
  // is written about it: that place with its coordinates rounded to a multiple of 2^-40 of its
  // farthest one (a power of two), so that no place up to some thousand times as far from the
  // origin loses a digit when the origin is taken away. Vectors (translations, axes, sizes) are
  // written as they are.
  std::vector<double> ToGmsh(std::span<const T> place);
  std::vector<T> FromGmsh(std::span<const double> place) const;
  void FromGmsh(std::vector<std::vector<T>>& places) const;
  const std::array<T, 3>& Origin() const { return origin_; }

  // Makes this problem's model the current Gmsh model; every use of the Gmsh API goes after it.
  void MakeCurrent() const;
  // Gmsh broke off reading the last chunk: the model lacks what followed the failure.
  bool ModelFailed() const { return modelFailed_; }

  // Fills the unrolled lists from the model through Gmsh's entity queries, as the unrolled .geo
  // script would list them: the vertices in tag order, then, curve by curve in tag order, the
  // points that shape it (a circular arc clearly less than half a turn its centre, and in a plane
  // model its ends in counter-clockwise order; any other curve but a straight one its inner
  // points, as a spline), tagged on from the highest vertex tag; curves,
  // surfaces and volumes in tag order, each listing its boundary by positions. A degenerate curve
  // (both ends on one vertex, no length) is a line from that vertex to itself. True, with the lists
  // as they were, when Gmsh cannot answer.
  bool ReadGeoUnrolled();

  // The curve at that position of the unrolled lists collapsed to a point: as Gmsh placed them,
  // its first two points coincide within a billionth of the model's extent.
  bool IsCollapsedCurve(std::size_t curve) const { return CollapsedCurves.at(curve) != 0; }

  // The length of the shortest closed curve of the unrolled lists (a whole circle, a bore's rim)
  // along its listed points; 0 when no curve closes.
  T ShortestClosedCurve() const;

  // The program's message for the first error Gmsh counted; its wording of a Gmsh failure text
  // (a text it does not know comes back unchanged).
  static std::string DescribeError();
  static std::string TranslateError(const std::string& text);
  // Rethrows the exception being handled as an Error: an Error unchanged, a Gmsh text worded
  // after the prefix ("Error en datos: "), anything else as the model not generated.
  [[noreturn]] static void RethrowAsError(const std::string& prefix);

  // The model's smallest detail (the smallest curve of the unrolled lists, the thinnest side of a
  // volume's box) against its extent (its box's diagonal) and against its farthest coordinate. A
  // detail below Gmsh's random perturbation of the points it meshes (Mesh.RandomFactor of the
  // extent) cannot be honoured by any mesh; nor can one that spans too few of the values a double
  // holds so far from Gmsh's origin (a model moved far within Gmsh, since Gmsh is given the
  // model about its first place), where Gmsh's own arithmetic cannot resolve it. The model is
  // refused with the detail and the figure it fails against. Gmsh failures leave the model unjudged.
  // And a curve read as a spline shorter than three pieces of the spline, or as an arc whose radius
  // is below one, is refused: the model's own checks would take its points for one (a bore of a
  // millionth of its block across). Named by the volume it bounds (in a plane model the area)
  // with its radius of curvature.
  void RefuseUnmeshableProportions() const;

  // Longest wait for the display mesh of a model, and the most memory it may take beyond the
  // program's own.
  static constexpr std::chrono::seconds DisplayMeshTimeLimit{10};
  static constexpr std::size_t DisplayMeshMemoryLimit = std::size_t(1) << 30;

  // The display triangles of the unrolled surfaces, with the surface's unit normal at every
  // corner, from a coarse Gmsh mesh made in a child process; the holder's model stays unmeshed.
  // A surface Gmsh cannot mesh gets none, and so does every surface when the mesh takes longer
  // than the time limit or more memory than the memory limit. While it waits the callback (none
  // when null) hears "Lectura de datos" with Gmsh's latest message; when it throws the stop
  // request, the child is ended and the request goes on. With volumes the bounding box of the
  // model is refreshed. Resets Gmsh's error counter.
  void TriangulateSurfaces(std::vector<std::vector<std::vector<std::vector<T>>>>& trianglePoints,
                           std::vector<std::vector<std::vector<std::vector<T>>>>& triangleNormals,
                           std::vector<std::vector<T>>& boundingBox, ProgressCallback callback = nullptr,
                           int progressId = 0);

  // Queries of the surface tagged tag at a point of three or more coordinates (fewer is an
  // out-of-range failure): the surface point nearest to it; the two first derivatives and the unit
  // normal at the parameters of that nearest point. Gmsh failures become Error.
  std::vector<T> ProjectOntoSurface(const std::vector<T>& point, int tag) const;
  // The point of the surface at parameters (u, v).
  std::vector<T> SurfacePoint(T u, T v, int tag) const;
  void SurfaceDerivatives(const std::vector<T>& point, int tag, bool onSurface, std::vector<T>& first,
                          std::vector<T>& second) const;
  std::vector<T> SurfaceNormal(const std::vector<T>& point, int tag, bool onSurface) const;

  // True, with a point of the plane and its unit normal (the way the surface faces), when the
  // surface tagged tag is planar; false for any other surface, or when Gmsh cannot answer.
  bool SurfacePlane(int tag, std::vector<T>& point, std::vector<T>& normal) const;

  // True when the file cannot be written; otherwise the text is written byte for byte.
  static bool WriteTextFile(const std::string& text, const std::string& path);

  // Errors counted by Gmsh since the counter was last reset, and the first of them.
  static int ErrorCount();
  static std::string FirstError();
  static void ResetErrorCounter();

 private:
  void CreateModel();
  void RemoveModel();
  void RefuseCurvesBelowTheirPieces(double extent) const;
  // A model whose reading Gmsh broke off may hold half of that chunk in its kernels, and its
  // leftovers would spoil the next reading: before it is used again it is replaced by a fresh
  // model rebuilt from the text read soundly before the failure, which becomes GeoText.
  void DiscardFailedModel();
  std::vector<double> Subtracted(std::span<const T> place) const;
  std::vector<double> NearestInGmsh(const std::vector<T>& point, int tag) const;
  std::vector<T> SurfaceParameters(const std::vector<T>& point, int tag) const;

  std::array<T, 3> origin_{};
  bool originFixed_ = false;
  bool modelFailed_ = false;
  std::string soundText_;  // GeoText as it stood after the last chunk Gmsh read whole
};

}  // namespace talu
