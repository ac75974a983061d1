#pragma once

#include <QByteArray>
#include <vector>

#include "AddressBookPerson.h"

namespace platform::vcard {

// The property that keeps a contact's record id in the card, so ids survive reloads.
inline constexpr char kRecordIdProperty[] = "X-NIVORA-RECORDID";

// Reads every card of a vCard 2.1, 3.0 or 4.0 text, as phones and mail programs export
// them: folded lines, quoted-printable values with soft line breaks, CHARSET parameters
// (UTF-8 when none), several TEL per card, labels as TYPE values or grouped X-ABLabel.
// A card without a record id reads with kABRecordInvalidID. Never fails: what cannot be
// read is skipped.
std::vector<AddressBookPerson> read(const QByteArray& text);

// Writes the people as vCard 3.0 (UTF-8, CRLF, lines folded at 75 octets), record ids and
// every kept property included.
QByteArray write(const std::vector<AddressBookPerson>& people);

}  // namespace platform::vcard
