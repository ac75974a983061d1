#include <QByteArray>

#include "OutsidePeers.h"

namespace services {
namespace {

QString formValue(QByteArray encoded) {
  encoded.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

// A measurement-protocol hit: only recorded (decoded form fields in the log), and answered
// 200 whatever it holds, as the real collection endpoint does.
Answer collect(Exchange& exchange) {
  for (const QByteArray& pair : QByteArray::fromStdString(exchange.body).split('&')) {
    if (pair.isEmpty()) continue;
    const qsizetype equals = pair.indexOf('=');
    const QString name = formValue(equals < 0 ? pair : pair.left(equals));
    exchange.parameters[name.toStdString()] = formValue(equals < 0 ? QByteArray() : pair.mid(equals + 1)).toStdString();
  }
  return textAnswer(std::string());
}

}  // namespace

void addCollectRoutes(Router& router) {
  router.add("POST", "/collect", "collect", [](Exchange& e) { return collect(e); });
}

}  // namespace services
