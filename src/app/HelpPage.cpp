#include "HelpPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <iterator>
#include <string>
#include <vector>

#include "ModelText.h"
#include "elements/ContinuumWords.h"
#include "elements/ElementKindForms.h"
#include "expression/ExpressionEvaluator.h"
#include "geometry/GeometryKindForms.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "templates/SampleProblemList.h"
#include "templates/SectionSkeletons.h"

namespace talu {

namespace {

// The interface language for the time of one composition: the templates and Translate speak it.
class LanguageScope {
 public:
  // The destructor puts the former language back on every way out. Copying is disabled because a
  // copy would restore it a second time, at its own end.
  explicit LanguageScope(int language) : before_(LanguageCurrent) { LanguageCurrent = language; }
  ~LanguageScope() { LanguageCurrent = before_; }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  int before_;
};

// Escaping turns "<" into "&lt;", so table text can neither break the markup nor form one of the
// marks that ComposeHelpPage still has to replace.
QString Html(const std::string& modelText) { return ToQString(modelText).toHtmlEscaped(); }

QString Lines(const std::vector<TemplateLine>& lines) {
  QString text;
  for (const TemplateLine& line : lines) text += Html(TemplateLineText(line)) + QChar('\n');
  return QStringLiteral("<pre>") + text + QStringLiteral("</pre>\n");
}

QString Sections(int language) {
  QString html;
  for (const SectionSkeletonGroup& group : SectionSkeletonGroups()) {
    // A group without a caption gets no heading, and its skeletons follow directly after the
    // previous ones.
    if (group.Caption != nullptr) html += QStringLiteral("<h3>") + Html(Translate(group.Caption)) + QStringLiteral("</h3>\n");
    for (const SectionSkeleton& skeleton : group.Skeletons)
      html += QStringLiteral("<h4>") + Html(Translate(skeleton.Caption)) + QStringLiteral("</h4>\n") + Lines(skeleton.Lines);
  }
  // Every keyword that opens a section or a statement, in the page's language first.
  html += QStringLiteral("<h3>") + Html(Translate("Palabras clave")) + QStringLiteral("</h3>\n<table>\n");
  // Column 0 of a row holds the Spanish spelling and column 1 the English one. On the English page
  // own is 1, so column 1 is shown first and 1 - own picks column 0.
  const int own = language == LanguageEnglish ? 1 : 0;
  for (const Table* table : {&TableKeywords1, &TableKeywords2})
    for (const TableRow& row : *table)
      if (row.at(2) == "COMMAND")
        html += QStringLiteral("<tr><td><code>") + Html(row.at(static_cast<std::size_t>(own))) +
                QStringLiteral("</code></td><td><code>") + Html(row.at(static_cast<std::size_t>(1 - own))) +
                QStringLiteral("</code></td></tr>\n");
  return html + QStringLiteral("</table>\n");
}

// Code and Cell expect text that is already HTML; plain text must go through Html or Keyword
// first.
QString Code(const QString& text) { return QStringLiteral("<code>") + text + QStringLiteral("</code>"); }

QString Cell(const QString& content) { return QStringLiteral("<td>") + content + QStringLiteral("</td>"); }

// A keyword of the data language as the page's language writes it.
QString Keyword(const char* spanish) { return Html(Translate(spanish)); }

// An example row in the page's language: its number, the kind keyword and the rest, word by word.
QString Example(const QString& keyword, const std::string& example) {
  // Runs of blanks count as one. The example must hold at least one word, since the first is taken
  // without a check.
  const QStringList words = ToQString(example).split(QChar(' '), Qt::SkipEmptyParts);
  QString row = Html(ToModelText(words.front())) + QChar(' ') + keyword;
  // Translation goes word by word, so that keywords inside the row are found; the first word, the
  // number, is only escaped.
  for (qsizetype i = 1; i < words.size(); ++i) row += QChar(' ') + Keyword(ToModelText(words[i]).c_str());
  return QStringLiteral("<td class=\"example\">") + Code(row) + QStringLiteral("</td>");
}

// One row of a kind: "n KEYWORD values" and the example written the same way.
QString KindRow(const GeometryKindHelp& kind, const QString& roads, const GeometryKindForm& form) {
  // The keyword is escaped here and reused in three cells, while form.Values is still plain text
  // and is escaped where it is put in.
  const QString keyword = Keyword(kind.Keyword);
  QString keywords = Code(keyword);
  if (kind.OtherKeyword != nullptr) keywords += QStringLiteral(", ") + Code(Keyword(kind.OtherKeyword));
  return QStringLiteral("<tr>") + Cell(keywords) + Cell(roads) +
         Cell(Code(QStringLiteral("n ") + keyword + QChar(' ') + Html(form.Values))) + Example(keyword, form.Example) +
         QStringLiteral("</tr>\n");
}

// Every kind of a geometry section, once for each road with values of its own.
QString KindRows(const std::vector<GeometryKindHelp>& kinds) {
  QString html;
  for (const GeometryKindHelp& kind : kinds) {
    // Gmsh values left null mean that both roads take the same form, so one row serves both. A
    // kind on both roads with Gmsh values of its own gives two rows.
    const bool shared = kind.Own && kind.Gmsh && kind.GmshForm.Values == nullptr;
    if (shared) {
      html += KindRow(kind, QStringLiteral("TALU, Gmsh"), kind.OwnForm);
      continue;
    }
    if (kind.Own) html += KindRow(kind, QStringLiteral("TALU"), kind.OwnForm);
    // A kind built only by Gmsh may still leave its Gmsh values null; its row then comes from
    // OwnForm, example included.
    if (kind.Gmsh) html += KindRow(kind, QStringLiteral("Gmsh"), kind.GmshForm.Values != nullptr ? kind.GmshForm : kind.OwnForm);
  }
  return html;
}

// Taking the arrays by reference lets the compiler deduce their lengths, so a word added to a
// table appears here with no count to update.
template <std::size_t K, std::size_t S>
QString ElementWordsRow(const char* section, const ContinuumKindWord (&kinds)[K], const ContinuumShapeWord (&shapes)[S]) {
  QStringList kindWords, shapeWords;
  for (const ContinuumKindWord& kind : kinds) kindWords << Code(Keyword(kind.Word));
  for (const ContinuumShapeWord& shape : shapes)
    shapeWords << Code(Keyword(shape.Noun)) + QStringLiteral(" (") + Code(Keyword(shape.Adjective)) + QChar(')');
  return QStringLiteral("<tr>") + Cell(Code(Keyword(section))) + Cell(kindWords.join(QStringLiteral(", "))) +
         Cell(shapeWords.join(QStringLiteral(", "))) + QStringLiteral("</tr>\n");
}

QString ElementWords() {
  return ElementWordsRow("ELEMENTOS_ÁREAS", AreaKindWords, AreaShapeWords) +
         ElementWordsRow("ELEMENTOS_VOLÚMENES", VolumeKindWords, VolumeShapeWords);
}

// A row of element kinds: the section, the kinds, what the material defines, what the property
// set holds and an example row of the first kind.
QString ElementKindRow(const char* section, const std::vector<const char*>& kinds, const ElementKindForm& form) {
  QStringList words, material;
  for (const char* kind : kinds) words << Code(Keyword(kind));
  // Material is a list of words separated by single blanks, each translated and set as code on its
  // own.
  for (const QString& word : ToQString(form.Material).split(QChar(' ')))
    material << Code(Keyword(ToModelText(word).c_str()));
  // Null values mean that the property set holds nothing, shown as the translated word "NO".
  const QString values = form.Values != nullptr ? Html(form.Values) : Keyword("NO");
  return QStringLiteral("<tr>") + Cell(Code(Keyword(section))) + Cell(words.join(QStringLiteral(", "))) +
         Cell(material.join(QStringLiteral(", "))) + Cell(Code(values)) + Example(Keyword(kinds.front()), form.Example) +
         QStringLiteral("</tr>\n");
}

// Two nulls are equal and a null never equals a text; the checks come first because a std::string
// cannot be built from null.
bool SameText(const char* a, const char* b) { return a == nullptr ? b == nullptr : b != nullptr && std::string(a) == b; }

// The point kind; the line kinds, those of one form in one row; the continuum kinds, one row each.
QString ElementKinds() {
  QString html = ElementKindRow("ELEMENTOS_PUNTOS", {PointKindWord.Word}, PointKindWord.Form);
  const std::size_t lineKinds = std::size(LineKindWords);
  // Only neighbours with equal forms are merged: forms A, A, B give two rows, while A, B, A give
  // three. The inner loop first compares an entry with itself, so next always moves past first and
  // the outer loop ends.
  for (std::size_t first = 0, next = 0; first < lineKinds; first = next) {
    const ElementKindForm& form = LineKindWords[first].Form;
    std::vector<const char*> kinds;
    for (next = first; next < lineKinds && SameText(LineKindWords[next].Form.Material, form.Material) &&
                       SameText(LineKindWords[next].Form.Values, form.Values) &&
                       SameText(LineKindWords[next].Form.Example, form.Example);
         ++next)
      kinds.push_back(LineKindWords[next].Word);
    html += ElementKindRow("ELEMENTOS_LÍNEAS", kinds, form);
  }
  for (const ContinuumKindWord& kind : AreaKindWords) html += ElementKindRow("ELEMENTOS_ÁREAS", {kind.Word}, kind.Form);
  for (const ContinuumKindWord& kind : VolumeKindWords)
    html += ElementKindRow("ELEMENTOS_VOLÚMENES", {kind.Word}, kind.Form);
  return html;
}

// Every built-in function as a call in the page's language, with its other spelling.
QString Functions(int language) {
  QString html;
  for (const BuiltinFunction& function : BuiltinFunctions) {
    // Both spellings start as the function's name, so a function without a row in the table shows
    // the same name in both cells.
    std::string spellings[2] = {function.Name, function.Name};
    for (const TableRow& row : TableFunctionNames)
      if (row.at(0) == function.Name) spellings[1] = row.at(1);
    const std::size_t own = language == LanguageEnglish ? 1 : 0;
    const QString arguments = function.Arguments == 2 ? QStringLiteral("(a, b)") : QStringLiteral("(a)");
    html += QStringLiteral("<tr>") + Cell(Code(Html(spellings[own]) + arguments)) + Cell(Code(Html(spellings[1 - own]))) +
            QStringLiteral("</tr>\n");
  }
  return html;
}

QString Samples() {
  QString html;
  for (const SampleProblemEntry& sample : SampleProblemList())
    html += QStringLiteral("<h3>") + Html(Translate(sample.Caption)) + QStringLiteral("</h3>\n") + Lines(sample.Lines());
  return html;
}

}  // namespace

QString HelpPageName(int language) {
  return QStringLiteral("help/") +
         (language == LanguageEnglish ? QStringLiteral("en.html") : QStringLiteral("es.html"));
}

QString FindHelpPage(int language) {
  const QString page = HelpPageName(language);
  const QString programFolder = QCoreApplication::applicationDirPath();
  // The first existing file wins: beside the program, then the data folder relative to it, then
  // the folder fixed at build time. A program in /opt/bin thus looks in /opt/share/talu before
  // TALU_DATA_DIR.
  const QStringList candidates = {
      programFolder + QChar('/') + page,
      programFolder + QStringLiteral("/../share/talu/") + page,
      QStringLiteral(TALU_DATA_DIR "/") + page,
  };
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
  // Last come the user's and the system's data folders; locate returns an empty string when they
  // have no such page either.
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("talu/") + page);
}

