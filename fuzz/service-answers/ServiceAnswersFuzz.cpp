// The answers of the maker's services that the app parses, in one target: the first byte
// picks the exchange, the rest is the body. One target rather than one per exchange because
// every answer is JSON read by the same value rules, so an input that finds its way into one
// reader is a good seed for the others, and the store and settings are set up once.
//   0  the value rules every answer is read with (platform::json), and its nesting bound
//   1  a page of missed calls, merged into the record store
//   2  the remote switch's answer
// The registration answer and the banner ad's have targets of their own
// (registration-answer, banner-answer); their values follow the rules of exchange 0.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/net/Json.h"
#include "platform/settings/UserDefaults.h"
#include "records/MissedCallPage.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/toolObject.h"
#include "settings/AppCheckSwitch.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");

// Every request is answered with the body under test.
class AnswerEnvironment : public platform::ForwardingEnvironment {
 public:
  AnswerEnvironment() : ForwardingEnvironment(platform::Environment::current()) {}
  platform::HttpResponse transfer(const platform::HttpRequest&) override {
    platform::HttpResponse response;
    response.status = 200;
    response.body = body;
    return response;
  }
  QByteArray body;
};

// A private installation home (in memory where the system offers it), an application
// object, and the answering environment, made once per process.
AnswerEnvironment& environment() {
  static AnswerEnvironment* answering = [] {
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir home(base + QStringLiteral("/nivora-fuzz-XXXXXX"));
    if (!home.isValid()) std::abort();
    qputenv("NIVORA_HOME", QFile::encodeName(home.path()));
    static int argc = 1;
    static char name[] = "fuzz_service-answers";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static AnswerEnvironment installed;
    platform::Environment::install(&installed);
    return &installed;
  }();
  return *answering;
}

// Levels of arrays and objects; bounded by the parser, so the recursion is too.
int depthOf(const nlohmann::json& value) {
  if (!value.is_structured()) return 0;
  int depth = 1;
  for (const nlohmann::json& element : value) depth = std::max(depth, 1 + depthOf(element));
  return depth;
}

// A value nests at most kDeepestNesting levels; wrapped in arrays up to that depth it is
// still read, one level more and the whole body is refused.
void nestingBound(const QByteArray& body, const nlohmann::json& value) {
  const int depth = depthOf(value);
  if (depth > platform::json::kDeepestNesting) std::abort();
  // A byte-order mark is skipped only at the start of a body.
  if (body.startsWith("\xEF\xBB\xBF")) return;
  const int room = platform::json::kDeepestNesting - depth;
  if (!platform::json::parse(QByteArray(room, '[') + body + QByteArray(room, ']'))) std::abort();
  if (platform::json::parse(QByteArray(room + 1, '[') + body + QByteArray(room + 1, ']'))) std::abort();
}

// Texts are read "as an integer" the same way inside JSON and out, and the integer read
// from a text is a fixed point.
void valueRules(const QByteArray& body) {
  const QString text = QString::fromUtf8(body);
  const qint64 integer = platform::json::integerValue(text);
  if (platform::json::integerValue(QString::number(integer)) != integer) std::abort();
  (void)platform::json::boolValue(text);

  const std::optional<nlohmann::json> value = platform::json::parse(body);
  if (!value) return;
  nestingBound(body, *value);
  (void)platform::json::integerValue(*value);
  (void)platform::json::boolValue(*value);
  const std::optional<QString> string = platform::json::stringValue(*value);
  if (string.has_value() != value->is_string()) std::abort();
  if (string) {
    if (platform::json::integerValue(*value) != platform::json::integerValue(*string)) std::abort();
    if (platform::json::boolValue(*value) != platform::json::boolValue(*string)) std::abort();
  }
  if (value->is_object()) {
    for (const char* member : {"ReturnCode", "ImageUrl", "ClickUrl", "isOpen"}) {
      const auto it = value->find(member);
      if (it == value->end()) continue;
      (void)platform::json::integerValue(*it);
      (void)platform::json::boolValue(*it);
      (void)platform::json::stringValue(*it);
    }
  }
}

std::vector<platform::ObjectRef> liveRecords() {
  return NivoraCoerData::sharedCoerData()
      .searchAllCollectionWithEntity(RecordList::entityName, kOwner, RecordList::inserNum, false)
      .value_or(platform::FetchedObjects())
      .objects();
}

// A page is merged as the records screen merges it (MissedCallPage). Every stored time is
// canonical or empty, with its digits as the sort key, and merging the page again adds nothing.
void recordsPage(const QByteArray& body) {
  const MissedCallPage::Answer page = MissedCallPage::answerOf(body);
  if (page.said != MissedCallPage::Answer::Said::Calls) return;
  const nlohmann::json& items = page.calls;

  NivoraCoerData& store = NivoraCoerData::sharedCoerData();
  store.InsertMyRecord(items, kOwner);
  const std::vector<platform::ObjectRef> merged = liveRecords();
  if (merged.size() > items.size()) std::abort();
  for (const platform::ObjectRef& record : merged) {
    const QString callTime = record->valueForKey(RecordList::callTimeKey).value_or(QString());
    if (!callTime.isEmpty() && toolObject::sharedToolObject().formattingDate(callTime) != callTime) std::abort();
    if (record->valueForKey(RecordList::inserNum).value_or(QString()) != RecordList::sortKeyOf(callTime)) std::abort();
  }
  store.InsertMyRecord(items, kOwner);
  if (liveRecords().size() != merged.size()) std::abort();
  if (!store.deleteEntityAllData(RecordList::entityName, kOwner)) std::abort();
}

// The switch read from an answer is the one stored for the next launch.
void remoteSwitch(const QByteArray& body) {
  environment().body = body;
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  const QString key = AppCheckSwitch::switchKey();
  defaults.removeObjectForKey(key);
  AppCheckSwitch check;
  const bool open = check.downloadPara();
  if (open && !(check.checkPara(key) && check.getValueByParaName(key))) std::abort();
  if (check.checkPara(key) && check.getValueByParaName(key) != open) std::abort();
  defaults.removeObjectForKey(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  environment();
  if (size == 0) return 0;
  const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  switch (data[0] % 3) {
    case 0:
      valueRules(body);
      break;
    case 1:
      recordsPage(body);
      break;
    case 2:
      remoteSwitch(body);
      break;
  }
  return 0;
}
