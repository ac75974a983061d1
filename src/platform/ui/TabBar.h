#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>

#include "View.h"

namespace ui {

class TabBarItem;

// The bar at the bottom of a tab container: one equal-width slot per item, the
// selection-indicator image behind the selected one, each item's image above its title.
class TabBar : public View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 49;

  TabBar();

  QImage backgroundImage() const { return background_; }
  void setBackgroundImage(const QImage& image);
  QImage selectionIndicatorImage() const { return indicator_; }
  void setSelectionIndicatorImage(const QImage& image);

  QList<TabBarItem*> items() const;
  int selectedIndex() const { return selected_; }
  // The slot of an item, in the bar's coordinates.
  QRectF itemRect(int index) const;

  // Kit plumbing for the tab container.
  void setItems(const QList<TabBarItem*>& items);
  void setSelectedIndex(int index);
  void setTapHandler(std::function<void(int)> handler) { tapped_ = std::move(handler); }
  // What a tap on the item does (a screen reader's press of its tab).
  void tapItemAtIndex(int index) {
    if (tapped_ && index >= 0 && index < items_.size()) tapped_(index);
  }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int indexAt(const QPointF& point) const;

  QImage background_;
  QImage indicator_;
  QList<QPointer<TabBarItem>> items_;
  int selected_ = -1;
  int pressed_ = -1;
  std::function<void(int)> tapped_;
};

}  // namespace ui
