#include "ReferenceServices.h"

#include <sys/socket.h>

#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "AdminApi.h"
#include "GeneratedImages.h"
#include "HostileAnswers.h"
#include "LenientHttpServer.h"
#include "MakerServices.h"
#include "OutsidePeers.h"
#include "Router.h"
#include "platform/env/Environment.h"

namespace services {
namespace {

constexpr size_t workerThreads = 16;
constexpr size_t largestBody = 1 << 20;
// A body cut off before any of it was sent still promises this much.
constexpr size_t shortestPromise = 64;

bool isLoopback(const std::string& address) {
  return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

QString baseUrlOf(const QString& host, int port) {
  const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
  return QStringLiteral("http://%1:%2").arg(shownHost).arg(port);
}

// The address the client used, so "{base}" URLs work whichever name reached the services;
// anything that is not a plain host[:port] falls back to the bound address.
QString baseFor(const httplib::Request& request, const QString& fallback) {
  static const QRegularExpression hostForm(
      QStringLiteral("^(?:[A-Za-z0-9.-]{1,253}|\\[[0-9A-Fa-f:.]{2,45}\\])(?::[0-9]{1,5})?$"));
  const QString host = QString::fromStdString(request.get_header_value("Host"));
  return hostForm.match(host).hasMatch() ? QStringLiteral("http://") + host : fallback;
}

// Keys sent by the app are not written to the console. A parameter is recognised by its
// name as the handlers read it, percent-decoded, so no spelling of the name shows the key.
QString maskedTarget(const std::string& target) {
  QByteArray text = QByteArray::fromStdString(target);
  const qsizetype queryAt = text.indexOf('?');
  if (queryAt < 0) return QString::fromUtf8(text);
  qsizetype nameAt = queryAt + 1;
  while (nameAt <= text.size()) {
    qsizetype end = nameAt;
    while (end < text.size() && text[end] != '&' && text[end] != '?') ++end;
    const qsizetype equals = text.indexOf('=', nameAt);
    if (equals >= 0 && equals < end && QByteArray::fromPercentEncoding(text.mid(nameAt, equals - nameAt)) == "appkey") {
      text.replace(equals + 1, end - equals - 1, "***");
      end = equals + 4;
    }
    nameAt = end + 1;
  }
  return QString::fromUtf8(text);
}

Answer errorPage(int status) {
  const std::string text = "HTTP error " + std::to_string(status);
  return {status, "text/html; charset=utf-8",
          "<html><head><title>" + text + "</title></head><body><h1>" + text + "</h1></body></html>\n"};
}

}  // namespace

struct ReferenceServices::Impl {
  explicit Impl(ServiceData start) : state(start), startingState([start] { return start; }) {}

  void serve(const httplib::Request& request, httplib::Response& response);
  // Answers a request of the services (not the admin API), recorded in the request log and
  // subject to planned misbehaviour; `applied` names the misbehaviour used, if any.
  Answer serveRecorded(const httplib::Request& request, Exchange& exchange, std::string& applied);
  Answer misbehave(const Misbehaviour& misbehaviour, Exchange& exchange);
  // Returns after `seconds`, or as soon as stop() begins.
  void waitUnlessStopping(double seconds);
  // Sends a body that does not go out whole: dripped or cut off.
  void deliverPaced(const Answer& answer, httplib::Response& response);

  ServiceState state;
  Misbehaviours misbehaviours;
  RequestLog requests;
  GeneratedImages images;
  Router router;       // filled before start(), read-only afterwards
  Router adminRouter;  // likewise
  LenientHttpServer server;
  std::thread listener;
  std::atomic<bool> listenerEnded{false};
  std::function<void(const QString&)> logger;  // set before start(), read-only afterwards
  QString boundHost;
  int boundPort = 0;
  QString errorText;

  std::mutex startingStateMutex;
  std::function<ServiceData()> startingState;  // guarded by startingStateMutex

