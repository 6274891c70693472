// A mesh file, as a fuzzer gives it, read back as Gmsh's "gmsh.msh" of a unit square meshed into
// plane-stress elements, imported and made into elements. A file that is not a sound mesh must be
// refused by the reading (broken, or an Error); anything else that escapes, and every sanitizer
// report, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Error.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "mesh/GmshMeshFile.h"
#include "model/Fem.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SquareModel square;
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const talu::GmshMeshShape shape{0, -1, {{0, 0, 0}, {1, 1, 0}}};
  try {
    if (!talu::ReadGmshMeshText(text, *square.fem.Gmsh, shape)) square.fem.GenerateMesh(nullptr);
  } catch (const talu::Error<std::string>&) {
    // Refused with the program's own message.
  }
  square.fem.ClearMesh(true);
  return 0;
}
