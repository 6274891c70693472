// Every message the sources compose from pieces (errors, the window's reports, status and progress
// texts), read out of the sources themselves, must come out of the English interface in English:
// no Spanish word left, and no word the translator made up from a Spanish one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/SpanishLetters.h"
#include "base/TextEncoding.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "DictionaryState.h"

using namespace talu;

namespace {

// A message as the sources compose it: its pieces with "1" for every value, and where it is.
struct ComposedMessage {
  std::string text;
  std::string place;
};

// The C++ text split into what matters here: string literals (with their contents), the
// punctuation that nests or separates, and words.
struct Token {
  enum Kind { Literal, Punctuation, Word } kind;
  std::string text;
};

std::vector<Token> Tokenise(const std::string& source) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < source.size();) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i);
      if (i == std::string::npos) break;
      i += 2;
    } else if (c == '"' || c == '\'') {
      std::string text;
      std::size_t j = i + 1;
      for (; j < source.size() && source[j] != c; ++j) {
        if (source[j] == '\\' && j + 1 < source.size()) {
          ++j;
          text += source[j] == 'n' ? '\n' : source[j] == 'r' ? '\r' : source[j];
        } else {
          text += source[j];
        }
      }
      // A character literal is a value, not a piece of text.
      tokens.push_back(c == '"' ? Token{Token::Literal, text} : Token{Token::Word, "1"});
      i = j + 1;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < source.size() && (std::isalnum(static_cast<unsigned char>(source[j])) || source[j] == '_' ||
                                   source[j] == ':' || source[j] == '.'))
        ++j;
      tokens.push_back({Token::Word, source.substr(i, j - i)});
      i = j;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else {
      tokens.push_back({Token::Punctuation, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

std::string Lower(const std::string& word) {
  std::string lower = RemoveAccents(word, false);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool Is(const Token& token, const char* punctuation) {
  return token.kind == Token::Punctuation && token.text == punctuation;
}

using Constants = std::map<std::string, std::vector<std::string>>;

// The text one expression gives, with "1" for what is not text. Of a choice (a ? b : c) the two
// branches are alternatives; the texts a file names as constants stand for their names.
class ExpressionTexts {
 public:
  explicit ExpressionTexts(const Constants& constants) : constants_(constants) {}

  std::vector<std::string> Of(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) const {
    // A choice at the top level: what lies between '?' and its ':' and what follows it.
    int depth = 0;
    for (std::size_t i = begin; i < end; ++i) {
      if (Is(tokens[i], "(") || Is(tokens[i], "[") || Is(tokens[i], "{")) ++depth;
      if (Is(tokens[i], ")") || Is(tokens[i], "]") || Is(tokens[i], "}")) --depth;
      if (depth != 0 || !Is(tokens[i], "?")) continue;
      int inner = 0;
      for (std::size_t j = i + 1; j < end; ++j) {
        if (Is(tokens[j], "(") || Is(tokens[j], "[") || Is(tokens[j], "{") || Is(tokens[j], "?")) ++inner;
        if (Is(tokens[j], ")") || Is(tokens[j], "]") || Is(tokens[j], "}")) --inner;
        if (Is(tokens[j], ":") && inner-- == 0) {
          std::vector<std::string> texts = Of(tokens, i + 1, j);
          const std::vector<std::string> other = Of(tokens, j + 1, end);
          texts.insert(texts.end(), other.begin(), other.end());
          return texts;
        }
      }
    }
    // A sum of terms: literals, constants and values. A prefix the file passes along stands for
    // each prefix it names.
    std::vector<std::string> texts = {""};
    bool literal = false;
    const auto append = [&texts](const std::vector<std::string>& pieces) {
      std::vector<std::string> longer;
      for (const std::string& text : texts)
        for (const std::string& piece : pieces) longer.push_back(text + piece);
      texts = longer;
    };
    for (std::size_t i = begin; i < end; ++i) {
      const Token& token = tokens[i];
      const bool call = i + 1 < end && Is(tokens[i + 1], "(");
      if (token.kind == Token::Literal) {
        append({token.text});
        literal = true;
      } else if (token.kind == Token::Word && !call && constants_.count(token.text) != 0) {
        append(constants_.at(token.text));
        literal = true;
      } else if (token.kind == Token::Word && !call && !literal && Lower(token.text).find("prefix") != std::string::npos) {
        std::vector<std::string> prefixes;
        for (const auto& [name, values] : constants_)
          if (Lower(name).find("prefix") != std::string::npos) prefixes.insert(prefixes.end(), values.begin(), values.end());
        if (!prefixes.empty()) {
          append(prefixes);
          literal = true;
        }
      } else if (Is(token, "+")) {
        if (!literal) append({"1"});
        literal = false;
      }
    }
    if (!literal) append({"1"});
    return texts;
  }

 private:
  const Constants& constants_;
};

// The texts a file gives a name: Name = "text"; Name{"text"}; Name(a ? "text" : "other") in a
// constructor; Name[] = {"text", "other"}; Name(Other[i]) of such a list. Each name stands for all
// its texts. Also the names the file gives the error type (using Name = Error<std::string>).
void CollectConstants(const std::vector<Token>& tokens, Constants& constants, std::set<std::string>& makers) {
  for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (tokens[i].kind == Token::Word && tokens[i].text == "using" && tokens[i + 1].kind == Token::Word &&
        Is(tokens[i + 2], "=") && makers.count(tokens[i + 3].text) != 0)
      makers.insert(tokens[i + 1].text);
    if (tokens[i].kind != Token::Word || makers.count(tokens[i].text) != 0) continue;
    std::size_t j = i + 1;
    if (Is(tokens[j], "[") && Is(tokens[j + 1], "]")) j += 2;
    if (Is(tokens[j], "=")) ++j;
    if (!Is(tokens[j], "(") && !Is(tokens[j], "{") && tokens[j].kind != Token::Literal) continue;
    const bool open = !(tokens[j].kind == Token::Literal);
    std::vector<std::string> values;
    bool plain = true;
    std::size_t k = open ? j + 1 : j;
    for (; k < tokens.size() && !Is(tokens[k], ")") && !Is(tokens[k], "}") && !Is(tokens[k], ";"); ++k) {
      if (tokens[k].kind == Token::Literal) {
        // Adjacent literals are one text.
        if (k > j && tokens[k - 1].kind == Token::Literal && !values.empty())
          values.back() += tokens[k].text;
        else
          values.push_back(tokens[k].text);
      } else if (Is(tokens[k], "(") || Is(tokens[k], "+")) {
        plain = false;
      }
    }
    if (plain && !values.empty() && k < tokens.size()) constants[tokens[i].text] = values;
    if (Is(tokens[j], "(") && constants.count(tokens[j + 1].text) != 0 && Is(tokens[j + 2], "["))
      constants[tokens[i].text] = constants.at(tokens[j + 1].text);
  }
}

std::vector<Token> TokensOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return Tokenise(DataFileBytesToCp1252(bytes.str()));
}

// The calls that pass a message on beside the error type: the window's reports and status line,
// and the progress reports, each with the position of its text among its arguments.
const std::map<std::string, std::size_t> kMessageSenders = {
    {"ReportMessage", 2}, {"SetStatusMessage", 1}, {"callback", 1}, {"ReportProgress", 1}};

// Every message a file throws or makes through the error type, under any name it gives it, or
// passes to a sender; the texts named in headers stand for their names everywhere.
void CollectMessages(const std::vector<Token>& tokens, const Constants& shared, const std::string& place,
                     std::vector<ComposedMessage>& out) {
  std::set<std::string> makers = {"Error", "talu::Error"};
  Constants constants = shared;
  CollectConstants(tokens, constants, makers);
  const ExpressionTexts texts(constants);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != Token::Word) continue;
    const auto sender = kMessageSenders.find(tokens[i].text);
    if (makers.count(tokens[i].text) == 0 && sender == kMessageSenders.end()) continue;
    std::size_t open = i + 1;
    if (Is(tokens[open], "<")) {  // Error<std::string>
      while (open < tokens.size() && !Is(tokens[open], ">")) ++open;
      ++open;
    }
    if (open >= tokens.size() || !Is(tokens[open], "(")) continue;
    // The arguments, split at the commas of the top level.
    std::vector<std::pair<std::size_t, std::size_t>> arguments;
    int depth = 0;
    std::size_t start = open + 1, close = open + 1;
    for (; close < tokens.size(); ++close) {
      const Token& token = tokens[close];
      if (Is(token, "(") || Is(token, "[") || Is(token, "{")) ++depth;
      if (Is(token, ")") || Is(token, "]") || Is(token, "}")) {
        if (depth-- == 0) break;
      }
      if (depth == 0 && Is(token, ",")) {
        arguments.emplace_back(start, close);
        start = close + 1;
      }
    }
    arguments.emplace_back(start, close);
    // The error type's message is every argument after the code; a sender's is one argument.
    if (sender != kMessageSenders.end()) {
      if (arguments.size() <= sender->second) continue;
      arguments = {arguments[sender->second - 1], arguments[sender->second]};
    }
    if (arguments.size() < 2) continue;  // a copy, or a code alone
    std::vector<std::vector<std::string>> parts;
    bool anyLiteral = false;
    for (std::size_t a = 1; a < arguments.size(); ++a) {
      parts.push_back(texts.Of(tokens, arguments[a].first, arguments[a].second));
      // A value joined to a word without a blank goes on with its phrase: the reason a value was
      // refused, as the value describer words it.
      if (parts.size() > 1 && parts.back() == std::vector<std::string>{"1"} && !parts[parts.size() - 2][0].empty() &&
          IsIdentifierChar(parts[parts.size() - 2][0].back()))
        parts.back() = {" no válido [1]"};
      for (std::size_t t = arguments[a].first; t < arguments[a].second; ++t)
        anyLiteral = anyLiteral || tokens[t].kind == Token::Literal;
    }
    if (!anyLiteral) continue;
    // A message that begins with a text the sources pass along begins with a reader's prefix,
    // which names the kind of entity.
    if (parts.front() == std::vector<std::string>{"1"}) {
      parts.front().clear();
      for (const char* entity : {"punto", "nodo", "línea", "área", "volumen"})
        parts.front().push_back(std::string("Error en datos: Carga en ") + entity);
    }
    // The first alternative of every part, and each other alternative in its turn.
    const auto compose = [&](std::size_t varied, std::size_t alternative) {
      std::string message;
      for (std::size_t p = 0; p < parts.size(); ++p) message += parts[p][p == varied ? alternative : 0];
      return message;
    };
    out.push_back({compose(parts.size(), 0), place});
    for (std::size_t p = 0; p < parts.size(); ++p)
      for (std::size_t alternative = 1; alternative < parts[p].size(); ++alternative)
        out.push_back({compose(p, alternative), place});
  }
}

