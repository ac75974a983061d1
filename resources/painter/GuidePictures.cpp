// The set-up guide's pictures, each for tall screens (320 x 568) and for 480-point screens
// ("_960"): "bg_ydy_2" explains the service before the address-book request, "bg_ydy_1"
// shows how to dial the "Nivora" contact's entries once it exists, "bg_ydy_3" gives the
// two control strings to dial by hand when access was refused. The bottom 80 points (72 on
// 480-point screens) of each picture stay plain for the guide's button. The top 20 points
// lie under the status bar from system 7 on, whose text is dark or light (light once the
// about screen has been shown): they are a strip in the navigation bar's colours, which
// both read on.
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "BuildSettings.h"
#include "Drawing.h"
#include "Glyphs.h"
#include "Palette.h"
#include "Registry.h"

namespace {

const QColor kAmber(245, 150, 40);
const QColor kTint(232, 241, 255);
const QColor kNote(140, 150, 168);

QString activation() {
  return QStringLiteral("**62*") + QString::fromLatin1(build_settings::ForwardingNumber) + QLatin1Char('#');
}
QString erasure() { return QStringLiteral("##62#"); }

// A page being laid out from the top down.
struct Page {
  QPainter& p;
  QSizeF size;
  bool compact;
  double y = 0;

  double s(double tall, double short_) const { return compact ? short_ : tall; }
  double left() const { return 20; }
  double width() const { return size.width() - 40; }
};

constexpr double kStatusBarStrip = 20;

void background(Page& page) {
  drawing::verticalGradient(page.p, QRectF(QPointF(0, 0), page.size), palette::kPaper, Qt::white);
  // The top of the navigation bar's gradient (64 points from kBlueLight to kBlue).
  const QColor stripBottom((palette::kBlueLight.red() * 44 + palette::kBlue.red() * 20) / 64,
                           (palette::kBlueLight.green() * 44 + palette::kBlue.green() * 20) / 64,
                           (palette::kBlueLight.blue() * 44 + palette::kBlue.blue() * 20) / 64);
  drawing::verticalGradient(page.p, QRectF(0, 0, page.size.width(), kStatusBarStrip), palette::kBlueLight, stripBottom);
}

void header(Page& page, const QString& step, const QColor& stepColor, const QString& title, const QString& subtitle) {
  page.y = kStatusBarStrip + page.s(16, 8);
  const double radius = page.s(16, 14);
  drawing::badge(page.p, QPointF(page.size.width() / 2, page.y + radius), radius, stepColor, step);
  page.y += 2 * radius + page.s(12, 8);
  page.y += drawing::text(page.p, QRectF(0, page.y, page.size.width(), 40), title, palette::font(page.s(22, 20), true),
                          palette::kInk, Qt::AlignHCenter | Qt::AlignTop);
  page.y += page.s(6, 3);
  page.y +=
      drawing::text(page.p, QRectF(30, page.y, page.size.width() - 60, 60), subtitle, palette::font(page.s(14, 13)),
                    palette::kSlate, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
  page.y += page.s(20, 12);
}

void roundIcon(QPainter& p, const QPointF& centre, double radius, const QColor& fill) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(centre, radius, radius);
  p.restore();
}

void handsetIn(QPainter& p, const QPointF& centre, double size, const QColor& color) {
  p.fillPath(glyphs::handset(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size)), color);
}

