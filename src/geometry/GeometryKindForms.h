// How each kind of area and of volume is written, on each road that builds it, so that the help
// shows what the readers take.
#pragma once

#include <vector>

namespace talu {

// The values after the kind keyword, named by symbols that read alike in either language (L, A,
// P, V: lists of lines, areas, points, volumes; alternatives parted by "|", optional values in
// brackets), and an example of them; the example's first word is the number of the entity,
// written before the keyword.
struct GeometryKindForm {
  const char* Values = nullptr;
  const char* Example = nullptr;
};

struct GeometryKindHelp {
  const char* Keyword;
  const char* OtherKeyword;  // a second spelling, or null
  bool Own;                  // the program builds it (in plane problems only for most areas)
  bool Gmsh;                 // Gmsh builds it: once one kind of the text needs Gmsh, Gmsh builds all
  GeometryKindForm OwnForm;
  GeometryKindForm GmshForm;  // only where Gmsh takes other values than the program
};

// Every kind the areas section takes, in the order it compares them.
std::vector<GeometryKindHelp> AreaKindHelp();

// Every kind the volumes section builds, in the order it compares them.
std::vector<GeometryKindHelp> VolumeKindHelp();

}  // namespace talu
