#include "HostileAnswers.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <map>
#include <mutex>

#include "GeneratedImages.h"

namespace services::hostile {

const char* const controlsBefore = "\u202E\u2067\x1B[31m\r\n";
const char* const controlsAfter = "\u2069\u200F\u2028\t\a\x1B[0m\n";

namespace {

using nlohmann::json;

const char* const jsonType = "application/json; charset=utf-8";
// The picture the error form sends: small, valid, and one the app also asks for.
const QString errorPictureName = QStringLiteral("icon.png");
// What fills a text out to its size: one character of three bytes, as most of the app's texts are.
const std::string filler = "长";
// Stands for the repeated items in the JSON text until they are spliced in.
const std::string itemsMarker = "\x01hostile-items\x01";

std::optional<json> parsedJson(const Answer& answer) {
  json value = json::parse(answer.body, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

Answer jsonText(std::string text, int status = 200) { return {status, jsonType, std::move(text)}; }

Answer deepNesting(int levels) {
  return jsonText(std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'));
}

// The first array with an item, depth first; null when there is none.
json* firstArrayWithItems(json& value) {
  if (value.is_array() && !value.empty()) return &value;
  if (!value.is_structured()) return nullptr;
  for (json& member : value)
    if (json* found = firstArrayWithItems(member)) return found;
  return nullptr;
}

std::string repeated(const std::string& item, int count) {
  std::string text;
  text.reserve((item.size() + 1) * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += item;
  }
  return text;
}

// Made as text: ten million items are quick to write, slow to build as JSON values.
Answer hugeArray(const Answer& normal, int count) {
  std::optional<json> value = parsedJson(normal);
  if (!value) return jsonText('[' + repeated("0", count) + ']');
  json* array = firstArrayWithItems(*value);
  if (!array) return jsonText('[' + repeated(dumpJson(*value), count) + ']');
  const std::string item = dumpJson(array->front());
  *array = itemsMarker;
  std::string text = dumpJson(*value);
  const std::string quotedMarker = dumpJson(json(itemsMarker));
  text.replace(text.find(quotedMarker), quotedMarker.size(), '[' + repeated(item, count) + ']');
  return jsonText(std::move(text), normal.status);
}

size_t characterCount(const std::string& utf8) {
  size_t count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string filledOut(std::string text, int characters) {
  for (size_t count = characterCount(text); count < static_cast<size_t>(characters); ++count) text += filler;
  return text;
}

// Applies `change` to every string value (not member names); false when there is none.
template <class Change>
bool changeStrings(json& value, const Change& change) {
  if (value.is_string()) {
    value = change(value.get<std::string>());
    return true;
  }
  bool changed = false;
  if (value.is_structured())
    for (json& member : value) changed = changeStrings(member, change) || changed;
  return changed;
}

Answer hugeString(const Answer& normal, int characters) {
  std::optional<json> value = parsedJson(normal);
  if (!value) return textAnswer(filledOut(std::string(), characters), normal.status);
  if (!changeStrings(*value, [characters](std::string text) { return filledOut(std::move(text), characters); }))
    return jsonText(dumpJson(json(filledOut(std::string(), characters))), normal.status);
  return jsonText(dumpJson(*value), normal.status);
}

// Texts a person reads; times, addresses and versions keep their form, so the answer is
// still one the app takes.
bool isReadText(const std::string& text) {
  static const QRegularExpression kept(
      QStringLiteral("^(https?://.*|[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}|[0-9]+(\\.[0-9]+)+)$"),
      QRegularExpression::DotMatchesEverythingOption);
  return !kept.match(QString::fromStdString(text)).hasMatch();
}

Answer controls(const Answer& normal) {
  std::optional<json> value = parsedJson(normal);
  const auto carrying = [](const std::string& text) { return controlsBefore + text + controlsAfter; };
  if (value && changeStrings(*value, [&](std::string text) { return isReadText(text) ? carrying(text) : text; }))
    return jsonText(dumpJson(*value), normal.status);
  return {normal.status, normal.contentType, carrying(normal.body)};
}

QByteArray encodedBomb(int side) {
  static std::mutex mutex;
  static std::map<int, QByteArray> made;  // guarded by mutex; a few sides at most in a run
  std::lock_guard lock(mutex);
  if (const auto found = made.find(side); found != made.end()) return found->second;
  // One bit a pixel, one colour: a few kilobytes of PNG, four bytes a pixel once decoded.
  QImage image(side, side, QImage::Format_Mono);
  image.setColorTable({qRgb(0xE8, 0x4A, 0x3C), qRgb(0xFF, 0xFF, 0xFF)});
  image.fill(0);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  made[side] = encoded;
  return encoded;
}

}  // namespace

bool buildsOnNormalAnswer(Misbehaviour::Form form) {
  switch (form) {
    case Misbehaviour::Form::HugeArray:
    case Misbehaviour::Form::HugeString:
    case Misbehaviour::Form::Controls:
    case Misbehaviour::Form::Drip:
    case Misbehaviour::Form::Reset:
      return true;
    case Misbehaviour::Form::DeepNesting:
    case Misbehaviour::Form::PictureBomb:
    case Misbehaviour::Form::ErrorWithPicture:
      return false;
  }
  return false;
}

Answer answer(const Misbehaviour& plan, const Answer& normal, const GeneratedImages& images) {
  switch (plan.form) {
    case Misbehaviour::Form::DeepNesting:
      return deepNesting(plan.size);
    case Misbehaviour::Form::HugeArray:
      return hugeArray(normal, plan.size);
    case Misbehaviour::Form::HugeString:
      return hugeString(normal, plan.size);
    case Misbehaviour::Form::Controls:
      return controls(normal);
    case Misbehaviour::Form::PictureBomb:
      return {200, "image/png", encodedBomb(plan.size).toStdString()};
    case Misbehaviour::Form::ErrorWithPicture:
      return {plan.status, "image/png", images.encoded(errorPictureName).value_or(QByteArray()).toStdString()};
    case Misbehaviour::Form::Drip: {
      Answer dripped = normal;
      dripped.delivery = Answer::Delivery::Drip;
      dripped.pieceBytes = static_cast<size_t>(plan.size);
      dripped.seconds = plan.seconds;
      return dripped;
    }
    case Misbehaviour::Form::Reset: {
      Answer cut = normal;
      cut.delivery = Answer::Delivery::CutOff;
      return cut;
    }
  }
  return normal;
}

}  // namespace services::hostile
