// The loads of an area carried onto the mesh for one load state: the surface loads integrated
// over the area's mesh faces onto the face nodes, the body loads written into the area's
// elements for their own integration.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/ElementBodyLoads.h"
#include "analysis/FemNodalLoads.h"
#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "elements/ElementFiniteElasticityAxisymmetric.h"
#include "elements/Jacobian.h"
#include "elements/Material.h"
#include "elements/Quadrature.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Area.h"
#include "model/Fem.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

template <class T>
std::vector<T> SpacePosition(const Node<T>& node) {
  std::vector<T> at(3, T(0));
  for (std::size_t k = 0; k < 3 && k < node.Coordinates.size(); ++k) at[k] = node.Coordinates[k];
  return at;
}

template <class T>
std::vector<T> Difference(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> d(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) d[k] = a[k] - b.at(k);
  return d;
}

// The integral of each node's shape function over the face laid flat into the plane of its first
// three nodes: the share of a uniform load per unit area that the node takes. The rule follows
// from the node count alone: 1, 7 and 19 points on triangles of 3, 6 and 10 nodes, 2 x 2, 4 x 4
// and 6 x 6 on quadrilaterals of 4, 8 and 12.
template <class T>
std::vector<T> FaceShapeIntegrals(const std::vector<Node<T>*>& face) {
  const std::size_t n = face.size();
  std::vector<std::vector<T>> x(n);
  for (std::size_t k = 0; k < n; ++k) x[k] = SpacePosition(*face[k]);
  std::vector<T> e1 = Difference(x.at(1), x[0]), across, e2;
  DivideByNorm(e1);
  CrossProduct(across, e1, Difference(x.at(2), x[1]));
  CrossProduct(e2, across, e1);
  DivideByNorm(e2);
  std::vector<std::vector<T>> flat(n);
  NodeCoordinateList<T> pointers(n);
  for (std::size_t k = 0; k < n; ++k) {
    flat[k] = {Dot(x[k], e1), Dot(x[k], e2)};
    pointers[k] = &flat[k];
  }
  const T turn = (flat[2][1] - flat[1][1]) * (flat[1][0] - flat[0][0]) - (flat[2][0] - flat[1][0]) * (flat[1][1] - flat[0][1]);
  const T sign = turn > 0 ? T(1) : T(-1);

  std::vector<T> integrals(n, T(0)), shape(n);
  const auto add = [&](T xi, T eta, T weight) {
    ComputeShapeFunctionsArea(xi, eta, shape);
    const T jacobian = ComputeJacobianDeterminantArea(xi, eta, pointers);
    for (std::size_t k = 0; k < n; ++k) integrals[k] += weight * sign * shape[k] * jacobian;
  };
  const std::size_t rule = n / 2 - 1;
  if (n == 3 || n == 6 || n == 10) {
    const auto& weights = QuadratureTriangleWeights().at(rule);
    const auto& points = QuadratureTrianglePoints().at(rule);
    for (std::size_t i = 0; i < weights.size(); ++i) add(points[i].at(0), points[i].at(1), T(0.5) * weights[i]);
  } else {
    const auto& abscissae = QuadratureGaussAbscissae().at(rule);
    const auto& weights = QuadratureGaussWeights().at(rule);
    for (std::size_t j = 0; j < abscissae.size(); ++j)
      for (std::size_t i = 0; i < abscissae.size(); ++i) add(abscissae[i], abscissae[j], weights[i] * weights[j]);
  }
  return integrals;
}

// The unit normal of the turn of the face's first three nodes; zero for a degenerate face.
template <class T>
std::vector<T> FaceNormal(const std::vector<Node<T>*>& face) {
  std::vector<T> normal;
  const std::vector<T> x0 = SpacePosition(*face.at(0)), x1 = SpacePosition(*face.at(1)), x2 = SpacePosition(*face.at(2));
  CrossProduct(normal, Difference(x1, x0), Difference(x2, x1));
  DivideByNorm(normal);
  return normal;
}

template <class T>
std::vector<T> FaceCentre(const std::vector<Node<T>*>& face) {
  std::vector<T> centre(3, T(0));
  for (const Node<T>* node : face) {
    const std::vector<T> at = SpacePosition(*node);
    for (std::size_t k = 0; k < 3; ++k) centre[k] += at[k] / static_cast<T>(face.size());
  }
  return centre;
}

