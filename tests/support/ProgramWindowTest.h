#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/e2e/ProgramTest.h"
#include "support/xserver/XServer.h"

// The running program in a real X window on a private X server, against nivora-services
// run as a program: started as a person starts it, looked at through the screen's pixels.
class ProgramWindowTest : public ProgramTest {
 protected:
  static const QSize kScreen;
  static const QString kNumber;
  // Below the status bar, whose clock may move on between two pictures.
  static const QRect kContent;
  // The records list under the search bar and above the tab bar.
  static const QRect kListRows;

  void SetUp() override;
  void TearDown() override;

  // Starts nivora on the X server and waits for its window to show and come to rest.
  void launch();
  // An installation that registered the number earlier and was allowed the address book
  // (or never asked for it), on services whose switch is closed (no launch ad, no push
  // message over the screen).
  void registeredEarlier(bool askedForContacts = true);
  // Does what a person does to go on and waits for the screen to show it and come to rest.
  void act(const std::function<void()>& step);
  bool waitUntil(const std::function<bool()>& condition, int ms = 30000);
  // The screen once it has stopped changing (a blinking cursor aside).
  QImage still();
  // For a person to look at.
  static void save(const QImage& picture, const QString& name);
  // Also notices an end that the (absent) event loop has not been told of.
  bool alive();
  static QString logPath();
  std::string output();
  // What the services received at `path`, oldest first.
  nlohmann::json requests(const char* path) const;

  static bool samePicture(const QImage& a, const QImage& b, const QRect& rect);
  // Whether the records list shows rows: their dark numbers on the white list.
  static bool showsRows(const QImage& screen);

  XServer x_;
  QString base_;
  QProcess app_;
};
