#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Selects objects whose attributes equal given texts, or are one of given lists of texts,
// all conditions together. The texts are bound as values when the store is asked, never
// written into query text, so quotes or predicate syntax in them only ever compare as text.
class Predicate {
 public:
  static Predicate where(const QString& attribute, const QString& value) {
    return Predicate().andWhere(attribute, value);
  }
  Predicate& andWhere(const QString& attribute, const QString& value) {
    equalities_.emplace_back(attribute, value);
    return *this;
  }
  // The attribute holds one of the texts (none: nothing matches). However many texts there
  // are, the store is asked with one bound value.
  Predicate& andWhereIn(const QString& attribute, const QStringList& values) {
    memberships_.emplace_back(attribute, values);
    return *this;
  }
  const std::vector<std::pair<QString, QString>>& equalities() const { return equalities_; }
  const std::vector<std::pair<QString, QStringList>>& memberships() const { return memberships_; }

 private:
  std::vector<std::pair<QString, QString>> equalities_;
  std::vector<std::pair<QString, QStringList>> memberships_;
};

struct SortDescriptor {
  QString attribute;
  bool ascending = true;
};

// Objects of one entity matching a predicate, optionally sorted by one attribute (text
// order by Unicode code point; an absent value sorts before any text). Equal keys keep
// the order in which the objects were first saved (reversed when descending).
// With a batch size, the fetch finds the objects' identities only and reads their values
// that many at a time, when first asked for (see FetchedObjects); 0 reads every object at once.
// For a values fetch (ObjectContext::executeValuesFetchRequest), the attributes read, and
// whether each distinct combination of them comes once. A fetch limit keeps the first that
// many objects of the result (unsaved changes counted); 0 keeps them all. Values fetches
// ignore it.
struct FetchRequest {
  QString entityName;
  Predicate predicate;
  std::optional<SortDescriptor> sort = std::nullopt;
  std::size_t fetchBatchSize = 0;
  QStringList propertiesToFetch = {};
  bool returnsDistinctResults = false;
  std::size_t fetchLimit = 0;
};

// One row of a values fetch: the object's identity in its store (0 for distinct results)
// and the fetched attributes' values in the request's order.
struct FetchedValues {
  qint64 objectID = 0;
  std::vector<std::optional<QString>> values;
};

}  // namespace platform