  std::mutex stopMutex;
  std::condition_variable stopChanged;
  bool stopping = false;  // guarded by stopMutex
};

void ReferenceServices::Impl::waitUnlessStopping(double seconds) {
  std::unique_lock lock(stopMutex);
  stopChanged.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
}

Answer ReferenceServices::Impl::misbehave(const Misbehaviour& misbehaviour, Exchange& exchange) {
  switch (misbehaviour.mode) {
    case Misbehaviour::Mode::Delay:
      waitUnlessStopping(misbehaviour.seconds);
      return router.route(exchange);
    case Misbehaviour::Mode::Drop:
      return {};  // serve() drops the connection once the request is logged
    case Misbehaviour::Mode::Status:
      if (misbehaviour.body.empty()) return errorPage(misbehaviour.status);
      return {misbehaviour.status, misbehaviour.contentType, misbehaviour.body};
    case Misbehaviour::Mode::Empty:
      return textAnswer(std::string());
    case Misbehaviour::Mode::Body:
      return {200, misbehaviour.contentType, misbehaviour.body};
    case Misbehaviour::Mode::Hostile: {
      const Answer normal = hostile::buildsOnNormalAnswer(misbehaviour.form) ? router.route(exchange) : Answer{};
      return hostile::answer(misbehaviour, normal, images);
    }
  }
  return router.route(exchange);
}

void ReferenceServices::Impl::deliverPaced(const Answer& answer, httplib::Response& response) {
  auto body = std::make_shared<const std::string>(answer.body);
  if (answer.delivery == Answer::Delivery::CutOff) {
    // Returning false after the first half makes the library close the connection.
    response.set_content_provider(std::max(body->size(), shortestPromise), answer.contentType,
                                  [body](size_t, size_t, httplib::DataSink& sink) {
                                    sink.write(body->data(), body->size() / 2);
                                    return false;
                                  });
    return;
  }
  const size_t piece = std::max<size_t>(answer.pieceBytes, 1);
  const size_t pieces = std::max<size_t>((body->size() + piece - 1) / piece, 1);
  const double pause = answer.seconds / static_cast<double>(pieces);
  response.set_content_provider(body->size(), answer.contentType,
                                [this, body, piece, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                  waitUnlessStopping(pause);
                                  const size_t n = std::min(piece, body->size() - offset);
                                  return sink.write(body->data() + offset, n);
                                });
}

void ReferenceServices::Impl::serve(const httplib::Request& request, httplib::Response& response) {
  // The target as sent: the library's copy has extra "?" escaped.
  const std::string& target = LenientHttpServer::currentTarget();
  const size_t queryAt = target.find('?');
  Exchange exchange;
  exchange.method = request.method;
  exchange.path = request.path;
  exchange.rawQuery = queryAt == std::string::npos ? std::string() : target.substr(queryAt + 1);
  exchange.body = request.body;
  exchange.query = request.params;
  exchange.base = baseFor(request, baseUrlOf(boundHost, boundPort));

  std::string applied;
  // The admin API is how tests look and steer: not recorded, never misbehaving.
  const Answer answer = !exchange.path.starts_with("/admin/") ? serveRecorded(request, exchange, applied)
                        : isLoopback(request.remote_addr)
                            ? adminRouter.route(exchange)
                            : jsonAnswer({{"error", "the admin API answers loopback clients only"}}, 403);
  response.status = answer.status;
  if (answer.delivery == Answer::Delivery::Whole)
    response.set_content(answer.body, answer.contentType);
  else
    deliverPaced(answer, response);
  if (logger) {
    QString line = QStringLiteral("%1 %2 %3 -> %4")
                       .arg(QString::fromStdString(request.remote_addr), QString::fromStdString(request.method),
                            maskedTarget(target))
                       .arg(applied == "drop" ? QStringLiteral("dropped") : QString::number(answer.status));
    if (!applied.empty()) line += QStringLiteral(" [misbehaviour: %1]").arg(QString::fromStdString(applied));
    logger(line);
  }
}

Answer ReferenceServices::Impl::serveRecorded(const httplib::Request& request, Exchange& exchange,
                                              std::string& applied) {
  RecordedRequest arrival;
  arrival.time = platform::Environment::current().now();
  arrival.remoteAddress = request.remote_addr;
  arrival.method = exchange.method;
  arrival.path = exchange.path;
  arrival.query = exchange.rawQuery;
  arrival.body = exchange.body;
  const qint64 seq = requests.arrive(std::move(arrival));

  const std::optional<Misbehaviour> misbehaviour = misbehaviours.take(exchange.path);
  const bool drop = misbehaviour && misbehaviour->mode == Misbehaviour::Mode::Drop;
  if (misbehaviour) applied = misbehaviour->appliedName();
  const Answer answer = misbehaviour ? misbehave(*misbehaviour, exchange) : router.route(exchange);

  RecordedRequest outcome;
  outcome.endpoint = exchange.endpoint;
  outcome.parameters = exchange.parameters;
  outcome.decoded = exchange.decoded;
  outcome.status = drop ? 0 : answer.status;
  outcome.misbehaviour = applied;
  requests.answer(seq, outcome);
  // After logging, so a client that sees the drop also finds it in the log.
  if (drop) LenientHttpServer::dropCurrentConnection();
  return answer;
}

ReferenceServices::ReferenceServices(ServiceData start) : impl_(std::make_unique<Impl>(std::move(start))) {
  addRecordServiceRoutes(impl_->router, impl_->state);
  addPlatformApiRoutes(impl_->router, impl_->state);
  addAdServiceRoutes(impl_->router, impl_->state, impl_->images);
  addFeedbackRoutes(impl_->router, impl_->state);
  addBannerRoutes(impl_->router, impl_->state);
  addCollectRoutes(impl_->router);
  addStoreRoutes(impl_->router, impl_->state);
  addAdminRoutes(impl_->adminRouter, *this);

  httplib::Server& server = impl_->server;
  const auto serve = [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
    impl->serve(request, response);
  };
  server.Get(".*", serve);
  server.Post(".*", serve);
  server.Put(".*", serve);
  server.Delete(".*", serve);
  server.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
  server.set_payload_max_length(largestBody);
  // The library's default also sets SO_REUSEPORT, which lets a second instance bind the
  // same port and silently take part of the requests.
  server.set_socket_options([](socket_t socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
}

ReferenceServices::~ReferenceServices() { stop(); }

bool ReferenceServices::start(const QString& host, int port) {
  bool stopped = false;
  {
    std::lock_guard lock(impl_->stopMutex);
    stopped = impl_->stopping;
  }
  if (impl_->listener.joinable() || stopped) {
    impl_->errorText = QStringLiteral("these services have already been started");
    return false;
  }
  const std::string hostText = host.toStdString();
  const int bound =
      port == 0 ? impl_->server.bind_to_any_port(hostText) : (impl_->server.bind_to_port(hostText, port) ? port : -1);
  if (bound <= 0) {
    impl_->errorText = QStringLiteral("cannot listen on %1:%2").arg(host).arg(port);
    return false;
  }
  impl_->boundHost = host;
  impl_->boundPort = bound;
  impl_->listener = std::thread([impl = impl_.get()] {
    impl->server.listen_after_bind();
    impl->listenerEnded = true;
  });
  // stop() is only heard once the accept loop runs.
  while (!impl_->server.is_running() && !impl_->listenerEnded)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void ReferenceServices::stop() {
  {
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = true;
  }
  impl_->stopChanged.notify_all();
  if (!impl_->listener.joinable()) return;
  impl_->server.stop();
  impl_->listener.join();
}

int ReferenceServices::port() const { return impl_->boundPort; }

QString ReferenceServices::baseUrl() const { return baseUrlOf(impl_->boundHost, impl_->boundPort); }

QString ReferenceServices::errorText() const { return impl_->errorText; }

bool ReferenceServices::loadScenario(const QByteArray& json, QString* error) {
  std::optional<ServiceData> data = scenario::parse(json, platform::Environment::current().now(), error);
  if (!data) return false;
  impl_->state.replace(std::move(*data));
  std::lock_guard lock(impl_->startingStateMutex);
  impl_->startingState = [json] {
    return scenario::parse(json, platform::Environment::current().now(), nullptr).value_or(scenario::empty());
  };
  return true;
}

void ReferenceServices::reset() {
  std::function<ServiceData()> startingState;
  {
    std::lock_guard lock(impl_->startingStateMutex);
    startingState = impl_->startingState;
  }
  impl_->state.replace(startingState());
  impl_->misbehaviours.clear();
  impl_->requests.clear();
}

ServiceState& ReferenceServices::state() { return impl_->state; }

Misbehaviours& ReferenceServices::misbehaviours() { return impl_->misbehaviours; }

RequestLog& ReferenceServices::requests() { return impl_->requests; }

void ReferenceServices::setRequestLogger(std::function<void(const QString&)> logger) {
  impl_->logger = std::move(logger);
}

}  // namespace services
