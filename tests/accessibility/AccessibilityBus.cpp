#include "accessibility/AccessibilityBus.h"

#include <dbus/dbus.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

constexpr int kStartMs = 20000;

// A session bus like the desktop's, but listening in `runtime` only and activating nothing:
// every program the tests need is started by the test itself.
QByteArray sessionConfig(const QString& runtime) {
  return QByteArrayLiteral(
             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
             "<busconfig>\n"
             "  <type>session</type>\n"
             "  <listen>unix:dir=") +
         runtime.toUtf8() +
         QByteArrayLiteral(
             "</listen>\n"
             "  <auth>EXTERNAL</auth>\n"
             "  <policy context=\"default\">\n"
             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
             "    <allow eavesdrop=\"true\"/>\n"
             "    <allow own=\"*\"/>\n"
             "  </policy>\n"
             "</busconfig>\n");
}

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(10000)) process.kill();
  process.waitForFinished(10000);
}

}  // namespace

AccessibilityBus::~AccessibilityBus() {
  // The launcher takes its bus and the registry daemon down with it.
  stop(launcher_);
  stop(session_);
}

bool AccessibilityBus::start(const QString& folder, const QString& display) {
  const QDir root(folder);
  const QString home = root.filePath(QStringLiteral("home"));
  const QString runtime = root.filePath(QStringLiteral("run"));
  for (const QString& path : {home, runtime}) {
    if (!QDir().mkpath(path)) {
      errors_ = QStringLiteral("cannot create ") + path;
      return false;
    }
  }
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("HOME", home.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toLocal8Bit());
  qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toLocal8Bit());
  qputenv("GSETTINGS_BACKEND", "memory");
  qputenv("DISPLAY", display.toLocal8Bit());
  // Whatever the developer's session says of its own buses and desktop stays out; whether
  // the program speaks is left to what the accessibility bus says, as on a desktop.
  for (const char* name : {"AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                           "DESKTOP_SESSION", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY"})
    qunsetenv(name);

  QFile config(root.filePath(QStringLiteral("session.conf")));
  if (!config.open(QIODevice::WriteOnly) || config.write(sessionConfig(runtime)) < 0) {
    errors_ = QStringLiteral("cannot write ") + config.fileName();
    return false;
  }
  config.close();
  if (!startSessionBus(config.fileName())) return false;
  qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress_.toLocal8Bit());
  return startLauncher();
}

bool AccessibilityBus::startSessionBus(const QString& configPath) {
  session_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configPath,
                                                 QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  const QDeadlineTimer deadline(kStartMs);
  while (!session_.canReadLine() && !deadline.hasExpired() && session_.state() != QProcess::NotRunning)
    session_.waitForReadyRead(100);
  sessionAddress_ = QString::fromUtf8(session_.readLine()).trimmed();
  if (sessionAddress_.isEmpty()) {
    errors_ = QStringLiteral("the session bus did not start: ") + session_.errorString() + QLatin1Char(' ') +
              QString::fromLocal8Bit(session_.readAllStandardError());
    return false;
  }
  return true;
}

bool AccessibilityBus::startLauncher() {
  launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  launcher_.start(
      QStringLiteral(NIVORA_ATSPI_BUS_LAUNCHER),
      {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1"), QStringLiteral("--screen-reader=1")});
  if (!launcher_.waitForStarted(kStartMs)) {
    errors_ = QStringLiteral("at-spi-bus-launcher did not start: ") + launcher_.errorString();
    return false;
  }
  accessibilityAddress_ = askAccessibilityAddress();
  if (accessibilityAddress_.isEmpty()) {
    errors_ = QStringLiteral("the accessibility bus did not come up: ") + errors_;
    return false;
  }
  return true;
}

QString AccessibilityBus::askAccessibilityAddress() {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_connection_open_private(sessionAddress_.toUtf8().constData(), &error);
  if (!connection || !dbus_bus_register(connection, &error)) {
    errors_ = QString::fromUtf8(error.message);
    dbus_error_free(&error);
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
    return {};
  }
  QString address;
  const QDeadlineTimer deadline(kStartMs);
  while (address.isEmpty() && !deadline.hasExpired() && launcher_.state() == QProcess::Running) {
    if (!dbus_bus_name_has_owner(connection, "org.a11y.Bus", nullptr)) {
      QThread::msleep(50);
      continue;
    }
    DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, 5000, &error);
    dbus_message_unref(call);
    const char* text = nullptr;
    if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID))
      address = QString::fromUtf8(text);
    if (reply) dbus_message_unref(reply);
    if (dbus_error_is_set(&error)) {
      errors_ = QString::fromUtf8(error.message);
      dbus_error_free(&error);
    }
  }
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
  return address;
}
