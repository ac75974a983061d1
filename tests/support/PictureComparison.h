#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

// Compares a rendered picture with a reference picture committed with the tests.
//
// A pixel differs when one of its channels (alpha included) is further than
// `channelTolerance` from the reference's; the picture matches when the two have the same
// size and at most `allowedFraction` of the pixels differ. On a mismatch the rendered
// picture is written to `actualFolder` (in the build folder) for a person to compare, and
// the message names the differing fraction and both files.
//
// With NIVORA_UPDATE_REFERENCES=1 in the environment the rendered picture replaces the
// reference instead (a person then looks at the new reference before committing it).
struct PictureTolerance {
  int channelTolerance;
  double allowedFraction;
};

// The fraction of pixels that differ (1 when the sizes differ).
double differingFraction(const QImage& actual, const QImage& reference, int channelTolerance);

::testing::AssertionResult matchesReference(const QImage& actual, const QString& referencePath,
                                            const QString& actualFolder, PictureTolerance tolerance);
