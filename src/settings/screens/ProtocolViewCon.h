#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace ui {
class Control;
class WebView;
}  // namespace ui

// The user agreement: the resource "UserAgreement"."txt" as plain text, its telephone
// numbers and links tappable. Pushed by the about screen. REQUIRES: main thread.
class ProtocolViewCon : public ui::ViewController, public ui::WebViewDelegate {
  Q_OBJECT

 public:
  explicit ProtocolViewCon(QObject* parent = nullptr);

  ui::WebView* myWebView() const { return myWebView_; }

  void initLeftNavigationBarItem();
  // Creates the text view once, filling the screen and following its size.
  void initWebView();
  // A missing resource leaves the view empty; nothing is reported.
  void loadText();
  void back(ui::Control* sender);

 protected:
  void viewDidLoad() override;

 private:
  ui::WebView* myWebView_ = nullptr;
};
