#pragma once

#include <QImage>
#include <QPointer>

#include "View.h"

namespace ui {

// A cross-fade of a view's content (the handset's fade transition on a layer): made before
// the changes, it keeps a picture of the view as it was; commit() lays that picture over
// the view and fades it out, so the new content fades in; a fade still running on the view
// ends there, so a view holds at most one. With animations off, nothing.
class FadeTransition {
 public:
  FadeTransition(View* view, double duration);
  void commit();

 private:
  QPointer<View> view_;
  double duration_;
  QImage before_;
};

}  // namespace ui
