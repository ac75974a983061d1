#include "Bundle.h"

#include <QFileInfo>

namespace resources {

QString Bundle::resourcePath() { return QStringLiteral(":/nivora"); }

QString Bundle::pathForResource(const QString& name, const QString& type) {
  QString path = resourcePath() + QLatin1Char('/') + name;
  if (!type.isEmpty()) path += QLatin1Char('.') + type;
  return QFileInfo::exists(path) ? path : QString();
}

}  // namespace resources
