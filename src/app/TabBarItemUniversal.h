#pragma once

#include <QImage>
#include <QString>

namespace ui {
class TabBarItem;
}

// UITabBarItem(Universal): tab items in the application's look on every system version.
namespace Universal {

// Images drawn in their own colours; titles in bold 11-point type, slate blue when normal
// and the brand blue when selected. The caller owns the item.
ui::TabBarItem* itemWithTitle(const QString& title, const QImage& image, const QImage& selectedImage);

}  // namespace Universal
