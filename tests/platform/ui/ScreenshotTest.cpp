// A few compositions of the kit with the application's images, each compared with its
// reference picture in reference/ (NAME.png); and every resource image in its size, written
// with a sheet of them all under <build>/screenshots/ for a person to look at.
#include <QDir>
#include <QDirIterator>
#include <QPainter>
#include <QTimeZone>

#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Environment.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLinkDetector.h"
#include "platform/ui/WebView.h"
#include "resources/Bundle.h"
#include "support/PictureComparison.h"
#include "support/TestHome.h"

namespace {

const QString kShots = QStringLiteral(NIVORA_SCREENSHOT_DIR);
const QString kReferences = QStringLiteral(NIVORA_UI_REFERENCES);

// Text is drawn by the system's font engine, whose anti-aliasing may change a little between
// versions: such changes move the edge pixels of glyphs by a few levels, which the channel
// tolerance of 64 takes whole (strong edges are 0.5 to 3 % of these pictures). Half a
// percent of differing pixels is about a 60 x 60 pixel patch: a missing image, a changed
// word, a wrong colour or a screen moved by one pixel (0.5 to 3.1 %) fails; a single label
// moved by half a point may pass. Another font, or other glyph shapes, fails everywhere:
// a person then looks at the pictures and rewrites them (NIVORA_UPDATE_REFERENCES=1).
constexpr PictureTolerance kTolerance{64, 0.005};

// The status bar's clock shows a fixed time, so the pictures do not change with the hour.
class FixedClock : public platform::ForwardingEnvironment {
 public:
  FixedClock() : ForwardingEnvironment(platform::Environment::current()) {}
  QDateTime now() const override { return QDateTime(QDate(2014, 10, 20), QTime(9, 41), QTimeZone(8 * 3600)); }
};

QImage tinted(const QColor& color) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

ui::Label* titleView(const QString& text) {
  auto* label = new ui::Label(QRectF(0, 0, 150, 40));
  label->setText(text);
  label->setTextColor(Qt::white);
  label->setFont(ui::Font::boldSystem(19));
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

// A missed-call row: caller and time on the left, call and message buttons on the right.
class CallCell : public ui::TableViewCell {
 public:
  explicit CallCell(const QString& id) : ui::TableViewCell(id) {
    setFrame(QRectF(0, 0, 320, 60));
    caller = new ui::Label(QRectF(15, 9, 190, 24));
    caller->setFont(ui::Font::system(17));
    caller->setTextColor(QColor(40, 52, 71));
    contentView()->addSubview(caller);
    time = new ui::Label(QRectF(15, 33, 190, 18));
    time->setFont(ui::Font::system(13));
    time->setTextColor(QColor(106, 116, 131));
    contentView()->addSubview(time);
    const char* images[][2] = {{"btn_call_nor.png", "btn_call_sel.png"}, {"btn_sms_nor.png", "btn_sms_sel.png"}};
    for (int i = 0; i < 2; ++i) {
      auto* button = new ui::Button(QRectF(222 + i * 48, 12, 36, 36));
      button->setBackgroundImage(ui::Image::named(images[i][0]));
      button->setBackgroundImage(ui::Image::named(images[i][1]), ui::Button::State::Highlighted);
      button->setAutoresizingMask(ui::View::FlexibleLeftMargin);
      contentView()->addSubview(button);
    }
  }
  ui::Label* caller;
  ui::Label* time;
};

class CallList : public ui::TableViewController {
 public:
  int numberOfRowsInSection(ui::TableView*, int) override { return 12; }
  double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 60; }
  bool canEditRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return true; }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const ui::IndexPath& indexPath) override {
    auto* cell = static_cast<CallCell*>(table->dequeueReusableCell(QStringLiteral("Call")));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const QStringList callers = {"张伟", "13912345678", "李娜", "主叫号码未显示", "王芳", "02388886666"};
    cell->caller->setText(callers[indexPath.row % callers.size()]);
    cell->time->setText(QStringLiteral("今天 %1:0%2").arg(18 - indexPath.row).arg(indexPath.row % 10));
    return cell;
  }

 protected:
  void viewDidLoad() override {
    tableView()->registerCellClass<CallCell>(QStringLiteral("Call"));
    navigationItem()->setTitleView(titleView(QStringLiteral("来电提醒")));
    auto* edit =
        new ui::BarButtonItem(QStringLiteral("编辑"), ui::BarButtonItem::Style::Plain, [](ui::BarButtonItem*) {});
    edit->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(edit);
    auto* refresh = new ui::RefreshControl;
    refresh->setAttributedTitle(QStringLiteral("下拉刷新"));
    refresh->setTintColor(Qt::black);
    setRefreshControl(refresh);
  }
};

