// The help pages as the window composes them, taken as a new user takes them: what the page tells
// must be what the program reads.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "HelpPage.h"
#include "expression/ExpressionEvaluator.h"
#include "ModelText.h"
#include "geometry/GeometryKindForms.h"
#include "geometry/Node.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "templates/SectionSkeletons.h"

namespace {

// The page of the language as the help window shows it.
QString ComposedPage(int language) {
  QFile file(QCoreApplication::applicationDirPath() + QChar('/') + talu::HelpPageName(language));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return talu::ComposeHelpPage(language, QString::fromUtf8(file.readAll()));
}

// The plain texts of the page's blocks of a class, as a reader copies them out of the window.
QStringList Blocks(const QString& page, const QString& cssClass) {
  QStringList texts;
  const QRegularExpression block(QStringLiteral("<pre class=\"") + cssClass + QStringLiteral("\">.*?</pre>"),
                                 QRegularExpression::DotMatchesEverythingOption);
  for (auto match = block.globalMatch(page); match.hasNext();)
    texts << QTextDocumentFragment::fromHtml(match.next().captured(0)).toPlainText();
  return texts;
}

// The listing's figure the page quotes after each worked example: the points named and the value
// of their first column, the displacement in X.
struct QuotedFigure {
  QStringList points;
  QString value;
};

QList<QuotedFigure> QuotedFigures(const QString& page) {
  const auto dot = QRegularExpression::DotMatchesEverythingOption;
  const QRegularExpression after(QStringLiteral("<pre class=\"worked\">.*?</pre>[</>a-z]*\\s*<p>(.*?)</p>"), dot);
  const QRegularExpression point(QStringLiteral("<code class=\"point\">(\\d+)</code>"));
  const QRegularExpression value(QStringLiteral("<code class=\"desX\">([^<]+)</code>"));
  QList<QuotedFigure> figures;
  for (auto match = after.globalMatch(page); match.hasNext();) {
    const QString paragraph = match.next().captured(1);
    QuotedFigure figure;
    for (auto each = point.globalMatch(paragraph); each.hasNext();) figure.points << each.next().captured(1);
    figure.value = value.match(paragraph).captured(1);
    figures << figure;
  }
  return figures;
}

// The first value of the listing's row of a point, as the results pane shows it.
QString ListedValue(const std::string& listing, const QString& point) {
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    for (char& c : line)
      if (c == '\xA0' || c == '\r') c = ' ';
    std::istringstream words(line);
    std::string number, first;
    if (words >> number >> first && QString::fromStdString(number) == point) return QString::fromStdString(first);
  }
  return {};
}

// What work gives with the interface in the language.
template <class Work>
auto Speaking(int language, Work work) {
  const int before = talu::LanguageCurrent;
  talu::LanguageCurrent = language;
  auto result = work();
  talu::LanguageCurrent = before;
  return result;
}

// The language's spelling of a keyword, as the page writes it.
QString InLanguage(int language, const char* spanish) {
  return Speaking(language, [&] { return talu::ToQString(talu::Translate(spanish)); });
}

// The column codes of every "%" line of the section skeletons, in the language.
QStringList ColumnCodes(int language) {
  return Speaking(language, [] {
    QStringList codes;
    for (const talu::SectionSkeletonGroup& group : talu::SectionSkeletonGroups())
      for (const talu::SectionSkeleton& skeleton : group.Skeletons)
        for (const talu::TemplateLine& line : skeleton.Lines) {
          const QString text = talu::ToQString(talu::TemplateLineText(line));
          if (text.startsWith(QChar('%'))) codes << text.mid(1).split(QChar(' '), Qt::SkipEmptyParts);
        }
    codes.removeDuplicates();
    return codes;
  });
}

// The rows of the page's tables of a class that show an example, each as the plain texts of its
// cells, the example last.
QList<QStringList> ExampleRows(const QString& page, const QString& cssClass) {
  const auto dot = QRegularExpression::DotMatchesEverythingOption;
  const QRegularExpression table(QStringLiteral("<table class=\"") + cssClass + QStringLiteral("\">(.*?)</table>"), dot);
  const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"), dot);
  const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"), dot);
  QList<QStringList> rows;
  for (auto tables = table.globalMatch(page); tables.hasNext();)
    for (auto rowMatch = row.globalMatch(tables.next().captured(1)); rowMatch.hasNext();) {
      const QString html = rowMatch.next().captured(1);
      if (!html.contains(QStringLiteral("class=\"example\""))) continue;
      QStringList cells;
      for (auto cellMatch = cell.globalMatch(html); cellMatch.hasNext();)
        cells << QTextDocumentFragment::fromHtml(cellMatch.next().captured(1)).toPlainText().simplified();
      rows << cells;
    }
  return rows;
}

