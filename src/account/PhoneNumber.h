#pragma once

#include <QString>

// Phone numbers as plain text: one normalisation makes numbers typed by the user, stored
// in the address book and reported by the service comparable.
namespace PhoneNumber {

// "+" and digits only, with the mainland country code dropped before an 11-digit mobile number.
QString normalizedPhoneNumber(const QString& text);
// Drops "+86", "0086" or "86" in front of an 11-digit number starting with 1; else unchanged.
QString delete86(const QString& text);
// A mainland mobile number (the whole text; no normalisation). When true, logs the carrier
// if the debug lines of the logging category "nivora.phonenumber" are on.
bool isMobileNumber(const QString& text);
// The text with every decimal digit (any script's, Unicode category Nd) removed.
QString filterNumber(const QString& text);
// Only the decimal digits (any script's) of the text, in order.
QString filterNumberOther(const QString& text);

}  // namespace PhoneNumber
