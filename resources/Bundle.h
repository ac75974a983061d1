#pragma once

#include <QString>

namespace resources {

// The application's resource folder: the images drawn at build time and the other
// resource files, compiled in as Qt resources (target nivora_resources, QtCore only), so they
// are found from the build tree, in tests and in an installed program alike.
class Bundle {
 public:
  static QString resourcePath();  // ":/nivora"
  // The path of a resource file ("UserAgreement", "txt"), or empty when there is none.
  static QString pathForResource(const QString& name, const QString& type);
};

}  // namespace resources
