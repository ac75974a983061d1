#include "platform/store/ObjectModel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace platform {
namespace {

bool isIdentifier(const QString& name) {
  static const QRegularExpression identifier(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]*\\z"));
  return identifier.match(name).hasMatch();
}

std::optional<EntityDescription> readEntity(const QJsonObject& object, QString* error) {
  EntityDescription entity;
  entity.name = object.value(QStringLiteral("name")).toString();
  if (!isIdentifier(entity.name)) {
    *error = QStringLiteral("entity name \"%1\" is not an identifier").arg(entity.name);
    return std::nullopt;
  }
  const QJsonArray attributes = object.value(QStringLiteral("attributes")).toArray();
  if (attributes.isEmpty()) {
    *error = QStringLiteral("entity %1 has no attributes").arg(entity.name);
    return std::nullopt;
  }
  for (const QJsonValue& value : attributes) {
    const QJsonObject attribute = value.toObject();
    const QString name = attribute.value(QStringLiteral("name")).toString();
    const QString type = attribute.value(QStringLiteral("type")).toString();
    if (!isIdentifier(name) || entity.attributes.contains(name)) {
      *error = QStringLiteral("entity %1: attribute \"%2\" is not a unique identifier").arg(entity.name, name);
      return std::nullopt;
    }
    if (type != QLatin1String("string")) {
      *error = QStringLiteral("entity %1: attribute %2 has type \"%3\"; only \"string\" is supported")
                   .arg(entity.name, name, type);
      return std::nullopt;
    }
    entity.attributes << name;
  }
  for (const QJsonValue& value : object.value(QStringLiteral("indexes")).toArray()) {
    QStringList index;
    for (const QJsonValue& column : value.toArray()) index << column.toString();
    for (const QString& column : index) {
      if (entity.attributeIndex(column) < 0) {
        *error = QStringLiteral("entity %1: index names unknown attribute \"%2\"").arg(entity.name, column);
        return std::nullopt;
      }
    }
    if (index.isEmpty()) {
      *error = QStringLiteral("entity %1: empty index").arg(entity.name);
      return std::nullopt;
    }
    entity.indexes << index;
  }
  return entity;
}

QString hashOf(const QList<EntityDescription>& entities) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const EntityDescription& entity : entities) {
    hash.addData(entity.name.toUtf8());
    hash.addData(QByteArrayView("(", 1));
    hash.addData(entity.attributes.join(u',').toUtf8());
    hash.addData(QByteArrayView(":string);", 9));
  }
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

std::optional<ObjectModel> ObjectModel::fromFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read model %1: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return fromJson(file.readAll(), error);
}

std::optional<ObjectModel> ObjectModel::fromJson(const QByteArray& json, QString* error) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (!document.isObject()) {
    *error = QStringLiteral("model is not a JSON object: %1").arg(parseError.errorString());
    return std::nullopt;
  }
  ObjectModel model;
  model.name_ = document.object().value(QStringLiteral("name")).toString();
  QSet<QString> names;
  for (const QJsonValue& value : document.object().value(QStringLiteral("entities")).toArray()) {
    std::optional<EntityDescription> entity = readEntity(value.toObject(), error);
    if (!entity) return std::nullopt;
    if (names.contains(entity->name)) {
      *error = QStringLiteral("entity %1 is declared twice").arg(entity->name);
      return std::nullopt;
    }
    names.insert(entity->name);
    model.entities_ << *entity;
  }
  if (model.entities_.isEmpty()) {
    *error = QStringLiteral("model declares no entity");
    return std::nullopt;
  }
  model.versionHash_ = hashOf(model.entities_);
  return model;
}

const EntityDescription* ObjectModel::entity(const QString& name) const {
  const int index = entityIndex(name);
  return index < 0 ? nullptr : &entities_.at(index);
}

int ObjectModel::entityIndex(const QString& name) const {
  for (qsizetype i = 0; i < entities_.size(); ++i)
    if (entities_.at(i).name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace platform
