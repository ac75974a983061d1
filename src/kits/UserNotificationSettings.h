#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The handset platform's user-notification settings as plain values: what the app asks
// to be allowed (badge, sound, alert) and the categories of interactive notifications.

enum UIUserNotificationType : int {
  UIUserNotificationTypeNone = 0,
  UIUserNotificationTypeBadge = 1 << 0,
  UIUserNotificationTypeSound = 1 << 1,
  UIUserNotificationTypeAlert = 1 << 2,
};

enum UIUserNotificationActivationMode : int {
  UIUserNotificationActivationModeForeground = 0,
  UIUserNotificationActivationModeBackground = 1,
};

enum UIUserNotificationActionContext : int {
  UIUserNotificationActionContextDefault = 0,
  UIUserNotificationActionContextMinimal = 1,
};

struct UIMutableUserNotificationAction {
  QString identifier;
  QString title;
  int activationMode = UIUserNotificationActivationModeForeground;
  bool authenticationRequired = false;
  bool destructive = false;

  bool operator==(const UIMutableUserNotificationAction&) const = default;
};

struct UIMutableUserNotificationCategory {
  QString identifier;
  QMap<int, QList<UIMutableUserNotificationAction>> actionsByContext;

  void setActions(const QList<UIMutableUserNotificationAction>& actions, int forContext) {
    actionsByContext.insert(forContext, actions);
  }
  QList<UIMutableUserNotificationAction> actionsForContext(int context) const {
    return actionsByContext.value(context);
  }

  bool operator==(const UIMutableUserNotificationCategory&) const = default;
};

struct UIUserNotificationSettings {
  int types = UIUserNotificationTypeNone;
  QList<UIMutableUserNotificationCategory> categories;

  static UIUserNotificationSettings settingsForTypes(int types,
                                                     const QList<UIMutableUserNotificationCategory>& categories) {
    return {types, categories};
  }

  bool operator==(const UIUserNotificationSettings&) const = default;
};
