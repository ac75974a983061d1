#pragma once

#include <QString>

// The registration of a mobile number with the record service (registerPhoneNum): one
// synchronous request carrying the number and the installation's device token, both
// scrambled, and its advertising identifier. The registration screen shows what it says.
namespace Registration {

// The registration's request; the app's value, never changed at run time.
inline constexpr double kRequestTimeoutSeconds = 5;

enum class Outcome {
  Registered,  // the service registered the number, now or before
  NoInternet,  // the handset is not connected to the internet
  Failed,      // any other transport failure, no answer, or a refusal
};

// Sends the registration of the normalised number and reads its answer; blocks for at
// most kRequestTimeoutSeconds. Stores nothing.
Outcome registerPhoneNum(const QString& number);

}  // namespace Registration
