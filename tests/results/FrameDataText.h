// The data texts of a generated plane rigid frame and of a long beam, for the tests and the
// benchmarks of large models.
#pragma once

#include <string>

namespace talu::testing {

// How the bars of the frame are loaded along their length.
enum class FrameLineLoads {
  EachBeam,  // a row per beam: a uniform global load downwards
  AllBars,   // one "TODAS" row: every bar, columns too, under a uniform load across it
};

// The frame of bays × bays square bays of 4 m by 3 m: points storey by storey from the fixed base
// up, the columns of each storey, then its beams, the bars loaded as lineLoads says and the left
// end of each floor pushed sideways. With freePoints, a point at mid-span of every beam that
// defines no line: the listing then finds it inside its beam and lists its displacements and
// the beam's forces there.
inline std::string FrameDataText(int bays, bool freePoints, FrameLineLoads lineLoads = FrameLineLoads::EachBeam) {
  const int across = bays + 1;
  const auto point = [across](int i, int k) { return k * across + i + 1; };
  std::string text = "TÍTULO Pórtico de " + std::to_string(bays) + " por " + std::to_string(bays) + " vanos\r\n";
  text += "PUNTOS\r\n";
  for (int k = 0; k <= bays; ++k)
    for (int i = 0; i <= bays; ++i)
      text += std::to_string(point(i, k)) + " " + std::to_string(4 * i) + " " + std::to_string(3 * k) + "\r\n";
  if (freePoints)
    for (int k = 1; k <= bays; ++k)
      for (int i = 0; i < bays; ++i)
        text += std::to_string(across * across + (k - 1) * bays + i + 1) + " " + std::to_string(4 * i + 2) + " " +
                std::to_string(3 * k) + "\r\n";
  text += "LÍNEAS\r\n";
  int line = 0;
  std::string beamLoads;
  for (int k = 1; k <= bays; ++k) {
    for (int i = 0; i <= bays; ++i)
      text += std::to_string(++line) + " POLINOMIAL " + std::to_string(point(i, k - 1)) + " " +
              std::to_string(point(i, k)) + "\r\n";
    for (int i = 0; i < bays; ++i) {
      text += std::to_string(++line) + " POLINOMIAL " + std::to_string(point(i, k)) + " " +
              std::to_string(point(i + 1, k)) + "\r\n";
      beamLoads += std::to_string(line) + " 1 UNIFORME 0 -10\r\n";
    }
  }
  text += "MATERIALES\r\n1 YOUNG 2.1e8\r\n";
  text += "PROPIEDADES\r\n1 0.01 1e-4\r\n";
  text += "ELEMENTOS_LÍNEAS\r\nTODAS RÍGIDO 1 1\r\n";
  text += "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n";
  for (int i = 0; i <= bays; ++i) text += std::to_string(point(i, 0)) + " 0 0 0 0\r\n";
  text += "CARGAS_GLOBALES_PUNTOS\r\n";
  for (int k = 1; k <= bays; ++k) text += std::to_string(point(0, k)) + " 1 5 0 0\r\n";
  if (lineLoads == FrameLineLoads::EachBeam)
    text += "CARGAS_GLOBALES_LÍNEAS\r\n" + beamLoads;
  else
    text += "CARGAS_LOCALES_LÍNEAS\r\nTODAS 1 UNIFORME 0 -10\r\n";
  return text;
}

// A straight beam of that many rigid bars of 1 m along X, its points and bars made by FOR loops, fixed
// at its first point and every bar under one "TODAS" row of uniform global load.
inline std::string BeamDataText(int bars) {
  return "PARÁMETROS\r\nn " + std::to_string(bars) +
         "\r\nPUNTOS\r\nFOR i = 1, n+1\r\ni (i-1) 0\r\nEND\r\n"
         "LÍNEAS\r\nFOR i = 1, n\r\ni POLINOMIAL i i+1\r\nEND\r\n"
         "MATERIALES\r\n1 YOUNG 2.1e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n"
         "ELEMENTOS_LÍNEAS\r\nTODAS RÍGIDO 1 1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n"
         "CARGAS_GLOBALES_LÍNEAS\r\nTODAS 1 UNIFORME 0 -1\r\n";
}

}  // namespace talu::testing
