#include "MyLib_Secret.h"

#include <QStringDecoder>

#include "platform/env/Device.h"

namespace {

constexpr qsizetype minimumLength = 10;

bool isAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return true;
}

// Strict Base64 (padded, standard alphabet) then strict UTF-8: anything else was not
// produced by the scrambler. A leading byte-order mark is kept, so every text survives
// the round trip unchanged.
std::optional<QString> decodeBase64Utf8(const QString& text) {
  if (!isAscii(text) || text.size() % 4 != 0) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString out = utf8.decode(*decoded);
  if (utf8.hasError()) return std::nullopt;
  return out.isNull() ? QString(QLatin1String("")) : out;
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

std::optional<QString> MyLib_Secret::DecodeString(const QString& text) {
  if (text.size() < minimumLength) return text;
  const std::optional<QString> firstPassUndone = decodeBase64Utf8(StepDecode(text));
  if (!firstPassUndone) return std::nullopt;
  return decodeBase64Utf8(StepDecode(*firstPassUndone));
}
