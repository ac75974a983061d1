#include "FadeTransition.h"

#include <QTimer>

#include "Animation.h"
#include "ImageView.h"
#include "Snapshot.h"
#include "platform/env/FreedMemory.h"

namespace ui {
namespace {

// The handset keeps a view's transition under one key: a new one takes the place of the
// one still running. The cover that shows the running one carries this name.
const QString kRunningCoverName = QStringLiteral("ui.FadeTransition.cover");

}  // namespace

FadeTransition::FadeTransition(View* view, double duration) : view_(view), duration_(duration) {
  if (view && Animation::enabled() && duration > 0) before_ = Snapshot::render(view, view->devicePixelRatioF());
}

void FadeTransition::commit() {
  if (!view_ || before_.isNull() || !Animation::enabled()) return;
  // At once, not later: several transitions made in one turn of the event loop would
  // otherwise each keep a whole picture of the view until the loop runs again.
  for (QObject* running : view_->findChildren<ImageView*>(kRunningCoverName, Qt::FindDirectChildrenOnly))
    delete running;
  auto* cover = new ImageView(QRectF(view_->bounds()));
  cover->setObjectName(kRunningCoverName);
  cover->setImage(before_);
  view_->addSubview(cover);
  // A View pointer, not an ImageView one: a cover replaced by the next transition is still
  // being destroyed (no longer an ImageView) when its dropped fade completes.
  // Once the cover is gone with its picture (the fades are those of the launch ad, whose
  // pictures then are all gone too), the heap's pages they held go back to the system.
  QObject::connect(cover, &QObject::destroyed, [] { QTimer::singleShot(0, &platform::returnFreedMemory); });
  QPointer<View> fading(cover);
  Animation::animate(
      duration_, [cover] { cover->setAlpha(0); },
      [fading](bool) {
        if (fading) fading->deleteLater();
      });
  before_ = QImage();
}

}  // namespace ui
