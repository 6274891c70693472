// Small models for the view tests: entities added by hand, or a data text read, meshed and analysed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing_support {

inline Point<double>* AddPoint(Fem<double>& fem, std::vector<double> coordinates) {
  auto point = std::make_unique<Point<double>>();
  point->Number = static_cast<int>(fem.Points.size()) + 1;
  point->Coordinates = std::move(coordinates);
  fem.Points.push_back(std::move(point));
  return fem.Points.back().get();
}

inline Line<double>& AddLine(Fem<double>& fem, Point<double>* a, Point<double>* b) {
  auto line = std::make_unique<LinePolynomial<double>>();
  line->Number = static_cast<int>(fem.Lines.size()) + 1;
  line->Points = {a, b};
  fem.Lines.push_back(std::move(line));
  return *fem.Lines.back();
}

// Reads the text and, when asked, meshes and analyses it, with the direct solver when asked (as the
// window solves bar models): the message that stopped it, or "".
inline std::string ReadModel(Fem<double>& fem, const std::string& text, bool analyse = false, bool direct = false) {
  try {
    fem.ReadData(text);
    if (!analyse) return "";
    if (direct) {
      fem.MatrixStorage = MatrixStorageProfile;
      fem.Iterative = 0;
    }
    fem.Mesh(nullptr);
    AnalysisStaticLineal<double> analysis(&fem);
    if (analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12)) return "analysis failed";
  } catch (const Error<std::string>& error) {
    return error.message;
  }
  return "";
}

// A plane-stress cantilever 4 x 1 in 2 x 1 quadratic quadrangles, clamped on its left side and
// pulled down at its right.
inline const char* const PlateText =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 4 1\r\n"
    "MALLADO_LÍNEAS\r\n"
    "  1 2\r\n  2 1\r\n  3 2\r\n  4 1\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_CUADRÁTICO  1  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n"
    "  4   0   0.0  0.0\r\n"
    "CARGAS_LOCALES_LÍNEAS\r\n"
    "  2   1   UNIFORME  -1.0  0.0\r\n";

// Heat conduction in a 4 by 2 rectangle of 4 by 3 linear quadrangles, the potential held at 20 on
// its left line and 100 on its right one: 20 + 20 x.
inline const char* const LinearPotentialText =
    "ÁREAS\r\n  1   RECTÁNGULO  0 0 4 2\r\n"
    "MALLADO_LÍNEAS\r\n  1 4\r\n  2 3\r\n  3 4\r\n  4 3\r\n"
    "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
    "ELEMENTOS_ÁREAS\r\n  1   CAMPO  CUADRÁNGULO_LINEAL  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   1   20.0\r\n  2   1   100.0\r\n";

// A plane cantilever 3 m long along x in `divisions` frame bars, EI = 2e4, fixed at x = 0 and
// loaded by -10 in y at its tip in state 1.
inline std::string CantileverText(int divisions) {
  return "PUNTOS\r\n"
         "  1   0.0  0.0\r\n"
         "  2   3.0  0.0\r\n"
         "LÍNEAS\r\n"
         "  1   POLINOMIAL  1 2\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1   " + std::to_string(divisions) + "\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8\r\n"
         "PROPIEDADES\r\n"
         "  1   0.01  1e-4\r\n"
         "ELEMENTOS_LÍNEAS\r\n"
         "  1   RÍGIDO  1   1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
         "  1   0   0.0  0.0  0.0\r\n"
         "CARGAS_GLOBALES_PUNTOS\r\n"
         "  2   1   0.0  -10.0  0.0\r\n";
}

}  // namespace talu::testing_support
