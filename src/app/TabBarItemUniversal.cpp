#include "TabBarItemUniversal.h"

#include "platform/ui/Font.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBarItem.h"

namespace Universal {

ui::TabBarItem* itemWithTitle(const QString& title, const QImage& image, const QImage& selectedImage) {
  ui::TabBarItem* item = nullptr;
  if (ui::SystemVersion::atLeast(7)) {
    // The kit never tints item images, so they are always drawn in their own colours.
    item = new ui::TabBarItem(title, image, selectedImage);
  } else {
    item = new ui::TabBarItem(QString(), QImage(), QImage());
    item->setTitle(title);
    item->setFinishedSelectedImage(selectedImage, image);
  }
  item->setTitleTextAttributes(QColor(99, 114, 139), ui::Font::boldSystem(11), ui::TabBarItem::State::Normal);
  item->setTitleTextAttributes(QColor(26, 111, 238), ui::Font::boldSystem(11), ui::TabBarItem::State::Selected);
  return item;
}

}  // namespace Universal
