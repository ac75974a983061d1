#pragma once

#include <QString>

#include "kits/SocialShareKit.h"

namespace ui {
class Window;
}

// Sharing the application from the about screen: a recommendation with a link to the
// application's store page, offered through the social-sharing kit's sheet.
namespace ShareCall {

inline constexpr char16_t kShareText[] = u"Nivora, 不漏掉一个未接电话 !";

// From system version 6 the store's web page of the application; before, its review page.
QString storeLink(double systemVersion, const QString& storeAppId);
// WeChat chat, WeChat timeline, then QQ when it is installed or else text message, then
// Sina Weibo.
kits::ShareTargetList shareTargets(bool qqInstalled);
// QQ is installed when something on the system opens its "mqqapi://" addresses.
bool isQQInstalled();

// Fills the kit's extended configuration and presents its sheet over the window's root
// screen. The application delegate's shareCallManager. REQUIRES: main thread.
void shareCallManager(ui::Window* window);

}  // namespace ShareCall
