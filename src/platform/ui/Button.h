#pragma once

#include <QFont>
#include <QImage>
#include <QMap>

#include "Control.h"

namespace ui {

// A button: per state a background image (stretched over the button), an image and a title
// with its colour; what a state lacks it takes from the normal state. Without a highlighted
// image the pressed button darkens its images; a disabled one pales them, as the handset's
// custom buttons do.
class Button : public Control {
  Q_OBJECT

 public:
  enum class State { Normal, Highlighted, Disabled, Selected };

  explicit Button(const QRectF& frame = QRectF());

  void setTitle(const QString& title, State state = State::Normal);
  QString title(State state = State::Normal) const;
  QString currentTitle() const;
  void setTitleColor(const QColor& color, State state = State::Normal);
  QColor titleColor(State state = State::Normal) const;
  void setImage(const QImage& image, State state = State::Normal);
  QImage image(State state = State::Normal) const;
  void setBackgroundImage(const QImage& image, State state = State::Normal);
  QImage backgroundImage(State state = State::Normal) const;
  QFont titleFont() const { return font_; }
  void setTitleFont(const QFont& font);

  State state() const;

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  template <typename T>
  T lookup(const QMap<State, T>& table, bool (*present)(const T&)) const;

  QMap<State, QString> titles_;
  QMap<State, QColor> titleColors_;
  QMap<State, QImage> images_;
  QMap<State, QImage> backgrounds_;
  QFont font_;
};

}  // namespace ui
