#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <mutex>

#include "maker/LookedUpComponents.h"
#include "platform/env/Dispatch.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/handoff/StoreProductViewController.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/testing/ManualClock.h"
#include "promotion/MyLib_Secret.h"
#include "support/RecordingUrlOpenerSink.h"
#include "support/TestHome.h"

// What the promotion tests put in place of the program's screens: a store sheet that
// notes what was done with it, and scheme handlers that note what the system was asked
// to open (every scheme the maker's links might carry, so a link the component refuses
// shows as not opened, not as lacking a handler).
namespace promotion_test {

// The scrambler the application registers, for reports that go through the reporting gate.
class LibraryScrambler : public platform::ScramblerComponent {
 public:
  QString EncodingString(const QString& text) const override { return MyLib_Secret::EncodingString(text); }
  std::optional<QString> DecodeString(const QString& text) const override { return MyLib_Secret::DecodeString(text); }
};

struct SheetEvents {
  QStringList events;  // "load ID", "present", "dismiss", "dismiss animated"
  bool productLoads = true;
  bool presentable = true;  // false: there is no screen to show a sheet over
};

class RecordingSheet : public platform::StoreProductViewController {
 public:
  explicit RecordingSheet(std::shared_ptr<SheetEvents> events) : events_(std::move(events)) {}
  ~RecordingSheet() override { *alive_ = false; }

  void loadProductWithParameters(const QString& itemIdentifier, std::function<void(bool)> completion) override {
    events_->events << QStringLiteral("load ") + itemIdentifier;
    if (!completion) return;
    platform::Dispatch::mainAsync([alive = alive_, loads = events_->productLoads, completion = std::move(completion)] {
      if (*alive) completion(loads);
    });
  }
  bool present(bool) override {
    events_->events << QStringLiteral("present");
    return events_->presentable;
  }
  void dismiss(bool animated) override {
    events_->events << (animated ? QStringLiteral("dismiss animated") : QStringLiteral("dismiss"));
  }
  // The user taps the sheet's close button.
  void close() { delegate()->productViewControllerDidFinish(this); }

 private:
  std::shared_ptr<SheetEvents> events_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Installs the recording sheet factory; `last` is the newest sheet made.
struct SheetFactory {
  std::shared_ptr<SheetEvents> events = std::make_shared<SheetEvents>();
  RecordingSheet* last = nullptr;

  SheetFactory() {
    platform::StoreProductViewController::setFactory([this] {
      auto sheet = std::make_unique<RecordingSheet>(events);
      last = sheet.get();
      return sheet;
    });
  }
  ~SheetFactory() { platform::StoreProductViewController::setFactory(nullptr); }
};

inline const char* const kRecordedSchemes[] = {"http", "https", "file",          "javascript", "data",
                                               "tel",  "sms",   "itms-services", "nivora"};

struct OpenedLinks {
  OpenedLinks() {
    testing_support::RecordingUrlOpenerSink::installed();
    for (const char* scheme : kRecordedSchemes)
      platform::UrlOpener::setHandler(QString::fromLatin1(scheme), [](const QUrl&) { return true; });
  }
  ~OpenedLinks() {
    for (const char* scheme : kRecordedSchemes) platform::UrlOpener::setHandler(QString::fromLatin1(scheme), {});
  }
  static QStringList all() {
    QStringList links;
    for (const QUrl& url : testing_support::RecordingUrlOpenerSink::installed().urls.all()) links << url.toString();
    return links;
  }
};

inline void runMainThreadWork() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace promotion_test
