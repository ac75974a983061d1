#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// One entity of an object model. Every attribute holds text (or nothing).
struct EntityDescription {
  QString name;
  QStringList attributes;
  // Non-unique look-up indexes, each a list of attributes. They speed up fetches and
  // change nothing a fetch returns, so they are not part of the model's identity.
  QList<QStringList> indexes;

  int attributeIndex(const QString& attribute) const { return static_cast<int>(attributes.indexOf(attribute)); }
};

// The object model of a store, read from a model file of our own form (JSON):
//   {"name": "Nivora",
//    "entities": [{"name": "RecordList",
//                  "attributes": [{"name": "mainCallKey", "type": "string"}, ...],
//                  "indexes": [["userPhoneNum", "mainCallKey"], ...]}]}
// Entity and attribute names are identifiers (a letter, then letters, digits or "_"), so
// they can name tables and columns; values never appear in SQL text.
class ObjectModel {
 public:
  // Nothing, with the reason in *error, for a file that cannot be read or is not a valid model.
  static std::optional<ObjectModel> fromFile(const QString& path, QString* error);
  static std::optional<ObjectModel> fromJson(const QByteArray& json, QString* error);

  const QString& name() const { return name_; }
  const QList<EntityDescription>& entities() const { return entities_; }
  const EntityDescription* entity(const QString& name) const;
  int entityIndex(const QString& name) const;

  // Identifies the stored layout (entities and their attributes, in order): a store
  // remembers the hash it was created with and refuses to open under another.
  const QString& versionHash() const { return versionHash_; }

 private:
  QString name_;
  QList<EntityDescription> entities_;
  QString versionHash_;
};

}  // namespace platform
