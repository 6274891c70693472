// Shape functions of the continuum element shapes and their derivatives in natural coordinates,
// node k of every shape being node k of its entry in ElementReferenceNodes. The node count is the
// length of the output (of its first row for derivatives), which the caller sizes. Areas accept 3,
// 6, 10 (triangles on the unit triangle, L = 1 - xi - eta) and 4, 8, 12 nodes (quadrilaterals on
// [-1, 1]^2); volumes 4, 10 (tetrahedra on the unit tetrahedron) and 8, 20, 32 (hexahedra on
// [-1, 1]^3). Any other count is the data error "Función de forma con número de nodos desconocido";
// 17 nodes in a volume is the cubic tetrahedron, which has none.
#pragma once

#include "base/MatrixHelpers.h"

namespace talu {

template <class T>
void ComputeShapeFunctionsArea(T xi, T eta, std::vector<T>& N);
// Rows dN/dxi and dN/deta.
template <class T>
void ComputeShapeDerivativesArea(T xi, T eta, DenseMatrix<T>& dN);
template <class T>
void ComputeShapeFunctionsVolume(T xi, T eta, T zeta, std::vector<T>& N);
// Rows dN/dxi, dN/deta and dN/dzeta.
template <class T>
void ComputeShapeDerivativesVolume(T xi, T eta, T zeta, DenseMatrix<T>& dN);

// The same through raw rows, for the integration loops: N (or each derivative row) holds at least
// n values. Either output may be null.
template <class T>
void EvaluateShapeArea(int n, T xi, T eta, T* N, T* const* dN);
template <class T>
void EvaluateShapeVolume(int n, T xi, T eta, T zeta, T* N, T* const* dN);

// One coordinate of the centre node of a cubic triangle placed where the map of its nine side nodes
// alone puts the centroid (the map without the interior bubble, which blends curved sides smoothly
// into the cell): the mean of its corners moved by a quarter of the sum of its six side nodes'
// offsets from their places at the thirds of the straight sides. A straight cell's centre is the
// mean of its corners.
template <class T>
T CubicTriangleCentre(T cornerMean, T sideOffsets);

// Coordinate c of node k of the reference shape of that dimension and node count: dimension 1
// lines of 2, 3, 4 nodes; 2 the plane shapes (an unlisted count reads the 12-node quadrilateral);
// otherwise the solids (17 nodes refused as the cubic tetrahedron, an unlisted count reads the
// 32-node hexahedron). A node or coordinate outside the entry is an std::out_of_range.
double GetReferenceNodeCoordinate(int dimension, int nodeCount, int node, int coordinate);

}  // namespace talu
