#pragma once

#include <QString>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace services {

// One planned failure: the next `count` requests whose path starts with `pathPrefix`
// are answered wrongly instead of normally.
struct Misbehaviour {
  enum class Mode {
    Delay,    // answer normally, but only after `seconds`
    Drop,     // close the connection without answering
    Status,   // answer HTTP `status` with `body` (an error page when empty)
    Empty,    // answer 200 with an empty body
    Body,     // answer 200 with `body` (of `contentType`)
    Hostile,  // answer in the hostile `form`, made here (HostileAnswers.h)
  };
  enum class Form {
    DeepNesting,       // `size` levels of "[" (closed again)
    HugeArray,         // the normal answer, its first array holding `size` copies of its first item
    HugeString,        // the normal answer, each text `size` characters long
    Controls,          // the normal answer, its texts carrying control and direction characters
    PictureBomb,       // a small PNG declaring `size` x `size` pixels
    ErrorWithPicture,  // HTTP `status` with a valid picture as the body
    Drip,              // the normal answer, a few bytes at a time, over `seconds`
    Reset,             // the normal answer's length promised, the connection closed halfway
  };
  std::string pathPrefix;
  Mode mode = Mode::Drop;
  int count = 1;
  double seconds = 0;
  int status = 500;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  Form form = Form::DeepNesting;  // Hostile only
  int size = 0;                   // Hostile only: levels, items, characters or pixels

  // The admin form: {"path", "mode": "delay|drop|status|empty|body|hostile", "count",
  // "seconds", "status", "body", "contentType", "form", "size"}. Nothing, with a message,
  // when it is not valid.
  static std::optional<Misbehaviour> fromJson(const nlohmann::json& value, QString* error);
  nlohmann::json toJson() const;
  static const char* modeName(Mode mode);
  static const char* formName(Form form);
  // How the request log and the console name it: "hostile drip", or the mode's name.
  std::string appliedName() const;
};

// Planned failures, used up in the order they were planned. Safe from any thread.
class Misbehaviours {
 public:
  void add(Misbehaviour misbehaviour);
  // The failure planned for this path, if any; counts it as used.
  std::optional<Misbehaviour> take(const std::string& path);
  void clear();
  nlohmann::json pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Misbehaviour> planned_;  // guarded by mutex_; count > 0 each
};

}  // namespace services
