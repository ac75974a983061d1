#include "TabBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "Font.h"
#include "TabBarItem.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

constexpr double kImageTop = 3;
constexpr double kTitleBottom = 2;
// The badge: a red pill of the handsets' size, its centre a little inside the image's top
// right corner, with a white rim that parts it from the image.
constexpr double kBadgeHeight = 18;
constexpr double kBadgePadding = 5;
constexpr double kBadgeRim = 1.5;
constexpr double kBadgeInset = 4;
const QColor kBadgeColor(255, 59, 48);

void drawBadge(QPainter& painter, const QString& text, const QPointF& imageTopRight) {
  QFont font = Font::system(13);
  painter.setFont(font);
  const double textWidth = painter.fontMetrics().horizontalAdvance(text);
  const double width = std::max(kBadgeHeight, textWidth + 2 * kBadgePadding);
  const QRectF pill(imageTopRight.x() - kBadgeInset - width / 2 + kBadgeHeight / 2,
                    std::max(1.0, imageTopRight.y() - kBadgeHeight / 2 + kBadgeInset), width, kBadgeHeight);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, kBadgeRim));
  painter.setBrush(kBadgeColor);
  painter.drawRoundedRect(pill, kBadgeHeight / 2, kBadgeHeight / 2);
  painter.setPen(Qt::white);
  painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, text);
  painter.restore();
}

}  // namespace

TabBar::TabBar() : View(QRectF(0, 0, 320, kHeight)) {}

void TabBar::setBackgroundImage(const QImage& image) {
  background_ = image;
  update();
}

void TabBar::setSelectionIndicatorImage(const QImage& image) {
  indicator_ = image;
  update();
}

QList<TabBarItem*> TabBar::items() const {
  QList<TabBarItem*> items;
  for (const auto& item : items_) {
    if (item) items.append(item);
  }
  return items;
}

void TabBar::setItems(const QList<TabBarItem*>& items) {
  for (const auto& item : items_) {
    if (item) disconnect(item, nullptr, this, nullptr);
  }
  items_.clear();
  for (TabBarItem* item : items) {
    items_.append(item);
    if (item)
      connect(item, &TabBarItem::changed, this, [this] {
        update();
        accessibility::tabsChanged(this);
      });
  }
  update();
  accessibility::tabsChanged(this);
}

void TabBar::setSelectedIndex(int index) {
  selected_ = index;
  update();
  accessibility::tabsChanged(this);
}

QRectF TabBar::itemRect(int index) const {
  if (items_.isEmpty()) return QRectF();
  const double width = frame().width() / items_.size();
  return QRectF(index * width, 0, width, frame().height());
}

int TabBar::indexAt(const QPointF& point) const {
  for (int i = 0; i < items_.size(); ++i) {
    if (itemRect(i).contains(point)) return i;
  }
  return -1;
}

void TabBar::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position()) : -1;
}

void TabBar::mouseReleaseEvent(QMouseEvent* event) {
  const int index = indexAt(event->position());
  const bool tap = index >= 0 && index == pressed_;
  pressed_ = -1;
  if (tap && tapped_) tapped_(index);
}

void TabBar::draw(QPainter& painter, const QRectF& rect) {
  if (!background_.isNull()) {
    painter.drawImage(rect, background_);
  } else {
    painter.fillRect(rect, QColor(247, 247, 247));
  }
  painter.fillRect(QRectF(0, 0, rect.width(), 0.5), QColor(0, 0, 0, 77));
  for (int i = 0; i < items_.size(); ++i) {
    TabBarItem* item = items_[i];
    if (!item) continue;
    const QRectF slot = itemRect(i);
    const bool selected = i == selected_;
    if (selected && !indicator_.isNull()) painter.drawImage(slot.adjusted(0, 0.5, 0, 0), indicator_);
    const QImage image = selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
    const QSizeF size = image.isNull() ? QSizeF(0, 0) : image.deviceIndependentSize();
    const QRectF imageRect(slot.center().x() - size.width() / 2, kImageTop, size.width(), size.height());
    if (!image.isNull()) painter.drawImage(imageRect, image);
    const auto state = selected ? TabBarItem::State::Selected : TabBarItem::State::Normal;
    painter.setFont(item->titleFont(state));
    painter.setPen(item->titleColor(state));
    painter.drawText(QRectF(slot.left(), 0, slot.width(), rect.height() - kTitleBottom),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, item->title());
    // Over the title, as over everything else in the slot.
    if (!item->badgeValue().isEmpty()) drawBadge(painter, item->badgeValue(), imageRect.topRight());
  }
}

}  // namespace ui
