// Gmsh's work run in a child process, so that a long mesh can be stopped or given up.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "base/ProgressCallback.h"
#include "geometry/GeometryGmsh.h"

namespace talu {

// What the window hears while a Gmsh child works.
struct GmshChildProgress {
  std::string Heading;    // progress text while no counted step is under way
  ProgressCallback Callback = nullptr;  // may throw the stop request; none when null
  int ProgressId = 0;
};

// What one meshing run needs besides the holder.
struct GmshMeshRun : GmshChildProgress {
  int Order = 1;  // element order; from 2 on the side nodes lie on the geometry
  int Simplex = -1;  // 1 triangles and tetrahedra, 0 recombined into quadrangles and hexahedra, -1 either
  // The words, after "Error en mallado: ", of a mesh that Gmsh failed to make without saying why in
  // words the program knows (its own English, or its death inside the mesher): given the tag of the
  // surface Gmsh was meshing, 0 when none. None keeps Gmsh's text.
  std::function<std::string(int surface)> Unmeshed;
  // Sizes also from the curvature of the geometry, twelve elements to a whole turn at the least.
  bool SizesFromCurvature = false;
};

enum class GmshChildEnd { Succeeded, Failed, TimedOut, OutgrewMemory };

struct GmshChildOutcome {
  GmshChildEnd End = GmshChildEnd::Failed;
  std::string LastError;  // Gmsh's last error line, or the text the work raised
  int Signal = 0;         // the signal that ended the child, or 0
  int Surface = 0;        // the surface Gmsh's last message had it meshing, 0 past the surfaces
  bool Meshed = false;    // the work told that its mesh was made (GmshMeshedLine)
  // The signal that ended it came from another process (kill -SEGV, say), not from a crash.
  bool SignalledFromOutside = false;
};

// The line a work writes to tell that its mesh was made, whatever comes after.
constexpr const char* GmshMeshedLine = "talu meshed";

// Runs the work in a forked child on its copy of the current Gmsh model; the work reports failure
// by raising (a Gmsh text or any exception). While the child works the callback gets, at least
// once a second, the heading or the text of the step that Gmsh's messages count, never Gmsh's
// own lines. When the callback throws, the time limit (none when zero) passes or the
// child's memory outgrows the program's by more than the memory limit (none when zero), the
// child is killed and reaped before this goes on; no child is ever left behind. A child that
// cannot be started counts as failed.
GmshChildOutcome RunInGmshChild(const std::function<void()>& work, const GmshChildProgress& progress,
                                std::chrono::milliseconds limit = std::chrono::milliseconds::zero(),
                                std::size_t memoryLimit = 0);

// Meshes the holder's model in a child process (in three dimensions when it has volumes) and has
// the child write it to the path as MSH 2.2 text; the holder's own Gmsh model is left as it was.
// Progress and Stop as RunInGmshChild. A child that fails before its mesh is made, unless ended
// from outside, is followed by a second one that meshes the surfaces with MeshAdapt; when that
// fails too the first child's failure raises as RaiseMeshChildFailure with the run's Unmeshed
// words. The side nodes of a higher order lie on the geometry, where Gmsh's setOrder puts them:
// Gmsh's optimizer is never run. The caller owns the file, also when this throws.
template <class T>
void MeshGmshModelInChild(const GeometryGmsh<T>& gmsh, const GmshMeshRun& run, const std::string& path);

// What the sizes from the curvature (SizesFromCurvature) would ask of the holder's model where
// they fall below the size given: the elements they alone would make (a surface's area over the
// square of the size its curvature gives it, in a model of volumes with the tetrahedra that fill
// around those triangles), and the surface that would take the most of them, with its smallest
// radius of curvature. Surface 0 when no surface curves below the size.
struct GmshCurvedDetail {
  double Elements = 0;
  int Surface = 0;
  double Radius = 0;
};
template <class T>
GmshCurvedDetail CurvedDetailBelowSize(const GeometryGmsh<T>& gmsh, double size);

// The most elements that the sizes from the curvature may ask before the mesh is refused: the
// largest meshes the program is measured on hold about 10^6 elements (the free mesher's square) or
// 10^6 degrees of freedom (the Gmsh solid), and a sound model's curved details ask far fewer (a
// bore of a thousandth of its block's side 1.6 x 10^5; Gmsh makes 1.85 x 10^5). A model past it
// would have Gmsh mesh for many minutes and gigabytes before the program could refuse it.
constexpr double GmshCurvatureElementsAllowed = 1e6;

// The Error of a meshing child that did not succeed, "Error en mallado: " and then: the unmeshed
// words (when given) with Gmsh's last error in braces, when the child failed or died before it
// told its mesh made, for a reason the program has no words of its own for (Gmsh's own English,
// or no error at all: a crash, caught by the sanitizers or not), unless something outside ended
// it (SIGKILL, SIGTERM, SIGINT, or any signal another process sent); else Gmsh's last error when it gave one, in the program's words
// where it has them (Gmsh aborts right after some of its errors: the error is the cause, not the
// signal), else the signal that ended it, else the mesh not generated.
[[noreturn]] void RaiseMeshChildFailure(const GmshChildOutcome& outcome,
                                        const std::function<std::string(int surface)>& unmeshed = {});

}  // namespace talu
