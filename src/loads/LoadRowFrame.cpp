#include "loads/LoadRowFrame.h"

#include <utility>

#include "base/DataStream.h"
#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "loads/LoadState.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

void Seek(std::istream& stream, std::streampos position) {
  stream.clear();
  stream.seekg(position);
}

}  // namespace

void SkipRestOfLine(std::istream& stream) {
  for (int c = stream.peek(); c != std::char_traits<char>::eof() && c != '\0' && c != '\n' && c != '\r' && c != '#';
       c = stream.peek())
    stream.get();
}

template <class T, class Entity>
void ReadLoadRows(Fem<T>& fem, std::istream& stream, std::vector<std::unique_ptr<Entity>>& entities, const LoadRowTexts& texts,
                  const std::function<void(Entity&)>& checkEntity,
                  const std::function<void(Entity&, int state)>& readState) {
  const std::string& q = texts.Entity;
  std::string text;
  std::vector<int> numbers;
  std::vector<int> states;
  bool all = false;
  while (fem.PeekToken(stream, true) & (TokenNumber | TokenExpression | TokenSubcommand)) {
    numbers.clear();
    if (fem.ReadNumberList(stream, numbers, text, all)) {
      fem.DescribeInvalidValue(text, texts.EntityWords);
      throw Raise(ErrorCodeData, q, text);
    }
    // "All" names every entity in the model's order, each by itself even where numbers repeat.
    std::vector<std::pair<int, Entity*>> listed;
    if (all)
      for (const auto& entity : entities) listed.emplace_back(entity->Number, entity.get());
    else
      for (const int number : numbers) listed.emplace_back(number, nullptr);
    if (listed.empty()) {
      SkipRestOfLine(stream);
      continue;
    }
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, q, " [", listed.front().first, "] sin estado definido");
    const std::streampos afterEntities = ReadingPosition(stream);
    for (auto [number, entity] : listed) {
      fem.ReportReadProgress();
      Seek(stream, afterEntities);
      if (entity == nullptr) entity = fem.FindByNumber(entities, number);
      if (entity == nullptr) throw Raise(ErrorCodeData, q, " inexistente [", number, "]");
      if (checkEntity) checkEntity(*entity);
      states.clear();
      if (fem.ReadNumberList(stream, states, text, all)) {
        fem.DescribeInvalidValue(text, texts.StateWords);
        throw Raise(ErrorCodeData, q, " [", number, "] con estado", text);
      }
      if (all) states.assign(1, 0);
      if (states.empty()) {
        SkipRestOfLine(stream);
        continue;
      }
      const std::streampos afterStates = ReadingPosition(stream);
      for (const int state : states) {
        Seek(stream, afterStates);
        if (state < 0) throw Raise(ErrorCodeData, q, " [", number, "] con estado negativo [", state, "]");
        if (state >= LoadStateLimit)
          throw Raise(ErrorCodeData, q, " [", number, "] con estado máximo alcanzado [", state, "]");
        // The analysis solves directly only the states below the combinations.
        const int combination = LowestCombinationState(fem);
        if (state >= combination)
          throw Raise(ErrorCodeData, q, " [", number, "] con estado [", state, "] >= combinación de estado de cargas [",
                      combination, "]");
        if (!texts.CountBeforeValues && AtRowEnd(stream)) throw Raise(ErrorCodeData, q, " [", number, "]", texts.NoValues);
        NameLoadState(fem, state);
        if (texts.CountBeforeValues && AtRowEnd(stream)) throw Raise(ErrorCodeData, q, " [", number, "]", texts.NoValues);
        readState(*entity, state);
      }
    }
  }
}

template void ReadLoadRows(Fem<double>&, std::istream&, std::vector<std::unique_ptr<Point<double>>>&, const LoadRowTexts&,
                           const std::function<void(Point<double>&)>&, const std::function<void(Point<double>&, int)>&);
template void ReadLoadRows(Fem<double>&, std::istream&, std::vector<std::unique_ptr<Line<double>>>&, const LoadRowTexts&,
                           const std::function<void(Line<double>&)>&, const std::function<void(Line<double>&, int)>&);
template void ReadLoadRows(Fem<double>&, std::istream&, std::vector<std::unique_ptr<Area<double>>>&, const LoadRowTexts&,
                           const std::function<void(Area<double>&)>&, const std::function<void(Area<double>&, int)>&);
template void ReadLoadRows(Fem<double>&, std::istream&, std::vector<std::unique_ptr<Volume<double>>>&, const LoadRowTexts&,
                           const std::function<void(Volume<double>&)>&, const std::function<void(Volume<double>&, int)>&);

}  // namespace talu
