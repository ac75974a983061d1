#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>

namespace ui {

// The item of a screen in the tab bar: title, normal and selected image (always drawn in
// their own colours), title colour and font per state.
class TabBarItem : public QObject {
  Q_OBJECT

 public:
  enum class State { Normal, Selected };

  TabBarItem(const QString& title, const QImage& image, const QImage& selectedImage);

  QString title() const { return title_; }
  void setTitle(const QString& title);
  QImage image() const { return image_; }
  QImage selectedImage() const { return selectedImage_; }
  // The older two-image form; the same images as the constructor's.
  void setFinishedSelectedImage(const QImage& selected, const QImage& unselected);

  void setTitleTextAttributes(const QColor& color, const QFont& font, State state);
  QColor titleColor(State state) const { return state == State::Selected ? selectedColor_ : normalColor_; }
  QFont titleFont(State state) const { return state == State::Selected ? selectedFont_ : normalFont_; }

  // The text of the red badge at the top right of the image ("3"); "" shows none.
  QString badgeValue() const { return badgeValue_; }
  void setBadgeValue(const QString& value);
  // What a screen reader says of the badge ("3 个未接来电"); "" reads the badge's own text.
  QString accessibilityBadgeText() const { return accessibilityBadgeText_; }
  void setAccessibilityBadgeText(const QString& text);

 signals:
  void changed();

 private:
  QString title_;
  QString badgeValue_;
  QString accessibilityBadgeText_;
  QImage image_;
  QImage selectedImage_;
  QColor normalColor_ = QColor(146, 146, 146);
  QColor selectedColor_ = QColor(0, 122, 255);
  QFont normalFont_;
  QFont selectedFont_;
};

}  // namespace ui
