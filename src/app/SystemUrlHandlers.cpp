#include "SystemUrlHandlers.h"

#include <QDesktopServices>
#include <QStringList>

#include "platform/handoff/UrlOpener.h"
#include "platform/ui/WebView.h"

void installSystemUrlHandlers() {
  for (const QString& scheme :
       {QStringLiteral("tel"), QStringLiteral("sms"), QStringLiteral("http"), QStringLiteral("https")}) {
    platform::UrlOpener::setHandler(scheme, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
  }
  // Through the opener, so a tapped number in a document gets the same dialling rule.
  ui::WebView::setUrlOpener([](const QUrl& url) { platform::UrlOpener::openURL(url); });
}
