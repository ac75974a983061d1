#pragma once

#include <QUrl>
#include <memory>

#include "platform/handoff/UrlOpener.h"
#include "support/Recorded.h"

namespace testing_support {

// Records every address a handler of the URL opener took. `installed()` adds the process's
// one recorder the first time it is called, so a fixture calls it in its set-up, before
// the addresses it wants to read (each test case runs in its own process).
class RecordingUrlOpenerSink : public platform::UrlOpener::Sink {
 public:
  static RecordingUrlOpenerSink& installed() {
    static const std::shared_ptr<RecordingUrlOpenerSink> sink = [] {
      auto recorder = std::make_shared<RecordingUrlOpenerSink>();
      platform::UrlOpener::addSink(recorder);
      return recorder;
    }();
    return *sink;
  }
  void opened(const QUrl& url) override { urls.append(url); }

  Recorded<QUrl> urls;
};

}  // namespace testing_support
