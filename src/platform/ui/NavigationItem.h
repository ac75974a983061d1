#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace ui {

class BarButtonItem;
class View;

// What the navigation bar shows for one screen: a title or a title view, a left item (or
// the back button), a right item. Owns the views and items it is given.
class NavigationItem : public QObject {
  Q_OBJECT

 public:
  explicit NavigationItem(QObject* parent = nullptr) : QObject(parent) {}
  ~NavigationItem() override;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  View* titleView() const { return titleView_; }
  void setTitleView(View* view);
  BarButtonItem* leftBarButtonItem() const;
  void setLeftBarButtonItem(BarButtonItem* item);
  BarButtonItem* rightBarButtonItem() const;
  void setRightBarButtonItem(BarButtonItem* item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides);

 signals:
  void changed();

 private:
  void adopt(BarButtonItem* item);

  QString title_;
  QPointer<View> titleView_;
  QPointer<BarButtonItem> left_;
  QPointer<BarButtonItem> right_;
  bool hidesBackButton_ = false;
};

}  // namespace ui
