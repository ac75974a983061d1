#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include "support/ServicesProgram.h"

// The nivora program run as a person runs it, against nivora-services run as a program of
// its own (the test process starts no threads before it starts them).
class ProgramTest : public ::testing::Test {
 protected:
  // Starts the reference services with the demo scenario on a free port; their base URL,
  // or "" when they did not start.
  QString startServices() {
    return services_.start(QStringLiteral(NIVORA_SERVICES_PATH),
                           {QStringLiteral("--scenario"), QStringLiteral("demo")});
  }
  QString servicesErrors() { return services_.errors(); }

  // Starts nivora with its endpoints on the services at the base URL.
  static void startNivora(QProcess& nivora, const QString& base, const QStringList& arguments) {
    nivora.setProcessEnvironment(environmentFor(base));
    nivora.start(QStringLiteral(NIVORA_APP_PATH), arguments);
  }
  // The environment that points nivora's endpoints at the services at the base URL.
  static QProcessEnvironment environmentFor(const QString& base) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"NIVORA_RECORD_SERVICE_BASE", "NIVORA_API_SERVICE_BASE", "NIVORA_AD_SERVICE_BASE"}) {
      environment.insert(QString::fromLatin1(name), base);
    }
    environment.insert(QStringLiteral("NIVORA_COLLECT_URL"), base + QStringLiteral("/collect"));
    environment.insert(QStringLiteral("NIVORA_STORE_WEB_ADDRESS"), QUrl(base).authority() + QStringLiteral("/store"));
    return environment;
  }

 private:
  testing_support::ServicesProgram services_;
};
