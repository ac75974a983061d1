// The store's answer to a product look-up, as the store sheet reads it
// (ui::StoreProductLookup::read). The first byte picks what is checked, the rest is the input:
//   0  the input is the whole body. Never a crash; a product only from an answer that every
//      exchange reads as a success (platform::service_answer), with a name that is not blank
//      and a store page the system may open (http or https, with a host); a product read once
//      reads the same again when its name and page come back in an otherwise plain answer.
//   1  the input is the product's name in an answer that is otherwise valid: the name is
//      shown exactly as sent, unless it is blank; and a refused code never shows it.
#include <QUrl>
#include <cstdint>
#include <cstdlib>

#include "maker/ServiceAnswer.h"
#include "platform/ui/StoreProductLookup.h"

namespace {

void check(bool property) {
  if (!property) std::abort();
}

bool mayOpen(const QUrl& url) {
  return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

QByteArray answerWith(const std::string& name, const std::string& link,
                      qint64 code = platform::service_answer::kSuccessCode) {
  const nlohmann::json answer = {{"ReturnCode", code}, {"Product", {{"name", name}, {"link", link}}}};
  return QByteArray::fromStdString(answer.dump());
}

void wholeBody(const QByteArray& body) {
  const std::optional<ui::StoreProductDetails> product = ui::StoreProductLookup::read(body);
  if (!product) return;
  check(platform::service_answer::successfulAnswer(body).has_value());
  check(!product->name.trimmed().isEmpty());
  check(mayOpen(product->link));

  const std::optional<ui::StoreProductDetails> again = ui::StoreProductLookup::read(
      answerWith(product->name.toStdString(), product->link.toString(QUrl::FullyEncoded).toStdString()));
  check(again.has_value());
  check(again->name == product->name);
  check(again->link == product->link);
}

void productName(const QByteArray& input) {
  const QString name = QString::fromUtf8(input);
  const std::string link = "https://store.example/app/id1000500002?mt=8";
  const std::optional<ui::StoreProductDetails> product =
      ui::StoreProductLookup::read(answerWith(name.toStdString(), link));
  check(product.has_value() == !name.trimmed().isEmpty());
  if (product) check(product->name == name);
  check(!ui::StoreProductLookup::read(answerWith(name.toStdString(), link, -10002)).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  if (data[0] % 2 == 0) {
    wholeBody(input);
  } else {
    productName(input);
  }
  return 0;
}
