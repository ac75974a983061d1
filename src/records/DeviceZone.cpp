#include "DeviceZone.h"

#include <unicode/simpletz.h>

#include <QTimeZone>

std::unique_ptr<icu::TimeZone> deviceZone(const QDateTime& moment) {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
  if (*zone != icu::TimeZone::getUnknown()) return zone;
  return std::make_unique<icu::SimpleTimeZone>(QTimeZone::systemTimeZone().offsetFromUtc(moment) * 1000,
                                               icu::UnicodeString::fromUTF8(id.toStdString()));
}
