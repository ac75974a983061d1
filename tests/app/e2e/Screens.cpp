#include "app/e2e/Screens.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

namespace screens {
namespace {

ui::TableView* tableOf(ui::ViewController* screen) {
  if (!screen) return nullptr;
  if (auto* table = qobject_cast<ui::TableView*>(screen->view())) return table;
  return screen->view()->findChild<ui::TableView*>();
}

QStringList labelTexts(ui::View* view) {
  QStringList texts;
  for (ui::Label* label : view->findChildren<ui::Label*>()) {
    if (!label->hidden() && !label->text().isEmpty()) texts << label->text();
  }
  return texts;
}

}  // namespace

QImage image(const char* name) { return ui::Image::named(QString::fromLatin1(name)); }

QImage imageOf(ui::ViewController* screen, int tag) {
  auto* view = qobject_cast<ui::ImageView*>(screen->view()->viewWithTag(tag));
  return view ? view->image() : QImage();
}

int rowCount(ui::ViewController* screen) {
  ui::TableView* table = tableOf(screen);
  return table && table->numberOfSections() > 0 ? table->numberOfRowsInSection(0) : -1;
}

QStringList rowTexts(ui::ViewController* screen, int row, int section) {
  ui::TableView* table = tableOf(screen);
  ui::TableViewCell* cell = table ? table->cellForRowAtIndexPath({section, row}) : nullptr;
  return cell ? labelTexts(cell) : QStringList();
}

bool tapRowTitled(ui::ViewController* screen, const QString& title) {
  ui::TableView* table = tableOf(screen);
  if (!table) return false;
  for (ui::TableViewCell* cell : table->visibleCells()) {
    if (labelTexts(cell).contains(title)) {
      touch::tap(cell);
      return true;
    }
  }
  return false;
}

}  // namespace screens
