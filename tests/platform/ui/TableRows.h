#pragma once

#include <QString>
#include <QStringList>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace table_test {

using ui::IndexPath;

// Rows named "row N" in one section, 60 points high; deletable; logs what the table reports.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Rows(int count) {
    for (int i = 0; i < count; ++i) names.append(QStringLiteral("row %1").arg(i));
  }
  int numberOfRowsInSection(ui::TableView*, int) override { return int(names.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const IndexPath& indexPath) override {
    ui::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Row"));
    cell->textLabel()->setText(names[indexPath.row]);
    return cell;
  }
  bool canEditRowAtIndexPath(ui::TableView*, const IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView* table, ui::EditingStyle, const IndexPath& indexPath) override {
    log.append(QStringLiteral("commit %1").arg(indexPath.row));
    names.removeAt(indexPath.row);
    if (names.isEmpty()) {
      table->reloadData();
    } else {
      table->deleteRowsAtIndexPaths({indexPath}, ui::RowAnimation::Automatic);
    }
  }
  double heightForRowAtIndexPath(ui::TableView*, const IndexPath&) override { return 60; }
  void didSelectRowAtIndexPath(ui::TableView*, const IndexPath& indexPath) override {
    log.append(QStringLiteral("select %1").arg(indexPath.row));
  }
  void willBeginEditingRowAtIndexPath(ui::TableView*, const IndexPath& indexPath) override {
    log.append(QStringLiteral("willBegin %1").arg(indexPath.row));
  }
  void didEndEditingRowAtIndexPath(ui::TableView*, const IndexPath& indexPath) override {
    log.append(QStringLiteral("didEnd %1").arg(indexPath.row));
  }
  void scrollViewDidEndDecelerating(ui::ScrollView*) override { ++rests; }

  QStringList names;
  QStringList log;
  int rests = 0;
};

}  // namespace table_test
