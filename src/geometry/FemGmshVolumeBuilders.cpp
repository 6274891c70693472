// Volumes built through Gmsh: primitives, solids of revolution, moves, Booleans and fillets. Each
// builder composes its .geo text, has Gmsh read it into the model and rebuilds the design
// entities from the Gmsh model.
#include <algorithm>
#include <string>
#include <vector>

#include "base/Error.h"
#include "geometry/GeoStatements.h"
#include "geometry/GeoStatementsRevolution.h"
#include "geometry/GeoStatementsVolumes.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// The text goes first because the import rebuilds the design entities from what Gmsh then holds.
// Exceptions of either call pass through with their own message. Entity pointers taken before the
// call should not be used after it.
template <class T>
void SendAndImport(Fem<T>& fem, const std::string& text) {
  fem.Gmsh->AddGeoText(text, false);
  fem.ImportGmshEntities(true, false);
}

// The largest volume tag of the Gmsh model as last read back.
template <class T>
int LargestVolumeTag(const Fem<T>& fem) {
  // The highest tag need not be the last one, so the whole list is searched: tags 1, 4, 2 give 4.
  // A model without volumes gives 0, which also keeps the end iterator from being dereferenced.
  const std::vector<int>& tags = fem.Gmsh->VolumeTags;
  return tags.empty() ? 0 : *std::max_element(tags.begin(), tags.end());
}

// Order and repeats are kept as the caller gave them. The numbers are copied before anything is
// sent, so no operand pointer has to outlive the import.
template <class T>
std::vector<int> VolumeNumbers(const std::vector<Volume<T>*>& volumes) {
  std::vector<int> numbers;
  numbers.reserve(volumes.size());
  for (const Volume<T>* volume : volumes) numbers.push_back(volume->Number);
  return numbers;
}

// Gmsh refusing a Boolean's statement outright: its result cannot be told as one volume.
template <class T>
void SendBoolean(Fem<T>& fem, const std::string& text, const char* head, int n) {
  // Whatever is thrown here becomes the one data error, and its own text is lost. The import stays
  // with the caller, outside this try, so its failures are not reported as a refused Boolean.
  try {
    fem.Gmsh->AddGeoText(text, false);
  } catch (...) {
    throw Raise(ErrorCodeData, head, n, "] con resultante no única (no implementado)");
  }
}

// Gmsh leaves an empty Boolean without complaint: the model would silently lack volume n.
template <class T>
void RefuseMissingResult(Fem<T>& fem, const char* head, int n) {
  // The search is in the design volumes, not in Gmsh's tags, so it tells something only after
  // ImportGmshEntities.
  if (fem.FindByNumber(fem.Volumes, n) == nullptr) throw Raise(ErrorCodeData, head, n, "] sin volumen resultante");
}

// Each head ends at the open bracket; the number and the text after it complete the message, as in
// "Volumen suma [7] sin volumen resultante".
constexpr const char* kUnionHead = "Error en datos: Volumen suma [";
constexpr const char* kDifferenceHead = "Error en datos: Volumen resta [";
constexpr const char* kIntersectionHead = "Error en datos: Volumen intersección [";

}  // namespace

template <class T>
void Fem<T>::AddGeoBlock(int n, const std::vector<T>& corner, const std::vector<T>& extents) {
  // Only the corner is a position and goes through ToGmsh; the extents are sizes and pass as
  // given.
  SendAndImport(*this, GeoBlockStatement(n, Gmsh->ToGmsh(corner), extents));
}

template <class T>
void Fem<T>::AddGeoWedge(int n, const std::vector<T>& corner, const std::vector<T>& extents, T top) {
  SendAndImport(*this, GeoWedgeStatement(n, Gmsh->ToGmsh(corner), extents, top));
}

template <class T>
void Fem<T>::AddGeoSphere(int n, const std::vector<T>& centre, T radius, const std::vector<T>& angles, int sectors) {
  // The largest tag is taken while the argument is built, so it describes the model before this
  // sphere is added.
  SendAndImport(*this, GeoSphereChunk(n, Gmsh->ToGmsh(centre), radius, angles, sectors, LargestVolumeTag(*this)));
}

template <class T>
void Fem<T>::AddGeoCylinder(int n, const std::vector<T>& base, const std::vector<T>& axis, T radius, T angle,
                            int sectors) {
  // The axis is passed unconverted, unlike the base point.
  SendAndImport(*this, GeoCylinderChunk(n, Gmsh->ToGmsh(base), axis, radius, angle, sectors, LargestVolumeTag(*this)));
}

template <class T>
void Fem<T>::AddGeoCone(int n, const std::vector<T>& base, const std::vector<T>& axis, T r1, T r2, T angle,
                        int sectors) {
  SendAndImport(*this, GeoConeChunk(n, Gmsh->ToGmsh(base), axis, r1, r2, angle, sectors, LargestVolumeTag(*this)));
}

template <class T>
void Fem<T>::AddGeoTorus(int n, const std::vector<T>& centre, T R, T r, T angle, int sectors, int half) {
  SendAndImport(*this, GeoTorusChunk(n, Gmsh->ToGmsh(centre), R, r, angle, sectors, half, LargestVolumeTag(*this)));
}

template <class T>
void Fem<T>::AddGeoTranslateVolumes(int n, int m, const std::vector<T>& translation) {
  // The statement knows only m, so the moved volume gets the number n in a second step, after the
  // model has been read back.
  SendAndImport(*this, GeoTranslateVolumeStatement(m, translation));
  AddGeoRenumberVolume(n, m);
}

