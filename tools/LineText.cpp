#include "LineText.h"

#include "records/VisibleText.h"

namespace tool {

QString lineField(const QString& value) {
  QString escaped;
  escaped.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case u'\\':
        escaped += QStringLiteral("\\\\");
        break;
      case u'\t':
        escaped += QStringLiteral("\\t");
        break;
      case u'\n':
        escaped += QStringLiteral("\\n");
        break;
      case u'\r':
        escaped += QStringLiteral("\\r");
        break;
      default:
        if (c.category() == QChar::Other_Control)
          escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          escaped += c;
    }
  }
  // No control character is left, so this drops only what a terminal would not show.
  return visibleText(escaped);
}

}  // namespace tool
