// What a screen reader reads on the records tab of a registered installation: the tabs by
// name, each row in sight by caller and time, a name for every control that does
// something.
#include "accessibility/RecordsTabTest.h"

#include <QDir>
#include <QFile>

namespace {

// For a person to read.
void saveReading(const QStringList& lines) {
  const QString folder = QStringLiteral(NIVORA_SCREENSHOT_DIR "/accessibility");
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/records-tab.txt"));
  if (file.open(QIODevice::WriteOnly)) file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

TEST_F(RecordsTabTest, ReadsTheThreeTabsByNameWithTheRecordsTabSelected) {
  const std::vector<const Accessible*> tabs =
      tree().findAll([](const Accessible& node) { return node.role == QLatin1String("page tab"); });
  QStringList names;
  for (const Accessible* tab : tabs) names.append(tab->name);
  ASSERT_EQ(names, QStringList({QStringLiteral("提醒列表"), QStringLiteral("设置中心"), QStringLiteral("关于")}))
      << heard();
  EXPECT_TRUE(tabs[0]->has(ATSPI_STATE_SELECTED)) << heard();
  EXPECT_FALSE(tabs[1]->has(ATSPI_STATE_SELECTED));
  EXPECT_FALSE(tabs[2]->has(ATSPI_STATE_SELECTED));
}

TEST_F(RecordsTabTest, ReadsEachRowInSightByCallerAndTime) {
  const std::vector<ListedCall> calls = listedCalls();
  const std::vector<const Accessible*> rows = shownRows();
  ASSERT_LE(rows.size(), calls.size()) << heard();
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->name, calls[i].rowText) << "row " << i;
  // The list as the window shows it: more than a few rows, not every call of the page.
  EXPECT_GE(rows.size(), 5u) << heard();
  EXPECT_LT(rows.size(), calls.size()) << heard();
  saveReading(spokenLines(tree()));
}

TEST_F(RecordsTabTest, NamesEveryControlThatHasAnAction) {
  const std::vector<const Accessible*> nameless = tree().findAll([](const Accessible& node) {
    return node.has(ATSPI_STATE_SHOWING) && !node.actions.isEmpty() && node.name.isEmpty();
  });
  QStringList found;
  for (const Accessible* control : nameless)
    found.append(control->role + QStringLiteral(" (") + control->actions.join(QLatin1Char('/')) + QLatin1Char(')'));
  EXPECT_EQ(found, QStringList()) << heard();
}

}  // namespace