class ScreenshotTest : public KitTest {
 protected:
  void SetUp() override {
    platform::Environment::install(&clock_);
    KitTest::SetUp();
  }
  void TearDown() override {
    KitTest::TearDown();
    platform::Environment::install(nullptr);
  }
  // Replaces the screen window with one of another size.
  void newScreen(QSize size) {
    delete window;
    testing_support::handset().setMainScreenSize(size);
    window = new ui::Window;
    window->makeKeyAndVisible();
  }
  void shoot(const QString& name) {
    EXPECT_TRUE(matchesReference(ui::Snapshot::render(window), kReferences + u'/' + name + QStringLiteral(".png"),
                                 kShots + QStringLiteral("/actual"), kTolerance));
  }

  // The three tabs in the application's look, the records list in the first.
  ui::TabBarController* mainTabs(CallList** list) {
    auto* tabs = new ui::TabBarController;
    const char* names[][3] = {{"提醒列表", "btn_calllist_nor.png", "btn_calllist_sel.png"},
                              {"设置中心", "btn_set_nor.png", "btn_set_sel.png"},
                              {"关于", "btn_inf_nor.png", "btn_inf_sel.png"}};
    QList<ui::ViewController*> navigations;
    for (int i = 0; i < 3; ++i) {
      ui::ViewController* screen = i == 0 ? (*list = new CallList) : new ui::ViewController;
      if (i > 0) screen->navigationItem()->setTitleView(titleView(QString::fromUtf8(names[i][0])));
      auto* item = new ui::TabBarItem(QString::fromUtf8(names[i][0]), ui::Image::named(names[i][1]),
                                      ui::Image::named(names[i][2]));
      item->setTitleTextAttributes(QColor(99, 114, 139), ui::Font::boldSystem(11), ui::TabBarItem::State::Normal);
      item->setTitleTextAttributes(QColor(26, 111, 238), ui::Font::boldSystem(11), ui::TabBarItem::State::Selected);
      screen->setTabBarItem(item);
      auto* navigation = new ui::NavigationController(screen);
      navigation->navigationBar()->setBackgroundImage(
          ui::Image::named(ui::SystemVersion::atLeast(7) ? "top_128.png" : "top.png"));
      navigations.append(navigation);
    }
    tabs->tabBar()->setBackgroundImage(tinted(QColor(238, 241, 248)));
    tabs->tabBar()->setSelectionIndicatorImage(tinted(QColor(238, 241, 248)));
    tabs->setViewControllers(navigations);
    return tabs;
  }

 private:
  FixedClock clock_;
};