// A data text around an example row: the entities it may name, in the language's keywords (each
// row of rows is written with the keyword of its first word). The geometry examples name lines
// 1 to 9, areas or volumes numbered below their own, and points 1 to 4 as corners.
class DataText {
 public:
  explicit DataText(int language) : language_(language) {}
  DataText& Section(const char* spanish, const QStringList& rows = {}) {
    text_ += InLanguage(language_, spanish) + QChar('\n');
    for (const QString& row : rows) Row(row);
    return *this;
  }
  // A row whose second word is a Spanish keyword.
  DataText& Row(const QString& row) {
    QStringList words = row.split(QChar(' '));
    if (words.size() > 1 && words[1].front().isLetter())
      words[1] = InLanguage(language_, talu::ToModelText(words[1]).c_str());
    text_ += words.join(QChar(' ')) + QChar('\n');
    return *this;
  }
  std::string Text() const { return talu::ToModelText(text_); }

 private:
  int language_;
  QString text_;
};

// Entities numbered below number, of those given in order.
QStringList Below(const QString& example, const QStringList& entities) {
  return entities.mid(0, std::max(0, example.section(QChar(' '), 0, 0).toInt() - 1));
}

// The plane points and lines of a square of side 4 with a square hole of side 2 (lines 1:4 and
// 5:8) and line 9 apart; the areas below the example's number are the square and the hole.
std::string AreaText(int language, const QString& example, bool gmsh) {
  DataText text(language);
  text.Section("PUNTOS", {"1 0 0", "2 4 0", "3 4 4", "4 0 4", "5 1 1", "6 3 1", "7 3 3", "8 1 3", "9 10 0", "10 11 0"});
  text.Section("LÍNEAS", {"1 POLINOMIAL 1 2", "2 POLINOMIAL 2 3", "3 POLINOMIAL 3 4", "4 POLINOMIAL 4 1",
                          "5 POLINOMIAL 5 6", "6 POLINOMIAL 6 7", "7 POLINOMIAL 7 8", "8 POLINOMIAL 8 5",
                          "9 POLINOMIAL 9 10"});
  text.Section("ÁREAS");
  // An area apart that only Gmsh builds takes the text along Gmsh's road from its start.
  if (gmsh) text.Row(QStringLiteral("99 EXTRUSIÓN 9 0 1"));
  for (const QString& row : Below(example, {"1 LIBRE 1:4", "2 LIBRE 5:8"})) text.Row(row);
  return text.Row(example).Text();
}

// Own road: the mapped faces of a box 2 x 1 x 1 (areas 1:6, the top face 1 with edges 1:4) and
// line 9 rising from its corner 1; the volumes below the example's number are that box and a
// block that overlaps it. Gmsh's road: blocks alone, overlapping, whose faces and edges Gmsh numbers.
std::string VolumeText(int language, const QString& example, bool gmsh) {
  DataText text(language);
  if (!gmsh) {
    text.Section("PUNTOS", {"1 0 0 1", "2 2 0 1", "3 2 1 1", "4 0 1 1", "5 0 0 0", "6 2 0 0", "7 2 1 0", "8 0 1 0",
                            "9 0 0 2"});
    text.Section("LÍNEAS", {"1 POLINOMIAL 1 2", "2 POLINOMIAL 2 3", "3 POLINOMIAL 3 4", "4 POLINOMIAL 4 1",
                            "5 POLINOMIAL 5 6", "6 POLINOMIAL 6 7", "7 POLINOMIAL 7 8", "8 POLINOMIAL 8 5",
                            "9 POLINOMIAL 1 9", "10 POLINOMIAL 1 5", "11 POLINOMIAL 2 6", "12 POLINOMIAL 3 7",
                            "13 POLINOMIAL 4 8"});
    text.Section("ÁREAS", {"1 MAPEADA 1:4", "2 MAPEADA 5:8", "3 MAPEADA 1,11,5,10", "4 MAPEADA 2,12,6,11",
                           "5 MAPEADA 3,13,7,12", "6 MAPEADA 4,10,8,13"});
  }
  text.Section("VOLÚMENES");
  const QStringList below = gmsh ? QStringList{"1 BLOQUE 0 0 0 2 1 1", "2 BLOQUE 1 0 0 2 1 1"}
                                 : QStringList{"1 MAPEADO 1:6", "2 BLOQUE 1 0 0 2 1 1"};
  for (const QString& row : Below(example, below)) text.Row(row);
  // A volume apart that only Gmsh builds takes the text along Gmsh's road from its start.
  if (gmsh) text.Row(QStringLiteral("99 ESFERA 20 0 0 0.5"));
  return text.Row(example).Text();
}

