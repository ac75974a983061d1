#include "MissedCallPageRequest.h"

#include "RecordDownload.h"
#include "config/ServiceEndpoints.h"
#include "promotion/MyLib_Secret.h"

namespace MissedCallPage {

platform::HttpRequest request(int page, const QString& number) {
  platform::HttpRequest request;
  request.url = ServiceEndpoints::missedCallsPage(page, MyLib_Secret::EncodingString(number),
                                                  ServiceEndpoints::storeAppId(), ServiceEndpoints::shortVersion());
  request.timeoutSeconds = RecordDownload::kRequestTimeoutSeconds;
  return request;
}

}  // namespace MissedCallPage
