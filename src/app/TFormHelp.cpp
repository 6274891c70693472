#include "TFormHelp.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TFormHelp::TFormHelp(QWidget* owner) : QDialog(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Browser = new QTextBrowser(this);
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
