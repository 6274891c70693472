// A mesh file, as a fuzzer gives it, read back as Gmsh's "gmsh.msh" of a unit square meshed into
// plane-stress elements, imported and made into elements. A file that is not a sound mesh must be
// refused by the reading (broken, or an Error); anything else that escapes, and every sanitizer
// report, is a fault.
#include <cstdio>
#include <string>

#include "FuzzEntry.h"
#include "base/Error.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "mesh/GmshMeshFile.h"
#include "model/Fem.h"

namespace {

// The square's geometry through Gmsh, made again for every input: a model meshes only while it
// holds no mesh, and keeps one that was never numbered, so a mesh made from one input would
// stand in for every later one.
struct SquareModel {
  talu::Fem<double> fem{0};
  SquareModel() {
    fem.Gmsh->AddGeoText("Rectangle(1) = {0, 0, 0, 1, 1};\r\n", false);
    fem.ImportGmshEntities(true, false);
    fem.LoadStateCount = 1;
    fem.Areas.at(0)->ElementKind = talu::ElementKindPlaneStress;
    fem.SecondPass = 1;
  }
};

// The mesh made, node by node and element by element, to tell one mesh from another.
std::string DescribeMesh(const talu::Fem<double>& fem) {
  std::string text = std::to_string(fem.Nodes.size()) + " nodes, " + std::to_string(fem.Elements.size()) + " elements\n";
  char number[32];
  for (const auto& node : fem.Nodes)
    for (double coordinate : node->Coordinates) {
      std::snprintf(number, sizeof number, " %.17g", coordinate);
      text += number;
    }
  for (const auto& element : fem.Elements) {
    text += "\n" + std::to_string(element->Kind) + ":";
    for (const auto* node : element->Nodes) text += " " + std::to_string(node->Position);
  }
  return text;
}

}  // namespace

// Gmsh starts with the first model: here, once, before AFL++'s fork server, not in every child.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const SquareModel first;
  return 0;
}

std::string RunFuzzInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return "";
  SquareModel square;
  talu::Fem<double>& fem = square.fem;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const talu::GmshMeshShape shape{0, -1, {{0, 0, 0}, {1, 1, 0}}};
  std::string outcome;
  try {
    if (talu::ReadGmshMeshText(text, *fem.Gmsh, shape)) {
      outcome = "broken";
    } else {
      fem.GenerateMesh(nullptr);
      outcome = DescribeMesh(fem);
    }
  } catch (const talu::Error<std::string>& error) {
    // Refused with the program's own message.
    outcome = error.message;
  }
  return outcome;
}
