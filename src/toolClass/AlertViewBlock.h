#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ui {
class AlertView;
class View;
}  // namespace ui

// UIAlertView(Block): alerts whose callers pass reactions instead of being the delegate.
// The cancel button reaction runs when the cancel button dismissed the alert; any other
// button runs the dismiss reaction with its position among the other buttons (the button
// index minus 1 when there is a cancel button at index 0; the index itself when there is
// none). Each reaction runs at most once. Every alert keeps its own reactions, so alerts
// shown one after another never take over each other's buttons. REQUIRES: main thread.
namespace Block {

using DismissBlock = std::function<void(int buttonIndex)>;
using CancelBlock = std::function<void()>;

// Shows an alert with the cancel button (a null title: none), then one button per other
// title in order, then the views as subviews in order. The alert deletes itself after it
// has been dismissed.
ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle,
                                  const QStringList& otherButtonTitles, const QList<ui::View*>& subViews,
                                  DismissBlock onDismiss, CancelBlock onCancel);
ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle,
                                  const QStringList& otherButtonTitles, DismissBlock onDismiss, CancelBlock onCancel);
// An alert with one button and no reactions.
ui::AlertView* alertViewWithTitle(const QString& title, const QString& message, const QString& cancelButtonTitle);

// Before system version 7: the message label (the alert's second subview) left-aligned.
void alertTextLeft(ui::AlertView* alert);

// The dismissal of a block alert (its delegate callback): runs the alert's reaction.
void alertView(ui::AlertView* alert, int buttonIndex);

}  // namespace Block