// An element row with the entity it names (number 1), material 1 defining the constants of the
// row's material column and property set 1 holding a value for each symbol of its property column.
std::string ElementText(int language, const QStringList& row) {
  DataText text(language);
  const QString section = row.at(0);
  const auto is = [&](const char* spanish) { return section == InLanguage(language, spanish); };
  if (is("ELEMENTOS_ÁREAS")) {
    text.Section("ÁREAS", {QStringLiteral("1 RECTÁNGULO 0 0 2 1")});
  } else if (is("ELEMENTOS_VOLÚMENES")) {
    text.Section("VOLÚMENES", {"1 BLOQUE 0 0 0 2 1 1"});
  } else {
    text.Section("PUNTOS", {"1 0 0", "2 3 0"}).Section("LÍNEAS", {"1 POLINOMIAL 1 2"});
  }
  const QString none = InLanguage(language, "NO");
  if (row.at(2) != none) {
    QString material = QStringLiteral("1");
    for (const QString& constant : row.at(2).split(QStringLiteral(", ")))
      material += QChar(' ') + constant + (constant == InLanguage(language, "POISSON") ? QStringLiteral(" 0.3") : QStringLiteral(" 1"));
    text.Section("MATERIALES").Row(material);
  }
  if (row.at(3) != none)
    text.Section("PROPIEDADES").Row(QStringLiteral("1") + QStringLiteral(" 1").repeated(row.at(3).split(QChar(' ')).size()));
  text.Section(talu::ToModelText(section).c_str()).Row(row.back());
  return text.Text();
}

// Reads the text, meshes it (through Gmsh when the text asks for it: that road meshes only for a
// caller that watches its progress) and solves it as the window does: the message that stopped
// it, or "" when none.
std::string Solve(talu::Fem<double>& fem, const std::string& text) {
  const std::string message = talu::testing_support::ReadAndMeshThroughGmsh(fem, text);
  if (!message.empty()) return message;
  try {
    if (talu::testing_support::Analyse(fem, true)) return "analysis failed";
  } catch (const talu::Error<std::string>& error) {
    return error.message;
  }
  return "";
}

}  // namespace

