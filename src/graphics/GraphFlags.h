// The display selections of a view: what is drawn (GraphFlags, bits of GraphFem::Flags) and the
// colour map shown (GraphMap, the value of GraphFem::Map; 6, 11 and 16 are not used).
#pragma once

namespace talu {

struct GraphFlags {
  enum : int {
    Supports = 0x1,
    Loads = 0x2,
    Sections = 0x4,
    Numbering = 0x8,
    Scale = 0x10,
    Axes = 0x20,
    Fem = 0x40,
    Reactions = 0x80,
    Deform = 0x100,
    ElementsSolution = 0x200,
    Axil = 0x400,
    Shear = 0x800,
    Torsor = 0x1000,
    Bend = 0x2000,
    VonMises = 0x4000,
  };
};

struct GraphMap {
  enum : int {
    None = 0,
    Potential = 1,
    GradientX = 2,
    GradientY = 3,
    GradientZ = 4,
    Gradient = 5,
    FluxX = 7,
    FluxY = 8,
    FluxZ = 9,
    Flux = 10,
    DisplacementX = 12,
    DisplacementY = 13,
    DisplacementZ = 14,
    Displacement = 15,
    NormalStressX = 17,
    NormalStressY = 18,
    NormalStressZ = 19,
    TangentialStressXY = 20,
    TangentialStressXZ = 21,
    TangentialStressYZ = 22,
    Principal1Stress = 23,
    Principal2Stress = 24,
    EquivalentStress = 25,
    StructuralError = 26,
  };
};

}  // namespace talu
