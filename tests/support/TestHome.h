#pragma once

#include <QString>

namespace testing_support {

// The temporary installation home of this test process (NIVORA_HOME), removed at exit.
QString testHome();

}  // namespace testing_support
