#include "TabBarItem.h"

#include "Font.h"

namespace ui {

TabBarItem::TabBarItem(const QString& title, const QImage& image, const QImage& selectedImage)
    : title_(title),
      image_(image),
      selectedImage_(selectedImage),
      normalFont_(Font::system(10)),
      selectedFont_(Font::system(10)) {}

void TabBarItem::setTitle(const QString& title) {
  title_ = title;
  emit changed();
}

void TabBarItem::setBadgeValue(const QString& value) {
  if (value == badgeValue_) return;
  badgeValue_ = value;
  emit changed();
}

void TabBarItem::setAccessibilityBadgeText(const QString& text) {
  if (text == accessibilityBadgeText_) return;
  accessibilityBadgeText_ = text;
  emit changed();
}

void TabBarItem::setFinishedSelectedImage(const QImage& selected, const QImage& unselected) {
  selectedImage_ = selected;
  image_ = unselected;
  emit changed();
}

void TabBarItem::setTitleTextAttributes(const QColor& color, const QFont& font, State state) {
  if (state == State::Selected) {
    selectedColor_ = color;
    selectedFont_ = font;
  } else {
    normalColor_ = color;
    normalFont_ = font;
  }
  emit changed();
}

}  // namespace ui