std::vector<ComposedMessage> MessagesOfTheSources() {
  const std::filesystem::path root = TALU_SOURCE_DIR;
  std::map<std::filesystem::path, std::vector<Token>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
      files[entry.path()] = TokensOf(entry.path());
  Constants shared;
  std::set<std::string> ignored;
  for (const auto& [path, tokens] : files)
    if (path.extension() == ".h") CollectConstants(tokens, shared, ignored);
  std::vector<ComposedMessage> messages;
  for (const auto& [path, tokens] : files)
    CollectMessages(tokens, shared, std::filesystem::relative(path, root).string(), messages);
  return messages;
}

// The words of a text, lower-cased and without accents, leaving out what the translator never
// translates: what stands between brackets, quotes or braces.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  char closing = 0;
  for (const char c : text + ' ') {
    if (closing != 0) {
      if (c == closing || (closing == ']' && c == '\'')) closing = 0;
      continue;
    }
    if (c == '[' || c == '\'' || c == '{') {
      closing = c == '[' ? ']' : c == '{' ? '}' : '\'';
    } else if (IsIdentifierChar(c)) {
      word += c;
      continue;
    }
    if (!word.empty()) words.push_back(Lower(word));
    word.clear();
  }
  return words;
}

void AddWords(std::set<std::string>& words, const std::string& text) {
  for (const std::string& word : WordsOf(text)) {
    words.insert(word);
    // Keywords join their words with '_'.
    std::stringstream parts(word);
    for (std::string part; std::getline(parts, part, '_');) words.insert(part);
  }
}

