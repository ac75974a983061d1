// Call times come from the record service. Reading any text must not crash, and a
// normalised call time is a fixed point: it normalises to itself, names the same moment,
// and always has the full zero-padded form.
#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

#include "records/toolObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const toolObject& tool = toolObject::sharedToolObject();
  (void)tool.dateConversion(text);
  const std::optional<QString> normalised = tool.formattingDate(text);
  const std::optional<QDateTime> moment = tool.callMoment(text);
  if (normalised.has_value() != moment.has_value()) std::abort();
  if (!normalised) return 0;

  static const QRegularExpression canonical(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")));
  if (!canonical.match(*normalised).hasMatch()) std::abort();
  if (tool.formattingDate(*normalised) != normalised) std::abort();
  if (tool.callMoment(*normalised) != moment) std::abort();
  if (!tool.dateConversion(*normalised)) std::abort();
  return 0;
}
