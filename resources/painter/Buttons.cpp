// Small images of controls: the back button (20 x 34), the settings row's icon (28 x 28),
// the record row's call and message buttons (36 x 36, normal and pressed) and the white
// login button (280 x 44, normal and pressed).
#include <QPainter>

#include "Glyphs.h"
#include "Palette.h"
#include "Registry.h"

namespace {

void back(QPainter& p, const QSizeF& size) {
  const QRectF chevron(size.width() / 2 - 4.5, size.height() / 2 - 9, 9, 18);
  p.fillPath(glyphs::chevronLeft(chevron, 2.6), Qt::white);
}

void callIcon(QPainter& p, const QSizeF& size) {
  p.setPen(Qt::NoPen);
  p.setBrush(palette::kBlue);
  p.drawRoundedRect(QRectF(QPointF(0, 0), size), 6.5, 6.5);
  p.fillPath(glyphs::handset(QRectF(6, 6, 16, 16)), Qt::white);
}

// A round row button: outlined at rest, filled while pressed.
void rowButton(QPainter& p, const QSizeF& size, bool pressed, const QPainterPath& glyph) {
  const QRectF circle = QRectF(QPointF(0, 0), size).adjusted(1, 1, -1, -1);
  if (pressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kBlue);
    p.drawEllipse(circle);
    p.fillPath(glyph, Qt::white);
  } else {
    p.setPen(QPen(palette::kBlue, 1.4));
    p.setBrush(Qt::white);
    p.drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
    p.fillPath(glyph, palette::kBlue);
  }
}

void call(QPainter& p, const QSizeF& size, bool pressed) {
  rowButton(p, size, pressed, glyphs::handset(QRectF(9.5, 9.5, 17, 17)));
}

void message(QPainter& p, const QSizeF& size, bool pressed) {
  QPainterPath bubble = glyphs::speechBubble(QRectF(9, 9.5, 18, 17));
  for (int i = 0; i < 3; ++i) {
    QPainterPath dot;
    dot.addEllipse(QPointF(13.5 + i * 4.5, 15.8), 1.25, 1.25);
    bubble = bubble.subtracted(dot);
  }
  rowButton(p, size, pressed, bubble);
}

void login(QPainter& p, const QSizeF& size, bool pressed) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 30));
  p.drawRoundedRect(QRectF(0, 1, size.width(), size.height() - 1), 6, 6);
  p.setBrush(pressed ? QColor(214, 228, 252) : QColor(Qt::white));
  p.drawRoundedRect(QRectF(0, 0, size.width(), size.height() - 1), 6, 6);
}

}  // namespace

void addButtons(Registry& registry) {
  registry[QStringLiteral("btn_back")] = {QSizeF(20, 34), back};
  registry[QStringLiteral("icon_call")] = {QSizeF(28, 28), callIcon};
  registry[QStringLiteral("btn_call_nor")] = {QSizeF(36, 36), [](QPainter& p, const QSizeF& s) { call(p, s, false); }};
  registry[QStringLiteral("btn_call_sel")] = {QSizeF(36, 36), [](QPainter& p, const QSizeF& s) { call(p, s, true); }};
  registry[QStringLiteral("btn_sms_nor")] = {QSizeF(36, 36),
                                             [](QPainter& p, const QSizeF& s) { message(p, s, false); }};
  registry[QStringLiteral("btn_sms_sel")] = {QSizeF(36, 36), [](QPainter& p, const QSizeF& s) { message(p, s, true); }};
  registry[QStringLiteral("btn_login_nor")] = {QSizeF(280, 44),
                                               [](QPainter& p, const QSizeF& s) { login(p, s, false); }};
  registry[QStringLiteral("btn_login_sel")] = {QSizeF(280, 44),
                                               [](QPainter& p, const QSizeF& s) { login(p, s, true); }};
}
