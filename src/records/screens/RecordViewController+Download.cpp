#include "AutoRefresh.h"
#include "NewCallsNotice.h"
#include "RecordRowText.h"
#include "RecordViewController.h"
#include "RefreshTitle.h"
#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/env/FirstFrame.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/NewCallsAnnouncement.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordDownload.h"
#include "records/RecordsKeys.h"

namespace {

constexpr double kTitleDelaySeconds = 1.0;

// A store opened only for reading keeps nothing a download brings for the whole run: the
// opening alert has said so once, and the calls wait on the service for a run that can
// store them.
bool storeKeepsNothingNew() {
  return PersistentStoreStack::shared().storeCondition().state == StoreCondition::State::ReadOnly;
}

}  // namespace

std::shared_ptr<RecordDownload> RecordViewController::makeDownload(QPointer<RecordViewController> screen) {
  RecordDownload::Events events;
  events.message = [screen](const QString& text) {
    if (screen) screen->OnlyWords(text);
  };
  events.storeFailed = [screen] {
    if (screen) screen->tellStoreFailure(StoreOperation::Saving);
  };
  events.callsStored = [screen](const QString& number, bool ownerHadRecords,
                                const std::vector<NivoraCoerData::MergedCall>& inserted) {
    // An answer for a number the list no longer shows is no news for the user.
    if (!screen || number != screen->download_->oldPhoneNumber()) return;
    const auto people = AddressBookPeration::sharedInspector().allPeopleForPhone();
    const auto announcement = NewCallsAnnouncement::of(
        ownerHadRecords, inserted, [&](const QString& caller) { return recordCallerTitle(caller, *people); });
    if (announcement) screen->newCallsNotice_->announce(*announcement);
  };
  return RecordDownload::create(std::move(events));
}

RecordDownload::Completion RecordViewController::listCompletion(QPointer<RecordViewController> screen) {
  return [screen](bool success) {
    if (!screen) return;
    // The whole store for the number the screen shows now, whatever page arrived; nothing
    // to read when the page stored nothing new.
    if (success && !screen->listIsCurrent()) screen->reloadListFromStore();
    screen->handleData(success);
  };
}

void RecordViewController::startLoadData(const QString& kind) {
  if (storeKeepsNothingNew()) {
    // On a later turn: a pull-to-refresh is still telling of its own start.
    platform::Dispatch::mainAsync([screen = QPointer<RecordViewController>(this)] {
      if (screen) screen->endLoadWithoutDownload();
    });
    return;
  }
  download_->noteLoadStarting();
  // In a launching program, after the first frame: the answer cannot be in that frame, and
  // its merge would otherwise take the main thread from it.
  platform::FirstFrame::afterwards([download = download_, screen = QPointer<RecordViewController>(this), kind] {
    platform::Dispatch::performInBackground([download, screen, kind] {
      download->loadData(kind, listCompletion(screen));
      download->noteLoadStarted();
    });
  });
}

bool RecordViewController::isLoading() const { return download_->isLoading(); }

void RecordViewController::watchForNewCalls() {
  newCallsNotice_ = new NewCallsNotice(this);
  autoRefresh_ = new AutoRefresh(
      this, [this] { return mayRefreshByItself(); }, [this] { startLoadData(QStringLiteral("first")); });
}

bool RecordViewController::mayRefreshByItself() {
  // A reload would close the delete button the user is about to tap.
  if (!isViewLoaded() || slidingDelete_ || tableView()->isEditing()) return false;
  // The outermost container is the window's root while the list's tabs are on screen.
  ui::ViewController* outermost = this;
  while (outermost->parentViewController()) outermost = outermost->parentViewController();
  const ui::Window* window = ui::Window::mainWindow();
  if (!outermost->isAppearing() || !window || !window->isVisible() || window->isMinimized()) return false;
  const QString registered = AccountKeys::loginPhoneNumber.value();
  return !registered.isEmpty() && registered == download_->oldPhoneNumber() && download_->canLoadData() &&
         !download_->isLoading();
}

void RecordViewController::requestLoadData(const QString& kind) { download_->loadData(kind, listCompletion(this)); }

void RecordViewController::requestLoadDataPage(int page, const QString& andPhoneNumber,
                                               std::function<void(bool)> withCompletion) {
  download_->loadPage(page, andPhoneNumber, std::move(withCompletion));
}

void RecordViewController::handleData(bool success) {
  if (success) {
    const QString title = lastRefreshTitle(platform::Environment::current().now());
    RecordsKeys::lastUpdated.setValue(title);
    platform::DelayedPerform::after(kTitleDelaySeconds, this, [this, title] { addRefreshControlTitle(title); });
  }
  refreshControl()->endRefreshing();
  tableView()->reloadData();
  emit dataHandled(success);
}

void RecordViewController::endLoadWithoutDownload() {
  const QString lastUpdated = RecordsKeys::lastUpdated.value();
  refreshControl()->setAttributedTitle(lastUpdated.isEmpty() ? QStringLiteral("下拉刷新") : lastUpdated);
  refreshControl()->endRefreshing();
  emit dataHandled(false);
}

void RecordViewController::addRefreshControlTitle(const QString& text) { refreshControl()->setAttributedTitle(text); }
