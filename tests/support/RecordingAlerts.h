#pragma once

#include <QStringList>

#include "maker/LookedUpComponents.h"
#include "support/Recorded.h"

namespace testing_support {

// Stands in for the application's alert presenter: keeps each alert as its title, message
// and button, in that order.
class RecordingAlerts : public platform::AlertPresenterComponent {
 public:
  void displayAlert(const QString& title, const QString& message, const QString& buttonTitle) override {
    alerts.append({title, message, buttonTitle});
  }
  Recorded<QStringList> alerts;
};

}  // namespace testing_support
