// Gmsh's mesh generation run in a child process, so that a long mesh can be stopped.
#pragma once

#include <string>

#include "geometry/GeometryGmsh.h"
#include "model/ProgressCallback.h"

namespace talu {

// What one meshing run needs besides the holder.
struct GmshMeshRun {
  int Order = 1;          // element order; 2 and above as incomplete elements with straight sides
  std::string Heading;    // progress text; Gmsh's latest message follows it in parentheses
  ProgressCallback Callback = nullptr;  // may throw the stop request; none when null
  int ProgressId = 0;
};

// Meshes the holder's model in a child process (in three dimensions when it has volumes) and has
// the child write it to the path as MSH 2.2 text; the holder's own Gmsh model is left as it was.
// While the child works the callback gets the heading and Gmsh's latest message at least once a second. When the
// callback throws, the child is killed and reaped before the exception goes on; a child that
// fails or dies is an Error: "Error en mallado: " with Gmsh's last error when it gave one, else
// the mesh not generated. The caller owns the file, also when this throws.
template <class T>
void MeshGmshModelInChild(const GeometryGmsh<T>& gmsh, const GmshMeshRun& run, const std::string& path);

}  // namespace talu
