#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace ui {

// Finds what a plain text shows as tappable: web addresses ("http://", "https://",
// "www."), mail addresses, and telephone numbers (7 to 15 digits, optionally "+" and
// separated by single spaces, "-" or brackets). Digits that belong to a date
// (2014-01-01), or that stand next to "*" or "#" (network control strings such as
// "**62*…#", which must never be dialled from a tap), are not numbers.
class TextLinkDetector {
 public:
  enum Type { PhoneNumber = 1, Link = 2 };

  struct Found {
    int start = 0;
    int length = 0;
    QUrl url;  // "tel:+8613912345678", "http://…", "mailto:…"
  };

  static QList<Found> detect(const QString& text, int types);
  // The text as rich text for a QTextDocument: escaped, line breaks kept, the found ranges
  // as anchors.
  static QString toHtml(const QString& text, const QList<Found>& found);
};

}  // namespace ui
