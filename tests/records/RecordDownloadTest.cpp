// The missed-call download without a screen: against the reference services over real
// HTTP, with the record store of the test's installation home.
#include "records/RecordDownload.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <atomic>

#include "platform/env/Environment.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "services/ReferenceServicesFixture.h"
#include "services/ServiceTime.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

// Numbers of their own: other tests of this program share the record store.
const QString kOwner = QStringLiteral("13700001111");
const QString kOther = QStringLiteral("13522223333");

// Notes the time-out each request asked for.
class NotingEnvironment : public platform::ForwardingEnvironment {
 public:
  NotingEnvironment() : ForwardingEnvironment(platform::Environment::current()) {}
  platform::HttpResponse transfer(const platform::HttpRequest& request) override {
    lastTimeoutSeconds.store(request.timeoutSeconds);
    return ForwardingEnvironment::transfer(request);
  }
  std::atomic<double> lastTimeoutSeconds{0};
};

class RecordDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Environment::install(&environment_);
    fixture_ = std::make_unique<services::ReferenceServicesFixture>();
    RecordDownload::Events events;
    events.message = [this](const QString& text) {
      messages_.append(text);
      loadableDuringMessage_.append(download_ && download_->canLoadData());
    };
    events.storeFailed = [this] { ++storeFailures_; };
    download_ = RecordDownload::create(std::move(events));
    download_->setOldPhoneNumber(kOwner);
    forgetStoredCalls();
  }
  static void forgetStoredCalls() {
    NivoraCoerData& store = NivoraCoerData::sharedCoerData();
    ASSERT_TRUE(store.deleteEntityAllData(RecordList::entityName, kOwner));
    ASSERT_TRUE(store.deleteEntityAllData(RecordList::entityName, kOther));
  }
  void TearDown() override {
    testing_support::handset().setOffline(false);
    forgetStoredCalls();
    fixture_.reset();
    platform::Environment::install(nullptr);
  }

  services::ReferenceServices& services() { return fixture_->services(); }
  void addServiceCall(const QString& owner, const QString& caller, const QString& time) {
    const std::optional<QDateTime> moment = services::service_time::parseCallTime(time);
    ASSERT_TRUE(moment.has_value());
    services().state().addMissedCall(owner, {caller, *moment});
  }
  void misbehave(const nlohmann::json& plan) {
    QString error;
    const std::optional<services::Misbehaviour> misbehaviour = services::Misbehaviour::fromJson(plan, &error);
    ASSERT_TRUE(misbehaviour.has_value()) << error.toStdString();
    services().misbehaviours().add(*misbehaviour);
  }

  // The completion's outcomes, in order; main thread only.
  RecordDownload::Completion noting() {
    return [this](bool success) { completed_.append(success); };
  }
  bool waitForCompletions(int count) {
    return runEventsUntil([&] { return completed_.size() >= count; }) && completed_.size() == count;
  }

  std::vector<int> requestedPages() {
    static const QRegularExpression page(QStringLiteral("^/missedcalls/(\\d+)-20\\.html$"));
    std::vector<int> pages;
    for (const services::RecordedRequest& request : services().requests().list("/missedcalls/")) {
      const QRegularExpressionMatch match = page.match(QString::fromStdString(request.path));
      if (match.hasMatch()) pages.push_back(match.captured(1).toInt());
    }
    return pages;
  }
  static QStringList storedCallers(const QString& owner) {
    QStringList callers;
    const auto stored = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, owner,
                                                                                       RecordList::inserNum, false);
    if (stored) {
      for (const platform::ObjectRef& record : *stored)
        callers.append(record->valueForKey(RecordList::mainCallKey).value_or(QString()));
    }
    return callers;
  }

  NotingEnvironment environment_;
  std::unique_ptr<services::ReferenceServicesFixture> fixture_;
  std::shared_ptr<RecordDownload> download_;
  QList<bool> completed_;
  QStringList messages_;
  QList<bool> loadableDuringMessage_;
  int storeFailures_ = 0;
};

