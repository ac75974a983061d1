#include "Misbehaviours.h"

#include <array>
#include <utility>

namespace services {
namespace {

using nlohmann::json;

constexpr std::array<std::pair<Misbehaviour::Mode, const char*>, 6> modeNames{{
    {Misbehaviour::Mode::Delay, "delay"},
    {Misbehaviour::Mode::Drop, "drop"},
    {Misbehaviour::Mode::Status, "status"},
    {Misbehaviour::Mode::Empty, "empty"},
    {Misbehaviour::Mode::Body, "body"},
    {Misbehaviour::Mode::Hostile, "hostile"},
}};

// What `size` means for a hostile form, and its bounds: enough to hurt a careless client,
// small enough that the services themselves make the answer in a moment.
struct FormRule {
  Misbehaviour::Form form;
  const char* name;
  int defaultSize;
  int largestSize;  // 0: the form takes no size
};

constexpr std::array<FormRule, 8> formRules{{
    {Misbehaviour::Form::DeepNesting, "deep-nesting", 100000, 10000000},
    {Misbehaviour::Form::HugeArray, "huge-array", 100000, 10000000},
    {Misbehaviour::Form::HugeString, "huge-string", 1000000, 64 << 20},
    {Misbehaviour::Form::Controls, "controls", 0, 0},
    {Misbehaviour::Form::PictureBomb, "picture-bomb", 5500, 20000},
    {Misbehaviour::Form::ErrorWithPicture, "error-with-picture", 0, 0},
    {Misbehaviour::Form::Drip, "drip", 4, 65536},  // bytes a piece
    {Misbehaviour::Form::Reset, "reset", 0, 0},
}};

constexpr double longestDelaySeconds = 600;
constexpr double defaultDripSeconds = 5;
constexpr int defaultErrorWithPictureStatus = 404;

const FormRule* ruleOf(Misbehaviour::Form form) {
  for (const FormRule& rule : formRules)
    if (rule.form == form) return &rule;
  return nullptr;
}

}  // namespace

const char* Misbehaviour::modeName(Mode mode) {
  for (const auto& [m, name] : modeNames)
    if (m == mode) return name;
  return "?";
}

const char* Misbehaviour::formName(Form form) {
  const FormRule* rule = ruleOf(form);
  return rule ? rule->name : "?";
}

std::string Misbehaviour::appliedName() const {
  if (mode != Mode::Hostile) return modeName(mode);
  return std::string("hostile ") + formName(form);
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
  if (!known) return fail(QStringLiteral("\"mode\" must be delay, drop, status, empty, body or hostile"));
  if (value.contains("count")) {
    if (!value["count"].is_number_integer() || value["count"].get<int>() < 1)
      return fail(QStringLiteral("\"count\" must be a whole number, 1 or more"));
    m.count = value["count"].get<int>();
  }
  const FormRule* rule = nullptr;
  if (m.mode == Mode::Hostile) {
    const std::string form =
        value.contains("form") && value["form"].is_string() ? value["form"].get<std::string>() : "";
    for (const FormRule& candidate : formRules)
      if (form == candidate.name) rule = &candidate;
    if (!rule)
      return fail(
          QStringLiteral("\"form\" must be deep-nesting, huge-array, huge-string, controls, picture-bomb, "
                         "error-with-picture, drip or reset"));
    m.form = rule->form;
    m.size = rule->defaultSize;
    if (rule->largestSize > 0 && value.contains("size")) {
      if (!value["size"].is_number_integer() || value["size"].get<qint64>() < 1 ||
          value["size"].get<qint64>() > rule->largestSize)
        return fail(QStringLiteral("\"size\" must be a whole number from 1 to %1").arg(rule->largestSize));
      m.size = value["size"].get<int>();
    }
  }
  const bool drip = rule && rule->form == Form::Drip;
  if (m.mode == Mode::Delay || (drip && value.contains("seconds"))) {
    if (!value.contains("seconds") || !value["seconds"].is_number() || value["seconds"].get<double>() < 0 ||
        value["seconds"].get<double>() > longestDelaySeconds)
      return fail(QStringLiteral("\"seconds\" must be a number from 0 to 600"));
    m.seconds = value["seconds"].get<double>();
  } else if (drip) {
    m.seconds = defaultDripSeconds;
  }
  const bool pictureError = rule && rule->form == Form::ErrorWithPicture;
  if (m.mode == Mode::Status || (pictureError && value.contains("status"))) {
    if (!value.contains("status") || !value["status"].is_number_integer() || value["status"].get<int>() < 200 ||
        value["status"].get<int>() > 599)
      return fail(QStringLiteral("\"status\" must be an HTTP status from 200 to 599"));
    m.status = value["status"].get<int>();
  } else if (pictureError) {
    m.status = defaultErrorWithPictureStatus;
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
  if (mode == Mode::Hostile) {
    out["form"] = formName(form);
    const FormRule* rule = ruleOf(form);
    if (rule && rule->largestSize > 0) out["size"] = size;
    if (form == Form::Drip) out["seconds"] = seconds;
    if (form == Form::ErrorWithPicture) out["status"] = status;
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
