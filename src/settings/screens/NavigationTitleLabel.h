#pragma once

#include <QString>

namespace ui {
class Label;
}

// The title view the screens of this subsystem put in their navigation bar: a 150 x 40
// label, centred, white, bold system font 19, clear background; wider only when the title
// would not fit.
ui::Label* makeNavigationTitleLabel(const QString& title);