// The three steps of the service: unreachable phone, forwarded call, list of missed calls.
void serviceFlow(Page& page) {
  QPainter& p = page.p;
  const double rowHeight = page.s(56, 48);
  const QRectF box(page.left(), page.y, page.width(), 3 * rowHeight + page.s(20, 12));
  drawing::card(p, box, 12, Qt::white);
  const double radius = page.s(19, 16);
  const double iconX = box.left() + 18 + radius;
  struct Row {
    QString title;
    QString detail;
  };
  const Row rows[] = {
      {QStringLiteral("手机关机或不在服务区"), QStringLiteral("来电无法接通")},
      {QStringLiteral("来电转移到 Nivora"), QStringLiteral("由运营商的呼叫转移完成")},
      {QStringLiteral("开机后查看提醒列表"), QStringLiteral("谁来过电话、什么时候打来")},
  };
  for (int i = 0; i < 3; ++i) {
    const double centreY = box.top() + page.s(10, 6) + rowHeight * i + rowHeight / 2;
    const QPointF centre(iconX, centreY);
    if (i < 2) {
      p.setPen(QPen(palette::kRule, 2, Qt::DotLine));
      p.drawLine(QPointF(iconX, centreY + radius + 2), QPointF(iconX, centreY + rowHeight - radius - 2));
    }
    if (i == 0) {
      roundIcon(p, centre, radius, QColor(236, 239, 245));
      handsetIn(p, centre, radius * 1.05, palette::kSlate);
      p.setPen(QPen(palette::kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(centre + QPointF(-radius * 0.55, -radius * 0.55), centre + QPointF(radius * 0.55, radius * 0.55));
    } else if (i == 1) {
      roundIcon(p, centre, radius, palette::kBlue);
      QPainterPath arrow;
      const double a = radius * 0.5;
      arrow.moveTo(centre + QPointF(-a, a * 0.4));
      arrow.quadTo(centre + QPointF(-a * 0.6, -a * 0.6), centre + QPointF(a * 0.5, -a * 0.5));
      p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPath(arrow);
      QPainterPath head;
      head.moveTo(centre + QPointF(a * 0.1, -a * 1.0));
      head.lineTo(centre + QPointF(a * 0.95, -a * 0.5));
      head.lineTo(centre + QPointF(a * 0.2, -a * 0.0));
      p.setBrush(Qt::white);
      p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(head);
    } else {
      roundIcon(p, centre, radius, kTint);
      for (int line = 0; line < 3; ++line) {
        const double ly = centreY - radius * 0.42 + line * radius * 0.42;
        p.setPen(Qt::NoPen);
        p.setBrush(line == 0 ? palette::kRed : palette::kBlue);
        p.drawEllipse(QPointF(iconX - radius * 0.42, ly), 2, 2);
        p.setPen(QPen(palette::kBlue, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(iconX - radius * 0.18, ly), QPointF(iconX + radius * 0.5, ly));
      }
    }
    const double textLeft = iconX + radius + 14;
    drawing::text(p, QRectF(textLeft, centreY - page.s(20, 17), box.right() - textLeft - 10, 22), rows[i].title,
                  palette::font(page.s(16, 15), true), palette::kInk);
    drawing::text(p, QRectF(textLeft, centreY + page.s(2, 1), box.right() - textLeft - 10, 20), rows[i].detail,
                  palette::font(page.s(13, 12)), palette::kSlate);
  }
  page.y = box.bottom() + page.s(18, 12);
}

// A tinted box with a bold lead and a text.
void notice(Page& page, const QString& lead, const QString& text) {
  QPainter& p = page.p;
  const QFont body = palette::font(page.s(14, 13));
  const double inner = page.width() - 32;
  const double leadHeight = QFontMetricsF(palette::font(page.s(15, 14), true)).height();
  const QRectF measured = QFontMetricsF(body).boundingRect(QRectF(0, 0, inner, 400), Qt::TextWordWrap, text);
  const QRectF box(page.left(), page.y, page.width(), 16 + leadHeight + 4 + measured.height() + 14);
  p.setPen(Qt::NoPen);
  p.setBrush(kTint);
  p.drawRoundedRect(box, 10, 10);
  drawing::text(p, QRectF(box.left() + 16, box.top() + 14, inner, leadHeight), lead,
                palette::font(page.s(15, 14), true), palette::kBlue);
  drawing::text(p, QRectF(box.left() + 16, box.top() + 14 + leadHeight + 4, inner, measured.height() + 4), text, body,
                palette::kInk);
  page.y = box.bottom() + page.s(14, 10);
}

// One phone entry of the contact card: label above, number below, round call button.
void entry(Page& page, const QRectF& row, const QString& label, const QString& number, bool highlighted) {
  QPainter& p = page.p;
  if (highlighted) p.fillRect(row, kTint);
  drawing::text(p, QRectF(row.left() + 16, row.top() + page.s(8, 6), row.width() - 80, 18), label,
                palette::font(page.s(13, 12)), palette::kBlue);
  drawing::text(p, QRectF(row.left() + 16, row.top() + page.s(26, 23), row.width() - 80, 24), number,
                palette::font(page.s(18, 16), true), palette::kInk);
  const QPointF button(row.right() - 34, row.center().y());
  const double radius = page.s(17, 15);
  roundIcon(p, button, radius, highlighted ? palette::kGreen : QColor(200, 206, 216));
  handsetIn(p, button, radius * 1.1, Qt::white);
}

// The address book's card of the "Nivora" contact with its two entries, the first tapped.
void contactCard(Page& page) {
  QPainter& p = page.p;
  const double top = page.y;
  const double headHeight = page.s(64, 54);
  const double rowHeight = page.s(58, 50);
  const QRectF box(page.left(), top, page.width(), headHeight + 2 * rowHeight);
  drawing::card(p, box, 12, Qt::white);
  const double avatar = page.s(23, 19);
  const QPointF avatarCentre(box.left() + 16 + avatar, top + headHeight / 2);
  drawing::badge(p, avatarCentre, avatar, palette::kBlue, QStringLiteral("N"));
  const double nameLeft = avatarCentre.x() + avatar + 12;
  drawing::text(p, QRectF(nameLeft, top, 180, headHeight), QStringLiteral("Nivora"),
                palette::font(page.s(20, 18), true), palette::kInk, Qt::AlignLeft | Qt::AlignVCenter);
  p.fillRect(QRectF(box.left(), top + headHeight, box.width(), 0.8), palette::kRule);
  const QRectF first(box.left(), top + headHeight + 0.8, box.width(), rowHeight - 0.8);
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(box, 12, 12);
  p.setClipPath(clip);
  entry(page, first, QStringLiteral("激活提醒功能"), activation(), true);
  p.fillRect(QRectF(box.left() + 16, first.bottom(), box.width() - 16, 0.8), palette::kRule);
  entry(page, QRectF(box.left(), first.bottom() + 0.8, box.width(), rowHeight - 0.8), QStringLiteral("关闭提醒功能"),
        erasure(), false);
  p.restore();

  // The tap on the first entry's call button, with its caption.
  const QPointF tap(first.right() - 34, first.center().y());
  p.setBrush(Qt::NoBrush);
  for (int ring = 1; ring <= 2; ++ring) {
    p.setPen(QPen(QColor(52, 186, 110, 150 - ring * 50), 2));
    p.drawEllipse(tap, page.s(17, 15) + ring * 6, page.s(17, 15) + ring * 6);
  }
  const QString caption = QStringLiteral("点此拨号开启");
  const QFont captionFont = palette::font(page.s(13, 12), true);
  const double captionWidth = QFontMetricsF(captionFont).horizontalAdvance(caption) + 20;
  const QRectF bubble(tap.x() - captionWidth + 16, first.top() - page.s(30, 26), captionWidth, page.s(26, 23));
  p.setPen(Qt::NoPen);
  p.setBrush(palette::kGreen);
  p.drawRoundedRect(bubble, 6, 6);
  QPainterPath pointer;
  pointer.moveTo(bubble.right() - 24, bubble.bottom() - 0.5);
  pointer.lineTo(bubble.right() - 16, bubble.bottom() + 7);
  pointer.lineTo(bubble.right() - 10, bubble.bottom() - 0.5);
  p.drawPath(pointer);
  drawing::text(p, bubble, caption, captionFont, Qt::white, Qt::AlignCenter);
  page.y = box.bottom() + page.s(18, 12);
}

// Numbered steps in a column.
void steps(Page& page, const QStringList& lines) {
  QPainter& p = page.p;
  const QFont body = palette::font(page.s(14, 13));
  const double textLeft = page.left() + 30;
  const double textWidth = page.size.width() - textLeft - 20;
  for (int i = 0; i < lines.size(); ++i) {
    const double used =
        QFontMetricsF(body).boundingRect(QRectF(0, 0, textWidth, 200), Qt::TextWordWrap, lines[i]).height();
    drawing::badge(p, QPointF(page.left() + 10, page.y + 10), 10, palette::kBlue, QString::number(i + 1));
    drawing::text(p, QRectF(textLeft, page.y, textWidth, used + 4), lines[i], body, palette::kInk);
    page.y += std::max(22.0, used) + page.s(10, 6);
  }
}

void footnote(Page& page, const QString& text) {
  drawing::text(page.p, QRectF(30, page.y, page.size.width() - 60, 60), text, palette::font(page.s(12, 11)), kNote,
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

// A box with a control string to dial by hand.
void dialBox(Page& page, const QString& lead, const QString& number, const QColor& accent) {
  QPainter& p = page.p;
  const QRectF box(page.left(), page.y, page.width(), page.s(70, 60));
  drawing::card(p, box, 12, Qt::white);
  p.fillRect(QRectF(box.left(), box.top() + 12, 4, box.height() - 24), accent);
  drawing::text(p, QRectF(box.left() + 18, box.top() + page.s(10, 8), box.width() - 90, 20), lead,
                palette::font(page.s(14, 13)), palette::kSlate);
  // The number in the largest size that fits beside the button (forwarding numbers differ in length).
  const double room = box.width() - 90;
  double size = page.s(23, 20);
  while (size > 12 && QFontMetricsF(palette::font(size, true)).horizontalAdvance(number) > room) size -= 1;
  drawing::text(p, QRectF(box.left() + 18, box.top() + page.s(30, 27), room, 32), number, palette::font(size, true),
                palette::kInk);
  const QPointF button(box.right() - 36, box.center().y());
  roundIcon(p, button, page.s(19, 16), accent);
  handsetIn(p, button, page.s(21, 18), Qt::white);
  page.y = box.bottom() + page.s(12, 8);
}

void introduction(QPainter& p, const QSizeF& size) {
  Page page{p, size, size.height() <= 480};
  background(page);
  header(page, QStringLiteral("1"), palette::kBlue, QStringLiteral("开启来电提醒"),
         QStringLiteral("手机关机、没信号时的来电\nNivora 帮您记下来"));
  serviceFlow(page);
  notice(page, QStringLiteral("只需设置一次"),
         QStringLiteral("下一步将在通讯录中添加联系人「Nivora」，请允许访问通讯录。"));
}

void accessGranted(QPainter& p, const QSizeF& size) {
  Page page{p, size, size.height() <= 480};
  background(page);
  header(page, QStringLiteral("2"), palette::kBlue, QStringLiteral("拨号开启提醒"),
         QStringLiteral("通讯录中已添加联系人「Nivora」"));
  page.y += page.s(14, 12);
  contactCard(page);
  steps(page, {QStringLiteral("打开通讯录，找到联系人「Nivora」"), QStringLiteral("拨打「激活提醒功能」即可开启"),
               QStringLiteral("想关闭时，拨打「关闭提醒功能」")});
  footnote(page, QStringLiteral("呼叫转移由运营商提供，资费以运营商为准"));
}

void accessRefused(QPainter& p, const QSizeF& size) {
  Page page{p, size, size.height() <= 480};
  background(page);
  header(page, QStringLiteral("!"), kAmber, QStringLiteral("手动拨号开启提醒"),
         QStringLiteral("未获得通讯录权限，请手动拨号"));
  dialBox(page, QStringLiteral("开启提醒，请拨打"), activation(), palette::kGreen);
  dialBox(page, QStringLiteral("关闭提醒，请拨打"), erasure(), palette::kSlate);
  page.y += page.s(6, 2);
  steps(page, {QStringLiteral("打开手机的拨号键盘"), QStringLiteral("输入上面的号码，按拨号键拨出"),
               QStringLiteral("提示设置成功即已开启")});
  footnote(page, QStringLiteral("也可在系统设置中允许 Nivora 访问通讯录"));
}

}  // namespace

void addGuidePictures(Registry& registry) {
  const QSizeF tall(320, 568);
  const QSizeF short_(320, 480);
  registry[QStringLiteral("bg_ydy_2")] = {tall, introduction};
  registry[QStringLiteral("bg_ydy_2_960")] = {short_, introduction};
  registry[QStringLiteral("bg_ydy_1")] = {tall, accessGranted};
  registry[QStringLiteral("bg_ydy_1_960")] = {short_, accessGranted};
  registry[QStringLiteral("bg_ydy_3")] = {tall, accessRefused};
  registry[QStringLiteral("bg_ydy_3_960")] = {short_, accessRefused};
}
