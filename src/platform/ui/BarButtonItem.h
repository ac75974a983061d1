#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace ui {

class View;

// An item of a navigation bar: a titled button (plain or done style, tint, action) or a
// custom view. A navigation item owns the bar items it is given.
class BarButtonItem : public QObject {
  Q_OBJECT

 public:
  enum class Style { Plain, Done };
  using Action = std::function<void(BarButtonItem* sender)>;

  BarButtonItem(const QString& title, Style style, Action action);
  explicit BarButtonItem(View* customView);  // takes ownership
  ~BarButtonItem() override;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  Style style() const { return style_; }
  void setStyle(Style style);
  // Invalid: the bar's tint.
  QColor tintColor() const { return tint_; }
  void setTintColor(const QColor& color);
  View* customView() const { return customView_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Runs the action, as a tap on the item does.
  void trigger();

 signals:
  void changed();

 private:
  QString title_;
  Style style_ = Style::Plain;
  QColor tint_;
  Action action_;
  QPointer<View> customView_;
  bool enabled_ = true;
};

}  // namespace ui