// The faces a global or local load reaches: every face, or of a partial load those whose centre
// falls in its window (bounds included) on the rectangle from the first face's first node to the
// farther of the last face's second and third nodes.
template <class T>
std::vector<char> LoadedFaces(const Area<T>& area, const std::vector<T>& record) {
  const auto& faces = area.ElementNodes;
  std::vector<char> loaded(faces.size(), 1);
  if (record.size() < 5) return loaded;
  const AreaWindow<T> window = PartialAreaWindow(area, record, record.size() - 4);
  const std::vector<T> origin = SpacePosition(*faces.front().at(0));
  const std::vector<T> a = Difference(SpacePosition(*faces.back().at(1)), origin);
  const std::vector<T> b = Difference(SpacePosition(*faces.back().at(2)), origin);
  const std::vector<T>& diagonal = Norm(a) <= Norm(b) ? b : a;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const auto [u, v] = RectangleNaturals(origin, diagonal, FaceCentre(faces[f]));
    loaded[f] = window.UMin <= u && u <= window.UMax && window.VMin <= v && v <= window.VMax;
  }
  return loaded;
}

// The texts of one surface load: what is told after each face it loads and after the last face,
// and the ending of the refusal of an area without faces.
struct SurfaceLoadTexts {
  const char* Ongoing;
  const char* Finished;
  const char* Unmeshed;
};

const SurfaceLoadTexts kHydrostaticTexts{"Aplicando carga hidrostática área ", "Aplicada carga hidrostática área ",
                                         "] con carga hidrostática"};
const SurfaceLoadTexts kCircumferentialTexts{"Aplicando carga circunferencial área ",
                                             "Aplicada carga circunferencial área ", "] con carga circunferencial"};
const SurfaceLoadTexts kGlobalTexts{"Aplicando carga global área ", "Aplicada carga global área ", "] con carga global"};
const SurfaceLoadTexts kLocalTexts{"Aplicando carga local área ", "Aplicada carga local área ", "] con carga local"};

// One surface load of one area and state: the refusal of an unmeshed area, then a walk over the
// faces that tells its progress.
template <class T>
class SurfaceLoad {
 public:
  SurfaceLoad(const Area<T>& area, const SurfaceLoadTexts& texts, ProgressCallback callback, int progressId)
      : area_(area), texts_(texts), callback_(callback), progressId_(progressId) {
    if (area.ElementNodes.empty())
      throw Raise(ErrorCodeData, "Error en datos: Área no mallada [", area.Number, texts.Unmeshed);
  }

  // apply(face index, face nodes, shape integrals) on each face that loaded marks (all when empty).
  template <class Apply>
  void ForEachFace(const std::vector<char>& loaded, Apply apply) const {
    const auto& faces = area_.ElementNodes;
    for (std::size_t f = 0; f < faces.size(); ++f) {
      if (!loaded.empty() && loaded[f] == 0) continue;
      apply(f, faces[f], FaceShapeIntegrals(faces[f]));
      Tell(texts_.Ongoing, static_cast<int>(f) + 1, 1, true);
    }
    Tell(texts_.Finished, static_cast<int>(faces.size()), 0, false);
  }

 private:
  void Tell(const char* phrase, int count, int busy, bool throttle) const {
    if (callback_ == nullptr) return;
    callback_(progressId_, phrase + FormatNumber(area_.Number) + " (" + FormatNumber(count) + ")", busy, throttle);
  }

  const Area<T>& area_;
  const SurfaceLoadTexts& texts_;
  ProgressCallback callback_;
  int progressId_;
};

// The warning of a global load row of an area that reaches nothing: a partial load whose window
// holds no face, or a component along an axis the area runs parallel to (its projection across
// that axis vanishes beside the area). Empty when every component given loads the area.
template <class T>
std::string UnreachedGlobalLoad(int area, int state, const std::vector<T>& row, T reached,
                                const std::array<T, 3>& projected) {
  const std::string head =
      "Aviso: Carga global en área [" + std::to_string(area) + "] del estado " + std::to_string(state) + " sin efecto";
  if (!(reached > 0)) return head + " (ninguna cara en su ventana)";
  constexpr T kProjectionShare = 1e-9;
  constexpr const char* axes[] = {"X", "Y", "Z"};
  for (std::size_t m = 0; m < 3; ++m)
    if (!(row.at(m) == 0) && projected[m] <= kProjectionShare * reached)
      return head + " en " + axes[m] + " (el área es paralela al eje " + axes[m] + ")";
  return "";
}

}  // namespace

