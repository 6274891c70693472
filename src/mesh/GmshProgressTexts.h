// The counted progress texts of a Gmsh meshing, told from the terminal messages of the child
// that meshes: the vertices of each volume's Delaunay refinement and the volume elements whose
// side nodes the higher order places.
#pragma once

#include <string>
#include <vector>

namespace talu {

struct GmshProgressText {
  std::string Text;
  bool Closing = false;  // the last text of a step: shown whatever the throttle
};

class GmshProgressTexts {
 public:
  // The line the meshing child writes, before it raises the order, for each volume: its
  // tetrahedra and hexahedra, which the higher order counts on.
  static std::string VolumeElementsLine(int volume, std::size_t elements);

  // Takes one message of Gmsh (the text after "Level : "); true when it was one of the child's
  // own lines, which are not Gmsh's to show. Texts to report wait in Taken().
  bool Take(const std::string& line);
  // The texts told since the last call, in order; emptied.
  std::vector<GmshProgressText> Taken();
  // The latest counted text of a step still running; empty outside such steps.
  const std::string& Current() const { return current_; }

 private:
  void Tell(std::string text, bool closing);
  void EndSideNodes();

  std::vector<GmshProgressText> taken_;
  std::string current_;
  long initialVertices_ = 0;  // of the volume whose refinement comes next
  long volume_ = 0;           // whose vertices are being refined
  long vertices_ = 0;
  std::vector<std::pair<long, long>> volumeElements_;  // volume, elements
  long sideNodesVolume_ = 0;  // whose side nodes are being placed, 0 when none
};

}  // namespace talu
