#include "RespecTableViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

RespecTableViewCell::RespecTableViewCell(const QString& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  tagLab_ = new ui::Label(QRectF(90, 8, 17, 17));
  tagLab_->setBackgroundColor(QColor(255, 59, 48));
  tagLab_->setTextColor(Qt::white);
  tagLab_->setFont(ui::Font::system(12));
  tagLab_->setTextAlignment(ui::TextAlignment::Center);
  tagLab_->setLineBreakMode(ui::Label::LineBreak::Clip);
  tagLab_->setHidden(true);
  contentView()->addSubview(tagLab_);
}
