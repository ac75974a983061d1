#pragma once

#include <unicode/timezone.h>

#include <QDateTime>
#include <memory>

// The device's zone as ICU knows it; a zone ICU does not know is taken at its offset at
// `moment`. For the texts shown in the device's time (call times, the refresh title).
std::unique_ptr<icu::TimeZone> deviceZone(const QDateTime& moment);