struct AnswerCase {
  const char* name;
  bool offline;         // the handset is offline (-1009) instead of a planned answer
  nlohmann::json plan;  // the services' planned answer (admin misbehaviour form); null: the real page
  int page;
  bool success;
  const char* message;  // the message the list is told, "" for none
  bool stored;          // the service's call is in the store afterwards
};

// A page a million levels deep: 2 MB, under the body limit.
std::string nestedMillionLevels() {
  return R"({"ReturnCode":10000,"MissedcallsInfo":)" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
}

const AnswerCase kAnswers[] = {
    {"APage", false, nullptr, 1, true, "", true},
    {"CodeAsText",
     false,
     {{"path", "/missedcalls/"},
      {"mode", "body"},
      {"body",
       R"({"ReturnCode":"10000","MissedcallsInfo":[{"MainCall":"13600000000","CallTime":"2014/10/20 11:00:00"}]})"}},
     1,
     true,
     "",
     true},
    {"CallerAsNumber",
     false,
     {{"path", "/missedcalls/"},
      {"mode", "body"},
      {"body",
       R"({"ReturnCode":10000,"MissedcallsInfo":[{"MainCall":13600000000,"CallTime":"2014/10/20 11:00:00"}]})"}},
     1,
     true,
     "",
     true},
    {"NestedPastTheLimitOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", nestedMillionLevels()}},
     1,
     false,
     "暂无数据",
     false},
    {"OfflineOnPageOne", true, nullptr, 1, false, "请检查网络", false},
    {"OfflineOnALaterPage", true, nullptr, 2, false, "请检查网络", false},
    {"ConnectionDropped", false, {{"path", "/missedcalls/"}, {"mode", "drop"}}, 1, false, "", false},
    {"EmptyBody", false, {{"path", "/missedcalls/"}, {"mode", "empty"}}, 2, false, "网络错误", false},
    {"NotJsonOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "<html>busy</html>"}},
     1,
     false,
     "暂无数据",
     false},
    {"ServerErrorOnPageOne",
     false,
     {{"path", "/missedcalls/"}, {"mode", "status"}, {"status", 503}},
     1,
     false,
     "暂无数据",
     false},
    {"NotJsonOnALaterPage",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", "oops"}},
     2,
     false,
     "",
     false},
    {"Refused",
     false,
     {{"path", "/missedcalls/"}, {"mode", "body"}, {"body", R"({"ReturnCode":-10002})"}},
     1,
     false,
     "",
     false},
    {"RefusedAsTextWithCalls",
     false,
     {{"path", "/missedcalls/"},
      {"mode", "body"},
      {"body",
       R"({"ReturnCode":"-10001","MissedcallsInfo":[{"MainCall":"13600000000","CallTime":"2014/10/20 11:00:00"}]})"}},
     1,
     false,
     "",
     false},
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class RecordDownloadAnswerTest : public RecordDownloadTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RecordDownloadAnswerTest, CompletesWithItsOutcomeAndTellsItsMessage) {
  const AnswerCase& answer = GetParam();
  addServiceCall(kOwner, QStringLiteral("13600000000"), QStringLiteral("2014/10/20 11:00:00"));
  if (answer.offline) testing_support::handset().setOffline(true);
  if (!answer.plan.is_null()) misbehave(answer.plan);

  download_->loadPage(answer.page, kOwner, noting());
  ASSERT_TRUE(waitForCompletions(1));

  EXPECT_EQ(completed_.front(), answer.success);
  EXPECT_EQ(messages_, *answer.message ? QStringList({QString::fromUtf8(answer.message)}) : QStringList());
  EXPECT_EQ(storedCallers(kOwner), answer.stored ? QStringList({QStringLiteral("13600000000")}) : QStringList());
  EXPECT_EQ(storeFailures_, 0);
  // Offline, nothing reaches the services.
  EXPECT_EQ(requestedPages(), answer.offline ? std::vector<int>() : std::vector<int>({answer.page}));
}

