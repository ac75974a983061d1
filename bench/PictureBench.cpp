// What a picture from a peer costs before it is shown: a one-colour PNG of 5500 x 5500 pixels
// (tens of kilobytes on the wire) decoded whole, as every picture once was, against the same
// data measured and refused; and an icon drawn far larger than its place, decoded whole
// against decoded at the place's size. Counters: the bytes the decoded picture holds.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "platform/ui/PictureReader.h"

namespace {

using ui::PictureReader;

QByteArray plainPng(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return data;
}

const QSizeF kScreen(320, 568);
const QSizeF kPushIcon(20, 20);

void report(benchmark::State& state, const QByteArray& data, const QImage& decoded) {
  state.counters["file_kb"] = data.size() / 1024.0;
  state.counters["decoded_mb"] = decoded.sizeInBytes() / (1024.0 * 1024.0);
}

void BM_HugePictureDecodedWhole(benchmark::State& state) {
  const QByteArray data = plainPng({5500, 5500});
  QImage decoded;
  for (auto _ : state) decoded = QImage::fromData(data);
  report(state, data, decoded);
}
BENCHMARK(BM_HugePictureDecodedWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_HugePictureRefusedForTheScreen(benchmark::State& state) {
  const QByteArray data = plainPng({5500, 5500});
  QImage decoded;
  for (auto _ : state)
    decoded = PictureReader::fromData(data, kScreen, PictureReader::Decode::Whole, QStringLiteral("bench"));
  if (!decoded.isNull()) state.SkipWithError("the picture was not refused");
  report(state, data, decoded);
}
BENCHMARK(BM_HugePictureRefusedForTheScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_LargeIconDecodedWhole(benchmark::State& state) {
  const QByteArray data = plainPng({1024, 1024});
  QImage decoded;
  for (auto _ : state) decoded = QImage::fromData(data);
  report(state, data, decoded);
}
BENCHMARK(BM_LargeIconDecodedWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_LargeIconDecodedForThePushBanner(benchmark::State& state) {
  const QByteArray data = plainPng({1024, 1024});
  QImage decoded;
  for (auto _ : state)
    decoded = PictureReader::fromData(data, kPushIcon, PictureReader::Decode::ShrunkToPlace, QStringLiteral("bench"));
  if (decoded.size() != QSize(40, 40)) state.SkipWithError("the icon was not decoded at its place's size");
  report(state, data, decoded);
}
BENCHMARK(BM_LargeIconDecodedForThePushBanner)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