TEST_F(ScreenshotTest, RecordsTabWithRowsEditingAndRefreshing) {
  ui::StatusBar::setStyle(ui::StatusBar::Style::LightContent);
  CallList* list = nullptr;
  std::unique_ptr<ui::TabBarController> tabs(mainTabs(&list));
  window->setRootViewController(tabs.get());
  shoot(QStringLiteral("records"));

  list->setEditing(true, false);
  list->tableView()->editingControlTapped(list->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
  shoot(QStringLiteral("records-editing"));
  list->setEditing(false, false);

  list->refreshControl()->setAttributedTitle(QStringLiteral("正在刷新中"));
  list->refreshControl()->beginRefreshing();
  list->tableView()->setContentOffset(QPointF(0, -ui::RefreshControl::kHeight));
  shoot(QStringLiteral("records-refreshing"));

  auto* alert = new ui::AlertView(QStringLiteral("新版本"), QStringLiteral("发现新版本，是否前往更新？"), nullptr,
                                  QStringLiteral("取消"), {QStringLiteral("更新")});
  alert->show();
  shoot(QStringLiteral("records-alert"));
  alert->dismissWithClickedButtonIndex(0, false);
  settle();

  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(QStringLiteral("请检查网络"));
  hud->setMargin(10);
  hud->setYOffset(-24);
  shoot(QStringLiteral("records-message"));
  window->setRootViewController(nullptr);
}

// The count of new calls on the records item while another tab is shown: a red pill at the
// top right of the image, wider for a longer text, and nothing left of it once cleared.
TEST_F(ScreenshotTest, TabItemBadge) {
  ui::StatusBar::setStyle(ui::StatusBar::Style::LightContent);
  CallList* list = nullptr;
  std::unique_ptr<ui::TabBarController> tabs(mainTabs(&list));
  window->setRootViewController(tabs.get());
  tabs->setSelectedIndex(1);
  settle();
  const QImage withoutBadge = ui::Snapshot::render(window);
  list->tabBarItem()->setBadgeValue(QStringLiteral("3"));
  shoot(QStringLiteral("tabs-badge"));
  list->tabBarItem()->setBadgeValue(QStringLiteral("99+"));
  shoot(QStringLiteral("tabs-badge-wide"));
  list->tabBarItem()->setBadgeValue(QString());
  EXPECT_EQ(ui::Snapshot::render(window), withoutBadge);
  window->setRootViewController(nullptr);
}

TEST_F(ScreenshotTest, TopBannerAboveTheStatusBar) {
  CallList* list = nullptr;
  std::unique_ptr<ui::TabBarController> tabs(mainTabs(&list));
  window->setRootViewController(tabs.get());
  ui::Window banner(QRectF(0, 0, 320, 64));
  banner.setWindowLevel(ui::Window::kLevelStatusBar + 1);
  auto* strip = new ui::View(QRectF(0, 0, 320, 64));
  strip->setBackgroundPattern(ui::Image::named(QStringLiteral("push-images.bundle/tstopbj.png")));
  banner.addSubview(strip);
  auto* handle = new ui::ImageView(QRectF(160 - 18.5, 59, 37, 5));
  handle->setImage(ui::Image::named(QStringLiteral("push-images.bundle/tstopt.png")));
  strip->addSubview(handle);
  auto* logo = new ui::ImageView(QRectF(12.5, 15, 20, 20));
  logo->setImage(ui::Image::named(QStringLiteral("Icon-60.png")));
  logo->setContentMode(ui::ImageView::ContentMode::AspectFill);
  logo->setCornerRadius(4);
  logo->setClipsToBounds(true);
  strip->addSubview(logo);
  auto* title = new ui::Label(QRectF(45, 13, 225, 18));
  title->setText(QStringLiteral("限时免费"));
  title->setFont(ui::Font::boldSystem(14));
  title->setTextColor(Qt::white);
  strip->addSubview(title);
  auto* now = new ui::Label(QRectF(45 + 56 + 10, 15, 50, 18));
  now->setText(QStringLiteral("现在"));
  now->setFont(ui::Font::boldSystem(11));
  now->setTextColor(QColor(135, 136, 141));
  strip->addSubview(now);
  auto* detail = new ui::Label(QRectF(45, 31, 265, 18));
  detail->setText(QStringLiteral("点击下载，体验更多精彩内容..."));
  detail->setFont(ui::Font::system(14));
  detail->setTextColor(QColor(247, 247, 247));
  strip->addSubview(detail);
  banner.setHidden(false);
  shoot(QStringLiteral("banner"));
  window->setRootViewController(nullptr);
}

TEST_F(ScreenshotTest, RegistrationWithFieldButtonAndWaitingOverlay) {
  ui::StatusBar::setStyle(ui::StatusBar::Style::LightContent);
  for (const QSize screen : {QSize(320, 568), QSize(320, 480)}) {
    newScreen(screen);
    const bool tall = ui::Screen::isTall();
    auto* background = new ui::ImageView(ui::Screen::bounds());
    background->setImage(ui::Image::named(ui::Screen::imageName(QStringLiteral("bg_zc"))));
    window->addSubview(background);
    auto* field = new ui::TextField(QRectF(72, tall ? 207 : 157, 216, 40));
    field->setPlaceholder(QStringLiteral("请输入手机号码"));
    field->setTextColor(Qt::white);
    window->addSubview(field);
    auto* login = new ui::Button(QRectF(20, tall ? 280 : 225, 280, 44));
    login->setBackgroundImage(ui::Image::named(QStringLiteral("btn_login_nor.png")));
    login->setBackgroundImage(ui::Image::named(QStringLiteral("btn_login_sel.png")), ui::Button::State::Highlighted);
    login->setTitle(QStringLiteral("登录"));
    login->setTitleColor(QColor(26, 111, 238));
    login->setTitleFont(ui::Font::boldSystem(18));
    window->addSubview(login);
    ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
    hud->setLabelText(QStringLiteral("登录中..."));
    hud->setYOffset(-30);
    shoot(tall ? QStringLiteral("registration") : QStringLiteral("registration-480"));
  }
}

TEST_F(ScreenshotTest, GuidePageOnASmallScreenAndAgreementText) {
  newScreen(QSize(320, 480));
  auto* page = new ui::ImageView(ui::Screen::bounds());
  page->setImage(ui::Image::named(ui::Screen::imageName(QStringLiteral("bg_ydy_3"))));
  window->addSubview(page);
  auto* next = new ui::Button(QRectF(20, 480 - 64, 280, 44));
  next->setBackgroundColor(QColor(26, 111, 238));
  next->setCornerRadius(6);
  next->setTitle(QStringLiteral("我已设置完成"));
  next->setTitleFont(ui::Font::boldSystem(17));
  window->addSubview(next);
  shoot(QStringLiteral("guide-refused-480"));

  newScreen(QSize(320, 568));
  auto* agreement = new ui::ViewController;
  agreement->navigationItem()->setTitleView(titleView(QStringLiteral("用户使用许可协议")));
  auto* back = new ui::Button(QRectF(0, 0, 20, 34));
  back->setImage(ui::Image::named(QStringLiteral("btn_back.png")));
  agreement->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(back));
  auto* web = new ui::WebView(agreement->view()->bounds());
  web->setDataDetectorTypes(ui::TextLinkDetector::PhoneNumber | ui::TextLinkDetector::Link);
  web->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  agreement->view()->addSubview(web);
  web->loadData(QStringLiteral(
                    "Nivora 用户使用许可协议\n\n一、服务内容\n本服务在您的手机关机或不在服务区时记录来电。"
                    "开启方法：拨打 **62*02388888888#；关闭方法：拨打 ##62#。\n\n二、联系我们\n客服电话：400-820-8820\n"
                    "网址：https://nivora.example/help\n邮箱：help@nivora.example\n")
                    .toUtf8(),
                "text/plain", "UTF-8");
  ui::NavigationController navigation(agreement);
  navigation.navigationBar()->setBackgroundImage(ui::Image::named(QStringLiteral("top_128.png")));
  ui::StatusBar::setStyle(ui::StatusBar::Style::LightContent);
  window->setRootViewController(&navigation);
  shoot(QStringLiteral("agreement"));
  window->setRootViewController(nullptr);
}

