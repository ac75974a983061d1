#include "RecordViewController.h"

#include "NewCallsNotice.h"
#include "RecirdTableViewCell.h"
#include "RecordRowText.h"
#include "RecordSearchBar.h"
#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "platform/env/Dispatch.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "records/NivoraCoerData.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "records/RecordsKeys.h"

namespace {

constexpr int kHairlineTag = 1000;
const QColor kHairlineColour(200, 199, 204);

}  // namespace

RecordViewController::RecordViewController(QObject* parent)
    : ui::TableViewController(parent), download_(makeDownload(this)) {
  // The contacts load on a thread of their own: rows shown before show numbers, which
  // become names here.
  platform::NotificationCenter::defaultCenter().addObserver(this, AccountKeys::addressBookLoadedNotification,
                                                            [this](const platform::Notification&) {
                                                              if (!isViewLoaded()) return;
                                                              // Names decide what a search finds.
                                                              if (!search_.isEmpty()) reloadListFromStore();
                                                              tableView()->reloadData();
                                                            });
  watchForNewCalls();
}

RecordViewController::~RecordViewController() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

QString RecordViewController::oldPhoneNumber() const { return download_->oldPhoneNumber(); }

int RecordViewController::pageNumber() const { return download_->pageNumber(); }

bool RecordViewController::canLoadData() const { return download_->canLoadData(); }

void RecordViewController::viewDidLoad() {
  auto* titleView = new ui::Label(QRectF(0, 0, 150, 40));
  titleView->setBackgroundColor(Qt::transparent);
  titleView->setTextAlignment(ui::TextAlignment::Center);
  titleView->setText(QStringLiteral("来电提醒"));
  titleView->setTextColor(Qt::white);
  titleView->setFont(ui::Font::boldSystem(19));
  navigationItem()->setTitleView(titleView);
  // Read by the tab's name, not as a bare "list".
  tableView()->setAccessibilityLabel(QStringLiteral("提醒列表"));

  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  auto* refresh = new ui::RefreshControl;
  const QString lastUpdated = RecordsKeys::lastUpdated.value(defaults);
  refresh->setAttributedTitle(lastUpdated.isEmpty() ? QStringLiteral("下拉刷新") : lastUpdated);
  refresh->setTintColor(Qt::black);
  refresh->addAction(ui::Control::Event::ValueChanged,
                     [this](ui::Control* sender) { refreshView(static_cast<ui::RefreshControl*>(sender)); });
  setRefreshControl(refresh);

  download_->setCanLoadData(true);
  download_->setOldPhoneNumber(AccountKeys::loginPhoneNumber.value(defaults));
  reloadListFromStore();
  if (const auto alert = storeConditionAlert(PersistentStoreStack::shared().storeCondition())) tellStore(*alert, {});
  startLoadData(QStringLiteral("first"));

  tableView()->registerCellClass<RecirdTableViewCell>(RecirdTableViewCell::reuseIdentifier);
  searchBar_ = new RecordSearchBar(tableView()->frame().width());
  connect(searchBar_, &RecordSearchBar::textChanged, this, &RecordViewController::searchTextChanged);
  connect(searchBar_, &RecordSearchBar::editingDidBegin, this, &RecordViewController::readCallsForSearch);
  connect(searchBar_, &RecordSearchBar::editingDidEnd, this, &RecordViewController::letGoOfCallsForSearch);
  tableView()->setTableHeaderView(searchBar_);

  editButton_ = new ui::BarButtonItem(QStringLiteral("编辑"), ui::BarButtonItem::Style::Plain,
                                      [this](ui::BarButtonItem* sender) { editTableView(sender); });
  if (ui::SystemVersion::atLeast(7)) editButton_->setTintColor(Qt::white);
  navigationItem()->setRightBarButtonItem(editButton_);
  addKeyCommands();
}

void RecordViewController::viewWillAppear(bool) {
  const QString registered = AccountKeys::loginPhoneNumber.value();
  if (registered != download_->oldPhoneNumber()) {
    listViewArray_.clear();
    groups_.clear();
    grouped_ = false;
    listedGeneration_.reset();
    tableView()->reloadData();
    download_->setOldPhoneNumber(registered);
    startLoadData(QStringLiteral("first"));
  } else if (RecordsKeys::groupRepeatedCalls.value() != listedGrouping_) {
    // The setting was switched on the settings tab.
    reloadListFromStore();
    tableView()->reloadData();
  }
  if (slidingDelete_ || tableView()->isEditing()) leaveEditMode();
}

