#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "BannerAdView.h"
#include "BannerAdViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class Switch;
class TableView;
}  // namespace ui

// The settings tab's root: the registered number, the forwarding set-up guide, log-out,
// and the switch "合并重复来电" (RecordsKeys::groupRepeatedCalls) in a section below;
// while the remote switch is closed, a banner advertisement at the bottom, requested when
// the screen has come into view until one has arrived. REQUIRES: main thread.
class SettingViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public BannerAdViewDelegate {
  Q_OBJECT

 public:
  explicit SettingViewController(QObject* parent = nullptr);

  const QList<QStringList>& listViewInfoArray() const { return listViewInfoArray_; }
  ui::TableView* SettingListView() const { return SettingListView_; }
  BannerAdView* GABannerView() const { return GABannerView_; }

  // A label with the frame and a clear background.
  static ui::Label* PublicLableWithFrame(const QRectF& frame);

  int numberOfSectionsInTableView(ui::TableView* tableView) override;
  int numberOfRowsInSection(ui::TableView* tableView, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  double heightForHeaderInSection(ui::TableView* tableView, int section) override;
  double heightForFooterInSection(ui::TableView* tableView, int section) override;
  ui::View* viewForHeaderInSection(ui::TableView* tableView, int section) override;
  void willDisplayCell(ui::TableView* tableView, ui::TableViewCell* cell, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

  // The banner's first ad: it fades in over one second and stays.
  void adViewDidReceiveAd(BannerAdView* view) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  ui::View* makeNumberHeader(double width) const;
  ui::Switch* makeGroupCallsSwitch() const;
  void logOut();
  void showGuide();

  QList<QStringList> listViewInfoArray_;
  ui::TableView* SettingListView_ = nullptr;
  QPointer<BannerAdView> GABannerView_;  // weak: the screen's view owns it
};
