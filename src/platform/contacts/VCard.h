#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "platform/contacts/AddressBookPerson.h"

namespace platform::vcard {

// The property that keeps a contact's record id in the card, so ids survive reloads.
inline constexpr char kRecordIdProperty[] = "X-NIVORA-RECORDID";

// Reads every card of a vCard 2.1, 3.0 or 4.0 text, as phones and mail programs export
// them: folded lines, quoted-printable values with soft line breaks, CHARSET parameters
// (UTF-8 when none), several TEL per card, labels as TYPE values or grouped X-ABLabel,
// numbers with their pause and wait characters, a card inside a card (2.1 AGENT) kept as
// the AGENT value, the first of several FN lines as the display name (the others kept). A
// card without a record id reads with kABRecordInvalidID.
// Never fails; it recovers as damaged exports need: a card inside an open card without an
// AGENT line is read as a card of its own and the open card goes on after its END:VCARD,
// unless another card begins right there (then the open card is the one that lacked its
// END:VCARD and ends there); a last card without END:VCARD is still read. Everything it had to guess at or
// leave out is added to *problems, one text per fault naming the line; a text read without
// problems is read completely.
std::vector<AddressBookPerson> read(const QByteArray& text, QStringList* problems = nullptr);

// Writes the people as vCard 3.0 (UTF-8, CRLF, lines folded at 75 octets), record ids and
// every kept property included. What read() gave reads back from it to the same cards,
// without problems.
QByteArray write(const std::vector<AddressBookPerson>& people);

}  // namespace platform::vcard
