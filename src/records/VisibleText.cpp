#include "VisibleText.h"

#include <QList>

QString visibleText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  // By code point: format characters also lie outside the basic plane (the tags U+E0001-E007F).
  for (const char32_t c : text.toUcs4()) {
    switch (QChar::category(c)) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        continue;
      default:
        shown += QStringView(QChar::fromUcs4(c));
    }
  }
  return shown;
}
