// The help pages as the window composes them, taken as a new user takes them: what the page tells
// must be what the program reads.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

#include <cmath>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "HelpPage.h"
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
  // alone: each reads, meshes and solves in either language to the same answer, and the supports
  // of the face x = 0 hold the whole pull of 100 on the face x = 2.
  void workedExamplesReadMeshAndSolveInEitherLanguage() {
    const QStringList spanish = Blocks(ComposedPage(talu::LanguageSpanish), QStringLiteral("worked"));
    const QStringList english = Blocks(ComposedPage(talu::LanguageEnglish), QStringLiteral("worked"));
    QCOMPARE(spanish.size(), 2);
    QCOMPARE(english.size(), spanish.size());
    for (qsizetype example = 0; example < spanish.size(); ++example) {
      double farthest[2] = {0, 0};
      for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
        const QString& text = (language == talu::LanguageSpanish ? spanish : english).at(example);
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
      }
      QVERIFY(farthest[0] > 0);
      QCOMPARE(farthest[1], farthest[0]);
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
