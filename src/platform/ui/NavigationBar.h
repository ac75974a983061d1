#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <functional>

#include "View.h"

namespace ui {

class Button;
class Label;
class NavigationItem;

// The bar of a navigation container: background image (stretched over the whole bar,
// including the 20 points under a status bar that lies over the content), and the top
// screen's item: title view or title, left item or back button, right item.
class NavigationBar : public View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 44;

  NavigationBar();

  QImage backgroundImage() const { return background_; }
  void setBackgroundImage(const QImage& image);
  QColor tintColor() const { return tint_; }
  void setTintColor(const QColor& color);

  // Kit plumbing for the navigation container.
  void setTopInset(double inset);
  void showItem(NavigationItem* item, std::function<void()> back);
  Button* rightButton() const { return rightButton_; }
  Button* leftButton() const { return leftButton_; }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;
  void layoutSubviews() override;

 private:
  void rebuild();
  Button* makeButton(const QString& title, bool done, const QColor& tint);

  QImage background_;
  QColor tint_;
  double topInset_ = 0;
  QPointer<NavigationItem> item_;
  QMetaObject::Connection itemChanged_;
  std::function<void()> back_;
  Label* titleLabel_ = nullptr;
  QPointer<View> titleView_;
  QPointer<View> leftView_;
  QPointer<View> rightView_;
  Button* leftButton_ = nullptr;
  Button* rightButton_ = nullptr;
};

}  // namespace ui
