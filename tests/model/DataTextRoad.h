// The start of the road from a data text, for the tests that take a model along it.
#pragma once

#include <string>

#include "model/Error.h"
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

}  // namespace talu::testing_support
