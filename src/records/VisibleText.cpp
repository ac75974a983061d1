#include "VisibleText.h"

#include <QList>

#include "platform/env/Log.h"

QString visibleText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  // By code point: format characters also lie outside the basic plane (the tags U+E0001-E007F).
  for (const char32_t c : text.toUcs4()) {
    if (QChar::category(c) == QChar::Other_Control || platform::isInvisible(c)) continue;
    shown += QStringView(QChar::fromUcs4(c));
  }
  return shown;
}
