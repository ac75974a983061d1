#pragma once

namespace platform {

struct HttpRequest;
struct HttpResponse;

// One blocking exchange over libcurl, with curl's failures mapped to HttpError codes.
HttpResponse curlTransfer(const HttpRequest& request);

}  // namespace platform
