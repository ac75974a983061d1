#pragma once

#include <httplib.h>

#include <string>

namespace services {

// cpp-httplib's server, reading each request itself so that:
// - a request target with more than one "?" is taken (the app inserts links, with their
//   own query, into its queries unescaped; the library refuses such a target): every "?"
//   after the first reaches the library as "%3F" (and a space as "%20"), and the handler
//   gets the target as sent;
// - the handler can drop its connection without any answer;
// - a client that sends nothing does not hold stop() up for the full read time-out.
// One request per connection ("Connection: close").
class LenientHttpServer : public httplib::Server {
 public:
  // The request target exactly as received, for the handler running on this thread.
  static const std::string& currentTarget();
  // Shuts this thread's connection down without answering; the library's answer then
  // goes nowhere. REQUIRES: called from a handler.
  static void dropCurrentConnection();

 private:
  bool process_and_close_socket(socket_t socket) override;
};

}  // namespace services
