// The push library's selection over message lists far longer than the service sends (an
// answer may be up to the 4 MB body limit): main messages of an application promoted
// before, each asking for a substitute, and a "Supply" list this device does not show.
// Through the driver, with the ledger in a temporary installation home.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "config/ServiceEndpoints.h"
#include "push/PushMessage.h"
#include "push/PushSelection.h"

namespace {

using nlohmann::json;

// The body of `promoted` main messages whose application the ledger knows, one that
// promotes none, and `substitutes` elements of "Supply" this device does not show. With
// `longIds` every id has more digits than 64 bits hold.
std::string longList(int promoted, int substitutes, bool longIds) {
  const auto id = [longIds](qint64 n) { return (longIds ? "1844674407370955" : "") + std::to_string(1000000 + n); };
  std::string body = R"({"Main":[{"Version":")" + ServiceEndpoints::shortVersion().toStdString() + R"(","Msg":[)";
  for (int i = 0; i < promoted; ++i) body += R"({"MsgID":)" + id(i) + R"(,"AppId":1000500002,"JailBreak":0},)";
  body += R"({"MsgID":)" + id(promoted) + R"(,"AppId":0}]}],"Supply":[)";
  for (int k = 0; k < substitutes; ++k) body += (k ? "," : "") + (R"({"AppId":)" + id(k) + R"(,"JailBreak":1})");
  return body + "]}";
}

void recordPromoted() {
  static const bool recorded = [] {
    PushDataManager& ledger = PushMessage::shared().manager();
    ledger.open();
    for (int i = 0; i < 100; ++i) {
      ZZAppPushMessage shown;
      shown.msgID = QString::number(i);
      shown.appID = i == 0 ? QStringLiteral("1000500002") : QString::number(2000000000 + i);
      ledger.saveToMessageData(shown);
    }
    return true;
  }();
  (void)recorded;
}

// The selection alone, over the parsed answer: 100 promoted messages, the rest substitutes.
void BM_SelectParsedList(benchmark::State& state) {
  recordPromoted();
  const json answer = json::parse(longList(100, static_cast<int>(state.range(0)) - 101, false));
  for (auto _ : state) benchmark::DoNotOptimize(PushMessage::shared().msg(answer));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectParsedList)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

// What the fetch does with a body near the 4 MB limit: parse it and select, with ids as
// numbers, and with ids longer than 64 bits (read as their exact texts).
void BM_ParseAndSelectBody(benchmark::State& state) {
  recordPromoted();
  const bool longIds = state.range(0) != 0;
  const QByteArray body = QByteArray::fromStdString(longList(100, longIds ? 80000 : 120000, longIds));
  for (auto _ : state) {
    const std::optional<json> answer = PushSelection::parse(body);
    benchmark::DoNotOptimize(PushMessage::shared().msg(*answer));
  }
  state.SetBytesProcessed(state.iterations() * body.size());
  state.SetLabel(std::to_string(body.size() / 1024) + " kB");
}
BENCHMARK(BM_ParseAndSelectBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
