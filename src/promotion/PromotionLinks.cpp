#include "PromotionLinks.h"

#include <QUrl>
#include <algorithm>
#include <limits>

namespace PromotionLinks {

QString withoutSpaces(const QString& link) { return QString(link).remove(u' '); }

std::optional<QString> findAppidFromStr(const QString& link) {
  const qsizetype idMarker = link.indexOf(QStringLiteral("/id"));
  const qsizetype end = link.indexOf(QStringLiteral("?mt=8"));
  if (idMarker < 0 || end < 0) return std::nullopt;
  const qsizetype begin = idMarker + 3;
  if (end <= begin) return std::nullopt;
  return link.mid(begin, end - begin);
}

qint64 leadingIntegerValue(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t' || text.at(i) == u'\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
  qint64 value = 0;
  for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) break;  // saturates instead of overflowing
    value = value * 10 + (text.at(i).unicode() - u'0');
  }
  return negative ? -value : value;
}

bool isStoreId(const QString& text) {
  return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isSafeToOpen(const QString& link) {
  const QUrl url(link);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace PromotionLinks
