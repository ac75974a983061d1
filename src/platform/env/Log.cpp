#include "platform/env/Log.h"

#include <QDateTime>
#include <cstdio>
#include <mutex>

namespace platform {

bool isInvisible(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return false;
  }
}

namespace {

bool needsEscape(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
      return true;
    default:
      return c == u'\\' || isInvisible(c);
  }
}

QString escape(char32_t c) {
  switch (c) {
    case u'\\':
      return QStringLiteral("\\\\");
    case u'\t':
      return QStringLiteral("\\t");
    case u'\n':
      return QStringLiteral("\\n");
    case u'\r':
      return QStringLiteral("\\r");
    default:
      break;
  }
  const auto hex = [c](int digits) { return QString::number(uint(c), 16).toUpper().rightJustified(digits, u'0'); };
  if (c < 0x100) return QStringLiteral("\\x") + hex(2);
  if (c < 0x10000) return QStringLiteral("\\u") + hex(4);
  return QStringLiteral("\\U") + hex(8);
}

}  // namespace

QString printable(const QString& text, Invisible invisible) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text.at(i).unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (pair) c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    const bool leftOut = invisible == Invisible::LeftOut && isInvisible(c);
    if (needsEscape(c) && !leftOut)
      result += escape(c);
    else if (!leftOut)
      result += pair ? text.mid(i, 2) : QString(text.at(i));
    if (pair) ++i;
  }
  return result;
}

void log(const QString& text) {
  static std::mutex mutex;
  const QByteArray message = printable(text).toUtf8();
  // The local-time conversion is inside the lock: glibc's time-zone state is not safe
  // for concurrent first use.
  std::lock_guard lock(mutex);
  const QByteArray line =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toUtf8() + message + '\n';
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace platform
