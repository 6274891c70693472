// The road from a data text, for the tests that take a model along it: read, mesh, analyse.
#pragma once

#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "model/Fem.h"

namespace talu::testing_support {

// Reads the text into the model and, when asked, meshes it (the supports and loads are carried onto
// the nodes there): the message that stopped it, or "" when none.
inline std::string ReadAndMesh(Fem<double>& fem, const std::string& text, bool mesh = true) {
  try {
    fem.ReadData(text);
    if (mesh) fem.Mesh(nullptr);
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// Meshes a model read along the Gmsh road: Gmsh meshes only for a caller that watches its progress
// (without one the road imports the last exchange). The message that stopped it, or "".
inline std::string MeshThroughGmsh(Fem<double>& fem) {
  try {
    fem.Mesh([](int, const std::string&, int, bool) {});
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// Reads the text and meshes it along the road the text takes (through Gmsh when it asks for it).
inline std::string ReadAndMeshThroughGmsh(Fem<double>& fem, const std::string& text) {
  const std::string message = ReadAndMesh(fem, text, false);
  return message.empty() ? MeshThroughGmsh(fem) : message;
}

// Element matrices, solution and stresses of a meshed model with the direct solver on profile
// storage or with conjugate gradients on sparse storage: true when the analysis failed.
inline bool Analyse(Fem<double>& fem, bool iterative) {
  fem.Iterative = iterative ? 1 : 0;
  fem.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(&fem);
  return analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12);
}

}  // namespace talu::testing_support
