#pragma once

#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "support/QtPrinters.h"

// A shown screen window on a 320 x 568 handset with system version 8.0, animations off.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs what was posted (deferred deletions included).
  static void settle();

  ui::Window* window = nullptr;
};
