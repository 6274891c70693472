// The integration rules of the reference elements: Gauss-Legendre on [-1, 1] (tensor products for
// quadrilaterals and hexahedra), symmetric rules on the unit triangle and the unit tetrahedron.
// Every table holds ten rules; rule k = p - 1 belongs to integration order p (for Gauss, p points).
// Simplex weights sum to 1: a user multiplies a triangle weight by the reference area 0.5 and
// divides a tetrahedron weight by 6. The tables are built once, on first use, and never change;
// they are read with checked access, so an order outside 1 to 10 is an std::out_of_range.
#pragma once

#include <vector>

namespace talu {

using QuadratureRows = std::vector<std::vector<double>>;                    // [rule][point]
using QuadraturePointRows = std::vector<std::vector<std::vector<double>>>;  // [rule][point][coordinate]

// The n abscissae of the n-point rule in ascending order, and their weights (summing to 2).
const QuadratureRows& QuadratureGaussAbscissae();
const QuadratureRows& QuadratureGaussWeights();
// Dunavant's rules of degrees 1, 3, ..., 19 (1 to 73 points); points (xi, eta).
const QuadratureRows& QuadratureTriangleWeights();
const QuadraturePointRows& QuadratureTrianglePoints();
// Keast's ten rules (1 to 45 points, degrees 1, 2, 3, 3, 4, 4, 5, 6, 7, 8); points (xi, eta, zeta).
const QuadratureRows& QuadratureTetrahedronWeights();
const QuadraturePointRows& QuadratureTetrahedronPoints();

}  // namespace talu
