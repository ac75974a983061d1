#pragma once

#include <QList>
#include <QStringList>

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

// The about tab's root: sharing (only while the remote switch is open), user feedback with
// a badge counting the unread replies, the user agreement, and the version.
// REQUIRES: main thread.
class RespectViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
  Q_OBJECT

 public:
  explicit RespectViewController(QObject* parent = nullptr);
  ~RespectViewController() override;

  const QList<QStringList>& listViewArray() const { return listViewArray_; }
  ui::TableView* RespectListView() const { return RespectListView_; }

  // Observer of "GetFeedback": the count of unread replies changed.
  void GetFeedback();

  int numberOfSectionsInTableView(ui::TableView* tableView) override;
  int numberOfRowsInSection(ui::TableView* tableView, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView* tableView, int section) override;
  double heightForFooterInSection(ui::TableView* tableView, int section) override;
  void willDisplayCell(ui::TableView* tableView, ui::TableViewCell* cell, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  static ui::Label* makeVersionLable();
  void openFeedback();
  void showAgreement();

  QList<QStringList> listViewArray_;
  ui::TableView* RespectListView_ = nullptr;
};
