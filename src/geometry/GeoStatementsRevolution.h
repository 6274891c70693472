// The .geo chunks of the solids of revolution: spheres, cylinders, cones and tori, whole, limited
// to an angle about their axis, assembled from sectors (whole copies turned about the axis and
// joined, so that the surface is split into that many faces: cones and cylinders by a union,
// spheres and tori by an intersection, the join Gmsh 4.8 gets right for them), or cut in half
// by a box.
//
// Each chunk ends with the volume under the tag number. Its intermediate volumes take tags from
// GeoScratchTag(number, largestTag) upward, largestTag being the largest volume tag in use in the
// Gmsh model; each of them is consumed by a Boolean that deletes its operands. Angles are written
// by FormatGeoAngle, other numbers as in GeoStatements.h. An angle within 1e-6 of 2π is the whole
// turn; sector rotations use the given angle even then. A sector count below 2 is one sector.
#pragma once

#include <span>
#include <string>

namespace talu {

// The cone between the face of radius r1 centred at base and the face of radius r2 centred at
// base + axis, swept through angle about the axis. A half turn (angle within 1e-6 of π, NaN
// included) of a cone whose axis lies along x, y or z (components below 1e-6 are zero) is cut
// from the whole cone with a box reaching exactly the larger radius across the axis and the two
// face planes along it. An angle short of the whole turn with sectors cuts the joined sectors
// with a cone of the missing angle.
std::string GeoConeChunk(int number, std::span<const double> base, std::span<const double> axis, double r1,
                         double r2, double angle, int sectors, int largestTag);

// The cone's composition with equal radii and the Cylinder primitive.
std::string GeoCylinderChunk(int number, std::span<const double> base, std::span<const double> axis, double radius,
                             double angle, int sectors, int largestTag);

// The sphere about centre. Three angles are the Sphere primitive's own (the lowest and the
// highest latitude, the sweep about z; sectors are not used); one angle is a sweep about the z
// axis through the centre, composed as a cone along z; none is the whole sphere.
std::string GeoSphereChunk(int number, std::span<const double> centre, double radius,
                           std::span<const double> angles, int sectors, int largestTag);

// The torus of major radius R and minor radius r about the z axis through centre, swept through
// angle from +x. half above 0 keeps the half with z at least the centre's, below 0 the other half
// (a box reaching 1 % beyond R + r in x and y and from the centre plane to the tube's extreme in
// z is taken away); 0 keeps the whole height.
std::string GeoTorusChunk(int number, std::span<const double> centre, double R, double r, double angle,
                          int sectors, int half, int largestTag);

}  // namespace talu
