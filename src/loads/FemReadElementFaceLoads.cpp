// The element-face section: rows of elements, faces, states, a distribution and the values of each
// component, stored on the face's side line like a local distributed load over its whole length.
#include <string>
#include <utility>
#include <vector>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "loads/LoadElementFace.h"
#include "loads/LoadLine.h"
#include "loads/LoadRowFrame.h"
#include "loads/LoadState.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

constexpr const char* kFaceLoad = "Error en datos: Carga superficial en elemento";

void Seek(std::istream& stream, std::streampos position) {
  stream.clear();
  stream.seekg(position);
}

// A row names elements, then faces of each element, then states of each face; every triple reads
// the same distribution and values anew.
template <class T>
class ElementFaceLoadReader {
 public:
  ElementFaceLoadReader(Fem<T>& fem, std::istream& stream) : fem_(fem), stream_(stream) {}

  void ReadRows() {
    std::vector<int> numbers;
    while (fem_.PeekToken(stream_, true) & (TokenNumber | TokenExpression | TokenSubcommand)) {
      numbers.clear();
      if (ReadList(numbers, "no válido")) throw Raise(ErrorCodeData, kFaceLoad, text_);
      std::vector<std::pair<int, Area<T>*>> listed;
      if (all_)
        for (const auto& area : fem_.Areas) listed.emplace_back(area->Number, area.get());
      else
        for (const int number : numbers) listed.emplace_back(number, nullptr);
      if (listed.empty()) {
        SkipRestOfLine(stream_);
        continue;
      }
      if (AtRowEnd(stream_)) Refuse(listed.front().first, " sin cara definida");
      const std::streampos afterElements = ReadingPosition(stream_);
      for (auto [number, element] : listed) {
        Seek(stream_, afterElements);
        if (element == nullptr) element = fem_.FindByNumber(fem_.Areas, number);
        if (element == nullptr) throw Raise(ErrorCodeData, kFaceLoad, " inexistente [", number, "]");
        ReadFaces(*element);
      }
    }
  }

 private:
  template <class... Pieces>
  [[noreturn]] void Refuse(int number, const Pieces&... rest) const {
    throw Raise(ErrorCodeData, kFaceLoad, " [", number, "]", rest...);
  }

  // True when the list is unreadable, the reason (from the default words) then in text_.
  bool ReadList(std::vector<int>& numbers, const char* defaultWords) {
    if (!fem_.ReadNumberList(stream_, numbers, text_, all_)) return false;
    fem_.DescribeInvalidValue(text_, defaultWords);
    return true;
  }

  void ReadFaces(Area<T>& element) {
    const int number = element.Number;
    const int sides = static_cast<int>(element.Lines.size());
    std::vector<int> faces;
    if (ReadList(faces, "no válida")) Refuse(number, " en cara", text_);
    if (all_)
      for (int f = 1; f <= sides; ++f) faces.push_back(f);
    if (faces.empty()) {
      SkipRestOfLine(stream_);
      return;
    }
    // The state column can only be missing here, where the face column ends the row.
    if (AtRowEnd(stream_)) Refuse(number, " sin cara definida");
    const std::streampos afterFaces = ReadingPosition(stream_);
    std::vector<int> states;
    for (const int face : faces) {
      fem_.ReportReadProgress();
      Seek(stream_, afterFaces);
      if (face < 1 || face > sides) Refuse(number, " en cara incorrecta [", face, "]");
      Line<T>& side = *element.Lines[static_cast<std::size_t>(face - 1)];
      // A side that a second element shares lies inside the model.
      if (!side.BoundaryMark) Refuse(number, " en cara [", face, "] que no está en el contorno");
      states.clear();
      if (ReadList(states, "no válido")) Refuse(number, " con estado", text_);
      if (all_) states.assign(1, 0);
      if (states.empty()) {
        SkipRestOfLine(stream_);
        continue;
      }
      const std::streampos afterStates = ReadingPosition(stream_);
      for (const int state : states) {
        Seek(stream_, afterStates);
        ReadLoad(number, side, state);
      }
    }
  }

  void ReadLoad(int number, Line<T>& side, int state) {
    if (state < 0) Refuse(number, " con estado negativo [", state, "]");
    if (state >= LoadStateLimit) Refuse(number, " con estado máximo alcanzado [", state, "]");
    // The analysis solves directly only the states below the combinations.
    const int combination = LowestCombinationState(fem_);
    if (state >= combination)
      Refuse(number, " con estado [", state, "] >= combinación de estado de cargas [", combination, "]");
    NameLoadState(fem_, state);
    if (AtRowEnd(stream_)) Refuse(number, " sin tipo definido");
    std::string word;
    fem_.ReadWord(stream_, word, false);
    const int values = MatchLoadDistribution(word);
    if (values < LoadDistributionUniform) Refuse(number, " con tipo no válido [", word, "]");
    if (AtRowEnd(stream_)) Refuse(number, " sin valores definidos");
    auto* slot = FreeLineLoadSlot(side.DistributedLoadsLocal, state, 0);
    if (slot == nullptr)
      throw Raise(ErrorCodeData, "Error en datos: Elemento [", number, "] con más de ", LineLoadSlots,
                  " cargas locales distribuidas");
    // The two distances stay 0: the load covers the whole side.
    const auto components = static_cast<std::size_t>(fem_.GetLineDofCount(&side, false));
    slot->assign(components + 2, std::vector<T>(static_cast<std::size_t>(values), 0));
    const auto refuseCount = [&] { Refuse(number, " con número de componentes incorrecto"); };
    for (std::size_t j = 0; j < components; ++j)
      for (auto& value : (*slot)[j]) {
        if (AtRowEnd(stream_)) refuseCount();
        value = ReadRowValue(fem_, stream_, "no válida", "Error en datos: Carga superficial", " en elemento [", number,
                             "]");
      }
    if (!AtRowEnd(stream_)) refuseCount();
  }

  Fem<T>& fem_;
  std::istream& stream_;
  std::string text_;
  bool all_ = false;
};

}  // namespace

template <class T>
void ReadElementFaceLoadSection(Fem<T>& fem, std::istream& stream) {
  fem.OpenModelSection(true);
  if (fem.GetDimension() == 3)
    throw Raise(ErrorCodeData, "Error en datos: Cargas superficiales en elementos en problema tridimensional (no implementado)");
  ElementFaceLoadReader<T>(fem, stream).ReadRows();
}

template void ReadElementFaceLoadSection(Fem<double>&, std::istream&);

}  // namespace talu
