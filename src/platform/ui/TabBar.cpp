#include "TabBar.h"

#include <QMouseEvent>
#include <QPainter>

#include "TabBarItem.h"

namespace ui {
namespace {

constexpr double kImageTop = 3;
constexpr double kTitleBottom = 2;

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
    if (item) connect(item, &TabBarItem::changed, this, [this] { update(); });
  }
  update();
}

void TabBar::setSelectedIndex(int index) {
  selected_ = index;
  update();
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
    if (!image.isNull()) {
      const QSizeF size = image.deviceIndependentSize();
      painter.drawImage(QRectF(slot.center().x() - size.width() / 2, kImageTop, size.width(), size.height()), image);
    }
    const auto state = selected ? TabBarItem::State::Selected : TabBarItem::State::Normal;
    painter.setFont(item->titleFont(state));
    painter.setPen(item->titleColor(state));
    painter.drawText(QRectF(slot.left(), 0, slot.width(), rect.height() - kTitleBottom),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, item->title());
  }
}

}  // namespace ui
