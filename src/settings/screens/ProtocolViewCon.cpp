#include "ProtocolViewCon.h"

#include <QFile>

#include "NavigationTitleLabel.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLinkDetector.h"
#include "platform/ui/WebView.h"
#include "resources/Bundle.h"

ProtocolViewCon::ProtocolViewCon(QObject* parent) : ui::ViewController(parent) {}

void ProtocolViewCon::viewDidLoad() {
  initLeftNavigationBarItem();
  initWebView();
  loadText();
}

void ProtocolViewCon::initLeftNavigationBarItem() {
  navigationItem()->setTitleView(makeNavigationTitleLabel(QStringLiteral("用户使用许可协议")));
  auto* backButton = new ui::Button(QRectF(0, 0, 20, 34));
  backButton->setImage(ui::Image::named(QStringLiteral("btn_back.png")));
  backButton->setAccessibilityLabel(QStringLiteral("返回"));
  backButton->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control* sender) { back(sender); });
  navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(backButton));
}

void ProtocolViewCon::back(ui::Control*) {
  if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

void ProtocolViewCon::initWebView() {
  if (myWebView_) return;
  myWebView_ = new ui::WebView(view()->bounds());
  myWebView_->setDelegate(this);
  myWebView_->setBackgroundColor(Qt::white);
  // The kit's text view always fits the text to its width ("scales the page to fit").
  myWebView_->setDataDetectorTypes(ui::TextLinkDetector::PhoneNumber | ui::TextLinkDetector::Link);
  myWebView_->scrollView()->setPagingEnabled(true);
  myWebView_->scrollView()->setContentInset(QMarginsF());
  myWebView_->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
  view()->addSubview(myWebView_);
}

void ProtocolViewCon::loadText() {
  QFile file(resources::Bundle::pathForResource(QStringLiteral("UserAgreement"), QStringLiteral("txt")));
  const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  myWebView_->loadData(text, QStringLiteral("text/plain"), QStringLiteral("UTF-8"));
}
