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
};

enum class GmshChildEnd { Succeeded, Failed, TimedOut, OutgrewMemory };

struct GmshChildOutcome {
  GmshChildEnd End = GmshChildEnd::Failed;
  std::string LastError;  // Gmsh's last error line, or the text the work raised
  int Signal = 0;         // the signal that ended the child, or 0
};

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
// Progress and Stop as RunInGmshChild; a child that fails or dies raises as
// RaiseMeshChildFailure. The caller owns the file, also when this throws.
template <class T>
void MeshGmshModelInChild(const GeometryGmsh<T>& gmsh, const GmshMeshRun& run, const std::string& path);

// The Error of a meshing child that did not succeed: "Error en mallado: " with Gmsh's last error
// when it gave one (Gmsh aborts right after some of its errors: the error is the cause, not the
// signal), else the signal that ended it, else the mesh not generated.
[[noreturn]] void RaiseMeshChildFailure(const GmshChildOutcome& outcome);

}  // namespace talu
