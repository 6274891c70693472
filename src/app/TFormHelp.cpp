#include "TFormHelp.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "HelpPage.h"

namespace {

// Every help page it loads, the first and those reached by links, comes with its generated parts.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override {
    if (type != QTextDocument::HtmlResource || !name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    QFile file(name.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return QTextBrowser::loadResource(type, name);
    // The pages are the program's own UTF-8 files, not model text.
    return talu::ComposeHelpPage(talu::HelpPageLanguage(file.fileName()), QString::fromUtf8(file.readAll()));
  }
};

}  // namespace

TFormHelp::TFormHelp(QWidget* owner) : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Browser = new HelpBrowser(this);
  Browser->setOpenExternalLinks(true);
  layout->addWidget(Browser);
  // The window's title is the page's, also after a link to the other language.
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(Browser->documentTitle()); });
  resize(760, 600);
}

void TFormHelp::ShowPage(const QString& page) {
  const QUrl url = QUrl::fromLocalFile(page);
  if (Browser->source() != url) Browser->setSource(url);
  show();
  raise();
  activateWindow();
}
