#pragma once

#include "platform/ui/TableViewCell.h"

// The settings screen's row: the platform's cell as it stands, registered under its own
// reuse identifier.
class SettingTableViewCell : public ui::TableViewCell {
 public:
  static inline const QString kReuseIdentifier = QStringLiteral("SettingTableViewCell");

  explicit SettingTableViewCell(const QString& reuseIdentifier = kReuseIdentifier)
      : ui::TableViewCell(reuseIdentifier) {}
};
