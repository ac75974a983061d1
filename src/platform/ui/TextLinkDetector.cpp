#include "TextLinkDetector.h"

#include <QRegularExpression>
#include <algorithm>

namespace ui {
namespace {

const QRegularExpression& webPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:https?://|www\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%]+)"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

const QRegularExpression& mailPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})"));
  return pattern;
}

const QRegularExpression& phonePattern() {
  static const QRegularExpression pattern(QStringLiteral(R"((?<![\w*#+\-])\+?\(?\d(?:[\d\-()]| (?=\d))*\d(?![\w*#]))"));
  return pattern;
}

const QRegularExpression& datePattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(^\d{4}-\d{1,2}-\d{1,2}$)"));
  return pattern;
}

QString trimTrailingPunctuation(QString text) {
  while (!text.isEmpty() && QStringLiteral(".,;:!?)'").contains(text.back())) text.chop(1);
  return text;
}

}  // namespace

QList<TextLinkDetector::Found> TextLinkDetector::detect(const QString& text, int types) {
  QList<Found> found;
  if (types & Link) {
    for (auto it = webPattern().globalMatch(text); it.hasNext();) {
      const auto match = it.next();
      const QString address = trimTrailingPunctuation(match.captured());
      QString target = address;
      if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) target.prepend(QStringLiteral("http://"));
      found.append({int(match.capturedStart()), int(address.size()), QUrl(target)});
    }
    for (auto it = mailPattern().globalMatch(text); it.hasNext();) {
      const auto match = it.next();
      found.append({int(match.capturedStart()), int(match.capturedLength()),
                    QUrl(QStringLiteral("mailto:") + match.captured())});
    }
  }
  if (types & PhoneNumber) {
    for (auto it = phonePattern().globalMatch(text); it.hasNext();) {
      const auto match = it.next();
      const QString number = match.captured();
      QString dialled;
      for (QChar c : number) {
        if (c.isDigit() || c == QLatin1Char('+')) dialled.append(c);
      }
      const auto digits = std::count_if(dialled.begin(), dialled.end(), [](QChar c) { return c.isDigit(); });
      if (digits < 7 || digits > 15 || datePattern().match(number).hasMatch()) continue;
      found.append({int(match.capturedStart()), int(match.capturedLength()), QUrl(QStringLiteral("tel:") + dialled)});
    }
  }
  // Earlier first; of two that overlap, the one that starts first (then the longer) wins.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.start != b.start ? a.start < b.start : a.length > b.length;
  });
  QList<Found> kept;
  int end = 0;
  for (const Found& f : found) {
    if (f.start < end) continue;
    kept.append(f);
    end = f.start + f.length;
  }
  return kept;
}

QString TextLinkDetector::toHtml(const QString& text, const QList<Found>& found) {
  QString html;
  int at = 0;
  auto plain = [&](int from, int to) { html += text.mid(from, to - from).toHtmlEscaped(); };
  for (const Found& f : found) {
    plain(at, f.start);
    html += QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QString::fromUtf8(f.url.toEncoded()).toHtmlEscaped(), text.mid(f.start, f.length).toHtmlEscaped());
    at = f.start + f.length;
  }
  plain(at, int(text.size()));
  html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
  return QStringLiteral("<div style=\"white-space: pre-wrap\">") + html + QStringLiteral("</div>");
}

}  // namespace ui
