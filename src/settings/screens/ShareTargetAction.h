#pragma once

#include <QString>
#include <QUrl>

#include "kits/SocialShareKit.h"

// What choosing a target of the share sheet does with the message: hand it to the text
// message composer ("sms:" with the message as body), to the target's public web share
// address, or, for a target that has neither, to the clipboard so the user pastes it there.
namespace ShareTargetAction {

struct Action {
  enum class Kind { OpenUrl, CopyText };
  Kind kind = Kind::CopyText;
  QUrl url;      // OpenUrl
  QString text;  // the message; copied when it cannot be handed on
  bool operator==(const Action&) const = default;
};

// `shareText` is the sheet's text (the message with the store link); `config` says what
// each configured target attaches. An unknown target copies the text.
Action actionForTarget(const QString& target, const QString& shareText, const kits::ShareExtendedConfiguration& config);

}  // namespace ShareTargetAction
