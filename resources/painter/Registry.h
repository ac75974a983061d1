#pragma once

#include <QSizeF>
#include <QString>
#include <functional>
#include <map>

class QPainter;

// The images the painter knows: size in points and how to draw them (in points; the
// painter renders at twice that in pixels).
struct ImageRecipe {
  QSizeF points;
  std::function<void(QPainter&, const QSizeF&)> draw;
};

using Registry = std::map<QString, ImageRecipe>;

const Registry& imageRegistry();

void addTabIcons(Registry& registry);
void addBars(Registry& registry);
void addButtons(Registry& registry);
void addDesktopIcons(Registry& registry);
void addLaunchImages(Registry& registry);
void addRegistrationBackgrounds(Registry& registry);
void addGuidePictures(Registry& registry);
