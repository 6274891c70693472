// A solid that only Gmsh builds (a block minus a cylinder across it) meshed by Gmsh in quadratic
// tetrahedra and analysed, from its data text, at about 10^5 and 10^6 degrees of freedom. Each
// phase is timed once and reported as a counter, in seconds: the reading (Gmsh builds the
// geometry), Gmsh's meshing (the child's exchange, the mesh file written), reading that file back,
// the mesh phase (the import into nodes and element node lists, the elements made from them, the
// numbering, the loads onto the nodes), the analysis (element matrices, solution, stresses), and
// the import by itself. Bringing Gmsh's mesh in must stay a small part of Gmsh's own time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "BenchSeconds.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "base/NumberFormat.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "mesh/GmshMeshFile.h"
#include "model/Fem.h"

using namespace talu;
using talu::bench::Seconds;

namespace {

// A beam 4 x 1 x 1 with a hole of radius 0.25 across its middle.
constexpr const char* Solid =
    "VOLÚMENES\r\n  1   BLOQUE  0 0 0 4 1 1\r\n  2   CILINDRO  2 -1 0.5  0 3 0  0.25\r\n  3   RESTA  1 2\r\n";

// The number of the face on which every point has the given coordinate along the axis.
int FaceNumber(const Fem<double>& fem, std::size_t axis, double value) {
  for (const auto& area : fem.Areas) {
    bool on = !area->Lines.empty();
    for (const auto* line : area->Lines)
      for (const auto* point : line->Points) on = on && std::abs(point->Coordinates[axis] - value) < 1e-9;
    if (on) return area->Number;
  }
  return -1;
}

// The whole data text: every point at the given size, the end x = 0 clamped, the end x = 4 pulled
// down. The faces' numbers are those Gmsh gives, so the solid is read once first to find them.
std::string SolidDataText(double size) {
  const std::string geometry =
      std::string(Solid) + "MALLADO_PUNTOS\r\nTODOS " + FormatNumber(size, 0, 6) + "\r\n";
  Fem<double> fem(0);
  fem.ReadData(geometry);
  const int clamped = FaceNumber(fem, 0, 0), loaded = FaceNumber(fem, 0, 4);
  if (clamped < 0 || loaded < 0) throw Error<std::string>(ErrorCodeData, "the solid's end faces were not found");
  return geometry +
         "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
         "ELEMENTOS_VOLÚMENES\r\n  3   SÓLIDO  TETRAEDRO_CUADRÁTICO  1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  " +
         std::to_string(clamped) + "   0   0.0  0.0  0.0\r\nCARGAS_GLOBALES_ÁREAS\r\n  " + std::to_string(loaded) +
         "   1   UNIFORME  0 0 -1\r\n";
}

// The road of the window's mesh phase taken apart: the child meshes and writes the file, the file
// is read back into the holder's lists, and the mesh phase without a callback imports those lists
// (the model's own options otherwise: conjugate gradients on the assembled rows). Once analysed,
// a second model of the same text imports the same file alone, to time the import without the
// elements (with memory as fresh as the first model's, which is still held).
void GmshSolid(benchmark::State& state, double size) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageSpanish;
  double read = 0, gmsh = 0, file = 0, mesh = 0, analysis = 0, import = 0;
  try {
    const std::string data = SolidDataText(size);
    for (auto _ : state) {
      Fem<double> fem(0);
      AnalysisStaticLineal<double> analyse(&fem);
      bool failed = false;
      read = Seconds([&] { fem.ReadData(data); });
      const std::string path = GmshWorkFolder() + "gmsh.msh";
      GmshMeshRun run;
      run.Order = 2;
      gmsh = Seconds([&] { MeshGmshModelInChild(*fem.Gmsh, run, path); });
      std::string text;
      file = Seconds([&] {
        {
          std::ifstream in(path, std::ios::binary);
          text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::remove(path.c_str());
        failed = ReadGmshMeshText(text, *fem.Gmsh);
      });
      if (failed) {
        state.SkipWithError("the mesh file is broken");
        return;
      }
      mesh = Seconds([&] { failed = analyse.Run(nullptr, PhaseMesh, true, 1e12); });
      analysis = Seconds([&] {
        failed = failed || analyse.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12);
      });
      if (failed) {
        state.SkipWithError("the analysis failed");
        return;
      }
      state.SetIterationTime(read + gmsh + file + mesh + analysis);
      state.counters["dof"] = fem.DofCount;
      state.counters["nodes"] = static_cast<double>(fem.Nodes.size());
      state.counters["elements"] = static_cast<double>(fem.Elements.size());
      Fem<double> alone(0);
      alone.ReadData(data);
      if (ReadGmshMeshText(text, *alone.Gmsh)) {
        state.SkipWithError("the mesh file is broken");
        return;
      }
      import = Seconds([&] { alone.ImportGmshMesh(nullptr); });
    }
  } catch (const Error<std::string>& error) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  state.counters["read_s"] = read;
  state.counters["gmsh_s"] = gmsh;
  state.counters["file_s"] = file;
  state.counters["mesh_s"] = mesh;
  state.counters["analyse_s"] = analysis;
  state.counters["import_s"] = import;
  // Bringing Gmsh's mesh in, against Gmsh's own meshing: the file and the import, and the whole
  // mesh phase with the elements.
  state.counters["import_per_gmsh"] = (file + import) / gmsh;
  state.counters["mesh_per_gmsh"] = (file + mesh) / gmsh;
}

// The unit square of bench_mesh_free meshed by Gmsh into linear triangles at the size of n divisions
// a side, through the child and the file of the window's mesh phase (Gmsh's meshing and writing, the
// file read back), beside TALU's own free mesher on the same square.
void GmshFreeSquare(benchmark::State& state) {
  const int divisions = static_cast<int>(state.range(0));
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageSpanish;
  std::size_t triangles = 0;
  try {
    Fem<double> fem(0);
    fem.ReadData("PUNTOS\r\n1 0 0\r\n2 1 0\r\nLÍNEAS\r\n1 POLINOMIAL 1 2\r\nÁREAS\r\n1 EXTRUSIÓN 1 0 1\r\n"
                 "MALLADO_PUNTOS\r\nTODOS " + FormatNumber(1.0 / divisions, 0, 9) + "\r\n");
    for (auto _ : state) {
      GmshMeshRun run;
      run.Simplex = 1;
      if (MeshAndReadGmshMesh(*fem.Gmsh, run)) {
        state.SkipWithError("the mesh file is broken");
        return;
      }
      triangles = 0;
      for (const auto& surface : fem.Gmsh->SurfaceMeshElements) triangles += surface.size();
    }
  } catch (const Error<std::string>& error) {
    state.SkipWithError(error.message.c_str());
    return;
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["time_per_triangle"] = benchmark::Counter(static_cast<double>(triangles),
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(GmshFreeSquare)->ArgName("divisions")->Arg(42)->Arg(132)->Arg(416)->UseRealTime()->Unit(benchmark::kMillisecond);
// The sizes give about 10^5 and 10^6 degrees of freedom (measured: the surface's share of the
// nodes makes the count grow more slowly than 1 / size^3).
BENCHMARK_CAPTURE(GmshSolid, dof_1e5, 0.097)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GmshSolid, dof_1e6, 0.0424)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
