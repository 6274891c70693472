// The volumes section. The program builds mapped volumes itself: from six mapped areas, as blocks
// and as mapped areas swept along a line. Every other solid is Gmsh's, so the first of them met
// while the program builds sends the reading back to the start for Gmsh.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Area.h"
#include "geometry/GeometryReading.h"
#include "geometry/Line.h"
#include "geometry/VolumeMapped.h"
#include "model/DataStream.h"
#include "model/Error.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

enum VolumeKind {
  KindMapped,
  KindFree,
  KindBlock,
  KindExtrusion,
  KindWedge,
  KindSphere,
  KindCylinder,
  KindCone,
  KindTorus,
  KindTranslation,
  KindRotation,
  KindUnion,
  KindDifference,
  KindIntersection,
  KindFillet,
  KindNone
};

// What a kind keyword does in the reading where the program builds (first) and in the one where
// Gmsh does (second).
enum FirstPassRole { FirstPassBuilt, FirstPassRefused, FirstPassRestarts };

struct VolumeKindRow {
  const char* Keyword;
  FirstPassRole FirstPass;
  bool SecondPass;  // a kind of Gmsh's reading
};

// In the order the kind keyword is compared; the kinds that restart are compared only once no
// kind of the program's own reading matched.
const VolumeKindRow kVolumeKinds[] = {
    {"MAPEADO", FirstPassBuilt, false},       {"LIBRE", FirstPassRefused, false},
    {"BLOQUE", FirstPassBuilt, true},         {"EXTRUSIÓN", FirstPassBuilt, true},
    {"CUÑA", FirstPassRestarts, true},        {"ESFERA", FirstPassRestarts, true},
    {"CILINDRO", FirstPassRestarts, true},    {"CONO", FirstPassRestarts, true},
    {"TORO", FirstPassRestarts, true},        {"TRASLACIÓN", FirstPassRestarts, true},
    {"ROTACIÓN", FirstPassRestarts, true},    {"SUMA", FirstPassRestarts, true},
    {"RESTA", FirstPassRestarts, true},       {"INTERSECCIÓN", FirstPassRestarts, true},
    {"RADIO_ACUERDO", FirstPassRestarts, true},
};

int FindVolumeKind(const std::string& word, bool secondPass) {
  auto find = [&](auto taken) {
    for (int kind = KindMapped; kind != KindNone; ++kind)
      if (taken(kVolumeKinds[kind]) && MatchKeyword(word, kVolumeKinds[kind].Keyword)) return kind;
    return static_cast<int>(KindNone);
  };
  if (secondPass) return find([](const VolumeKindRow& row) { return row.SecondPass; });
  const int own = find([](const VolumeKindRow& row) { return row.FirstPass != FirstPassRestarts; });
  if (own != KindNone) return own;
  return find([](const VolumeKindRow& row) { return row.FirstPass == FirstPassRestarts; });
}

// Whether value lies within 0.001 of a whole number; the number is then its nearest.
template <class T>
bool IsWhole(T value) {
  return std::fabs(value - std::round(value)) < 0.001 && std::fabs(std::round(value)) <= INT_MAX;
}

}  // namespace

template <class T>
void Fem<T>::ReadVolumeInstructions(std::istream& stream, std::string& word) {
  if (GetDimension() == 2) throw Raise(ErrorCodeData, "Error en datos: Volumen en problema bidimensional");
  static const EntityWords words{"Volumen", "no válido", " no positivo [", " repetido ["};
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    const int number = ReadEntityNumber(stream, words, Volumes);
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] sin tipo definido");
    ReadWord(stream, word, false);
    const int kind = FindVolumeKind(word, SecondPass);
    if (kind == KindNone)
      throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con tipo no válido [", word, "]");
    // Gmsh's construction of the solids comes later.
    if (SecondPass) throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con Gmsh (no implementado)");
    if (kVolumeKinds[kind].FirstPass == FirstPassRestarts) {
      RestartReadingWithGmsh(stream);
      return;
    }
    if (kind == KindFree)
      throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con mallador libre (no implementado)");
    Volumes.push_back(std::make_unique<VolumeMapped<T>>());
    Volume<T>& volume = *Volumes.back();
    volume.Number = number;
    DefineNewest(Volumes, [&] {
      switch (kind) {
        case KindMapped:
          ReadMappedVolume(stream, volume);
          break;
        case KindBlock:
          ReadVolumeBlock(stream, volume);
          break;
        default:
          ReadVolumeExtrusion(stream, volume);
          break;
      }
    });
  }
}

