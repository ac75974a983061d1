#pragma once

#include "accessibility/ScreenReaderTest.h"

inline const QString kListItem = QStringLiteral("list item");

inline bool isShownRow(const Accessible& node) { return node.role == kListItem && node.has(ATSPI_STATE_SHOWING); }

// The row of the tree that is selected; null when none is.
inline const Accessible* selectedRow(const Accessible& tree) {
  return tree.find([](const Accessible& node) { return isShownRow(node) && node.has(ATSPI_STATE_SELECTED); });
}

// The records tab of an installation that registered earlier, with the sample address book,
// once the list shows the first page of calls.
class RecordsTabTest : public ScreenReaderTest {
 protected:
  void SetUp() override {
    ScreenReaderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registeredWithContacts();
    launchSpoken();
    if (HasFatalFailure()) return;
    // The first page comes from the services after the start.
    ASSERT_TRUE(reads([](const Accessible& tree) { return tree.find(isShownRow) != nullptr; })) << heard();
  }

  std::vector<const Accessible*> shownRows() const { return tree().findAll(isShownRow); }
};
