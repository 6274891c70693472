/*
 * Turns the data text into a model by handing each instruction word to a chain of section readers,
 * then checks the result and prepares it for meshing. The readers, the progress reports and the
 * error location all work on the one shared DataStream, so its position tells both how far the
 * reading has come and which line to mark after a failure. Text loaded from disk is first brought
 * to CR LF line ends, which the search for a line's bounds relies on.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "base/TextEncoding.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

// Every path throws. The subinstruction case is tested first, so a known word in the wrong place
// gets its own message.
[[noreturn]] void RaiseInvalidInstruction(const std::string& word) {
  if (FindKeywordKind(word, true) == "SUBCOMMAND")
    throw Error<std::string>(ErrorCodeData, "Error en datos: Instrucción incorrecta [", word,
                             "] (es una subinstrucción)");
  // The extra '&' makes the message show the word as written: "&AB" goes out as "[&&AB]".
  if (!word.empty() && word[0] == '&')
    throw Error<std::string>(ErrorCodeData, "Error en datos: Instrucción incorrecta [&", word,
                             "] (debe empezar por letra)");
  if (!word.empty() && IsIdentifierChar(word[0]))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Instrucción no válida [", word, "]");
  throw Error<std::string>(ErrorCodeData, "Error en datos: Instrucción incorrecta [", word,
                           "] (debe empezar por letra)");
}

// The bounds of the text's line that holds the character before position (the line the reading
// stopped in), without its line end.
std::pair<std::size_t, std::size_t> LineAround(std::string_view text, std::streamoff position) {
  const auto size = static_cast<std::streamoff>(text.size());
  // With "AB\r\nCD\r\n" and position 5 the search starts at 'C', steps back to the '\n' at 3 and
  // gives {4, 6}, the bounds of "CD". The clamp turns a position of -1 into the start of the text.
  std::size_t start = static_cast<std::size_t>(std::clamp<std::streamoff>(position - 1, 0, size));
  while (start > 0 && (start >= text.size() || text[start] != '\n')) --start;
  if (start < text.size() && text[start] == '\n') ++start;
  std::size_t end = start;
  while (end < text.size() && text[end] != '\r') ++end;
  return {start, end};
}

// The position comes from the buffer because tellg gives -1 once the stream has failed.
std::string RowText(std::stringstream& stream) {
  const std::string_view text = stream.view();
  const std::streamoff position = stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
  const auto [start, end] = LineAround(text, position);
  return std::string(text.substr(start, end - start));
}

}  // namespace

// The callback stays set through CheckData and PrepareGmshMeshing, since the latter reports its
// progress through it too. An empty text keeps the stream's present content and position and
// clears only its state flags.
template <class T>
void Fem<T>::ReadData(const std::string& text, ProgressCallback callback) {
  // The callback serves this reading only, whichever way it ends.
  struct ReadingProgress {
    Fem& fem;
    ReadingProgress(Fem& model, ProgressCallback report) : fem(model) {
      fem.ReadProgress = report;
      fem.ReadPacer.Restart();
      fem.ReadFurthest = 0;
    }
    ~ReadingProgress() { fem.ReadProgress = nullptr; }
  } progress(*this, callback);
  DataRead = 1;
  DataStream.clear();
  if (!text.empty()) {
    DataStream.str(text);
    DataStream.clear();
    DataStream.seekg(0);
  }
  // Every instruction word is offered to the section readers in this order; the first that
  // takes it reads its whole section.
  using SectionReader = bool (Fem::*)(std::istream&, std::string&);
  static constexpr SectionReader readers[] = {
      &Fem::ReadTitle,
      &Fem::ReadParameters,
      &Fem::ReadGeometry,
      &Fem::ReadMaterials,
      &Fem::ReadProperties,
      &Fem::ReadElements,
      &Fem::ReadMeshing,
      &Fem::ReadCouplings,
      &Fem::ReadDisplacements,
      &Fem::ReadLoads,
      &Fem::ReadLoadCombinations,
      &Fem::ReadLoadEnvelopes,
  };
  std::string word, section;
  try {
    while (!(PeekToken(DataStream, true) & TokenEnd)) {
      ReadWord(DataStream, word, false);
      section = word;  // the readers read on into the word
      const bool taken = std::any_of(std::begin(readers), std::end(readers),
                                     [&](SectionReader read) { return (this->*read)(DataStream, word); });
      if (!taken) RaiseInvalidInstruction(word);
    }
  } catch (const Error<std::string>&) {
    // Handlers are tried in order, so an error that already has its message leaves here unchanged;
    // bad_alloc must likewise come before std::exception, its base.
    throw;
  } catch (const std::bad_alloc&) {
    throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Lectura de datos");
  } catch (const std::exception&) {
    // The row being read names the entity; the line is marked as for any reading error.
    throw Error<std::string>(ErrorCodeData, "Error en datos: Fila no procesada [", RowText(DataStream), "] en [",
                             section, "]");
  }
  // Blocks can be judged unclosed only now that the whole text has been read.
  for (std::size_t i = 0; i < ConditionalStack.Open.size(); ++i)
    if (ConditionalStack.Open[i] || ConditionalStack.InElse[i])
      throw Error<std::string>(ErrorCodeData, "Error en datos: 'IF' sin 'END'");
  if (std::find(LoopStack.Active.begin(), LoopStack.Active.end(), 1) != LoopStack.Active.end())
    throw Error<std::string>(ErrorCodeData, "Error en datos: 'FOR' sin 'END'");
  CheckData();
  PrepareGmshMeshing();
}

template <class T>
void Fem<T>::ReportReadProgress() {
  if (ReadProgress == nullptr || !ReadPacer.Due()) return;
  // Where the reading stands in the text; the stream's own state is left alone.
  ReadFurthest =
      std::max(ReadFurthest, static_cast<std::streamoff>(DataStream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)));
  // Using the furthest position keeps the percentage from falling when the stream goes back. At
  // 300 of 1200 characters, in turn 3 of 10, the text is "Lectura de datos (25 %, 'FOR' 3 de 10)".
  const std::streamoff position = ReadFurthest;
  const std::size_t size = DataStream.view().size();
  const long long percent = position > 0 && size > 0 ? position * 100LL / static_cast<long long>(size) : 0;
  std::string text = "Lectura de datos (" + std::to_string(percent) + " %";
  // The outermost running loop tells how far its turns have come.
  const auto running = std::find(LoopStack.Active.begin(), LoopStack.Active.end(), 1);
  if (running != LoopStack.Active.end()) {
    const auto j = static_cast<std::size_t>(running - LoopStack.Active.begin());
    text += ", 'FOR' " + std::to_string(LoopStack.Turn[j]) + " de " + std::to_string(LoopStack.TurnCount[j]);
  }
  ReadProgress(ProgressId, text + ")", 1, true);
}

// PrepareGmshMeshing numbers its steps across two passes over lines and areas: with 3 lines and 1
// area there are 8 steps, and the second pass starts at step 4, shown as 50 %. A total of zero
// shows 0 %.
template <class T>
void Fem<T>::ReportCheckProgress(std::size_t done, std::size_t total) {
  if (ReadProgress == nullptr || !ReadPacer.Due()) return;
  const std::size_t percent = total > 0 ? done * 100 / total : 0;
  ReadProgress(ProgressId, "Chequeando datos (" + std::to_string(percent) + " %)", 1, true);
}

// The first section opened fixes the kind of model; later ones of the same kind pass, and one of
// the other kind throws.
template <class T>
void Fem<T>::OpenModelSection(bool elementModel) {
  if (elementModel ? DesignModel : ElementModel)
    throw Error<std::string>(ErrorCodeData,
                             "Error en datos: No se puede mezclar modelo de diseño con modelo de elementos finitos");
  (elementModel ? ElementModel : DesignModel) = 1;
}

// A start of -1 with length 0 means that no line can be marked, as the text had run out. Otherwise
// the stream is left usable, at the start of the marked line.
template <class T>
void Fem<T>::LocateErrorLine(int correction) {
  if (DataStream.eof()) {
    ErrorLineStart = -1;
    ErrorLineLength = 0;
    return;
  }
  const std::streamoff position = DataStream.tellg();
  DataStream.clear();
  const std::string text = DataStream.str();
  const auto [start, end] = LineAround(text, position);
  DataStream.seekg(static_cast<std::streamoff>(start));
  ErrorLineStart = static_cast<int>(start);
  ErrorLineLength = static_cast<int>(end - start);
  // Adapts the start to a holder that counts line ends differently: with correction -1, a start of
  // 40 after three CRs becomes 37. The length needs no change, as a line holds no CR.
  if (correction != 0) {
    const auto returns = std::count(text.begin(), text.begin() + ErrorLineStart, '\r');
    ErrorLineStart += correction * static_cast<int>(returns);
  }
}

// Returns true when the file cannot be opened. The characters are appended to text, so whatever
// the caller left in it stays in front.
bool ReadTextFile(const std::string& fileName, std::string& text, int limit) {
  std::string name = fileName;
  if (name.size() > 1 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  std::ifstream file(name, std::ios::binary);
  if (!file) return true;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  file.close();
  const std::string characters = DataFileBytesToCp1252(bytes);
  // Each character counts one and a lone CR two, as the editor will hold them.
  long count = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char c = characters[i];
    // Only an LF without a CR before it gets here, since the CR branch takes its LF along.
    if (c == '\n') {
      text += "\r\n";
      count += 1;
    } else if (c == '\r') {
      text += '\r';
      if (i + 1 < characters.size() && characters[i + 1] == '\n') {
        text += '\n';
        ++i;
      }
      count += 2;
    } else {
      text += c;
      count += 1;
    }
    // Reaching the limit already throws: with 10, nine counted characters pass and ten do not. A
    // negative limit turns the test off.
    if (limit >= 0 && count >= limit) throw Error<std::string>(ErrorCodeData);
  }
  return false;
}

// The template bodies stand in this source file, so other sources can link only to the members
// instantiated here.
template void Fem<double>::ReadData(const std::string&, ProgressCallback);
template void Fem<double>::ReportReadProgress();
template void Fem<double>::ReportCheckProgress(std::size_t, std::size_t);
template void Fem<double>::LocateErrorLine(int);
template void Fem<double>::OpenModelSection(bool);

}  // namespace talu
