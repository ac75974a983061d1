#pragma once

#include <QImage>

#include "kits/SocialShareKit.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ViewController;
}  // namespace ui

// The social-sharing kit's icon sheet: over a dimmed screen, a panel from the bottom with
// a preview of the message (image and text), one icon per target in the order given, and
// a cancel button. Choosing a target hands the message to it (ShareTargetAction, with the
// kit's extended configuration) and closes the sheet; a copied message is announced with
// a short notice. REQUIRES: main thread.
class SocialShareSheet : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kNoticeSeconds = 1.5;

  // Shows the sheet over the window of `controller`'s screen (the screen window when the
  // screen is not on one). The window owns the sheet; it deletes itself once closed.
  static SocialShareSheet* presentSnsIconSheetView(ui::ViewController* controller, const QString& appKey,
                                                   const QString& shareText, const QImage& shareImage,
                                                   const kits::ShareTargetList& shareToSnsNames);

  QString appKey() const { return appKey_; }
  QString shareText() const { return shareText_; }
  const kits::ShareTargetList& targets() const { return targets_; }
  // The icon of a target, or nullptr when the sheet does not offer it.
  ui::Control* targetButton(const QString& target) const;
  ui::Button* cancelButton() const { return cancelButton_; }
  bool isShown() const { return shown_; }

  // A tap on a target's icon.
  void choose(const QString& target);
  void dismiss();

 protected:
  void layoutSubviews() override;

 private:
  SocialShareSheet(const QRectF& frame, const QString& appKey, const QString& shareText, const QImage& shareImage,
                   const kits::ShareTargetList& targets);
  void show();
  double panelHeight() const;

  QString appKey_;
  QString shareText_;
  kits::ShareTargetList targets_;
  ui::View* backdrop_ = nullptr;
  ui::View* panel_ = nullptr;
  QList<ui::Control*> targetButtons_;
  ui::Button* cancelButton_ = nullptr;
  bool shown_ = false;
};
