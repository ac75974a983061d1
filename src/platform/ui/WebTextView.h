#pragma once

#include <QTextDocument>
#include <functional>

#include "Control.h"

namespace ui {

// The page of a web view: a laid-out text document; a tap on an anchor reports its target.
class WebTextView : public Control {
  Q_OBJECT

 public:
  explicit WebTextView(std::function<void(const QUrl&)> linkTapped);

  QTextDocument* document() { return &document_; }
  // Lays the document out for a width; returns its height.
  double layOut(double width);
  QString anchorAt(const QPointF& point) const;
  // A link is chosen by the point tapped, which a key has not.
  bool takesKeyboardFocus() const override { return false; }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QTextDocument document_;
  std::function<void(const QUrl&)> linkTapped_;
};

}  // namespace ui
