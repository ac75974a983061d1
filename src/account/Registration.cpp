#include "Registration.h"

#include "AccountKeys.h"
#include "RegistrationAnswer.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Device.h"
#include "platform/env/Http.h"
#include "promotion/MyLib_Secret.h"

namespace Registration {

Outcome registerPhoneNum(const QString& number) {
  const QString deviceToken = AccountKeys::deviceToken.value();
  const QString appleAdId = platform::Device::advertisingIdentifier().remove(u'-');
  platform::HttpRequest request;
  request.url = ServiceEndpoints::registerPhoneNum(ServiceEndpoints::storeAppId(), ServiceEndpoints::shortVersion(),
                                                   appleAdId, MyLib_Secret::EncodingString(deviceToken),
                                                   MyLib_Secret::EncodingString(number));
  request.timeoutSeconds = kRequestTimeoutSeconds;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  if (response.error == platform::HttpNotConnectedToInternet) return Outcome::NoInternet;
  if (!response.ok() || response.body.isEmpty()) return Outcome::Failed;
  return RegistrationAnswer::isRegistered(response.body) ? Outcome::Registered : Outcome::Failed;
}

}  // namespace Registration
