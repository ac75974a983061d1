#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace platform {

struct HttpRequest;
struct HttpResponse;

// The one way the platform reaches the outside world: the clock, the network, the
// installation home, the handset's values and the threads and timers work runs on.
// Start-up uses the real environment; a program or a test installs a replacement, usually
// a ForwardingEnvironment that overrides a few calls, before anything else runs.
// Every call may come from any thread.
class Environment {
 public:
  using PerformId = quint64;

  virtual ~Environment() = default;

  virtual QDateTime now() const;
  // One blocking HTTP exchange; failures come back as HttpResponse::error codes.
  virtual HttpResponse transfer(const HttpRequest& request);

  // The folder every file of the installation lives below (not created here):
  // $NIVORA_HOME when set, else the user's data location.
  virtual QString home() const;

  // The handset: its system version ("8.0"), its main screen (320 x 568) and the file of the
  // identifier shared by every installation ($NIVORA_DEVICE_DIR, else the user's config location).
  virtual QString systemVersion() const;
  virtual QSize mainScreenSize() const;
  virtual QString crossApplicationIdentifierFile() const;

  // A setting the program was started with: the value of a variable of its process
  // environment (NIVORA_RECORD_SERVICE_BASE and the other service addresses), empty when
  // unset. The real environment reads them all once, when it is first used, so a later
  // change to the process environment moves nothing and any thread may ask.
  virtual QString startupSetting(const QString& name) const;

  // Runs fn once `seconds` have passed, on the calling thread's event loop, unless `context`
  // (if given) is destroyed first. REQUIRES: the calling thread runs an event loop.
  virtual PerformId performAfter(double seconds, QObject* context, std::function<void()> fn);
  // Drops a perform that has not run; unknown or finished ids are ignored.
  // REQUIRES: the thread that scheduled it.
  virtual void cancelPerform(PerformId id);
  // Runs fn on the shared background pool.
  virtual void schedule(std::function<void()> fn);
  // Runs fn on a new thread of its own, which ends with fn; the real one counts it among the
  // BackgroundThreads the program stops before it ends.
  virtual void startThread(std::function<void()> fn);
  // Runs fn on a new thread that the caller owns: it may ask it to stop
  // (QThread::requestInterruption), wait for it, or leave it running when the program ends.
  // It is not among the BackgroundThreads the program stops. Destroying the QThread while
  // it runs ends the process.
  virtual std::unique_ptr<QThread> startOwnedThread(std::function<void()> fn);

  static Environment& current();
  // Not owned; must outlive its use (and every thread that may still call it).
  // nullptr restores the real environment.
  static void install(Environment* environment);
  // A fresh identifier for a delayed perform, unique in the process.
  static PerformId newPerformId();
};

// Passes every call on to a target, so an override changes only what it needs.
class ForwardingEnvironment : public Environment {
 public:
  explicit ForwardingEnvironment(Environment& target) : target_(target) {}

  QDateTime now() const override;
  HttpResponse transfer(const HttpRequest& request) override;
  QString home() const override;
  QString systemVersion() const override;
  QSize mainScreenSize() const override;
  QString crossApplicationIdentifierFile() const override;
  QString startupSetting(const QString& name) const override;
  PerformId performAfter(double seconds, QObject* context, std::function<void()> fn) override;
  void cancelPerform(PerformId id) override;
  void schedule(std::function<void()> fn) override;
  void startThread(std::function<void()> fn) override;
  std::unique_ptr<QThread> startOwnedThread(std::function<void()> fn) override;

  Environment& target() const { return target_; }

 private:
  Environment& target_;
};

}  // namespace platform