class TestHelpPage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  }

  // The worked examples, a plate with a hole and a box with a hole, are written from the page
  // alone: each reads, meshes and solves in either language to the same answer, the supports
  // of the face x = 0 hold the whole pull of 100 on the face x = 2, and the listing shows the
  // figure the page quotes.
  void workedExamplesReadMeshAndSolveInEitherLanguage() {
    const QString pages[2] = {ComposedPage(talu::LanguageSpanish), ComposedPage(talu::LanguageEnglish)};
    const QStringList spanish = Blocks(pages[0], QStringLiteral("worked"));
    const QStringList english = Blocks(pages[1], QStringLiteral("worked"));
    QCOMPARE(spanish.size(), 2);
    QCOMPARE(english.size(), spanish.size());
    for (qsizetype example = 0; example < spanish.size(); ++example) {
      double farthest[2] = {0, 0};
      for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
        const QString& text = (language == talu::LanguageSpanish ? spanish : english).at(example);
        const QList<QuotedFigure> figures = QuotedFigures(pages[language]);
        QCOMPARE(figures.size(), spanish.size());
        const QuotedFigure& quoted = figures.at(example);
        QVERIFY(!quoted.points.isEmpty() && !quoted.value.isEmpty());
        talu::Fem<double> fem(0);
        const std::string data = talu::EditorTextToData(text);
        const std::string message = Solve(fem, data);
        QVERIFY2(message.empty(), (message + "\n" + data).c_str());
        double held = 0;
        for (const auto& node : fem.Nodes) {
          if (std::abs(node->Coordinates.at(0)) < 1e-9) held += node->Loads[1][0];
          farthest[language] = std::max(farthest[language], std::abs(node->Displacements[1][0]));
        }
        QVERIFY2(std::abs(held + 100) < 1e-6 * 100, data.c_str());
        const std::string listing = Speaking(language, [&] { return fem.WriteResultsListing(-1); });
        for (const QString& point : quoted.points)
          QVERIFY2(ListedValue(listing, point) == quoted.value, (point + " " + quoted.value).toUtf8().constData());
      }
      QVERIFY(farthest[0] > 0);
      QCOMPARE(farthest[1], farthest[0]);
    }
  }

  // The examples of FOR and IF, taken out of the page of each language, read to the points and
  // lines they describe: a beam of three spans of 2 m, and the branch of the parameter's value.
  void statementExamplesReadToWhatTheyDescribe() {
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      const QStringList blocks = Blocks(ComposedPage(language), QStringLiteral("statement"));
      QCOMPARE(blocks.size(), 2);
      talu::Fem<double> loop(0);
      std::string message = talu::testing_support::ReadAndMesh(loop, talu::EditorTextToData(blocks[0]), false);
      QVERIFY2(message.empty(), message.c_str());
      QCOMPARE(loop.Points.size(), std::size_t{4});
      for (std::size_t i = 0; i < loop.Points.size(); ++i) {
        QCOMPARE(loop.Points[i]->Number, static_cast<int>(i) + 1);
        QCOMPARE(loop.Points[i]->Coordinates.at(0), 2.0 * static_cast<double>(i));
      }
      QCOMPARE(loop.Lines.size(), std::size_t{3});
      talu::Fem<double> branch(0);
      message = talu::testing_support::ReadAndMesh(branch, talu::EditorTextToData(blocks[1]), false);
      QVERIFY2(message.empty(), message.c_str());
      QCOMPARE(branch.Points.size(), std::size_t{2});
      QCOMPARE(branch.Points[1]->Coordinates.at(1), 1.0);
    }
  }

  // Every built-in function stands in the page of each language as a call in that language's
  // spelling, and the call as the page writes it reads as a value.
  // Every listing of the page, the statement examples, the worked examples and the samples, stands
  // as the help window lays it out in one grey band: its lines lie in one cell of that colour and
  // carry no band of another.
  void everyListingStandsInOneBand() {
    QFile sheet(QCoreApplication::applicationDirPath() + QStringLiteral("/help/help.css"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      QTextDocument document;
      document.setDefaultStyleSheet(QString::fromUtf8(sheet.readAll()));
      sheet.seek(0);
      document.setHtml(ComposedPage(language));
      int lines = 0;
      QSet<const QTextFrame*> cells;
      for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().nonBreakableLines()) continue;
        ++lines;
        const QTextCursor at(block);
        QTextTable* table = at.currentTable();
        QVERIFY2(table != nullptr, qPrintable(block.text()));
        const QTextTableCell cell = table->cellAt(at);
        QCOMPARE(table->rows() * table->columns(), 1);
        const QColor grey(0xf2, 0xf2, 0xf2);
        QCOMPARE(cell.format().background().color(), grey);
        // A line's own band, where the cell's colour reaches it, is the cell's.
        const QBrush own = block.blockFormat().background();
        QVERIFY2(own.style() == Qt::NoBrush || own.color() == grey, qPrintable(block.text()));
        cells.insert(table);
      }
      // Far more lines than listings: each listing's lines share their cell.
      QVERIFY(lines > 3 * cells.size());
      QVERIFY(cells.size() >= 4);
    }
  }

  void everyFunctionStandsAsACallThatReads() {
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      const QString page = ComposedPage(language);
      const QList<QStringList> rows = [&] {
        const auto dot = QRegularExpression::DotMatchesEverythingOption;
        const QRegularExpression table(QStringLiteral("<table class=\"functions\">(.*?)</table>"), dot);
        const QRegularExpression row(QStringLiteral("<tr><td>(.*?)</td><td>(.*?)</td></tr>"), dot);
        QList<QStringList> found;
        for (auto match = row.globalMatch(table.match(page).captured(1)); match.hasNext();) {
          const auto cells = match.next();
          found << QStringList{QTextDocumentFragment::fromHtml(cells.captured(1)).toPlainText(),
                               QTextDocumentFragment::fromHtml(cells.captured(2)).toPlainText()};
        }
        return found;
      }();
      QCOMPARE(rows.size(), static_cast<qsizetype>(talu::BuiltinFunctions.size()));
      for (std::size_t i = 0; i < talu::BuiltinFunctions.size(); ++i) {
        const talu::BuiltinFunction& function = talu::BuiltinFunctions[i];
        QString spelling = talu::ToQString(function.Name);
        for (const talu::TableRow& row : talu::TableFunctionNames)
          if (language == talu::LanguageEnglish && row.at(0) == function.Name) spelling = talu::ToQString(row.at(1));
        const QString call = rows[static_cast<qsizetype>(i)].at(0);
        QVERIFY2(call.startsWith(spelling + QChar('(')), qPrintable(call));
        QCOMPARE(call.count(QChar(',')), function.Arguments - 1);
        QString value = call;
        value.replace(QStringLiteral("(a"), QStringLiteral("(0.5")).replace(QStringLiteral(", b"), QStringLiteral(",2"));
        const std::string text = talu::ToModelText(InLanguage(language, "PARÁMETROS") + QStringLiteral("\nv ") + value + QChar('\n'));
        talu::Fem<double> fem(0);
        const std::string message = talu::testing_support::ReadAndMesh(fem, text, false);
        QVERIFY2(message.empty(), (message + "\n" + text).c_str());
      }
    }
  }

  // Every example row of the page's tables of areas, volumes and elements, taken out of the page
  // of each language, reads in a data text around it, along each road its row names.
  void everyExampleRowReads() {
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      const QString page = ComposedPage(language);
      for (const QString& table : {QStringLiteral("areas"), QStringLiteral("volumes")}) {
        const QList<QStringList> rows = ExampleRows(page, table);
        QVERIFY(!rows.isEmpty());
        for (const QStringList& row : rows)
          for (const QString& road : row.at(1).split(QStringLiteral(", "))) {
            const bool gmsh = road == QStringLiteral("Gmsh");
            const std::string text = table == QStringLiteral("areas") ? AreaText(language, row.back(), gmsh)
                                                                       : VolumeText(language, row.back(), gmsh);
            talu::Fem<double> fem(0);
            const std::string message = talu::testing_support::ReadAndMesh(fem, text, false);
            QVERIFY2(message.empty(), (message + "\n" + text).c_str());
            QVERIFY2((fem.SecondPass != 0) == gmsh, text.c_str());
          }
      }
      const QList<QStringList> rows = ExampleRows(page, QStringLiteral("elements"));
      QVERIFY(!rows.isEmpty());
      for (const QStringList& row : rows) {
        const std::string text = ElementText(language, row);
        talu::Fem<double> fem(0);
        const std::string message = talu::testing_support::ReadAndMesh(fem, text, false);
        QVERIFY2(message.empty(), (message + "\n" + text).c_str());
      }
    }
  }

  // Every kind of area and volume the readers take stands in the page of each language under the
  // keyword of that language, with its row and its example.
  void everyGeometryKindStandsInTheKeywordOfThePageLanguage() {
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      const QString page = ComposedPage(language);
      for (const auto& kinds : {talu::AreaKindHelp(), talu::VolumeKindHelp()})
        for (const talu::GeometryKindHelp& kind : kinds) {
          const QString keyword = InLanguage(language, kind.Keyword);
          QVERIFY2(page.contains(QStringLiteral("<code>n ") + keyword + QChar(' ')), kind.Keyword);
          const std::string example = (kind.Own ? kind.OwnForm : kind.GmshForm).Example;
          const std::size_t blank = example.find(' ');
          QVERIFY2(page.contains(QStringLiteral("<code>") + talu::ToQString(example.substr(0, blank)) + QChar(' ') +
                                 keyword + QChar(' ') + talu::ToQString(example.substr(blank + 1))),
                   kind.Keyword);
        }
    }
    // The page once named the area difference by a word the reader refuses.
    const QString english = ComposedPage(talu::LanguageEnglish);
    QVERIFY(english.contains(QStringLiteral("<code>3 SUBTRACT 1 2</code>")));
    QVERIFY(!english.contains(QStringLiteral("DIFFERENCE")));
  }

  // Every column code of the section skeletons is explained in the page of its language.
  void everyColumnCodeOfTheSkeletonsIsExplained() {
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      const QString page = ComposedPage(language);
      const qsizetype glossary = page.indexOf(QStringLiteral("<table class=\"codes\">"));
      QVERIFY(glossary >= 0);
      const QString codes = page.mid(glossary, page.indexOf(QStringLiteral("</table>"), glossary) - glossary);
      for (const QString& code : ColumnCodes(language))
        QVERIFY2(codes.contains(QStringLiteral("<code>") + code.toHtmlEscaped() + QStringLiteral("</code>")),
                 qPrintable(code));
    }
  }
};

QTEST_MAIN(TestHelpPage)
#include "TestHelpPage.moc"
