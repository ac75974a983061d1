#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "MessageComposeViewController.h"
#include "RecirdTableViewCellDelegate.h"
#include "RecordSearch.h"
#include "RecordSearchBar.h"
#include "RepeatedCalls.h"
#include "StoreAlertText.h"
#include "platform/store/FetchedObjects.h"
#include "platform/store/ManagedObject.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ProgressHUDDelegate.h"
#include "platform/ui/TableViewController.h"
#include "records/RecordDownload.h"

class AutoRefresh;
class NewCallsNotice;
namespace ui {
class RefreshControl;
}  // namespace ui

// The records screen: the registered number's missed calls, newest first, one row each
// with the caller's name from the address book (else the number) and the call time text.
// The contacts load on a thread of their own: rows shown before they are in show the
// number, which becomes the name once the address book reports its load. The list reads
// its records' values a batch at a time as rows are shown.
// Pull to refresh asks for page 1, scrolling to the end for the next page; each answer is
// merged into the record store and the list re-read from it. Rows are deleted by a swipe
// or in edit mode (the record stays as a tombstone); a row calls back or writes a text.
// A search field above the rows (out of sight until the list is scrolled down to it)
// filters them by name or number as the user types; with the setting
// RecordsKeys::groupRepeatedCalls, the calls of one caller on one day are one row with
// their count, and deleting it deletes every call it stands for. Unfiltered and ungrouped,
// the list reads its records a batch at a time; a search first picks the matching callers
// among the distinct callers of the store, a grouping reads each call's caller and time.
// Short messages show in an overlay over the application's window for 1.2 seconds.
// What goes wrong with the record store (a file set aside, a store that cannot be written
// or read) is told in an alert once the screen is shown; the same alert is not repeated,
// a later failure of the same kind shows a short message instead.
//
// Threads: everything runs on the main thread except requestLoadData (a background thread)
// and the receipt of an answer (a private queue per request); the download and the state
// they share are a RecordDownload. REQUIRES: main thread unless an operation says otherwise.
class RecordViewController : public ui::TableViewController,
                             public RecirdTableViewCellDelegate,
                             public ui::ProgressHUDDelegate,
                             public MessageComposeViewControllerDelegate {
  Q_OBJECT

 public:
  explicit RecordViewController(QObject* parent = nullptr);
  ~RecordViewController() override;

  // Download. requestLoadData: kind "first" (page 1) or "more" (the next page).
  // REQUIRES: a background thread.
  void requestLoadData(const QString& kind);
  // Sends the page request for the number; the completion runs on the main thread with
  // true when the service answered with success (the page is merged by then).
  // Callable from any thread.
  void requestLoadDataPage(int page, const QString& andPhoneNumber, std::function<void(bool success)> withCompletion);
  void handleData(bool success);
  void addRefreshControlTitle(const QString& text);

  // Search: the list shows the rows of the callers that match the text (all rows for
  // blanks). Called by the search field as the user types.
  void searchTextChanged(const QString& text);

  // Actions and handlers.
  void refreshView(ui::RefreshControl* sender);
  void editTableView(ui::BarButtonItem* sender);
  void OnlyWords(const QString& text);
  void hudWasHidden(ui::ProgressHUD* hud) override;
  void buttonPhoneClick(RecirdTableViewCell* cell) override;
  void buttonSMSClick(RecirdTableViewCell* cell) override;
  // Callable from any thread; the composer is always shown on the main thread.
  void sendsms(const QString& number);
  void displaySMS(const QString& number);
  void messageComposeViewController(MessageComposeViewController* controller,
                                    MessageComposeResult didFinishWithResult) override;

  // Table.
  int numberOfRowsInSection(ui::TableView* tableView, int section) override;
  double heightForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  ui::EditingStyle editingStyleForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView* tableView, ui::EditingStyle style, const ui::IndexPath& indexPath) override;
  void willBeginEditingRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  void didEndEditingRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
  void scrollViewDidEndDecelerating(ui::ScrollView* scrollView) override;

  // State.
  // The rows' records; with grouped rows, each row's newest call.
  const platform::FetchedObjects& listViewArray() const { return listViewArray_; }
  // The calls behind each row while rows are grouped (one per row), else empty.
  const std::vector<CallGroup>& callGroups() const { return groups_; }
  RecordSearchBar* searchBar() const { return searchBar_; }
  QString oldPhoneNumber() const;
  int pageNumber() const;
  bool canLoadData() const;  // callable from any thread
  bool isLoading() const;    // a page request is on its way; callable from any thread
  bool slidingDelete() const { return slidingDelete_; }
  ui::ProgressHUD* HUD() const { return HUD_; }
  ui::BarButtonItem* editButtonItem() const { return editButton_; }
  // The record-store alert now shown, or null.
  ui::AlertView* storeAlert() const { return storeAlert_; }
  // New calls told on the desktop and counted on the tab item until the list is seen.
  NewCallsNotice* newCallsNotice() const { return newCallsNotice_; }

 signals:
  // handleData has brought the screen up to date after a request.
  void dataHandled(bool success);

 protected:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  // The download tells the screen, and completes a list request, only through `screen`
  // (on the main thread): a request in flight may outlive the screen.
  static std::shared_ptr<RecordDownload> makeDownload(QPointer<RecordViewController> screen);
  static RecordDownload::Completion listCompletion(QPointer<RecordViewController> screen);
  // requestLoadData on a new background thread; none on a store that can only be read,
  // where the load ends quietly on a later turn (endLoadWithoutDownload).
  void startLoadData(const QString& kind);
  void endLoadWithoutDownload();
  // The notice of new calls and the refreshes the screen starts by itself.
  void watchForNewCalls();
  // A refresh of its own may start: the list's window is shown, the number it shows is the
  // registered one, no download runs and the list is not being edited.
  bool mayRefreshByItself();
  void reloadListFromStore();
  // What a search filters is read as the field takes the keyboard, so that the first key
  // typed finds it ready, and kept while the field has the keyboard or a text.
  void readCallsForSearch();
  void letGoOfCallsForSearch();
  bool searchMayFollow() const;
  // The rows for the number as the search and the grouping setting select them; fills
  // groups_ for grouped rows. Nothing when the store cannot be read.
  std::optional<platform::FetchedObjects> readRows(const QString& owner, bool grouping);
  // Deletes the row's calls (one, or a group's); false when the store refused.
  bool deleteRow(ui::TableView* tableView, const ui::IndexPath& indexPath);
  // The list shows what the store holds now for the number the screen shows: a re-read
  // would find the same.
  bool listIsCurrent() const;
  // REQUIRES: main thread.
  void tellStoreFailure(StoreOperation operation);
  void tellStore(const StoreAlertText& text, const QString& shortMessage);
  void showPendingStoreAlert();

  void setEditButton(bool editing);
  // Leaves edit mode and closes a row's swipe-revealed delete button.
  void leaveEditMode();
  void removeHUD();
  // The list's keys: Ctrl+F into the search field, F5 and Ctrl+R refresh, Enter calls back
  // (Delete, as the swipe, is the table's own).
  void addKeyCommands();

  std::shared_ptr<RecordDownload> download_;
  platform::FetchedObjects listViewArray_;
  // The store's generation and the number when the list was last read; none while the
  // list does not mirror the store.
  std::optional<quint64> listedGeneration_;
  QString listedOwner_;
  QString listedSearch_;
  bool listedGrouping_ = false;
  RecordSearch search_;
  // Whether the rows are groups: then groups_ holds one group per row.
  bool grouped_ = false;
  std::vector<CallGroup> groups_;
  QPointer<RecordSearchBar> searchBar_;
  bool slidingDelete_ = false;
  QPointer<ui::ProgressHUD> HUD_;
  QPointer<ui::BarButtonItem> editButton_;
  QPointer<ui::AlertView> storeAlert_;
  std::optional<StoreAlertText> pendingStoreAlert_;  // until the screen has appeared
  QStringList toldStoreMessages_;
  bool appeared_ = false;
  NewCallsNotice* newCallsNotice_ = nullptr;  // child
  AutoRefresh* autoRefresh_ = nullptr;        // child
};
