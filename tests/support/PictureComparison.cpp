#include "support/PictureComparison.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

bool channelsClose(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

bool updatingReferences() { return qEnvironmentVariableIntValue("NIVORA_UPDATE_REFERENCES") == 1; }

}  // namespace

double differingFraction(const QImage& actual, const QImage& reference, int channelTolerance) {
  if (actual.size() != reference.size() || actual.isNull()) return 1;
  const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
  const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (!channelsClose(rowA[x], rowB[x], channelTolerance)) ++differing;
    }
  }
  return double(differing) / (qint64(a.width()) * a.height());
}

::testing::AssertionResult matchesReference(const QImage& actual, const QString& referencePath,
                                            const QString& actualFolder, PictureTolerance tolerance) {
  if (actual.isNull())
    return ::testing::AssertionFailure() << "nothing was rendered for " << referencePath.toStdString();
  if (updatingReferences()) {
    QDir().mkpath(QFileInfo(referencePath).path());
    if (!actual.save(referencePath)) {
      return ::testing::AssertionFailure() << "could not write the reference " << referencePath.toStdString();
    }
    return ::testing::AssertionSuccess() << "reference rewritten";
  }
  const QImage reference(referencePath);
  const double fraction = differingFraction(actual, reference, tolerance.channelTolerance);
  if (!reference.isNull() && fraction <= tolerance.allowedFraction) return ::testing::AssertionSuccess();

  QDir().mkpath(actualFolder);
  const QString actualPath = QDir(actualFolder).filePath(QFileInfo(referencePath).fileName());
  const bool written = actual.save(actualPath);
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  if (reference.isNull()) {
    failure << "no reference picture at " << referencePath.toStdString()
            << " (run with NIVORA_UPDATE_REFERENCES=1 to write it)";
  } else if (actual.size() != reference.size()) {
    failure << "size " << actual.width() << "x" << actual.height() << " instead of the reference's "
            << reference.width() << "x" << reference.height();
  } else {
    failure << fraction * 100 << "% of the pixels differ from " << referencePath.toStdString() << " (at most "
            << tolerance.allowedFraction * 100 << "% may)";
  }
  failure << "; the rendered picture is "
          << (written ? actualPath.toStdString() : "not writable: " + actualPath.toStdString());
  return failure;
}
