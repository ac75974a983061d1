#include "ShareTargetAction.h"

namespace ShareTargetAction {
namespace {

// Every value is percent-encoded whole, so a link's own "?", "&" and "=" stay inside it.
QUrl withQuery(const QString& address, const QList<std::pair<QString, QString>>& items) {
  QString query;
  for (const auto& [name, value] : items) {
    if (value.isEmpty()) continue;
    if (!query.isEmpty()) query += u'&';
    query += name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
  }
  return QUrl(query.isEmpty() ? address : address + u'?' + query, QUrl::StrictMode);
}

const kits::ShareTargetConfiguration* configurationOf(const QString& target,
                                                      const kits::ShareExtendedConfiguration& config) {
  if (target == kits::kShareToWechatSession) return &config.wechatSession;
  if (target == kits::kShareToWechatTimeline) return &config.wechatTimeline;
  if (target == kits::kShareToQQ) return &config.qq;
  return nullptr;
}

}  // namespace

Action actionForTarget(const QString& target, const QString& shareText,
                       const kits::ShareExtendedConfiguration& config) {
  const kits::ShareTargetConfiguration* own = configurationOf(target, config);
  const QString title = own && !own->title.isEmpty() ? own->title : config.title;
  const QString link = own ? own->url : QString();
  // A target with its own title and link sends them; otherwise the sheet's text, which
  // carries the link already.
  const QString message = !title.isEmpty() && !link.isEmpty() ? title + link : shareText;

  if (target == kits::kShareToSms) {
    return {Action::Kind::OpenUrl, withQuery(QStringLiteral("sms:"), {{QStringLiteral("body"), message}}), message};
  }
  if (target == kits::kShareToQQ) {
    return {Action::Kind::OpenUrl,
            withQuery(QStringLiteral("https://connect.qq.com/widget/shareqq/index.html"),
                      {{QStringLiteral("url"), link}, {QStringLiteral("title"), title.isEmpty() ? message : title}}),
            message};
  }
  if (target == kits::kShareToSina) {
    return {
        Action::Kind::OpenUrl,
        withQuery(QStringLiteral("https://service.weibo.com/share/share.php"), {{QStringLiteral("title"), message}}),
        message};
  }
  // WeChat has no public web share address.
  return {Action::Kind::CopyText, {}, message};
}

}  // namespace ShareTargetAction
