// nivora-resource-painter OUTPUT_DIR NAME...
// Draws each named image into OUTPUT_DIR/NAME@2x.png. Fails on a name it does not know,
// so the list in CMake and the drawings stay in step.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "Palette.h"
#include "Registry.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: nivora-resource-painter OUTPUT_DIR NAME...\n");
    return 2;
  }
  QGuiApplication::setFont(palette::font(17));
  const QString outputDir = args[1];
  for (int i = 2; i < args.size(); ++i) {
    const QString& name = args[i];
    auto found = imageRegistry().find(name);
    if (found == imageRegistry().end()) {
      std::fprintf(stderr, "nivora-resource-painter: no drawing for %s\n", qPrintable(name));
      return 1;
    }
    const ImageRecipe& recipe = found->second;
    QImage image((recipe.points * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    recipe.draw(painter, recipe.points);
    painter.end();
    const QString path = outputDir + QLatin1Char('/') + name + QStringLiteral("@2x.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "nivora-resource-painter: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