template <class T>
void Fem<T>::ApplyAreaLoads(Area<T>& area, int state, ProgressCallback callback) {
  const auto s = static_cast<std::size_t>(state);
  const int number = area.Number;
  const auto refuseWithoutElements = [&](const char* ending) {
    if (area.Elements.empty()) throw Raise(ErrorCodeData, "Error en datos: Área no mallada [", number, ending);
  };
  // An area without a material contributes no thermal strain and no weight.
  const T expansion = area.Material != nullptr ? area.Material->Expansion : T(0);
  const T density = area.Material != nullptr ? area.Material->Density : T(0);

  const T increment = StateValue(area.TemperatureIncrements, s);
  if (!(increment == 0)) {
    refuseWithoutElements("] con incremento de temperatura");
    ForEachLoadSource(area.Elements, [&](Element<T>& element) {
      // Plane stress strains freely across the thickness; plane strain and rings hold their third
      // direct strain. A field has no strain.
      const std::size_t components = element.Kind == ElementKindPlaneStress ? 2
                                     : element.Kind == ElementKindPlaneStrain || element.Kind == ElementKindAxisymmetric
                                         ? 3
                                         : 0;
      for (std::size_t k = 0; k < components; ++k) element.InitialStrains.at(s).at(k) += expansion * increment;
    });
  }
  const T spin = StateValue(area.AngularVelocities, s);
  if (!(spin == 0)) {
    refuseWithoutElements("] con velocidad angular");
    // A ring that reuses another's matrices still turns: its own body force depends on its radius.
    for (Element<T>* element : area.Elements)
      if (auto* ring = dynamic_cast<ElementFiniteElasticityAxisymmetric<T>*>(element)) ring->AngularVelocities.at(s) = spin;
  }
  if (const std::vector<T>* acceleration = StateRow(area.Accelerations, s)) {
    refuseWithoutElements("] con aceleración");
    AddBodyLoads(area.Elements, s, *acceleration, density);
  }

  const T gradient = StateValue(area.HydrostaticLoads, s);
  if (!(gradient == 0)) {
    const SurfaceLoad<T> load(area, kHydrostaticTexts, callback, ProgressId);
    // The face turns as the parametrisation; the area's own normal may run the other way.
    const bool reversed = !area.NormalDirect && !area.Nodes.empty();
    load.ForEachFace({}, [&](std::size_t, const std::vector<Node<T>*>& face, const std::vector<T>& shares) {
      std::vector<T> normal = FaceNormal(face);
      if (reversed)
        for (T& n : normal) n = -n;
      T depth = 0;
      for (const Node<T>* node : face) depth += node->Coordinates.at(1) / static_cast<T>(face.size());
      for (std::size_t k = 0; k < face.size(); ++k) {
        auto& loads = face[k]->Loads.at(s);
        for (std::size_t m = 0; m < loads.size() && m < 3; ++m) loads[m] += shares[k] * gradient * depth * normal[m];
      }
    });
  }

  if (const std::vector<T>* row = StateRow(area.CircumferentialLoads, s)) {
    const SurfaceLoad<T> load(area, kCircumferentialTexts, callback, ProgressId);
    std::vector<T> axis{row->at(1), row->at(2), row->at(3)};
    DivideByNorm(axis);
    const T intensity = row->at(0);
    load.ForEachFace({}, [&](std::size_t, const std::vector<Node<T>*>& face, const std::vector<T>& shares) {
      std::vector<T> turn;
      CrossProduct(turn, axis, FaceCentre(face));
      // The traction grows with the distance from the axis: pc r along the unit turn.
      const T radius = Norm(turn);
      if (radius < T(1e-6)) turn.assign(3, T(0));
      for (std::size_t k = 0; k < face.size(); ++k) {
        auto& loads = face[k]->Loads.at(s);
        for (std::size_t m = 0; m < loads.size() && m < 3; ++m) loads[m] += shares[k] * intensity * turn[m];
      }
    });
  }

  // The state's face-equivalent loads are made anew by its global and local loads.
  auto& equivalents = area.ElementLoadWork;
  if (s < equivalents.size())
    for (auto& face : equivalents[s]) face.clear();
  const auto openEquivalents = [&] {
    if (equivalents.size() < s + 1) equivalents.resize(s + 1);
    for (std::size_t k = 0; k <= s; ++k) equivalents[k].resize(area.ElementNodes.size());
  };
  // F onto node k of the face and, negated, into the face's record of width entries per node.
  const auto addForce = [&](std::size_t f, const std::vector<Node<T>*>& face, std::size_t k, std::size_t width,
                            const std::vector<T>& force, T sign) {
    auto& record = equivalents[s][f];
    auto& loads = face[k]->Loads.at(s);
    for (std::size_t m = 0; m < width; ++m) {
      loads.at(m) += sign * force[m];
      record[k * width + m] -= force[m];
    }
  };

  if (const std::vector<T>* row = StateRow(area.GlobalLoads, s)) {
    const SurfaceLoad<T> load(area, kGlobalTexts, callback, ProgressId);
    openEquivalents();
    // The area the load reaches, and its projection across each axis.
    T reached = 0;
    std::array<T, 3> projected{0, 0, 0};
    load.ForEachFace(LoadedFaces(area, *row),
                     [&](std::size_t f, const std::vector<Node<T>*>& face, const std::vector<T>& shares) {
                       // Each component acts per unit of the face's projection across its axis.
                       std::vector<T> normal;
                       area.ComputeNormal(0, 0, normal, face.front()->Coordinates, true, -1);
                       normal.resize(3, T(0));
                       equivalents[s][f].assign(face.size() * 3, T(0));
                       std::vector<T> force(3);
                       for (std::size_t k = 0; k < face.size(); ++k) {
                         reached += std::fabs(shares[k]);
                         for (std::size_t m = 0; m < 3; ++m) {
                           projected[m] += std::fabs(shares[k] * normal[m]);
                           force[m] = shares[k] * row->at(m) * std::fabs(normal[m]);
                         }
                         addForce(f, face, k, 3, force, T(1));
                       }
                     });
    if (std::string warning = UnreachedGlobalLoad(number, state, *row, reached, projected); !warning.empty())
      LoadWarnings.push_back(std::move(warning));
  }

  if (const std::vector<T>* row = StateRow(area.LocalLoads, s)) {
    const SurfaceLoad<T> load(area, kLocalTexts, callback, ProgressId);
    openEquivalents();
    const bool flux = row->size() == 1 || row->size() == 5;
    DenseMatrix<T> axes, own;
    if (!flux) area.ComputeAxes(0, 0, axes, {}, false);
    load.ForEachFace(LoadedFaces(area, *row), [&](std::size_t f, const std::vector<Node<T>*>& face,
                                                  const std::vector<T>& shares) {
      if (flux) {
        // A flux across the surface enters the node as a negative source.
        equivalents[s][f].assign(face.size(), T(0));
        for (std::size_t k = 0; k < face.size(); ++k) addForce(f, face, k, 1, {shares[k] * row->at(0)}, T(-1));
        return;
      }
      // px and py in the face's plane, x from the area's second axis crossed with the face's
      // normal, pz along that normal; a Gmsh face is first turned to agree with the area's normal.
      std::vector<T> z = FaceNormal(face), x, y;
      if (area.MeshKind == AreaMeshGmsh) {
        area.ComputeAxes(0, 0, own, face.front()->Coordinates, true);
        if (Dot(z, own.at(2)) < 0)
          for (T& c : z) c = -c;
      }
      CrossProduct(x, axes.at(1), z);
      DivideByNorm(x);
      CrossProduct(y, z, x);
      DivideByNorm(y);
      equivalents[s][f].assign(face.size() * 3, T(0));
      std::vector<T> force(3);
      for (std::size_t k = 0; k < face.size(); ++k) {
        for (std::size_t m = 0; m < 3; ++m)
          force[m] = shares[k] * (row->at(0) * x[m] + row->at(1) * y[m] + row->at(2) * z[m]);
        addForce(f, face, k, 3, force, T(1));
      }
    });
  }

  if (const std::vector<T>* row = StateRow(area.VolumetricLoads, s)) {
    refuseWithoutElements("] con carga volumétrica");
    AddBodyLoads(area.Elements, s, *row, T(1));
  }
}

template void Fem<double>::ApplyAreaLoads(Area<double>&, int, ProgressCallback);

}  // namespace talu
