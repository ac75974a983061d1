#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTimeZone>

#include "platform/env/BackgroundThreads.h"
#include "support/TestHome.h"

#ifdef NIVORA_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
  // Nothing a test does may touch the real user's files or depend on the machine's locale.
  const QString home = testing_support::testHome();
  qputenv("NIVORA_HOME", home.toLocal8Bit());
  qputenv("NIVORA_DEVICE_DIR", (home + QStringLiteral("/device")).toLocal8Bit());
  qputenv("TZ", "Asia/Shanghai");
  // The vCard file: a private session bus offers the desktop's address book service too,
  // which would run in the real HOME. The tests of that service start it in a HOME of
  // their own (support/SystemAddressBookService.h).
  qputenv("NIVORA_ADDRESS_BOOK", "file");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // As the program does: no background thread outlives the objects it reads.
  platform::BackgroundThreads::stopAll();
  return result;
}
