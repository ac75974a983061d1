// What the launch ad costs a start: how soon the launch image is on the screen, and how
// long from the start until the ad shows (cached image, fresh download) or the cover ends
// (no ad). The ad's own end follows three seconds after it shows, by design, so
// it is not timed. In this process, offscreen, against the reference services in-process
// over loopback HTTP (answering at once), on a hand-moved clock that ends each start.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>

#include "config/ServiceEndpoints.h"
#include "lunchad/AdFirstLunchDownloader.h"
#include "lunchad/LaunchAdImageCache.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"
#include "services/ReferenceServicesFixture.h"

namespace {

services::ReferenceServicesFixture* adService = nullptr;
platform::ManualClock* handClock = nullptr;
ui::Window* screen = nullptr;

// Notes when the launch ad's request leaves: the cover is on the screen by then.
class RequestTimer : public platform::ForwardingEnvironment {
 public:
  using ForwardingEnvironment::ForwardingEnvironment;
  platform::HttpResponse transfer(const platform::HttpRequest& request) override {
    if (platform::Dispatch::isMainThread() && request.url.contains(QLatin1String("/ad/start/")) && started.isValid())
      coverMs = started.nsecsElapsed() / 1e6;
    return ForwardingEnvironment::transfer(request);
  }
  QElapsedTimer started;
  double coverMs = 0;
};
RequestTimer* requestTimer = nullptr;

void serve(const nlohmann::json& ads) {
  adService->services().state().change([&](services::ServiceData& data) { data.launchAds = ads; });
}

const nlohmann::json kAd = nlohmann::json::array(
    {{{"ImgPath", "{base}/images/ad-bench.png"}, {"DownloadPath", "{base}/store/app/id7?mt=8"}, {"AppId", 7}}});

// One start per iteration, ended on the clock afterwards (untimed). `prepare` runs untimed
// before each start.
void runStarts(benchmark::State& state, const std::function<void()>& prepare) {
  double coverMs = 0;
  int ends = 0;
  platform::NotificationCenter::defaultCenter().addObserver(&ends, kLunchADFinishedNotification,
                                                            [&ends](const platform::Notification&) { ++ends; });
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    state.ResumeTiming();
    requestTimer->started.start();
    AdFirstLunchDownloader::create()->getLunchAdFromAppID(ServiceEndpoints::storeAppId(), QStringLiteral("Default.png"),
                                                          QStringLiteral("Default-568h.png"));
    // The fetch follows on the event loop once the cover is on the screen; the window takes
    // touches again when it has ended.
    while (!screen->isUserInteractionEnabled()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.PauseTiming();
    coverMs += requestTimer->coverMs;
    handClock->advance(6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  platform::NotificationCenter::defaultCenter().removeObserver(&ends);
  if (ends != static_cast<int>(state.iterations())) state.SkipWithError("a start did not end exactly once");
  state.counters["cover_on_screen_ms"] = benchmark::Counter(coverMs, benchmark::Counter::kAvgIterations);
}

void BM_LaunchAdShownFromCachedImage(benchmark::State& state) {
  serve(kAd);
  runStarts(state, [] {});
}
BENCHMARK(BM_LaunchAdShownFromCachedImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_LaunchAdShownAfterDownload(benchmark::State& state) {
  serve(kAd);
  runStarts(state, [] { QDir(launchad::LaunchAdImageCache::directory()).removeRecursively(); });
}
BENCHMARK(BM_LaunchAdShownAfterDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// The ad service points at a one-colour PNG of 5500 x 5500 pixels (115 MB decoded): it is
// measured, refused and not kept, and the cover ends.
void BM_LaunchAdPictureFarLargerThanTheScreen(benchmark::State& state) {
  QImage huge(5500, 5500, QImage::Format_RGB32);
  huge.fill(QColor(40, 120, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  huge.save(&buffer, "PNG");
  huge = QImage();
  services::Misbehaviour answer;
  answer.pathPrefix = "/images/";
  answer.mode = services::Misbehaviour::Mode::Body;
  answer.body = png.toStdString();
  answer.contentType = "image/png";
  serve(kAd);
  runStarts(state, [&answer] {
    QDir(launchad::LaunchAdImageCache::directory()).removeRecursively();
    adService->services().misbehaviours().add(answer);
  });
  if (QDir(launchad::LaunchAdImageCache::directory()).exists(QStringLiteral("ad-bench.png")))
    state.SkipWithError("the picture was kept");
}
BENCHMARK(BM_LaunchAdPictureFarLargerThanTheScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_LaunchAdNoAdEndsTheCover(benchmark::State& state) {
  serve(nlohmann::json::array());
  runStarts(state, [] {});
}
BENCHMARK(BM_LaunchAdNoAdEndsTheCover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  QDir home(QDir::tempPath() + QStringLiteral("/nivora-lunchad-bench"));
  home.removeRecursively();
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Before the services start their threads: the fixture changes the environment.
  services::ReferenceServicesFixture services;
  adService = &services;
  QApplication application(argc, argv);
  ui::Animation::setEnabled(false);
  RequestTimer timer(platform::Environment::current());
  requestTimer = &timer;
  platform::ManualClock manualClock(timer);
  handClock = &manualClock;
  platform::Environment::install(&manualClock);
  ui::Window window;
  window.makeKeyAndVisible();
  screen = &window;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::Environment::install(nullptr);
  home.removeRecursively();
  return 0;
}
