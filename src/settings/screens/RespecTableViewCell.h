#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// The about screen's row: the platform's cell with a hidden badge label, `tagLab`, that
// the feedback row shows with the number of unread replies.
class RespecTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static inline const QString kReuseIdentifier = QStringLiteral("RespecTableViewCell");

  explicit RespecTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  ui::Label* tagLab() const { return tagLab_; }

 private:
  ui::Label* tagLab_ = nullptr;
};
