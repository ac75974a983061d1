#include "TableViewCell.h"

#include <QPainter>

#include "Animation.h"
#include "Button.h"
#include "EditingDeleteControl.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "TableView.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

constexpr double kMargin = 15;
constexpr double kEditingDuration = 0.3;
const QColor kHighlight(217, 217, 217);

}  // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier)
    : View(QRectF(0, 0, 320, 44)),
      reuseIdentifier_(reuseIdentifier),
      highlightAnimator_(this, [this](const QVariant& value) {
        highlight_ = value.toDouble();
        update();
      }) {
  setBackgroundColor(Qt::white);
  contentView_ = new View(bounds());
  addSubview(contentView_);

  editingControl_ = new EditingDeleteControl;
  editingControl_->setHidden(true);
  editingControl_->addAction(Control::Event::TouchUpInside, [this](Control*) {
    if (TableView* table = tableView()) table->editingControlTapped(this);
  });
  addSubview(editingControl_);

  deleteButton_ = new Button;
  deleteButton_->setBackgroundColor(QColor(255, 59, 48));
  deleteButton_->setTitle(QStringLiteral("删除"));
  deleteButton_->setTitleColor(Qt::white);
  deleteButton_->setTitleFont(Font::system(17));
  deleteButton_->setHidden(true);
  deleteButton_->addAction(Control::Event::TouchUpInside, [this](Control*) {
    if (TableView* table = tableView()) table->deleteButtonTapped(this);
  });
  addSubview(deleteButton_);
}

TableViewCell::~TableViewCell() { highlightAnimator_.stop(); }

TableView* TableViewCell::tableView() const { return qobject_cast<TableView*>(parentWidget()); }

Label* TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = new Label;
    textLabel_->setFont(Font::system(18));
    contentView_->addSubview(textLabel_);
    layoutDefaultContent();
  }
  return textLabel_;
}

ImageView* TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = new ImageView;
    contentView_->addSubview(imageView_);
    layoutDefaultContent();
  }
  return imageView_;
}

void TableViewCell::setAccessoryView(View* view) {
  if (view == accessoryView_) return;
  delete accessoryView_.data();
  accessoryView_ = view;
  if (view) addSubview(view);
  layoutContent();
}

void TableViewCell::setSelected(bool selected, bool animated) {
  const bool changed = selected != selected_;
  selected_ = selected;
  const double target = selected && selectionStyle_ != SelectionStyle::None ? 1 : 0;
  Animation::animate(animated ? kEditingDuration : 0, [&] { highlightAnimator_.change(highlight_, target); });
  if (changed) accessibility::selectionChanged(this);
}

void TableViewCell::setEditing(bool editing, bool showsControl, bool animated) {
  if (editing == editing_ && showsControl == showsControl_) return;
  editing_ = editing;
  showsControl_ = showsControl;
  if (!editing) reveal_ = 0;
  Animation::animate(animated ? kEditingDuration : 0, [this] { layoutContent(); });
}

double TableViewCell::deleteButtonWidth() const {
  return std::max(
      74.0, Font::measure(deleteButton_->currentTitle(), deleteButton_->titleFont(), QSizeF(), false).width() + 30);
}

void TableViewCell::setDeleteTitle(const QString& title) { deleteButton_->setTitle(title); }

void TableViewCell::setDeleteReveal(double width, bool animated) {
  reveal_ = std::max(0.0, width);
  editingControl_->setTurned(reveal_ > 0);
  Animation::animate(animated ? kEditingDuration : 0, [this] { layoutContent(); });
}

void TableViewCell::setSeparator(bool visible, double leftInset, const QColor& color) {
  separatorVisible_ = visible;
  separatorInset_ = leftInset;
  separatorColor_ = color;
  update();
}

void TableViewCell::resetForReuse() {
  setSelected(false, false);
  setEditing(false, false, false);
  setDeleteReveal(0, false);
  setAlpha(1);
  prepareForReuse();
}

void TableViewCell::layoutSubviews() { layoutContent(); }

void TableViewCell::layoutContent() {
  const double w = frame().width();
  const double h = frame().height();
  const double indent = editing_ && showsControl_ ? EditingDeleteControl::kWidth : 0;
  double accessoryWidth = 0;
  if (accessoryView_) {
    const QSizeF size = accessoryView_->frame().size();
    accessoryView_->setFrame(QRectF(w - kMargin - size.width(), (h - size.height()) / 2, size.width(), size.height()));
    accessoryView_->setHidden(editing_);
    if (!editing_) accessoryWidth = size.width() + kMargin;
  }
  editingControl_->setHidden(!(editing_ && showsControl_));
  editingControl_->setFrame(
      QRectF(indent - EditingDeleteControl::kWidth - reveal_, 0, EditingDeleteControl::kWidth, h));
  contentView_->setFrame(QRectF(indent - reveal_, 0, std::max(0.0, w - indent - accessoryWidth), h));
  deleteButton_->setHidden(reveal_ <= 0);
  deleteButton_->setFrame(QRectF(w - reveal_, 0, reveal_, h));
  layoutDefaultContent();
}

void TableViewCell::layoutDefaultContent() {
  const QSizeF content = contentView_->frame().size();
  double x = kMargin;
  if (imageView_) {
    const QSizeF size = imageView_->image().deviceIndependentSize();
    imageView_->setFrame(QRectF(kMargin, (content.height() - size.height()) / 2, size.width(), size.height()));
    if (!size.isEmpty()) x += size.width() + kMargin;
  }
  if (textLabel_) textLabel_->setFrame(QRectF(x, 0, std::max(0.0, content.width() - x - kMargin), content.height()));
}

void TableViewCell::draw(QPainter& painter, const QRectF& rect) {
  if (highlight_ > 0) {
    QColor highlight = kHighlight;
    highlight.setAlphaF(highlight_);
    painter.fillRect(rect, highlight);
  }
  if (separatorVisible_) {
    painter.fillRect(QRectF(separatorInset_, rect.height() - 0.5, rect.width() - separatorInset_, 0.5),
                     separatorColor_);
  }
}

}  // namespace ui
