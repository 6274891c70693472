// The mesh file Gmsh writes for the program ("gmsh.msh", MSH 2.2 text) read back into the
// holder's mesh lists.
#pragma once

#include <string>
#include <vector>

#include "geometry/GeometryGmsh.h"
#include "mesh/GmshMeshChild.h"

namespace talu {

// "Mallado no generado": the mesh failed in a way nobody foresaw; it asks for the data file.
std::string MeshNotGeneratedMessage();

// What the meshing asked of Gmsh, which every element read back must match; the defaults accept
// any mesh.
struct GmshMeshShape {
  int Order = 0;                         // element order, 0 for any
  int Simplex = -1;                      // 1 triangles and tetrahedra only, 0 hexahedra in volumes, -1 any
  std::vector<std::vector<double>> Box;  // the model's bounding box as Gmsh holds it (smallest x, y, z, then largest), or none
};

// Fills MeshNodeTags, MeshNodeCoordinates, PointMeshNodes and the element lists of the holder's
// curves, surfaces and volumes (node indices from 0, in the file's node order per element) from
// the text, and keeps the text as MeshText; the file's places are Gmsh's, the nodes' the model's
// (GeometryGmsh::FromGmsh). The lists are replaced only by a whole, sound read.
// True when the text breaks the layout Gmsh writes: a missing "$Nodes" or "$Elements" marker, a
// number that is not one, a truncated block, nodes not numbered 1, 2, 3 ... in file order, an
// element of an unknown type, of fewer than two tags, on an entity tag the holder does not know
// or naming a node the file lacks. Element kinds the program has no element for (9-node
// quadrangles, 27-node hexahedra, prisms and pyramids) are an Error that names them. A complete
// cubic quadrangle (16 nodes) is kept as its 12 border nodes. So is a file
// whose mesh is not sound, before anything is stored ("Error en mallado: Archivo de malla no
// válido (...)"): a coordinate that is no finite number, a count that is not the block's, an
// element listed twice or naming one node twice, an element not of the shape's type and order, the
// elements of a curve not following one another from its first point to its last; with the
// shape's box, a node outside it and a plane cell turned against the others of its surface or of
// no area.
template <class T>
bool ReadGmshMeshText(const std::string& text, GeometryGmsh<T>& gmsh, const GmshMeshShape& shape = {});

// Meshes the holder's model in a child process that the callback's stop request ends (see
// MeshGmshModelInChild), has it write "gmsh.msh" to the work folder, reads the file back as above
// and removes it. A file left by an earlier run is removed first, so that it is never read, and
// none is left when this throws. Gmsh failures are Errors ("Error en mallado: ..."); true when the
// file is missing or broken.
template <class T>
bool MeshAndReadGmshMesh(GeometryGmsh<T>& gmsh, const GmshMeshRun& run);

}  // namespace talu
