#include "Font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>
#include <limits>

#include "platform/env/Environment.h"

namespace ui {
namespace {

QFont make(double size, bool bold) {
  QFont font(QString::fromLatin1(Font::kFamily));
  font.setPixelSize(std::max(1, int(std::lround(size))));
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

QFont Font::system(double size) { return make(size, false); }

QFont Font::boldSystem(double size) { return make(size, true); }

void Font::installApplicationFont() {
  if (QGuiApplication::font().family() == QLatin1String(kFamily)) return;
  QGuiApplication::setFont(system(17));
}

void Font::readAhead() {
  // Qt's font database is one for the process, read once, under its own lock.
  platform::Environment::current().startThread([] { QFontDatabase::families(); });
}

QSizeF Font::measure(const QString& text, const QFont& font, const QSizeF& constraint, bool wrap) {
  const double unbounded = std::numeric_limits<int>::max() / 4.0;
  const double width = constraint.width() > 0 ? constraint.width() : unbounded;
  const double height = constraint.height() > 0 ? constraint.height() : unbounded;
  const QFontMetricsF metrics(font);
  const int flags = wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
  const QRectF used = metrics.boundingRect(QRectF(0, 0, width, height), flags, text);
  return QSizeF(std::ceil(std::min(used.width(), width)), std::ceil(std::min(used.height(), height)));
}

}  // namespace ui
