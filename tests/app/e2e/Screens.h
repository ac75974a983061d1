#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace ui {
class ViewController;
}

// Reading and touching screens the way a person sees them, without knowing how a screen
// builds its rows.
namespace screens {

QImage image(const char* name);
// The image shown by the image view with the tag in the screen's view; null when none.
QImage imageOf(ui::ViewController* screen, int tag);
// Rows of the first section of the screen's table; -1 when it has no table.
int rowCount(ui::ViewController* screen);
// The texts of every label of a row in sight.
QStringList rowTexts(ui::ViewController* screen, int row, int section = 0);
// Taps the row in sight that shows the title; false when there is none.
bool tapRowTitled(ui::ViewController* screen, const QString& title);

}  // namespace screens