TEST_F(ScreenshotTest, OlderSystemLook) {
  testing_support::handset().setSystemVersion(QStringLiteral("6.1"));
  ui::StatusBar::setStyle(ui::StatusBar::Style::Default);
  CallList* list = nullptr;
  std::unique_ptr<ui::TabBarController> tabs(mainTabs(&list));
  window->setRootViewController(tabs.get());
  tabs->setSelectedIndex(1);
  shoot(QStringLiteral("settings-system6"));
  window->setRootViewController(nullptr);
}

struct ImageSize {
  const char* name;
  QSizeF points;
};

// Each image in the size its screen's layout implies.
const ImageSize kImageSizes[] = {
    {"btn_calllist_nor.png", {30, 30}},
    {"btn_calllist_sel.png", {30, 30}},
    {"btn_set_nor.png", {30, 30}},
    {"btn_set_sel.png", {30, 30}},
    {"btn_inf_nor.png", {30, 30}},
    {"btn_inf_sel.png", {30, 30}},
    {"top.png", {320, 44}},
    {"top_128.png", {320, 64}},
    {"bg_zc.png", {320, 568}},
    {"bg_zc_960.png", {320, 480}},
    {"bg_ydy_1.png", {320, 568}},
    {"bg_ydy_1_960.png", {320, 480}},
    {"bg_ydy_2.png", {320, 568}},
    {"bg_ydy_2_960.png", {320, 480}},
    {"bg_ydy_3.png", {320, 568}},
    {"bg_ydy_3_960.png", {320, 480}},
    {"icon_call.png", {28, 28}},
    {"btn_back.png", {20, 34}},
    {"btn_call_nor.png", {36, 36}},
    {"btn_call_sel.png", {36, 36}},
    {"btn_sms_nor.png", {36, 36}},
    {"btn_sms_sel.png", {36, 36}},
    {"btn_login_nor.png", {280, 44}},
    {"btn_login_sel.png", {280, 44}},
    {"push-images.bundle/tstopbj.png", {4, 64}},
    {"push-images.bundle/tstopt.png", {37, 5}},
    {"Default.png", {320, 480}},
    {"Default-568h.png", {320, 568}},
    {"Icon-60.png", {60, 60}},
};

