#pragma once

#include <functional>

#include "View.h"

namespace ui {

// The view of a container controller: lays its children out again whenever its size, its
// place on screen or the status bar changes.
class ContainerView : public View {
  Q_OBJECT

 public:
  explicit ContainerView(std::function<void()> layout);

 protected:
  void layoutSubviews() override;
  void statusBarDidChange() override;
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void()> layout_;
};

}  // namespace ui
