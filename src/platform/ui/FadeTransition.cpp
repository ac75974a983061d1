#include "FadeTransition.h"

#include "Animation.h"
#include "ImageView.h"
#include "Snapshot.h"

namespace ui {

FadeTransition::FadeTransition(View* view, double duration) : view_(view), duration_(duration) {
  if (view && Animation::enabled() && duration > 0) before_ = Snapshot::render(view, view->devicePixelRatioF());
}

void FadeTransition::commit() {
  if (!view_ || before_.isNull() || !Animation::enabled()) return;
  auto* cover = new ImageView(QRectF(view_->bounds()));
  cover->setImage(before_);
  view_->addSubview(cover);
  QPointer<ImageView> fading(cover);
  Animation::animate(duration_, [cover] { cover->setAlpha(0); }, [fading](bool) {
    if (fading) fading->deleteLater();
  });
  before_ = QImage();
}

}  // namespace ui
