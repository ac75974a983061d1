#pragma once

#include <QFont>

#include "Control.h"
#include "Label.h"

class QLineEdit;

namespace ui {

class FieldEditor;

// A one-line text field: the text is edited in editingRectForBounds() and shown in
// textRectForBounds() otherwise; while the text is empty drawPlaceholderInRect() draws the
// placeholder in placeholderRectForBounds(). Subclasses override those four to change the
// insets and the placeholder's look. Key presses sent to the field reach its editor, each
// once. Sends EditingChanged whenever the text changes and EditingDidEndOnExit when Return
// (or Enter) is pressed in it, its return action; Escape takes the keyboard away; Tab and
// Shift+Tab go on through the stops of KeyboardFocus, as from any control. There is no
// on-screen keyboard. The Qt editor is made when the field is first
// needed (the keyboard, a key, a text, editor()): until then the field takes the keyboard
// itself and has nothing to show but its placeholder, so a screen's fields cost no text
// layout before its first frame. EditingDidBegin and EditingDidEnd are sent as the editor
// gains and loses the keyboard, not when only the field's window goes to the back.
class TextField : public Control {
  Q_OBJECT

 public:
  explicit TextField(const QRectF& frame = QRectF());

  QString text() const;
  void setText(const QString& text);
  QString placeholder() const { return placeholder_; }
  void setPlaceholder(const QString& placeholder);
  QFont font() const { return font_; }
  void setFont(const QFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  void setTextAlignment(TextAlignment alignment);

  bool becomeFirstResponder();
  bool resignFirstResponder();
  bool isFirstResponder() const;
  // The Qt editor inside, made now if it was not.
  QLineEdit* editor() const;

  virtual QRectF textRectForBounds(const QRectF& bounds) const { return bounds; }
  virtual QRectF editingRectForBounds(const QRectF& bounds) const { return textRectForBounds(bounds); }
  virtual QRectF placeholderRectForBounds(const QRectF& bounds) const { return textRectForBounds(bounds); }
  virtual void drawPlaceholderInRect(QPainter& painter, const QRectF& rect);

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;
  void layoutSubviews() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Places the editor by the (possibly overridden) rectangles once the field is on screen.
  void showEvent(QShowEvent* event) override;

 private:
  void placeEditor();
  FieldEditor& madeEditor() const;

  mutable FieldEditor* editor_ = nullptr;  // made by madeEditor()
  QString placeholder_;
  QFont font_;
  QColor textColor_ = Qt::black;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace ui
