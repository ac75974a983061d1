#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "Exchange.h"

namespace services {

// The query of one of the maker's endpoints. The app fills its templates without
// escaping, so values are taken as sent: in template order from the right, which keeps a
// link value with its own "&" and "=" whole; a query in another order is split at "&".
// Identifying values (`scrambled`) are unscrambled; "" stays "".
// Fills exchange.parameters and exchange.decoded for the log in every case.
// Nothing when a name is missing or a scrambled value does not unscramble.
std::optional<QMap<QString, QString>> readMakerParameters(Exchange& exchange, const QStringList& names,
                                                          const QStringList& scrambled = {});

}  // namespace services
