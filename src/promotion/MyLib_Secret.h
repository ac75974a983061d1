#pragma once

#include <QString>
#include <optional>

// Scrambling of identifying request parameters: two passes of Base64, each followed by
// the insertion of four characters of the device's cross-application identifier.
// Lengths are counted in UTF-16 code units, as the handset's strings count them.
// Stateless; safe from any thread.
class MyLib_Secret {
 public:
  // Texts shorter than 10 characters are returned unchanged.
  static QString EncodingString(const QString& text);
  // One pass; texts shorter than 10 characters give "".
  static QString StepEncoding(const QString& text);
  // Undoes EncodingString; texts shorter than 10 characters are returned unchanged.
  // Nothing when the text is not a scrambled value (a pass that is not Base64 or not UTF-8).
  static std::optional<QString> DecodeString(const QString& text);
  // One pass undone (the four inserted characters dropped); texts shorter than 10 characters give "".
  static QString StepDecode(const QString& text);

  // The same passes with an explicit identifier (40 hex digits) in place of the device's,
  // for tools and services.
  static QString EncodingString(const QString& text, const QString& identifier);
  static QString StepEncoding(const QString& text, const QString& identifier);
};
