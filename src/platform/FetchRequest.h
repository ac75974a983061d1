#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// Selects objects whose attributes equal given texts, all of them. The texts are bound
// as values when the store is asked, never written into query text, so quotes or
// predicate syntax in them only ever compare as text.
class Predicate {
 public:
  static Predicate where(const QString& attribute, const QString& value) { return Predicate().andWhere(attribute, value); }
  Predicate& andWhere(const QString& attribute, const QString& value) {
    equalities_.emplace_back(attribute, value);
    return *this;
  }
  const std::vector<std::pair<QString, QString>>& equalities() const { return equalities_; }

 private:
  std::vector<std::pair<QString, QString>> equalities_;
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
struct FetchRequest {
  QString entityName;
  Predicate predicate;
  std::optional<SortDescriptor> sort;
  std::size_t fetchBatchSize = 0;
};

}  // namespace platform
