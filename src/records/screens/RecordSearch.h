#pragma once

#include <QString>
#include <QStringList>

#include "account/AddressBookPeration.h"

// What the records list is filtered by: the text typed into its search field, without the
// blanks around it. A caller's rows show when their first line (the contact's name, else
// the number, as recordCallerTitle gives it) holds the text, case ignored; or, when the
// text is a number (digits with the separators people write: blanks, "-", "+", "(", ")",
// "."), when its digits appear among the caller's digits, as stored or normalised, so
// "138 0013" finds "+86 13800138000" and "+86 138 0013 8000" finds "13800138000".
class RecordSearch {
 public:
  explicit RecordSearch(const QString& text = QString());

  // Nothing to look for: the whole list shows.
  bool isEmpty() const { return text_.isEmpty(); }
  const QString& text() const { return text_; }

  bool matches(const QString& caller, const AddressBookPeration::PhoneTable& allPeopleForPhone) const;
  // The callers among `callers` that match, in their order.
  QStringList matchingCallers(const QStringList& callers,
                              const AddressBookPeration::PhoneTable& allPeopleForPhone) const;

 private:
  QString text_;
  // For a number: its digits, and those of its normalised form; empty otherwise.
  QString digits_;
  QString normalisedDigits_;
};
