// The registration screen's full-screen backgrounds, "bg_zc.png" (320 x 568) and
// "bg_zc_960.png" (320 x 480). Each carries the brand and a frame for the number field;
// the screen places its field and button over them (see resources/README.md).
#include <QPainter>

#include "Drawing.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Registry.h"

namespace {

struct Layout {
  double iconTop;
  double iconSize;
  double titleTop;
  double fieldFrameTop;  // the frame spans 56 points, around the field's two possible tops
};

void registration(QPainter& p, const QSizeF& size, const Layout& layout) {
  drawing::brandBackground(p, size);
  const QRectF icon((size.width() - layout.iconSize) / 2, layout.iconTop, layout.iconSize, layout.iconSize);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(icon.adjusted(-2.5, -2.5, 2.5, 2.5), layout.iconSize * 0.25, layout.iconSize * 0.25);
  drawing::appIcon(p, icon, true);
  drawing::text(p, QRectF(0, layout.titleTop, size.width(), 32), QStringLiteral("Nivora 来电提醒"),
                palette::font(22, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
  drawing::text(p, QRectF(0, layout.titleTop + 32, size.width(), 22), QStringLiteral("输入手机号码，开启关机来电提醒"),
                palette::font(14), QColor(255, 255, 255, 205), Qt::AlignHCenter | Qt::AlignTop);

  const QRectF frame(20, layout.fieldFrameTop, 280, 56);
  p.setPen(QPen(QColor(255, 255, 255, 110), 1));
  p.setBrush(QColor(255, 255, 255, 36));
  p.drawRoundedRect(frame, 8, 8);
  p.fillPath(glyphs::handset(QRectF(34, frame.center().y() - 10, 20, 20)), QColor(255, 255, 255, 220));
  p.fillRect(QRectF(64, frame.top() + 14, 1, frame.height() - 28), QColor(255, 255, 255, 90));
}

}  // namespace

void addRegistrationBackgrounds(Registry& registry) {
  registry[QStringLiteral("bg_zc")] = {QSizeF(320, 568), [](QPainter& p, const QSizeF& s) {
                                         registration(p, s, Layout{58, 64, 136, 196});
                                       }};
  registry[QStringLiteral("bg_zc_960")] = {QSizeF(320, 480), [](QPainter& p, const QSizeF& s) {
                                             registration(p, s, Layout{30, 48, 86, 146});
                                           }};
}
