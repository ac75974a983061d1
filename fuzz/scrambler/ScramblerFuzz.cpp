// Scrambled parameters come back from peers and tools: decoding any text must not crash,
// and scrambling then unscrambling must give the text back.
#include <cstdint>
#include <cstdlib>

#include "promotion/MyLib_Secret.h"

namespace {
const QString kIdentifier = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  (void)MyLib_Secret::DecodeString(text);
  (void)MyLib_Secret::StepDecode(text);

  const QString scrambled = MyLib_Secret::EncodingString(text, kIdentifier);
  const std::optional<QString> back = MyLib_Secret::DecodeString(scrambled);
  if (!back || *back != text) std::abort();
  return 0;
}
