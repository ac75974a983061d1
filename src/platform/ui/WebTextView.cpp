#include "WebTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QUrl>

#include "Font.h"

namespace ui {

WebTextView::WebTextView(std::function<void(const QUrl&)> linkTapped) : linkTapped_(std::move(linkTapped)) {
  document_.setDefaultFont(Font::system(15));
  document_.setDocumentMargin(10);
  document_.setDefaultStyleSheet(QStringLiteral("a { color: #007aff; text-decoration: underline; }"));
  addAction(Event::TouchUpInside, [this](Control*) {
    const QString anchor = anchorAt(lastTouchPoint());
    if (!anchor.isEmpty() && linkTapped_) linkTapped_(QUrl::fromEncoded(anchor.toUtf8()));
  });
}

double WebTextView::layOut(double width) {
  document_.setTextWidth(width);
  return document_.size().height();
}

QString WebTextView::anchorAt(const QPointF& point) const { return document_.documentLayout()->anchorAt(point); }

void WebTextView::draw(QPainter& painter, const QRectF& rect) {
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, QColor(51, 51, 51));
  context.clip = rect;
  document_.documentLayout()->draw(&painter, context);
}

}  // namespace ui
