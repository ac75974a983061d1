#include "MyLib_Secret.h"

#include <QStringDecoder>

#include "platform/Device.h"

namespace {

constexpr qsizetype minimumLength = 10;

// Strict Base64 then strict UTF-8: a text that is neither is not something we scrambled.
QString decodeBase64Utf8(const QString& text) {
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || text.size() % 4 != 0) return {};
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString out = utf8.decode(*decoded);
  if (utf8.hasError()) return {};
  if (out.isNull()) out = QLatin1String("");
  return out;
}

bool isLatin1(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return true;
}

}  // namespace

QString MyLib_Secret::StepEncoding(const QString& text, const QString& identifier) {
  if (text.size() < minimumLength) return QLatin1String("");
  QString out = QString::fromLatin1(text.toUtf8().toBase64());
  out.insert(5, identifier.left(2));
  out.insert(8, identifier.right(2));
  return out;
}

QString MyLib_Secret::EncodingString(const QString& text, const QString& identifier) {
  if (text.size() < minimumLength) return text;
  return StepEncoding(StepEncoding(text, identifier), identifier);
}

QString MyLib_Secret::StepEncoding(const QString& text) {
  return StepEncoding(text, platform::Device::crossApplicationIdentifier());
}

QString MyLib_Secret::EncodingString(const QString& text) {
  if (text.size() < minimumLength) return text;
  return EncodingString(text, platform::Device::crossApplicationIdentifier());
}

QString MyLib_Secret::StepDecode(const QString& text) {
  if (text.size() < minimumLength) return QLatin1String("");
  return text.left(5) + text.at(7) + text.mid(10);
}

QString MyLib_Secret::DecodeString(const QString& text) {
  if (text.size() < minimumLength) return text;
  if (!isLatin1(text)) return {};
  const QString first = decodeBase64Utf8(StepDecode(text));
  if (first.isNull() || first.size() < minimumLength || !isLatin1(first)) return {};
  return decodeBase64Utf8(StepDecode(first));
}
