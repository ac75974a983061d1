#include "RecordSearchBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextField.h"

namespace {

const QColor kBarColour(201, 201, 206);
const QColor kGlyphColour(142, 142, 147);
constexpr double kMargin = 8;
constexpr double kFieldHeight = 28;
constexpr double kGlyphWidth = 26;  // the magnifier's room at the field's left
constexpr double kClearWidth = 28;  // the clear button's room at its right

// The field: its text starts after the magnifier and ends before the clear button.
class SearchTextField : public ui::TextField {
 public:
  explicit SearchTextField(const QRectF& frame) : ui::TextField(frame) {}

  QRectF textRectForBounds(const QRectF& bounds) const override {
    return bounds.adjusted(kGlyphWidth, 0, -kClearWidth, 0);
  }

 protected:
  // Escape gives the whole list back, as a desktop's search field does.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) setText(QString());
    ui::TextField::keyPressEvent(event);
  }
  void draw(QPainter& painter, const QRectF& rect) override {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kGlyphColour, 1.5));
    const QPointF centre(rect.left() + 12, rect.center().y() - 1);
    painter.drawEllipse(centre, 4.5, 4.5);
    painter.drawLine(centre + QPointF(3.3, 3.3), centre + QPointF(7, 7));
    painter.restore();
    ui::TextField::draw(painter, rect);
  }
};

// A grey disc with a white cross.
class ClearTextButton : public ui::Control {
 public:
  explicit ClearTextButton(const QRectF& frame) : ui::Control(frame) {}

 protected:
  void draw(QPainter& painter, const QRectF& rect) override {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(176, 176, 182));
    painter.drawEllipse(centre, 7, 7);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, 3));
    painter.drawLine(centre + QPointF(-3, 3), centre + QPointF(3, -3));
    painter.restore();
  }
};

}  // namespace

const QString RecordSearchBar::placeholder = QStringLiteral("搜索姓名或号码");

RecordSearchBar::RecordSearchBar(double width) : ui::View(QRectF(0, 0, width, kHeight)) {
  setBackgroundColor(kBarColour);
  field_ = new SearchTextField(QRectF());
  field_->setBackgroundColor(Qt::white);
  field_->setCornerRadius(5);
  field_->setFont(ui::Font::system(14));
  field_->setPlaceholder(placeholder);
  addSubview(field_);

  clearButton_ = new ClearTextButton(QRectF());
  clearButton_->setHidden(true);
  clearButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) { field_->setText(QString()); });
  field_->addSubview(clearButton_);

  // Return ends the search's typing and keeps its filter, as the handset's search key does.
  field_->addAction(ui::Control::Event::EditingDidEndOnExit, [this](ui::Control*) { field_->resignFirstResponder(); });
  field_->addAction(ui::Control::Event::EditingDidBegin, [this](ui::Control*) { emit editingDidBegin(); });
  field_->addAction(ui::Control::Event::EditingDidEnd, [this](ui::Control*) { emit editingDidEnd(); });
  field_->addAction(ui::Control::Event::EditingChanged, [this](ui::Control*) {
    clearButton_->setHidden(field_->text().isEmpty());
    emit textChanged(field_->text());
  });
  layoutSubviews();
}

QString RecordSearchBar::text() const { return field_->text(); }

void RecordSearchBar::layoutSubviews() {
  const QRectF fieldFrame(kMargin, (kHeight - kFieldHeight) / 2, frame().width() - 2 * kMargin, kFieldHeight);
  field_->setFrame(fieldFrame);
  clearButton_->setFrame(QRectF(fieldFrame.width() - kClearWidth, 0, kClearWidth, kFieldHeight));
}
