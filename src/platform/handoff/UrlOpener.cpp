#include "platform/handoff/UrlOpener.h"

#include <QHash>
#include <QList>
#include <mutex>

#include "platform/env/Log.h"

namespace platform {
namespace {

// The scheme only: the rest is often a person's number.
class LogSink : public UrlOpener::Sink {
 public:
  void opened(const QUrl& url) override {
    log(QStringLiteral("UrlOpener: a \"%1:\" address was opened").arg(url.scheme()));
  }
};

struct OpenerState {
  std::mutex mutex;
  QHash<QString, UrlOpener::Handler> handlers;                                 // guarded by mutex; keys in lower case
  QList<std::shared_ptr<UrlOpener::Sink>> sinks{std::make_shared<LogSink>()};  // guarded by mutex
};

OpenerState& state() {
  static OpenerState shared;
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
  OpenerState& r = state();
  std::lock_guard lock(r.mutex);
  return r.handlers.value(scheme);
}

}  // namespace

void UrlOpener::setHandler(const QString& scheme, Handler handler) {
  OpenerState& r = state();
  std::lock_guard lock(r.mutex);
  if (handler) {
    r.handlers.insert(scheme.toLower(), std::move(handler));
  } else {
    r.handlers.remove(scheme.toLower());
  }
}

bool UrlOpener::hasHandler(const QString& scheme) {
  OpenerState& r = state();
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
  QList<std::shared_ptr<Sink>> sinks;
  {
    OpenerState& r = state();
    std::lock_guard lock(r.mutex);
    sinks = r.sinks;
  }
  for (const std::shared_ptr<Sink>& sink : sinks) sink->opened(url);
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

void UrlOpener::addSink(std::shared_ptr<Sink> sink) {
  OpenerState& r = state();
  std::lock_guard lock(r.mutex);
  r.sinks.append(std::move(sink));
}

void UrlOpener::removeSink(const std::shared_ptr<Sink>& sink) {
  OpenerState& r = state();
  std::lock_guard lock(r.mutex);
  r.sinks.removeAll(sink);
}

}  // namespace platform
