#pragma once

#include <QUrl>

namespace ui {

class WebView;

class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  // A tapped number or link; false keeps the web view from following it.
  virtual bool webViewShouldStartLoad(WebView*, const QUrl&) { return true; }
  virtual void webViewDidFinishLoad(WebView*) {}
};

}  // namespace ui
