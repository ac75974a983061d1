#include "WebView.h"

#include <QAbstractTextDocumentLayout>
#include <QStringDecoder>
#include <QTextBlock>

#include "ScrollView.h"
#include "WebTextView.h"
#include "WebViewDelegate.h"
#include "platform/env/Log.h"

namespace ui {
namespace {

WebView::UrlOpener& urlOpener() {
  static WebView::UrlOpener opener;  // REQUIRES: main thread
  return opener;
}

}  // namespace

WebView::WebView(const QRectF& frame) : View(frame) {
  setBackgroundColor(Qt::white);
  scrollView_ = new ScrollView(bounds());
  scrollView_->setAlwaysBounceVertical(true);
  addSubview(scrollView_);
  textView_ = new WebTextView([this](const QUrl& url) { followLink(url); });
  scrollView_->addSubview(textView_);
  layoutSubviews();
}

void WebView::setUrlOpener(UrlOpener opener) { urlOpener() = std::move(opener); }

void WebView::setDataDetectorTypes(int types) {
  detectorTypes_ = types;
  render();
}

void WebView::loadData(const QByteArray& data, const QString& mimeType, const QString& textEncodingName, const QUrl&) {
  text_.clear();
  if (mimeType.compare(QStringLiteral("text/plain"), Qt::CaseInsensitive) != 0) {
    platform::log(QStringLiteral("WebView: cannot show documents of type %1").arg(mimeType));
  } else {
    QStringDecoder decoder(textEncodingName.isEmpty() ? "UTF-8" : textEncodingName.toLatin1().constData());
    if (!decoder.isValid()) {
      platform::log(QStringLiteral("WebView: unknown text encoding %1").arg(textEncodingName));
    } else {
      text_ = decoder.decode(data);
    }
  }
  render();
  if (delegate_) delegate_->webViewDidFinishLoad(this);
}

void WebView::render() {
  links_ = TextLinkDetector::detect(text_, detectorTypes_);
  textView_->document()->setHtml(TextLinkDetector::toHtml(text_, links_));
  layoutSubviews();
}

void WebView::layoutSubviews() {
  if (!textView_) return;
  scrollView_->setFrame(bounds());
  const double width = frame().width();
  const double height = textView_->layOut(width);
  textView_->setFrame(QRectF(0, 0, width, height));
  scrollView_->setContentSize(QSizeF(width, height));
}

QRectF WebView::rectForLink(int index) const {
  if (index < 0 || index >= links_.size()) return QRectF();
  QTextDocument* document = textView_->document();
  // The document shows the text as one block of lines; find the anchor by its target.
  const QString target = QString::fromUtf8(links_[index].url.toEncoded());
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != target) continue;
      const QRectF start = document->documentLayout()->blockBoundingRect(block);
      const QTextLayout* layout = block.layout();
      const int inBlock = fragment.position() - block.position();
      const QTextLine line = layout->lineForTextPosition(inBlock);
      const double x = line.cursorToX(inBlock);
      const double end = line.cursorToX(std::min(inBlock + fragment.length(), line.textStart() + line.textLength()));
      const QRectF inPage(start.left() + x, start.top() + line.y(), end - x, line.height());
      return inPage.translated(-scrollView_->contentOffset());
    }
  }
  return QRectF();
}

void WebView::followLink(const QUrl& url) {
  if (delegate_ && !delegate_->webViewShouldStartLoad(this, url)) return;
  if (urlOpener()) {
    urlOpener()(url);
  } else {
    platform::log(QStringLiteral("WebView: no URL opener for %1").arg(url.toString()));
  }
}

}  // namespace ui
