#include "UrlOpener.h"

#include <QHash>
#include <mutex>

#include "Log.h"

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  QHash<QString, UrlOpener::Handler> handlers;  // guarded by mutex; keys in lower case
  QList<QUrl> opened;                           // guarded by mutex
};

Registry& registry() {
  static Registry shared;
  return shared;
}

const QString kTelScheme = QStringLiteral("tel");

bool isDialableAddress(const QUrl& url) {
  if (url.hasQuery() || url.hasFragment() || !url.authority().isEmpty()) return false;
  return UrlOpener::isDialableNumber(url.path(QUrl::FullyDecoded));
}

// A handler for the address when the opener may hand it on.
UrlOpener::Handler handlerFor(const QUrl& url) {
  if (!url.isValid()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == kTelScheme && !isDialableAddress(url)) return {};
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.handlers.value(scheme);
}

}  // namespace

void UrlOpener::setHandler(const QString& scheme, Handler handler) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (handler) {
    r.handlers.insert(scheme.toLower(), std::move(handler));
  } else {
    r.handlers.remove(scheme.toLower());
  }
}

bool UrlOpener::hasHandler(const QString& scheme) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.handlers.contains(scheme.toLower());
}

bool UrlOpener::canOpenURL(const QUrl& url) { return bool(handlerFor(url)); }

bool UrlOpener::openURL(const QUrl& url) {
  const Handler handler = handlerFor(url);
  if (!handler) {
    // The scheme only: the rest is often a person's number.
    log(QStringLiteral("UrlOpener: a \"%1:\" address was not opened").arg(url.scheme()));
    return false;
  }
  if (!handler(url)) return false;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.opened.append(url);
  return true;
}

bool UrlOpener::isDialableNumber(const QString& number) {
  bool hasDigit = false;
  for (const QChar c : number) {
    if (c >= u'0' && c <= u'9') {
      hasDigit = true;
    } else if (c != u'+' && c != u' ' && c != u'-' && c != u'(' && c != u')') {
      return false;
    }
  }
  return hasDigit;
}

QList<QUrl> UrlOpener::openedURLs() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.opened;
}

}  // namespace platform
