#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <optional>

// One message chosen from the maker's message list, handed to the presentation and to the
// tap handler. The ids are texts (a numeric id from the service in its plain decimal form).
// Archivable: each field under a key equal to its name, the texts as texts and `jailBreak`
// as an integer.
struct ZZAppPushMessage {
  QString appID;         // promoted application; an integer value of 0 means none
  QString msgID;         // the ledger's key
  QString appVersionID;  // never filled by the selection
  QString title;
  QString buttonText;
  QString msg;
  QString msgUrl;
  QString startTime;   // never filled by the selection
  QString endTime;     // never filled by the selection
  QString createTime;  // never filled by the selection
  QString appLogo;
  // 0 or 1: alert (plain or jailbroken devices); 2 or 3: top banner.
  qint64 jailBreak = 0;

  QByteArray archivedData() const;
  // Nothing for data that is not such an archive. A key the archive lacks leaves its field
  // empty (0), as decoding a missing key does.
  static std::optional<ZZAppPushMessage> unarchive(const QByteArray& data);

  bool operator==(const ZZAppPushMessage&) const = default;
};

Q_DECLARE_METATYPE(ZZAppPushMessage)

// Posted, on the main thread, with the tapped ZZAppPushMessage as object (the alert's action
// button, a tap on the banner); the host answers it by leading to the promotion.
inline const QString kTapMpNotiViewTuiSongNotification = QStringLiteral("tapMpNotiViewTuiSong");