template <class T>
void Fem<T>::AddGeoRotateVolumes(int n, int m, const std::vector<T>& axis, const std::vector<T>& point, T angle) {
  // The point of the axis is converted as a position; the axis direction is not.
  SendAndImport(*this, GeoRotateVolumeStatement(m, axis, Gmsh->ToGmsh(point), angle));
  AddGeoRenumberVolume(n, m);
}

template <class T>
void Fem<T>::AddGeoVolumeUnion(int n, const std::vector<Volume<T>*>& operands) {
  SendBoolean(*this, GeoBooleanStatement(GeoBoolean::Union, GeoEntity::Volume, n, VolumeNumbers(operands)),
              kUnionHead, n);
  ImportGmshEntities(true, false);
  RefuseMissingResult(*this, kUnionHead, n);
}

template <class T>
void Fem<T>::AddGeoVolumeDifference(int n, const std::vector<Volume<T>*>& operands) {
  // The operands keep the caller's order, which a difference depends on.
  SendBoolean(*this, GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Volume, n, VolumeNumbers(operands)),
              kDifferenceHead, n);
  ImportGmshEntities(true, false);
  RefuseMissingResult(*this, kDifferenceHead, n);
}

template <class T>
void Fem<T>::AddGeoVolumeIntersection(int n, const std::vector<Volume<T>*>& operands) {
  // These numbers serve twice: to build the steps and, if a step comes out empty, to find the
  // operands still left.
  const std::vector<int> numbers = VolumeNumbers(operands);
  const std::vector<std::string> steps = GeoIntersectionSteps(n, numbers, LargestVolumeTag(*this));
  if (steps.size() == 1) {
    SendBoolean(*this, steps.front(), kIntersectionHead, n);
  } else {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Must be counted before the step is sent, as the test for an empty result compares against
      // it.
      const std::size_t before = Gmsh->VolumeSurfaces.size();
      try {
        Gmsh->AddGeoText(steps[i], false);
        if (Gmsh->ReadGeoUnrolled()) throw Raise(ErrorCodeData, ModelNotGeneratedMessage());
      } catch (const Raise&) {
        // An error that already carries its message must not be replaced by the general one below.
        throw;
      } catch (...) {
        throw Raise(ErrorCodeData, kIntersectionHead, n, "] con resultante no única (no implementado)");
      }
      // Both operands went and nothing came: the whole intersection is empty.
      if (Gmsh->VolumeSurfaces.size() + 1 < before) {
        const std::string remainder = GeoIntersectionRemainder(numbers, i);
        if (!remainder.empty()) {
          try {
            Gmsh->AddGeoText(remainder, false);
          } catch (...) {
            // What is left is deleted only for tidiness; the empty result is reported below.
          }
        }
        // A later step would need the volume this one failed to give. Volume n is then missing
        // after the import, which raises the error.
        break;
      }
    }
  }
  // Imported once, after the last step, so that intermediate volumes are not rebuilt as design
  // entities on the way.
  ImportGmshEntities(true, false);
  RefuseMissingResult(*this, kIntersectionHead, n);
}

template <class T>
void Fem<T>::AddGeoFilletVolumes(int n, int m, const std::vector<int>& lines, T radius) {
  // The caller names lines by number, while Gmsh knows its curves by tag, and the two can differ.
  // The pairs are collected before the import rebuilds Lines.
  std::vector<GeoLineTag> curves;
  curves.reserve(Lines.size());
  for (const auto& line : Lines) curves.push_back({line->Number, line->GmshTag});
  // Built outside the try, so an error raised while the edges are looked up keeps its own message.
  const std::string text = GeoFilletStatement(m, GeoFilletEdgeTags(n, lines, curves), radius);
  try {
    Gmsh->AddGeoText(text, false);
  } catch (...) {
    throw Raise(ErrorCodeData, "Error en datos: Volumen radio de acuerdo [", n, "] no adecuado");
  }
  ImportGmshEntities(true, false);
  // Guards the call of back() below, which is undefined on an empty list.
  if (Gmsh->VolumeTags.empty()) throw Raise(ErrorCodeData, ModelNotGeneratedMessage());
  AddGeoRenumberVolume(n, Gmsh->VolumeTags.back());
}

// The template bodies are in this source file, so other sources can link only to the instances
// named here. A new builder, or a changed signature, needs its line in this list.
template void Fem<double>::AddGeoBlock(int, const std::vector<double>&, const std::vector<double>&);
template void Fem<double>::AddGeoWedge(int, const std::vector<double>&, const std::vector<double>&, double);
template void Fem<double>::AddGeoSphere(int, const std::vector<double>&, double, const std::vector<double>&, int);
template void Fem<double>::AddGeoCylinder(int, const std::vector<double>&, const std::vector<double>&, double, double,
                                          int);
template void Fem<double>::AddGeoCone(int, const std::vector<double>&, const std::vector<double>&, double, double,
                                      double, int);
template void Fem<double>::AddGeoTorus(int, const std::vector<double>&, double, double, double, int, int);
template void Fem<double>::AddGeoTranslateVolumes(int, int, const std::vector<double>&);
template void Fem<double>::AddGeoRotateVolumes(int, int, const std::vector<double>&, const std::vector<double>&,
                                               double);
template void Fem<double>::AddGeoVolumeUnion(int, const std::vector<Volume<double>*>&);
template void Fem<double>::AddGeoVolumeDifference(int, const std::vector<Volume<double>*>&);
template void Fem<double>::AddGeoVolumeIntersection(int, const std::vector<Volume<double>*>&);
template void Fem<double>::AddGeoFilletVolumes(int, int, const std::vector<int>&, double);

}  // namespace talu
