#include "AnswerNumbers.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::json;

void appendKey(std::string& pointer, const std::string& key) {
  pointer += '/';
  for (const char c : key) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
}

void appendIndex(std::string& pointer, std::size_t index) {
  pointer += '/';
  pointer += std::to_string(index);
}

bool isIntegerLexeme(const std::string& text) {
  const std::size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// Follows the parser's events with the pointer of each value, keeping the text of every
// integer that became a floating-point number and forgetting it when a later value of a
// repeated key takes its place.
class IntegerTexts {
 public:
  explicit IntegerTexts(QHash<QByteArray, QString>& texts) : texts_(texts) {}

  bool null() { return scalar(); }
  bool boolean(bool) { return scalar(); }
  bool number_integer(json::number_integer_t) { return scalar(); }
  bool number_unsigned(json::number_unsigned_t) { return scalar(); }
  bool number_float(json::number_float_t, const json::string_t& text) {
    if (!scalar()) return false;
    if (isIntegerLexeme(text)) texts_.insert(QByteArray::fromStdString(path_), QString::fromStdString(text));
    return true;
  }
  bool string(json::string_t&) { return scalar(); }
  bool binary(json::binary_t&) { return scalar(); }
  bool start_object(std::size_t) { return open(false); }
  bool key(json::string_t& key) {
    path_.resize(levels_.back().pathLength);
    appendKey(path_, key);
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(true); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  struct Level {
    bool array;
    std::size_t pathLength;  // of the container's own pointer
    std::size_t next = 0;    // the next element's index
  };

  // A value begins: in an array it is the next element (an object's key has set the path).
  void beginValue() {
    if (levels_.empty() || !levels_.back().array) return;
    Level& level = levels_.back();
    path_.resize(level.pathLength);
    appendIndex(path_, level.next++);
  }
  bool scalar() {
    beginValue();
    if (!texts_.isEmpty()) texts_.remove(QByteArray::fromStdString(path_));
    return true;
  }
  bool open(bool array) {
    beginValue();
    levels_.push_back({array, path_.size()});
    return true;
  }
  bool close() {
    path_.resize(levels_.back().pathLength);
    levels_.pop_back();
    return true;
  }

  QHash<QByteArray, QString>& texts_;
  std::string path_;
  std::vector<Level> levels_;
};

}  // namespace

std::optional<QString> AnswerNumbers::integerText(const std::string& pointer) const {
  if (!texts_) {
    texts_.emplace();
    IntegerTexts events(*texts_);
    if (!json::sax_parse(body_.constData(), body_.constData() + body_.size(), &events)) texts_->clear();
  }
  const auto found = texts_->constFind(QByteArray::fromStdString(pointer));
  if (found == texts_->constEnd()) return std::nullopt;
  return *found;
}

std::string AnswerNumbers::member(const std::string& pointer, const std::string& key) {
  std::string result = pointer;
  appendKey(result, key);
  return result;
}

std::string AnswerNumbers::element(const std::string& pointer, std::size_t index) {
  std::string result = pointer;
  appendIndex(result, index);
  return result;
}