void RecordViewController::viewDidAppear(bool) {
  removeHUD();
  refreshControl()->endRefreshing();
  appeared_ = true;
  newCallsNotice_->screenMayBeSeen();
  showPendingStoreAlert();
}

void RecordViewController::reloadListFromStore() {
  const QString owner = download_->oldPhoneNumber();
  const bool grouping = RecordsKeys::groupRepeatedCalls.value();
  std::optional<platform::FetchedObjects> live = readRows(owner, grouping);
  listViewArray_ = live ? std::move(*live) : platform::FetchedObjects();
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  listedGeneration_.reset();
  listedSearch_ = search_.text();
  listedGrouping_ = grouping;
  if (live && context) {
    listedGeneration_ = context->storeGeneration();
    listedOwner_ = owner;
  }
  // Without a store the opening alert has said why; a failing read of one is told here.
  if (!live && context) tellStoreFailure(StoreOperation::Reading);
}

bool RecordViewController::listIsCurrent() const {
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  return context && listedGeneration_ && listedOwner_ == download_->oldPhoneNumber() &&
         listedSearch_ == search_.text() && listedGrouping_ == RecordsKeys::groupRepeatedCalls.value() &&
         *listedGeneration_ == context->storeGeneration();
}

void RecordViewController::refreshView(ui::RefreshControl* sender) {
  if (!sender->isRefreshing()) return;
  sender->setAttributedTitle(QStringLiteral("正在刷新中"));
  startLoadData(QStringLiteral("first"));
}

void RecordViewController::scrollViewDidEndDecelerating(ui::ScrollView*) {
  ui::TableView* table = tableView();
  const double offsetY = table->contentOffset().y();
  const double contentHeight = table->contentSize().height();
  const double frameHeight = table->frame().height();
  if (offsetY == contentHeight - frameHeight || contentHeight < frameHeight) startLoadData(QStringLiteral("more"));
}

int RecordViewController::numberOfRowsInSection(ui::TableView*, int) { return int(listViewArray_.size()); }

double RecordViewController::heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) {
  return RecirdTableViewCell::kHeight;
}

ui::TableViewCell* RecordViewController::cellForRowAtIndexPath(ui::TableView* tableView,
                                                               const ui::IndexPath& indexPath) {
  if (indexPath.row < 0 || size_t(indexPath.row) >= listViewArray_.size()) return nullptr;
  auto* cell = static_cast<RecirdTableViewCell*>(tableView->dequeueReusableCell(RecirdTableViewCell::reuseIdentifier));
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->setRecirdDelegate(this);
  const platform::ObjectRef record = listViewArray_[size_t(indexPath.row)];
  cell->setObject(record);

  const auto people = AddressBookPeration::sharedInspector().allPeopleForPhone();
  const QString title = recordCallerTitle(record->valueForKey(RecordList::mainCallKey), *people);
  cell->titleFirst()->setText(grouped_ ? groupedCallerTitle(title, groups_[size_t(indexPath.row)].count()) : title);
  cell->titleSecond()->setText(recordCallTimeTitle(record->valueForKey(RecordList::callTimeKey)));

  // The list's top rule: only the first row shows it.
  ui::View* hairline = cell->contentView()->viewWithTag(kHairlineTag);
  if (indexPath.row == 0) {
    if (!hairline) {
      auto* line = new ui::ImageView(QRectF(0, 0, tableView->frame().width(), 0.5));
      line->setBackgroundColor(kHairlineColour);
      line->setTag(kHairlineTag);
      cell->contentView()->addSubview(line);
      hairline = line;
    }
    hairline->setHidden(false);
  } else if (hairline) {
    hairline->setHidden(true);
  }
  return cell;
}

void RecordViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) {
  refreshControl()->endRefreshing();
  tableView->deselectRowAtIndexPath(indexPath, true);
}
