// Throughput of the text helpers on the records path: number normalisation (every
// contact phone and every row), call-time texts (every row shown) and parameter
// scrambling (every request that identifies the user).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "account/PhoneNumber.h"
#include "platform/env/Environment.h"
#include "promotion/MyLib_Secret.h"
#include "records/toolObject.h"

namespace {

const QString numbers[] = {QStringLiteral("+86 139-1234-5678"), QStringLiteral("(023) 1234-5678"),
                           QStringLiteral("008613912345678"), QStringLiteral("**62*02388888888#")};

void BM_normalizedPhoneNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PhoneNumber::normalizedPhoneNumber(numbers[i++ % std::size(numbers)]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_normalizedPhoneNumber);

class FixedNow : public platform::ForwardingEnvironment {
 public:
  FixedNow() : ForwardingEnvironment(platform::Environment::current()) {}
  QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(1413777600, Qt::UTC); }
};

// Today, yesterday, a weekday and an older day: every branch of the row text.
const QString callTimes[] = {QStringLiteral("2014/10/20 09:15:00"), QStringLiteral("2014/10/19 23:59:59"),
                             QStringLiteral("2014/10/16 08:00:00"), QStringLiteral("2014/09/01 12:00:00")};

void BM_dateConversion(benchmark::State& state) {
  FixedNow fixed;
  platform::Environment::install(&fixed);
  const toolObject& tool = toolObject::sharedToolObject();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tool.dateConversion(callTimes[i++ % std::size(callTimes)]));
  state.SetItemsProcessed(state.iterations());
  platform::Environment::install(nullptr);
}
BENCHMARK(BM_dateConversion);

void BM_formattingDate(benchmark::State& state) {
  const toolObject& tool = toolObject::sharedToolObject();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(tool.formattingDate(callTimes[i++ % std::size(callTimes)]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_formattingDate);

const QString identifier = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

void BM_EncodingString(benchmark::State& state) {
  const QString number = QStringLiteral("13912345678");
  for (auto _ : state) benchmark::DoNotOptimize(MyLib_Secret::EncodingString(number, identifier));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodingString);

// As the app calls it: the device's identifier is read from its file on every call.
void BM_EncodingStringWithDeviceIdentifier(benchmark::State& state) {
  const QString number = QStringLiteral("13912345678");
  for (auto _ : state) benchmark::DoNotOptimize(MyLib_Secret::EncodingString(number));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodingStringWithDeviceIdentifier);

void BM_DecodeString(benchmark::State& state) {
  const QString scrambled = MyLib_Secret::EncodingString(QStringLiteral("13912345678"), identifier);
  for (auto _ : state) benchmark::DoNotOptimize(MyLib_Secret::DecodeString(scrambled));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeString);

}  // namespace

int main(int argc, char** argv) {
  // The device identifier file and the installation home stay out of the user's own folders.
  QTemporaryDir home;
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  qputenv("NIVORA_DEVICE_DIR", (home.path() + QStringLiteral("/device")).toLocal8Bit());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
