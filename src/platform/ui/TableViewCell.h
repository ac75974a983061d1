#pragma once

#include <QPointer>

#include "View.h"

namespace ui {

class Button;
class EditingDeleteControl;
class ImageView;
class Label;
class TableView;

// A row of a table. Content goes into contentView(): either the built-in image view and
// text label (created on first use, laid out like the handset's default cell), or the
// subviews a cell class builds in its constructor (a cell class is what the handset calls
// the cell's interface file). In edit mode the content moves right for the minus control;
// a revealed delete button pushes it left.
class TableViewCell : public View {
  Q_OBJECT

 public:
  enum class SelectionStyle { None, Default, Gray };

  explicit TableViewCell(const QString& reuseIdentifier = QString());
  ~TableViewCell() override;

  QString reuseIdentifier() const { return reuseIdentifier_; }
  View* contentView() const { return contentView_; }
  Label* textLabel();
  ImageView* imageView();
  View* accessoryView() const { return accessoryView_; }
  void setAccessoryView(View* view);  // takes ownership; replaces (and deletes) the old one

  SelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isEditing() const { return editing_; }
  bool showsDeleteConfirmation() const { return reveal_ > 0; }
  TableView* tableView() const;

  // Reset before the table hands the cell out again.
  virtual void prepareForReuse() {}

  // Kit plumbing, driven by the table.
  void setEditing(bool editing, bool showsControl, bool animated);
  // How much of the delete button shows (0 = none); the content moves left by as much.
  void setDeleteReveal(double width, bool animated);
  double deleteButtonWidth() const;
  void setDeleteTitle(const QString& title);
  void setSeparator(bool visible, double leftInset, const QColor& color);
  void resetForReuse();
  Button* deleteButton() const { return deleteButton_; }
  EditingDeleteControl* editingControl() const { return editingControl_; }

 protected:
  void layoutSubviews() override;
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  void layoutContent();
  void layoutDefaultContent();

  QString reuseIdentifier_;
  View* contentView_ = nullptr;
  Label* textLabel_ = nullptr;
  ImageView* imageView_ = nullptr;
  QPointer<View> accessoryView_;
  EditingDeleteControl* editingControl_ = nullptr;
  Button* deleteButton_ = nullptr;
  SelectionStyle selectionStyle_ = SelectionStyle::Default;
  bool selected_ = false;
  double highlight_ = 0;
  PropertyAnimator highlightAnimator_;
  bool editing_ = false;
  bool showsControl_ = false;
  double reveal_ = 0;
  bool separatorVisible_ = false;
  double separatorInset_ = 15;
  QColor separatorColor_;
};

}  // namespace ui