class ComposedMessages : public testing_support::DictionaryState {
 protected:
  void SetUp() override {
    DictionaryState::SetUp();
    BuildDictionaries(LanguageEnglish, TableKeywords2, TableResultNames, TableMessages2);
    for (const Table* table : {&TableKeywords1, &TableKeywords2, &TableFunctionNames, &TableResultNames,
                               &TableMessages1, &TableMessages2})
      for (const TableRow& row : *table) {
        AddWords(english_, row.at(1));
        AddWords(spanish_, row.at(0));
        if (table == &TableKeywords1 || table == &TableKeywords2) {
          // An abbreviated keyword is a word as a whole, not by its parts.
          spanish_.insert(Lower(AbbreviateKeyword(row.at(0), -333, false)));
          english_.insert(Lower(AbbreviateKeyword(row.at(1), -333, false)));
        }
        // A word of one-word phrases abbreviated to three letters, as headings write it.
        if ((table == &TableMessages1 || table == &TableMessages2) && row.at(0).find(' ') == std::string::npos)
          abbreviations_.insert({Lower(AbbreviateKeyword(row.at(0), 3, false)), Lower(AbbreviateKeyword(row.at(1), 3, false))});
      }
    for (const std::string& word : english_) spanish_.erase(word);
  }

  // Why the English of a message is not English, or "" when it is.
  std::string Fault(const std::string& spanish, const std::string& english) const {
    std::set<std::string> own;
    AddWords(own, spanish);
    for (const std::string& word : WordsOf(english)) {
      if (spanish_.count(word) != 0 || word.find_first_of("ñ") != std::string::npos) return "Spanish '" + word + "'";
      // A participle takes no plural: "renumbereds" is no English.
      const std::string singular = word.size() > 1 && word.back() == 's' ? word.substr(0, word.size() - 1) : "";
      const bool plural = !singular.ends_with("ed") && english_.count(singular) != 0;
      // The English of an abbreviation the Spanish text writes.
      const bool abbreviated = std::any_of(abbreviations_.begin(), abbreviations_.end(), [&](const auto& pair) {
        return pair.second == word && own.count(pair.first) != 0;
      });
      if (english_.count(word) == 0 && !plural && !abbreviated && own.count(word) == 0) return "made-up '" + word + "'";
    }
    return "";
  }