INSTANTIATE_TEST_SUITE_P(Answers, RecordDownloadAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(RecordDownloadTest, AsksForFiveSecondsAndTheScrambledNumber) {
  download_->loadPage(3, kOther, noting());
  ASSERT_TRUE(waitForCompletions(1));
  EXPECT_EQ(environment_.lastTimeoutSeconds.load(), RecordDownload::kRequestTimeoutSeconds);
  EXPECT_EQ(RecordDownload::kRequestTimeoutSeconds, 5.0);
  const auto requests = services().requests().list("/missedcalls/");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().decoded.value("key", nlohmann::json()), nlohmann::json(kOther.toStdString()));
  EXPECT_EQ(requestedPages(), std::vector<int>({3}));
}

TEST_F(RecordDownloadTest, KindsPickThePageAndTheNumberIsTheListsNumber) {
  download_->setCanLoadData(true);
  const char* kinds[] = {"first", "more", "more", "again", "first", "more"};
  int count = 0;
  for (const char* kind : kinds) {
    download_->loadData(QString::fromLatin1(kind), noting());
    ASSERT_TRUE(waitForCompletions(++count)) << kind;
  }
  EXPECT_EQ(requestedPages(), std::vector<int>({1, 2, 3, 3, 1, 2}));
  EXPECT_EQ(download_->pageNumber(), 2);
  for (const services::RecordedRequest& request : services().requests().list("/missedcalls/"))
    EXPECT_EQ(request.decoded.value("key", nlohmann::json()), nlohmann::json(kOwner.toStdString()));
}

TEST_F(RecordDownloadTest, LoadDataIsGatedUntilAllowedAndWhileAnAnswerIsHandled) {
  download_->loadData(QStringLiteral("first"), noting());
  EXPECT_EQ(download_->pageNumber(), 0);  // nothing was asked for
  download_->setCanLoadData(true);

  // An empty answer is told as a message before its completion: by then the answer has
  // arrived and no new request may start until the completion has run.
  misbehave({{"path", "/missedcalls/"}, {"mode", "empty"}});
  download_->loadData(QStringLiteral("first"), noting());
  ASSERT_TRUE(waitForCompletions(1));
  EXPECT_EQ(loadableDuringMessage_, QList<bool>({false}));
  EXPECT_TRUE(download_->canLoadData());
  EXPECT_EQ(requestedPages(), std::vector<int>({1}));
}

TEST_F(RecordDownloadTest, AnAnswerIsStoredUnderTheNumberItWasAskedFor) {
  addServiceCall(kOwner, QStringLiteral("13600000000"), QStringLiteral("2014/10/20 09:00:00"));
  addServiceCall(kOther, QStringLiteral("13811112222"), QStringLiteral("2014/10/20 10:00:00"));
  download_->setCanLoadData(true);
  download_->loadData(QStringLiteral("first"), noting());
  // The list's number changes while the first answer is on its way.
  download_->setOldPhoneNumber(kOther);
  ASSERT_TRUE(waitForCompletions(1));
  download_->loadData(QStringLiteral("first"), noting());
  ASSERT_TRUE(waitForCompletions(2));
  EXPECT_EQ(completed_, QList<bool>({true, true}));
  EXPECT_EQ(storedCallers(kOwner), QStringList({QStringLiteral("13600000000")}));
  EXPECT_EQ(storedCallers(kOther), QStringList({QStringLiteral("13811112222")}));
}

TEST_F(RecordDownloadTest, ARequestInFlightOutlivesItsOwner) {
  addServiceCall(kOwner, QStringLiteral("13600000000"), QStringLiteral("2014/10/20 11:00:00"));
  misbehave({{"path", "/missedcalls/"}, {"mode", "delay"}, {"seconds", 0.3}});
  std::weak_ptr<RecordDownload> watched = download_;
  download_->loadPage(1, kOwner, noting());
  download_.reset();
  EXPECT_FALSE(watched.expired());
  ASSERT_TRUE(waitForCompletions(1));
  EXPECT_EQ(completed_, QList<bool>({true}));
  EXPECT_EQ(storedCallers(kOwner), QStringList({QStringLiteral("13600000000")}));
  EXPECT_TRUE(runEventsUntil([&] { return watched.expired(); }));
}

}  // namespace
