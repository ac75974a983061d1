#pragma once

#include <QList>
#include <QUrl>
#include <functional>

#include "TextLinkDetector.h"
#include "View.h"

class QTextDocument;

namespace ui {

class ScrollView;
class WebTextView;
class WebViewDelegate;

// Shows a plain UTF-8 text document, wrapped to the view's width, in a scroll view; the
// telephone numbers and links in it are shown as links and can be tapped. A followed link
// goes to the process-wide URL opener (the application installs the platform's). Other
// document types are not shown. REQUIRES: main thread.
class WebView : public View {
  Q_OBJECT

 public:
  using UrlOpener = std::function<void(const QUrl&)>;

  explicit WebView(const QRectF& frame = QRectF());

  ScrollView* scrollView() const { return scrollView_; }
  void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  int dataDetectorTypes() const { return detectorTypes_; }
  void setDataDetectorTypes(int types);  // TextLinkDetector::Type flags

  // Only "text/plain" is shown; the encoding name must be one Qt knows ("UTF-8").
  void loadData(const QByteArray& data, const QString& mimeType, const QString& textEncodingName,
                const QUrl& baseUrl = QUrl());
  QString text() const { return text_; }
  QList<TextLinkDetector::Found> detectedLinks() const { return links_; }
  // Where a link of the document lies, in the web view's coordinates (its first line).
  QRectF rectForLink(int index) const;

  // Follows a link as a tap does: asks the delegate, then hands it to the URL opener.
  void followLink(const QUrl& url);
  static void setUrlOpener(UrlOpener opener);

 protected:
  void layoutSubviews() override;

 private:
  void render();

  ScrollView* scrollView_ = nullptr;
  WebTextView* textView_ = nullptr;
  WebViewDelegate* delegate_ = nullptr;
  int detectorTypes_ = 0;
  QString text_;
  QList<TextLinkDetector::Found> links_;
};

}  // namespace ui