  std::set<std::string> english_, spanish_;
  std::set<std::pair<std::string, std::string>> abbreviations_;
};

}  // namespace

TEST_F(ComposedMessages, EveryMessageOfTheSourcesReadsInEnglish) {
  const std::vector<ComposedMessage> messages = MessagesOfTheSources();
  std::set<std::string> seen;
  for (const ComposedMessage& message : messages) seen.insert(message.text);
  // The reading of the sources composes messages of every form: literals and values, choices,
  // prefixes named in the file or in a header.
  for (const char* known : {
           "Error en análisis: Sistema de ecuaciones del estado 1 mal condicionado (número de condición = 1)",
           "Error en datos: Propiedad [1] con valor no positivo [1] (su valor 1)",
           "Error en datos: Elemento en línea inexistente [1]",
           "Error en datos: Desplazamiento local parcial en línea repetida [1]",
           "Error en datos: Carga en punto [1] sin haber definido ningún tipo de elemento previamente (falta una "
           "sección de elementos antes de esta)",
       })
    EXPECT_EQ(seen.count(known), 1u) << known;
  seen.clear();
  for (const ComposedMessage& message : messages) {
    if (!seen.insert(message.text).second) continue;
    const std::string english = Translate(message.text);
    const std::string fault = Fault(message.text, english);
    EXPECT_EQ(fault, "") << message.place << ": " << message.text << "\n  -> " << english;
  }
}
