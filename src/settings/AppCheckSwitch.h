#pragma once

#include <QString>

// The maker's remote on/off switch for this application version. The answer must be
// known synchronously during launch, so it is cached per version in the user defaults
// and refreshed in the background for the next launch.
//
// Whether the result is open: the value stored for this version if there is one; else
// the service's "isOpen" when the synchronous fetch returns an object that has it; else
// true when the fetch failed at transport level and the cut-off date has passed; else
// false.
class AppCheckSwitch {
 public:
  // The one entry point. Blocks the calling thread (at launch: the main thread) for at
  // most the 5-second request time-out, and only when this version has no stored value.
  // switchDate: cut-off date "yyyy-MM-dd", used only when the service cannot be reached.
  bool isOpen(const QString& switchDate, const QString& appid);

  bool checkPara(const QString& key) const;
  bool getValueByParaName(const QString& key) const;
  void setSwitchPara(bool value, const QString& paraName);

  // The synchronous fetch; stores a usable answer under the version's key.
  bool downloadPara();
  // The refresh for the next launch, in the background with a bounded time-out. Takes
  // copies of what it needs, so this object may be gone before the refresh ends. Quitting
  // does not wait for it; an answer that arrives once the application quits is dropped.
  void asynchronousUpdatePara();
  // Waits until every refresh started has ended, at most `milliseconds` (-1: no bound);
  // whether they all ended. For tests and tools that look at the refreshed value.
  static bool waitForRefresh(int milliseconds = -1);
  // The offline fallback: open (and stored) once the cut-off date has passed.
  bool checkSwitchDate();

  // "checkSwitch" + "_" + the application's short version.
  static QString switchKey();

 private:
  QString requestUrl() const;

  QString _switchDate;
  QString _appID;
};
