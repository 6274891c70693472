// The data text of the solid block of the analysis tests.
#pragma once

#include <string>

namespace talu::testing_support {

// The block [0, 2] x [0, 1] x [0, 1], one mapped volume meshed by the rows of divisions, of one
// material in solid elements of the shape. Its areas: 1 is z = 0, 2 is y = 0, 3 is x = 2 (its
// first line along y, its second along z), 4 is y = 1, 5 is x = 0 and 6 is z = 1.
inline std::string SolidBlockText(const std::string& divisions, const std::string& shape,
                                  const std::string& material = "YOUNG 2e8  POISSON 0.3") {
  return "VOLÚMENES\r\n"
         "  1   BLOQUE  0 0 0 2 1 1\r\n"
         "MALLADO_LÍNEAS\r\n" +
         divisions + "MATERIALES\r\n  1   " + material + "\r\nELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  " + shape +
         "  1\r\n";
}

}  // namespace talu::testing_support