TEST(ResourceImagesTest, EveryImageIsThereInItsSizeAndIsWrittenForLooking) {
  QStringList names;
  for (const ImageSize& expected : kImageSizes) {
    const QImage image = ui::Image::named(QString::fromLatin1(expected.name));
    ASSERT_FALSE(image.isNull()) << expected.name;
    EXPECT_EQ(image.deviceIndependentSize(), expected.points) << expected.name;
    EXPECT_EQ(image.devicePixelRatio(), 2) << expected.name;
    names.append(QString::fromLatin1(expected.name));
  }
  // Nothing in the bundle that the table does not know.
  QStringList bundled;
  for (QDirIterator it(resources::Bundle::resourcePath(), {QStringLiteral("*@2x.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    bundled.append(it.next()
                       .mid(resources::Bundle::resourcePath().size() + 1)
                       .replace(QStringLiteral("@2x.png"), QStringLiteral(".png")));
  }
  bundled.sort();
  names.sort();
  EXPECT_EQ(bundled, names);

  // One sheet with every image on a grey ground, named, for a person to look at.
  const int columns = 6;
  const QSizeF cell(340, 620);
  QImage sheet(QSize(int(cell.width() * columns), int(cell.height() * ((names.size() + columns - 1) / columns))),
               QImage::Format_ARGB32);
  sheet.fill(QColor(205, 208, 214));
  QPainter painter(&sheet);
  painter.setFont(ui::Font::system(14));
  ASSERT_TRUE(QDir().mkpath(kShots + QStringLiteral("/resources")));
  for (int i = 0; i < names.size(); ++i) {
    const QImage image = ui::Image::named(names[i]);
    const QPointF origin((i % columns) * cell.width() + 10, (i / columns) * cell.height() + 10);
    QSizeF size = image.deviceIndependentSize();
    if (size.width() < 40) size *= 2;  // small images twice as large, to be seen
    painter.drawImage(QRectF(origin, size), image);
    painter.drawText(QRectF(origin.x(), origin.y() + 580, 320, 20), names[i]);
    ASSERT_TRUE(image.save(kShots + QStringLiteral("/resources/") +
                           QString(names[i]).replace('/', '_').replace(".png", "@2x.png")));
  }
  painter.end();
  EXPECT_TRUE(sheet.save(kShots + QStringLiteral("/resources-sheet.png")));
}

}  // namespace
