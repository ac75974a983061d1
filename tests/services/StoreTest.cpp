// The application store's look-up and product pages of the reference services.
#include "ServicesTestSupport.h"
#include "support/QtPrinters.h"

using services_test::ServicesTest;

namespace {

const char* store = R"({
  "products": [{"id": "1000500002", "name": "春日<相册>", "seller": "Demo & Co", "description": "把照片排成相册。"},
               {"id": "7", "name": "七"}]
})";

class StoreTest : public ServicesTest {
 protected:
  StoreTest() : ServicesTest(store) {}
};

TEST_F(StoreTest, LookUpGivesTheProductWithItsIconAndPage) {
  const nlohmann::json answer = json(get(QStringLiteral("/store/lookup?id=1000500002")));
  const std::string base = services_.baseUrl().toStdString();
  EXPECT_EQ(answer, (nlohmann::json{{"ReturnCode", 10000},
                                    {"Product",
                                     {{"id", "1000500002"},
                                      {"name", "春日<相册>"},
                                      {"seller", "Demo & Co"},
                                      {"description", "把照片排成相册。"},
                                      {"iconUrl", base + "/images/icon-p1000500002.png"},
                                      {"link", base + "/store/app/id1000500002?mt=8"}}}}));
  const platform::HttpResponse icon = get(QStringLiteral("/images/icon-p1000500002.png"));
  EXPECT_EQ(icon.status, 200);
  EXPECT_TRUE(icon.body.startsWith("\x89PNG"));
}

TEST_F(StoreTest, LookUpOfAnUnknownOrInvalidIdIsRefused) {
  EXPECT_EQ(json(get(QStringLiteral("/store/lookup?id=999"))), (nlohmann::json{{"ReturnCode", -10000}}));
  for (const char* query : {"", "?id=", "?id=12a", "?id=1234567890123456789", "?other=1"}) {
    const platform::HttpResponse answer = get(QStringLiteral("/store/lookup") + QString::fromLatin1(query));
    EXPECT_EQ(answer.status, 400) << query;
    EXPECT_EQ(json(answer), (nlohmann::json{{"ReturnCode", -10002}})) << query;
  }
}

TEST_F(StoreTest, TheProductPageShowsTheProductEscaped) {
  const platform::HttpResponse page = get(QStringLiteral("/store/app/id1000500002?mt=8"));
  EXPECT_EQ(page.status, 200);
  const QString html = QString::fromUtf8(page.body);
  EXPECT_TRUE(html.contains(QStringLiteral("<h1>春日&lt;相册&gt;</h1>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("Demo &amp; Co")));
  EXPECT_EQ(get(QStringLiteral("/store/app/id999?mt=8")).status, 404);
}

TEST_F(StoreTest, AdminReplacesTheProductsAndTheStateKeepsThem) {
  ASSERT_EQ(post(QStringLiteral("/admin/products"), R"([{"id": "42", "name": "答案", "seller": "S"}])").status, 200);
  EXPECT_EQ(json(get(QStringLiteral("/store/lookup?id=7"))), (nlohmann::json{{"ReturnCode", -10000}}));
  EXPECT_EQ(json(get(QStringLiteral("/store/lookup?id=42")))["Product"]["name"], "答案");
  const nlohmann::json state = json(get(QStringLiteral("/admin/state")));
  EXPECT_EQ(state["scenario"]["products"],
            (nlohmann::json::array({{{"id", "42"}, {"name", "答案"}, {"seller", "S"}, {"description", ""}}})));
  for (const char* bad :
       {R"({"id": "1", "name": "x"})", R"([{"id": "x1", "name": "x"}])", R"([{"id": "1"}])",
        R"([{"id": "1", "name": "a"}, {"id": "1", "name": "b"}])", R"([{"id": "1", "name": "a", "price": 1}])"}) {
    EXPECT_EQ(post(QStringLiteral("/admin/products"), bad).status, 400) << bad;
  }
  EXPECT_EQ(json(get(QStringLiteral("/store/lookup?id=42")))["Product"]["name"], "答案")
      << "a refused body changes nothing";
}

TEST_F(StoreTest, PlannedMisbehaviourAppliesToTheLookUp) {
  ASSERT_EQ(
      post(QStringLiteral("/admin/misbehave"), R"({"path": "/store/lookup", "mode": "status", "status": 503})").status,
      200);
  EXPECT_EQ(get(QStringLiteral("/store/lookup?id=7")).status, 503);
  EXPECT_EQ(json(get(QStringLiteral("/store/lookup?id=7")))["Product"]["name"], "七");
}

}  // namespace
