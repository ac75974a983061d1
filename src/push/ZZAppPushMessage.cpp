#include "ZZAppPushMessage.h"

#include "platform/settings/KeyedArchive.h"

namespace {

using Object = platform::KeyedArchive::Object;

// Every text field with its archive key.
constexpr std::pair<const char16_t*, QString ZZAppPushMessage::*> kTextFields[] = {
    {u"appID", &ZZAppPushMessage::appID},
    {u"msgID", &ZZAppPushMessage::msgID},
    {u"appVersionID", &ZZAppPushMessage::appVersionID},
    {u"title", &ZZAppPushMessage::title},
    {u"buttonText", &ZZAppPushMessage::buttonText},
    {u"msg", &ZZAppPushMessage::msg},
    {u"msgUrl", &ZZAppPushMessage::msgUrl},
    {u"startTime", &ZZAppPushMessage::startTime},
    {u"endTime", &ZZAppPushMessage::endTime},
    {u"createTime", &ZZAppPushMessage::createTime},
    {u"appLogo", &ZZAppPushMessage::appLogo},
};
constexpr const char16_t* kJailBreakKey = u"jailBreak";

}  // namespace

QByteArray ZZAppPushMessage::archivedData() const {
  Object object;
  for (const auto& [key, field] : kTextFields) object.insert(QString::fromUtf16(key), this->*field);
  object.insert(QString::fromUtf16(kJailBreakKey), jailBreak);
  return platform::KeyedArchive::archivedDataWithRootObject(object);
}

std::optional<ZZAppPushMessage> ZZAppPushMessage::unarchive(const QByteArray& data) {
  const std::optional<Object> object = platform::KeyedArchive::unarchiveKeyedObjectWithData(data);
  if (!object) return std::nullopt;
  ZZAppPushMessage message;
  for (const auto& [key, field] : kTextFields)
    message.*field = platform::KeyedArchive::textForKey(*object, QString::fromUtf16(key));
  message.jailBreak = platform::KeyedArchive::integerForKey(*object, QString::fromUtf16(kJailBreakKey));
  return message;
}
