#include "Misbehaviours.h"

#include <array>
#include <utility>

namespace services {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<Misbehaviour::Mode, const char*>, 5> modeNames{{
    {Misbehaviour::Mode::Delay, "delay"},
    {Misbehaviour::Mode::Drop, "drop"},
    {Misbehaviour::Mode::Status, "status"},
    {Misbehaviour::Mode::Empty, "empty"},
    {Misbehaviour::Mode::Body, "body"},
}};

constexpr double longestDelaySeconds = 600;

}  // namespace

const char* Misbehaviour::modeName(Mode mode) {
  for (const auto& [m, name] : modeNames)
    if (m == mode) return name;
  return "?";
}

std::optional<Misbehaviour> Misbehaviour::fromJson(const json& value, QString* error) {
  const auto fail = [&](const QString& message) {
    if (error) *error = message;
    return std::nullopt;
  };
  if (!value.is_object()) return fail(QStringLiteral("a misbehaviour is a JSON object"));
  Misbehaviour m;
  if (!value.contains("path") || !value["path"].is_string() || !value["path"].get<std::string>().starts_with('/'))
    return fail(QStringLiteral("\"path\" must be a path prefix starting with /"));
  m.pathPrefix = value["path"].get<std::string>();
  if (!value.contains("mode") || !value["mode"].is_string()) return fail(QStringLiteral("\"mode\" is missing"));
  const std::string mode = value["mode"].get<std::string>();
  bool known = false;
  for (const auto& [modeValue, name] : modeNames)
    if (mode == name) {
      m.mode = modeValue;
      known = true;
    }
  if (!known) return fail(QStringLiteral("\"mode\" must be delay, drop, status, empty or body"));
  if (value.contains("count")) {
    if (!value["count"].is_number_integer() || value["count"].get<int>() < 1)
      return fail(QStringLiteral("\"count\" must be a whole number, 1 or more"));
    m.count = value["count"].get<int>();
  }
  if (m.mode == Mode::Delay) {
    if (!value.contains("seconds") || !value["seconds"].is_number() || value["seconds"].get<double>() < 0 ||
        value["seconds"].get<double>() > longestDelaySeconds)
      return fail(QStringLiteral("\"seconds\" must be a number from 0 to 600"));
    m.seconds = value["seconds"].get<double>();
  }
  if (m.mode == Mode::Status) {
    if (!value.contains("status") || !value["status"].is_number_integer() || value["status"].get<int>() < 200 ||
        value["status"].get<int>() > 599)
      return fail(QStringLiteral("\"status\" must be an HTTP status from 200 to 599"));
    m.status = value["status"].get<int>();
  }
  if (value.contains("body")) {
    if (!value["body"].is_string()) return fail(QStringLiteral("\"body\" must be a string"));
    m.body = value["body"].get<std::string>();
  } else if (m.mode == Mode::Body) {
    return fail(QStringLiteral("\"body\" is missing"));
  }
  if (value.contains("contentType")) {
    if (!value["contentType"].is_string()) return fail(QStringLiteral("\"contentType\" must be a string"));
    m.contentType = value["contentType"].get<std::string>();
  }
  return m;
}

json Misbehaviour::toJson() const {
  json out = {{"path", pathPrefix}, {"mode", modeName(mode)}, {"count", count}};
  if (mode == Mode::Delay) out["seconds"] = seconds;
  if (mode == Mode::Status) out["status"] = status;
  if (mode == Mode::Status || mode == Mode::Body) {
    out["body"] = body;
    out["contentType"] = contentType;
  }
  return out;
}

void Misbehaviours::add(Misbehaviour misbehaviour) {
  if (misbehaviour.count < 1) return;
  std::lock_guard lock(mutex_);
  planned_.push_back(std::move(misbehaviour));
}

std::optional<Misbehaviour> Misbehaviours::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  for (auto it = planned_.begin(); it != planned_.end(); ++it) {
    if (!path.starts_with(it->pathPrefix)) continue;
    Misbehaviour used = *it;
    if (--it->count == 0) planned_.erase(it);
    return used;
  }
  return std::nullopt;
}

void Misbehaviours::clear() {
  std::lock_guard lock(mutex_);
  planned_.clear();
}

json Misbehaviours::pending() const {
  std::lock_guard lock(mutex_);
  json list = json::array();
  for (const Misbehaviour& m : planned_) list.push_back(m.toJson());
  return list;
}

}  // namespace services
