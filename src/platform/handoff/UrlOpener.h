#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace platform {

// Opens addresses with the programs the system has for them: "tel:" with the dialer,
// "sms:" with the messages program, links with the browser. The application installs one
// handler per scheme at start-up (on the desktop, QDesktopServices::openUrl, which needs
// QtGui and so is not linked here); a scheme without a handler opens nothing. Every
// address a handler took goes to the sinks: the opener's own writes its scheme to the debug
// log, a test adds one that records.
//
// A "tel:" address opens only a plain phone number: ASCII digits, "+" and the separators
// space, "-", "(" and ")", with at least one digit, and nothing after it (no query, no
// fragment). The numbers come from outside (the record service sends them), and "*" and
// "#" would have the dialer run network control codes such as a call-forwarding change.
//
// Safe from any thread; handlers and sinks run on the calling thread, outside the lock.
class UrlOpener {
 public:
  // True when the handler took the address.
  using Handler = std::function<bool(const QUrl& url)>;

  class Sink {
   public:
    virtual ~Sink() = default;
    // A handler took the address.
    virtual void opened(const QUrl& url) = 0;
  };

  // Scheme names are case-insensitive. An empty handler removes the scheme's handler.
  static void setHandler(const QString& scheme, Handler handler);
  static bool hasHandler(const QString& scheme);

  // Whether a handler exists for the address's scheme and the address is of a form the
  // opener hands on.
  static bool canOpenURL(const QUrl& url);
  // Hands the address to its scheme's handler; true when the handler took it. Nothing is
  // handed on (false) for a scheme without a handler or a refused "tel:" form.
  static bool openURL(const QUrl& url);

  // The number part of a "tel:" address passes the rule above.
  static bool isDialableNumber(const QString& number);

  static void addSink(std::shared_ptr<Sink> sink);
  static void removeSink(const std::shared_ptr<Sink>& sink);
};

}  // namespace platform
