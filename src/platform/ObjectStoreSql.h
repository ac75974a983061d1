#pragma once

#include <QString>

namespace platform {

// Column holding an object's identity in every entity table.
inline const QString kPrimaryKeyColumn = QStringLiteral("_pk");

// An identifier of the model (entity, attribute or index name) quoted for SQL text.
// Model names are checked identifiers; values are never written into SQL text.
inline QString quotedIdentifier(const QString& name) { return u'"' + name + u'"'; }

}  // namespace platform