QString ComposeHelpPage(int language, const QString& page) {
  const LanguageScope scope(language);
  QString html = page;
  html.replace(QStringLiteral("<!-- sections -->"), Sections(language));
  html.replace(QStringLiteral("<!-- samples -->"), Samples());
  html.replace(QStringLiteral("<!-- functions -->"), Functions(language));
  html.replace(QStringLiteral("<!-- areas -->"), KindRows(AreaKindHelp()));
  html.replace(QStringLiteral("<!-- volumes -->"), KindRows(VolumeKindHelp()));
  html.replace(QStringLiteral("<!-- element words -->"), ElementWords());
  html.replace(QStringLiteral("<!-- element kinds -->"), ElementKinds());
  // The window's rich text lays every line of a listing out as a paragraph of its own, each with
  // its own band of the background: a listing stands in a cell, whose band is one.
  static const QRegularExpression listing(QStringLiteral("(<pre\\b.*?</pre>)"),
                                          QRegularExpression::DotMatchesEverythingOption);
  html.replace(listing, QStringLiteral("<table class=\"listing\" width=\"100%\"><tr><td class=\"listing\" "
                                       "bgcolor=\"#f2f2f2\">\\1</td></tr></table>"));
  return html;
}

int HelpPageLanguage(const QString& fileName) {
  // Only the ending is compared, so a full path works as well as a bare name.
  return fileName.endsWith(QStringLiteral("en.html")) ? LanguageEnglish : LanguageSpanish;
}

}  // namespace talu
