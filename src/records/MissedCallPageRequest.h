#pragma once

#include <QString>

#include "platform/env/Http.h"

namespace MissedCallPage {

// The record service's request for one page (from 1) of the number's missed calls, as the
// records list sends it: twenty a page, the number scrambled, the list's time-out. Every
// downloader of pages builds it here, so they all ask alike.
platform::HttpRequest request(int page, const QString& number);

}  // namespace MissedCallPage