template <class T>
void Fem<T>::ReadMappedVolume(std::istream& stream, Volume<T>& volume) {
  const int number = volume.Number;
  std::string text;
  std::vector<int> numbers;
  while (!AtRowEnd(stream)) {
    numbers.clear();
    bool all = false;
    if (ReadNumberList(stream, numbers, text, all)) {
      DescribeInvalidValue(text, "no válida");
      throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área", text);
    }
    if (all)
      for (const auto& area : Areas) numbers.push_back(area->Number);
    for (const int areaNumber : numbers) {
      Area<T>* area = FindByNumber(Areas, areaNumber);
      if (area == nullptr)
        throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área inexistente [", areaNumber, "]");
      if (std::find(volume.Areas.begin(), volume.Areas.end(), area) != volume.Areas.end())
        throw Raise(ErrorCodeData, "Error en datos: Volumen [", number, "] con área repetida [", areaNumber, "]");
      volume.Areas.push_back(area);
      if (area->MeshKind != AreaMeshMapped)
        throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con área no mapeada [", areaNumber,
                    "]");
      // Twice taken, a face lies between two volumes: off the solid's boundary.
      area->OnContour = !area->OnContour;
    }
  }
  const int count = static_cast<int>(volume.Areas.size());
  if (count < 4 || count > 6)
    throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con número de áreas incorrecto [", count,
                "] (deben ser de cuatro a seis)");
  if (count != 6)
    throw Raise(ErrorCodeData, "Error en datos: Volumen mapeado [", number, "] con número de áreas no permitido [",
                count, "] (no implementado)");
  for (Area<T>* area : volume.Areas)
    if (std::any_of(area->Lines.begin(), area->Lines.end(),
                    [](const Line<T>* line) { return line->Type != LineTypePolynomial; }))
      area->PolynomialLines = false;
  volume.PrepareGeometry(1);
}

template <class T>
std::vector<T> Fem<T>::ReadVolumeParameters(std::istream& stream, const char* head, int number) {
  std::vector<T> values;
  std::string text;
  while (!AtRowEnd(stream)) {
    T value = 0;
    if (!ReadFiniteValue(stream, value, text, "no válido"))
      throw Raise(ErrorCodeData, head, number, "] con parámetro", text);
    values.push_back(value);
  }
  return values;
}

template <class T>
void Fem<T>::ReadVolumeBlock(std::istream& stream, Volume<T>& volume) {
  const char* head = "Error en datos: Volumen bloque [";
  const int number = volume.Number;
  const std::vector<T> values = ReadVolumeParameters(stream, head, number);
  if (values.size() != 6)
    throw Raise(ErrorCodeData, head, number, "] con número de parámetros no válido [", values.size(),
                "] (deben ser seis)");
  const std::vector<T> corner(values.begin(), values.begin() + 3);
  const std::vector<T> sizes(values.begin() + 3, values.end());
  for (const T size : sizes)
    if (!(size >= T(0.000001)))
      throw Raise(ErrorCodeData, head, number, "] con alguna dimensión no positiva [", size, "]");
  volume.IdenticalElements = true;
  CreateVolumeBlock(corner, sizes);
}

template <class T>
void Fem<T>::ReadVolumeExtrusion(std::istream& stream, Volume<T>& volume) {
  const char* head = "Error en datos: Volumen extrusión [";
  const int number = volume.Number;
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, head, number, "] sin área definida");
  std::string text;
  int areaNumber = 0;
  if (!ReadRecordNumber(stream, text, &areaNumber)) {
    DescribeInvalidValue(text, "no válida");
    throw Raise(ErrorCodeData, head, number, "] con área", text);
  }
  Area<T>* base = FindByNumber(Areas, areaNumber);
  if (base == nullptr) throw Raise(ErrorCodeData, head, number, "] con área inexistente [", areaNumber, "]");
  if (base->MeshKind != AreaMeshMapped)
    throw Raise(ErrorCodeData, head, number, "] con área no mapeada [", areaNumber, "] (no implementado)");
  volume.Areas.push_back(base);
  base->OnContour = !base->OnContour;
  base->PrepareGeometry(0);

  const std::vector<T> values = ReadVolumeParameters(stream, head, number);
  if (values.empty()) throw Raise(ErrorCodeData, head, number, "] sin línea definida");
  if (values.size() > 1) throw Raise(ErrorCodeData, head, number, "] con más de una línea definida");
  const T value = values.front();
  if (!IsWhole(value)) throw Raise(ErrorCodeData, head, number, "] con número de línea no entero");
  Line<T>* path = FindByNumber(Lines, static_cast<int>(std::round(value)));
  if (path == nullptr) throw Raise(ErrorCodeData, head, number, "] con línea inexistente [", value, "]");
  const auto curved = [](const Line<T>* line) { return line->Type != LineTypePolynomial; };
  if (curved(path) || std::any_of(base->Lines.begin(), base->Lines.end(), curved)) base->PolynomialLines = false;
  CreateVolumeExtrusionAlongLine(*base, *path);
}

template void Fem<double>::ReadVolumeInstructions(std::istream&, std::string&);
template void Fem<double>::ReadMappedVolume(std::istream&, Volume<double>&);
template std::vector<double> Fem<double>::ReadVolumeParameters(std::istream&, const char*, int);
template void Fem<double>::ReadVolumeBlock(std::istream&, Volume<double>&);
template void Fem<double>::ReadVolumeExtrusion(std::istream&, Volume<double>&);

}  // namespace talu
