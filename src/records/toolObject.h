#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Call-time texts. Call times travel as wall-clock text "yyyy/MM/dd HH:mm:ss" in the
// service's zone, a fixed 8 hours east of UTC, and are read, written and sorted into
// days in that zone whatever the device's own zone is. The current moment comes from
// platform::Environment, so tests can fix it.
// Stateless apart from the shared instance; every operation may be called from any thread.
class toolObject {
 public:
  static toolObject& sharedToolObject();

  // The call time in the canonical form, every field but the four-digit year zero-padded to
  // two digits: month, day, hour, minute and second may each come with one or two ASCII
  // digits, so "2014/1/5 3:04:05" becomes "2014/01/05 03:04:05". Nothing when the whole
  // text is not such a call time or names a moment that does not exist (a 30th of
  // February, a day the calendar skipped): such a date is never rolled over to another.
  std::optional<QString> formattingDate(const QString& callTime) const;

  // The moment a call time names, read exactly as formattingDate reads it; nothing when
  // the whole text is not a valid call time.
  std::optional<QDateTime> callMoment(const QString& callTime) const;

  // The text of a records row: "今天 " or "昨天 " followed by the time of day, a weekday
  // name followed by the time of day for the five days before, else the whole canonical
  // call time (also for calls after today). Nothing when the text is not a valid call time.
  std::optional<QString> dateConversion(const QString& callTime) const;

  // "周日 " for 1 (Sunday) through "周六 " for 7; nothing for any other number.
  std::optional<QString> weekday(int weekday) const;

  // Seconds since 1970 of the start of the day, in the service's zone, that holds the
  // moment (the current moment when none is given).
  double ToDayTime(const std::optional<QDateTime>& moment = std::nullopt) const;

  // The length of a call as "1小时2分钟3秒", "2分钟3秒" or "3秒", whole seconds truncated
  // toward zero, in either order. Lengths beyond 2^31 - 1 seconds are shown as that.
  // REQUIRES: both moments valid.
  QString calculateCallDateStartTime(const QDateTime& start, const QDateTime& andEnd) const;

  // The moment as "yyyy-MM-dd HH:mm:ss" in the device's time zone and locale.
  QString calculateCallDateLength(const QDateTime& moment) const;

 private:
  toolObject() = default;
};
