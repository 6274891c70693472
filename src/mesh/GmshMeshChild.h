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
  // surface Gmsh was meshing, 0 when none, and the cause when one is known (", cause"), to be put
  // before the way out. None keeps Gmsh's text.
  std::function<std::string(int surface, const std::string& cause)> Unmeshed;
  // Sizes also from the curvature of the geometry, twelve elements to a whole turn at the least;
  // the smallest size a surface's curvature gives, against the model's extent, 0 when unknown.
  bool SizesFromCurvature = false;
  double SmallestCurvedSize = 0;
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

// Memory a child may map beyond its memory limit before the kernel refuses it: room for what it
// allocates between two looks of the parent at its resident size.
constexpr std::size_t GmshChildMemorySlack = std::size_t(1) << 30;

// The memory limit of a meshing child: half of the machine's memory, so that no model can take
// the machine's; the program keeps the other half for itself, the mesh it brings in (about twice
// what the child holds for it) and everything else that runs.
std::size_t GmshMeshMemoryLimit();

// Runs the work in a forked child on its copy of the current Gmsh model; the work reports failure
// by raising (a Gmsh text or any exception). While the child works the callback gets, at least
// once a second, the heading or the text of the step that Gmsh's messages count, never Gmsh's
// own lines. When the callback throws, the time limit (none when zero) passes or the
// child's memory outgrows the program's by more than the memory limit (none when zero), the
// child is killed and reaped before this goes on; no child is ever left behind. With a memory
// limit the child also cannot map more private memory than it started with plus the limit and
// the slack: an allocation past that ends it, as outgrown, at once (under the address sanitizer
// the sanitizer's allocator ends it first, as failed). A child that cannot be started counts as
// failed.
GmshChildOutcome RunInGmshChild(const std::function<void()>& work, const GmshChildProgress& progress,
                                std::chrono::milliseconds limit = std::chrono::milliseconds::zero(),
                                std::size_t memoryLimit = 0);

// Meshes the holder's model in a child process (in three dimensions when it has volumes) and has
// the child write it to the path as MSH 2.2 text; the holder's own Gmsh model is left as it was.
// Progress and Stop as RunInGmshChild, within the memory limit of GmshMeshMemoryLimit. A child
// that fails before its mesh is made, unless ended from outside or out of memory, is followed by
// a second one that meshes the surfaces with MeshAdapt; when that fails too the first child's
// failure raises as RaiseMeshChildFailure with the run's Unmeshed words. The side nodes of a
// higher order lie on the geometry, where Gmsh's setOrder puts them: Gmsh's optimizer is never
// run. The caller owns the file, also when this throws.
template <class T>
void MeshGmshModelInChild(const GeometryGmsh<T>& gmsh, const GmshMeshRun& run, const std::string& path);

// What the sizes from the curvature (SizesFromCurvature) would ask of the holder's model where
// they fall below the size given: the elements they alone would make (a surface's area over the
// square of the size its curvature gives it, in a model of volumes with the tetrahedra that fill
// around those triangles), and the surface that would take the most of them, with its smallest
// radius of curvature. Surface 0 when no surface curves below the size. FewSizes when the whole
// turn of some surface's sharpest curvature (a sphere's great circle, a torus's tube, the circle
// of a fillet's radius, a bore's rim) holds fewer than three sizes, so that it needs those sizes.
// SmallestSize: the smallest size the curvature gives a surface, 0 when none curves below the size.
struct GmshCurvedDetail {
  double Elements = 0;
  int Surface = 0;
  double Radius = 0;
  bool FewSizes = false;
  double SmallestSize = 0;
};
template <class T>
GmshCurvedDetail CurvedDetailBelowSize(const GeometryGmsh<T>& gmsh, double size);

// The most elements that the sizes from the curvature may ask before the mesh is refused. Gmsh's
// time grows faster than the elements around a fine curved detail: bores through a unit block
// at size 0.3 (radius, elements asked, elements made, seconds of the mesh phase in linear
// tetrahedra, the program's peak memory) 1 mm 1.6 x 10^5, 1.9 x 10^5, 22 s, 0.56 GB; 0.5 mm
// 3.2 x 10^5, 3.2 x 10^5, 70 s, 0.88 GB; 0.3 mm 5.3 x 10^5, 5.0 x 10^5, 150 s, 1.3 GB. What is
// admitted thus ends, with the high-order step, within a few minutes and a few gigabytes.
constexpr double GmshCurvatureElementsAllowed = 4e5;

// The Error of a meshing child that did not succeed, "Error en mallado: " and then: the unmeshed
// words (when given) with the memory as their cause, when the child outgrew its memory; the
// unmeshed words, when the child failed or died before it
// told its mesh made, for a reason the program has no words of its own for (Gmsh's own English,
// words that would quote it, or no error at all: a crash, caught by the sanitizers or not), unless
// something outside ended it (SIGKILL, SIGTERM, SIGINT, or any signal another process sent); else
// Gmsh's last error when it gave one, in the program's words
// where it has them (Gmsh aborts right after some of its errors: the error is the cause, not the
// signal), else the signal that ended it, else the mesh not generated.
[[noreturn]] void RaiseMeshChildFailure(
    const GmshChildOutcome& outcome, const std::function<std::string(int surface, const std::string& cause)>& unmeshed = {});

}  // namespace talu
