// The hostile misbehaviour: each form made by the services from a small plan, on the path
// the plan names, and the normal answer again after it.
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>

#include "ServicesTestSupport.h"
#include "services/HostileAnswers.h"

namespace {

using Json = nlohmann::json;

const char* const kScenario = R"({
  "launchAds": [{"ImgPath": "{base}/images/ad.png", "DownloadPath": "https://example.com/a", "AppId": 1000500002},
                {"ImgPath": "{base}/images/ad-2.png", "DownloadPath": "https://example.com/b", "AppId": 1000500003}],
  "products": [{"id": "1000500002", "name": "春日相册", "seller": "Nivora Demo Studio", "description": "相册"}]
})";

const QString kSwitch = QStringLiteral("/DynamicCDN/ConfigParam.html?appid=1000462511&version=1.2.0&mid=X");
const QString kAds = QStringLiteral("/ad/start/1000462511.html");
const QString kLookup = QStringLiteral("/store/lookup?id=1000500002");

class HostileAnswerTest : public services_test::ServicesTest {
 protected:
  HostileAnswerTest() : ServicesTest(kScenario) {}

  // Plans one hostile answer for the path of `target` and asks it; the normal answer follows.
  platform::HttpResponse hostile(const QString& target, const Json& plan) {
    Json body = plan;
    body["path"] = target.section(u'?', 0, 0).toStdString();
    body["mode"] = "hostile";
    normal_ = get(target).body;
    const platform::HttpResponse planned =
        post(QStringLiteral("/admin/misbehave"), QByteArray::fromStdString(body.dump()));
    EXPECT_EQ(planned.status, 200) << planned.body.toStdString();
    const platform::HttpResponse answer = get(target);
    EXPECT_EQ(get(target).body, normal_) << "the plan was used more than once";
    return answer;
  }

  QByteArray normal_;
};

TEST_F(HostileAnswerTest, DeepNestingIsThatManyOpenedAndClosedArrays) {
  const platform::HttpResponse answer = hostile(kSwitch, {{"form", "deep-nesting"}, {"size", 1000}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, QByteArray(1000, '[') + QByteArray(1000, ']'));
}

TEST_F(HostileAnswerTest, HugeArrayRepeatsTheFirstItemOfTheAnswersList) {
  const platform::HttpResponse answer = hostile(kAds, {{"form", "huge-array"}, {"size", 5000}});
  const Json ads = json(answer);
  ASSERT_TRUE(ads.is_array()) << answer.body.left(200).toStdString();
  EXPECT_EQ(ads.size(), 5000u);
  EXPECT_EQ(ads.back(), Json::parse(normal_.toStdString()).front());
}

TEST_F(HostileAnswerTest, HugeArrayOfAnAnswerWithoutListRepeatsTheAnswer) {
  const Json answer = json(hostile(kSwitch, {{"form", "huge-array"}, {"size", 3}}));
  EXPECT_EQ(answer, Json::parse(R"([{"isOpen":0},{"isOpen":0},{"isOpen":0}])"));
}

TEST_F(HostileAnswerTest, HugeStringFillsEveryTextOutToItsSize) {
  const Json answer = json(hostile(kLookup, {{"form", "huge-string"}, {"size", 20000}}));
  const QString name = QString::fromStdString(answer["Product"]["name"].get<std::string>());
  EXPECT_EQ(name.size(), 20000);
  EXPECT_TRUE(name.startsWith(QStringLiteral("春日相册长长")));
  EXPECT_EQ(answer["ReturnCode"], 10000);
}

TEST_F(HostileAnswerTest, ControlsGoIntoTheTextsAndLeaveAddressesAlone) {
  const Json answer = json(hostile(kLookup, {{"form", "controls"}}));
  const Json product = Json::parse(normal_.toStdString())["Product"];
  EXPECT_EQ(answer["Product"]["name"].get<std::string>(),
            services::hostile::controlsBefore + product["name"].get<std::string>() + services::hostile::controlsAfter);
  EXPECT_NE(answer["Product"]["name"].get<std::string>().find("\u202E"), std::string::npos);
  EXPECT_EQ(answer["Product"]["iconUrl"], product["iconUrl"]);
  EXPECT_EQ(answer["Product"]["link"], product["link"]);
}

TEST_F(HostileAnswerTest, ControlsSurroundAnAnswerWithoutTexts) {
  const platform::HttpResponse answer = hostile(kSwitch, {{"form", "controls"}});
  EXPECT_EQ(answer.body, services::hostile::controlsBefore + normal_ + services::hostile::controlsAfter);
}

TEST_F(HostileAnswerTest, APictureBombIsSmallButDeclaresAHugePicture) {
  const platform::HttpResponse answer = hostile(kAds, {{"form", "picture-bomb"}});
  EXPECT_EQ(answer.status, 200);
  EXPECT_LT(answer.body.size(), 64 * 1024);
  QByteArray body = answer.body;
  QBuffer buffer(&body);
  QImageReader reader(&buffer, "png");
  EXPECT_EQ(reader.size(), QSize(5500, 5500));
}

TEST_F(HostileAnswerTest, AnErrorStatusComesWithAValidPicture) {
  const platform::HttpResponse answer = hostile(kAds, {{"form", "error-with-picture"}, {"status", 500}});
  EXPECT_EQ(answer.status, 500);
  EXPECT_FALSE(QImage::fromData(answer.body, "PNG").isNull());
}

TEST_F(HostileAnswerTest, ADripDeliversTheNormalAnswerOverItsSeconds) {
  QElapsedTimer timer;
  timer.start();
  const platform::HttpResponse answer = hostile(kSwitch, {{"form", "drip"}, {"seconds", 1}});
  EXPECT_GE(timer.elapsed(), 900);
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, normal_);
}

TEST_F(HostileAnswerTest, AResetPromisesTheWholeAnswerAndClosesHalfway) {
  const platform::HttpResponse answer = hostile(kLookup, {{"form", "reset"}});
  EXPECT_NE(answer.error, platform::HttpOk) << answer.body.toStdString();
  const auto recorded = services_.requests().list("/store/");
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[1].misbehaviour, "hostile reset");
}

}  // namespace
