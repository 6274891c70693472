// Generated models for the benchmarks: building frames and solid blocks of about a given number
// of degrees of freedom, numbered, their element matrices made.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/analysis/AnalysisModelFixture.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"

namespace talu::bench {

using talu::testing::BarModel;

// Fixed pseudo-random shifts of up to the given size either way, the same in every run.
class Jitter {
 public:
  explicit Jitter(double size) : size_(size) {}
  double operator()() { return size_ == 0 ? 0.0 : size_ * std::uniform_real_distribution<double>(-1, 1)(generator_); }

 private:
  double size_;
  std::mt19937 generator_{20261219};
};

// A building frame of about the given number of degrees of freedom, four times as wide as it is
// high (and, in space, four times as wide as it is deep), its nodes listed storey by storey and
// its base fixed; the last node carries a horizontal force. Numbered storey by storey the half
// bandwidth spans a whole storey; renumbered it spans about the height. A jitter above 0 moves
// every node by a fixed pseudo-random amount of up to that fraction of a bay in each direction, so
// that no two bars are alike.
inline std::shared_ptr<Fem<double>> FrameWithJitter(int dimension, long targetDofs, double jitter) {
  auto model = std::make_shared<BarModel>(dimension, 2);
  const int dofsPerNode = 3 * dimension - 3;
  const double nodes = static_cast<double>(targetDofs) / dofsPerNode;
  const double side = dimension == 2 ? std::sqrt(nodes / 4) : std::cbrt(nodes / 4);
  const int height = std::max(2, static_cast<int>(std::lround(side)));
  const int width = 4 * height;
  const int depth = dimension == 2 ? 1 : height;
  std::vector<Node<double>*> grid;
  Jitter shift(jitter);
  for (int k = 0; k < height; ++k)
    for (int j = 0; j < depth; ++j)
      for (int i = 0; i < width; ++i)
        grid.push_back(dimension == 2 ? model->AddNode({i + shift(), k + shift()})
                                      : model->AddNode({i + shift(), j + shift(), k + shift()}));
  const auto at = [&](int i, int j, int k) { return grid[(static_cast<std::size_t>(k) * depth + j) * width + i]; };
  const std::vector<double> section =
      dimension == 2 ? std::vector<double>{0.01, 1e-4} : std::vector<double>{0.01, 1e-4, 1e-4, 2e-4};
  std::vector<int> allDofs(static_cast<std::size_t>(dofsPerNode));
  for (int d = 0; d < dofsPerNode; ++d) allDofs[static_cast<std::size_t>(d)] = d;
  for (int k = 0; k < height; ++k)
    for (int j = 0; j < depth; ++j)
      for (int i = 0; i < width; ++i) {
        if (i + 1 < width) model->AddFrame(at(i, j, k), at(i + 1, j, k), section);
        if (j + 1 < depth) model->AddFrame(at(i, j, k), at(i, j + 1, k), section);
        if (k + 1 < height) model->AddFrame(at(i, j, k), at(i, j, k + 1), section);
        if (k == 0) model->Fix(at(i, j, k), 0, allDofs);
      }
  grid.back()->Loads[1][0] = 1;
  model->fem.Renumbering = 1;
  model->Prepare();
  model->ComputeElementMatrices();
  return {model, &model->fem};
}

// A solid cantilever of mapped hexahedra of the given order (8 or 20 nodes) and about the given
// number of degrees of freedom, read from a data text: a block four times as long as its square
// section is high, the corners of one end face held, those of the other end pushed down. Held at
// four nodes only, it is still free of rigid motion. The elements are alike, so one element
// matrix serves them all. In the mesher's order the half bandwidth spans nearly the whole block;
// renumbered, a few cross-sections. The data text alone: the block as the window reads it.
// Cells across the block's section.
inline int BlockCellsAcross(int order, long targetDofs) {
  const double nodesPerCell = order == 1 ? 1 : 4;  // a corner, and with order 2 three edge middles
  return std::max(1, static_cast<int>(std::lround(std::cbrt(targetDofs / (3 * 4 * nodesPerCell)))));
}

inline std::string BlockDataText(int order, long targetDofs) {
  const int across = BlockCellsAcross(order, targetDofs);
  const std::string along = std::to_string(4 * across), section = std::to_string(across);
  std::string text = "VOLÚMENES\r\n  1   BLOQUE  0 0 0 4 1 1\r\nMALLADO_LÍNEAS\r\n";
  for (int line = 1; line <= 12; ++line)
    text += "  " + std::to_string(line) + "  " + (line == 1 || line == 3 || line == 9 || line == 11 ? along : section) +
            "\r\n";
  text += std::string("MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                      "ELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  ") +
          (order == 1 ? "HEXAEDRO_LINEAL" : "HEXAEDRO_CUADRÁTICO") +
          "  1\r\n"
          "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
          "  1   0   0.0  0.0  0.0\r\n  4   0   0.0  0.0  0.0\r\n"
          "  5   0   0.0  0.0  0.0\r\n  8   0   0.0  0.0  0.0\r\n"
          "CARGAS_GLOBALES_PUNTOS\r\n"
          "  2   1   0.0  0.0  -1.0\r\n  3   1   0.0  0.0  -1.0\r\n"
          "  6   1   0.0  0.0  -1.0\r\n  7   1   0.0  0.0  -1.0\r\n";
  return text;
}

// That block read, renumbered, meshed and its element matrices made. A jitter above 0 moves every
// node inside the block by a fixed pseudo-random amount of up to that fraction of the block's
// height in each direction, so that every element keeps a matrix of its own.
inline std::shared_ptr<Fem<double>> BlockWithJitter(int order, long targetDofs, double jitter) {
  auto fem = std::make_shared<Fem<double>>(0);
  fem->ReadData(BlockDataText(order, targetDofs));
  fem->Renumbering = 1;
  // The default 2 x 2 x 2 rule leaves 20-node hexahedra spurious modes (a block one element
  // across is singular); 3 x 3 x 3 integrates them fully.
  if (order == 2) fem->IntegrationOrder = 3;
  if (jitter > 0)
    for (auto& volume : fem->Volumes) volume->IdenticalElements = false;
  fem->Mesh(nullptr);
  if (jitter > 0) {
    Jitter shift(jitter);
    const double size[3] = {4, 1, 1};
    for (auto& node : fem->Nodes) {
      bool inside = true;
      for (int c = 0; c < 3; ++c) inside = inside && node->Coordinates[c] > 1e-9 && node->Coordinates[c] < size[c] - 1e-9;
      if (inside)
        for (int c = 0; c < 3; ++c) node->Coordinates[c] += shift();
    }
    for (auto& element : fem->Elements) element->UpdateFromNodes(false);
  }
  fem->ComputeElementMatrices(nullptr);
  return fem;
}

inline std::shared_ptr<Fem<double>> Frame(int dimension, long targetDofs) { return FrameWithJitter(dimension, targetDofs, 0); }
inline std::shared_ptr<Fem<double>> Block(int order, long targetDofs) { return BlockWithJitter(order, targetDofs, 0); }

// The frame and the block with every element unlike the others (variant as for Frame and Block):
// the frame's nodes moved by up to 3 % of a bay, the block's inner nodes by up to 3 % of a cell.
inline std::shared_ptr<Fem<double>> FrameJittered(int dimension, long targetDofs) {
  return FrameWithJitter(dimension, targetDofs, 0.03);
}
inline std::shared_ptr<Fem<double>> BlockJittered(int order, long targetDofs) {
  return BlockWithJitter(order, targetDofs, 0.03 / BlockCellsAcross(order, targetDofs));
}

// The plane frame of about 1e5 bars that the view benchmarks draw (three degrees of freedom per
// node, two bars per node), state 0 shown. Given as nodes, a model has a point at each node, and
// the view fits the model to its points: without them it would fit a unit box, and each bar would
// be drawn hundreds of pixels long.
inline std::shared_ptr<Fem<double>> DrawnFrame() {
  auto frame = Frame(2, 150000);
  frame->StateShown = 0;
  frame->ElementModel = 1;
  for (std::size_t i = 0; i < frame->Nodes.size(); ++i) {
    auto point = std::make_unique<Point<double>>();
    point->Number = static_cast<int>(i) + 1;
    point->Coordinates = frame->Nodes[i]->Coordinates;
    point->Node = frame->Nodes[i].get();
    frame->Points.push_back(std::move(point));
  }
  return frame;
}

// A 4 by 2 plate of 448 by 224 eight-node field quadrilaterals (about 1e5), its potential set to
// 20 + 20 x in state 1 without solving: a map draws the same whatever made the values.
inline std::shared_ptr<Fem<double>> QuadraticPlate() {
  auto model = std::make_shared<Fem<double>>(0);
  model->ReadData(
      "ÁREAS\r\n  1   RECTÁNGULO  0 0 4 2\r\n"
      "MALLADO_LÍNEAS\r\n  1 448\r\n  2 224\r\n  3 448\r\n  4 224\r\n"
      "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
      "ELEMENTOS_ÁREAS\r\n  1   CAMPO  CUADRÁNGULO_CUADRÁTICO  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   1   20.0\r\n");
  model->Mesh(nullptr);
  for (const auto& node : model->Nodes) {
    if (node->Displacements.size() < 2) node->Displacements.resize(2);
    node->Displacements[1] = {20 + 20 * node->Coordinates.at(0)};
  }
  model->ResultMaxima = {100, 1, 1};
  model->StateShown = 1;
  return model;
}

// A model of about the given number of degrees of freedom, numbered, its element matrices made;
// the integer picks the variant (the frame's dimension, the block's element order).
using Builder = std::shared_ptr<Fem<double>> (*)(int variant, long targetDofs);

}  // namespace talu::bench
