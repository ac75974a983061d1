#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <string>

// The exact text of the numbers of an answer that its parsed value holds only roughly:
// integers with more digits than 64 bits hold, which the parser keeps as floating-point
// numbers, so that two ids a unit apart read alike. Only the parser's own events carry a
// number's text: they come from a second pass over the body, made when a text is first
// asked for, so an answer without such numbers costs nothing.
// REQUIRES: one thread at a time; a body that parsed as JSON (the parse's limits then
// bound this pass as well).
class AnswerNumbers {
 public:
  AnswerNumbers() = default;  // knows no number's text
  explicit AnswerNumbers(QByteArray body) : body_(std::move(body)) {}

  // The digits the body gave the number at `pointer` (a JSON pointer such as
  // "/Main/0/Msg/3/MsgID", the value the parsed answer holds there), when it is such an
  // integer; with a repeated key the last value counts, as in the parsed answer.
  std::optional<QString> integerText(const std::string& pointer) const;

  // The pointer of a member or an element below `pointer`.
  static std::string member(const std::string& pointer, const std::string& key);
  static std::string element(const std::string& pointer, std::size_t index);

 private:
  QByteArray body_;
  mutable std::optional<QHash<QByteArray, QString>> texts_;  // by pointer; read on first use
};
