#include "Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "Font.h"
#include "KeyboardFocus.h"
#include "StatusBar.h"
#include "StatusBarView.h"
#include "ViewController.h"
#include "accessibility/Accessibility.h"

namespace ui {
namespace {

QPointer<Window> screenWindow;
QPointer<Window> currentKeyWindow;
quint64 windowsShown = 0;

}  // namespace

Window::Window(const QRectF& frame) : View(frame) {
  Font::installApplicationFont();
  setBackgroundColor(Qt::black);
  if (!screenWindow) {
    accessibility::install();
    screenWindow = this;
    setWindowTitle(QStringLiteral("Nivora"));
    setFixedSize(frame.size().toSize());
    qApp->installEventFilter(this);
    statusBarView_ = new StatusBarView;
    addSubview(statusBarView_);
    statusBarView_->setHidden(StatusBar::hidden());
    layoutSubviews();
    new KeyboardFocus(this);
    return;
  }
  setBackgroundColor(Qt::transparent);
  setHidden(true);
  screenWindow->addSubview(this);
}

Window::~Window() {
  if (root_ && root_->isViewLoaded()) root_->view()->detachFromSuperview();
  if (screenWindow != this) return;
  // Cleared first: the layers destroyed with the screen must not see it half destroyed.
  screenWindow = nullptr;
  for (Window* layer : findChildren<Window*>(Qt::FindDirectChildrenOnly)) {
    if (layer->deletedWithScreen_) continue;
    layer->hide();
    layer->detachFromSuperview();
  }
}

Window* Window::mainWindow() { return screenWindow; }

Window* Window::keyWindow() { return currentKeyWindow ? currentKeyWindow.data() : screenWindow.data(); }

bool Window::isScreen() const { return screenWindow == this; }

void Window::makeKeyAndVisible() {
  currentKeyWindow = this;
  setHidden(false);
  if (isScreen()) activateWindow();
}

void Window::setVisible(bool visible) {
  if (visible) shownOrder_ = ++windowsShown;
  View::setVisible(visible);
  if (!isScreen() && screenWindow) screenWindow->restack();
  rootAppearance(visible);
}

void Window::setWindowLevel(double level) {
  level_ = level;
  if (screenWindow && !isScreen()) screenWindow->restack();
}

ViewController* Window::rootViewController() const { return root_; }

void Window::setRootViewController(ViewController* controller) {
  if (controller == root_) return;
  ViewController* old = root_;
  const bool shown = rootShown_;
  if (old && shown) old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded()) old->view()->detachFromSuperview();
  if (old && shown) old->endAppearanceTransition();
  rootShown_ = false;
  root_ = controller;
  if (!controller) return;
  View* view = controller->view();
  view->setFrame(rootViewFrame());
  addSubview(view);
  rootAppearance(isVisible());
}

void Window::rootAppearance(bool appearing) {
  if (!root_ || appearing == rootShown_) return;
  if (appearing && !isVisible()) return;
  rootShown_ = appearing;
  root_->beginAppearanceTransition(appearing, false);
  root_->endAppearanceTransition();
}

QRectF Window::rootViewFrame() const {
  const QRectF whole(QPointF(0, 0), frame().size());
  if (!isScreen() || StatusBar::hidden() || StatusBar::overlaysContent()) return whole;
  return whole.adjusted(0, StatusBar::kHeight, 0, 0);
}

void Window::didAddSubview(View*) { restack(); }

// Layers are windows of their own (alerts, the top banner): the screen's user interaction
// does not reach them.
bool Window::insideLayer(const QWidget* widget) const {
  for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
    if (qobject_cast<const Window*>(w)) return true;
  }
  return false;
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      if (!isUserInteractionEnabled() && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this &&
          !insideLayer(static_cast<QWidget*>(watched)))
        return true;
      break;
    default:
      break;
  }
  return View::eventFilter(watched, event);
}

void Window::keyPressEvent(QKeyEvent* event) {
  if (!isScreen()) {
    View::keyPressEvent(event);
    return;
  }
  // Ctrl+Q also where the platform's scheme binds no quit keys (Windows', the offscreen one).
  const bool quit =
      event->matches(QKeySequence::Quit) || QKeySequence(event->keyCombination()) == QKeySequence(Qt::CTRL | Qt::Key_Q);
  if (quit) {
    event->accept();
    close();
    return;
  }
  if (KeyboardFocus::keyPressed(event)) {
    event->accept();
    return;
  }
  View::keyPressEvent(event);
}

bool Window::focusNextPrevChild(bool next) {
  if (!isScreen()) return View::focusNextPrevChild(next);
  QWidget* focused = QApplication::focusWidget();
  if (focused && !focused->isVisible()) {
    KeyboardFocus::focusHidden(focused);
    return true;
  }
  KeyboardFocus::moveFocus(next);
  return true;
}

void Window::restack() {
  if (root_ && root_->isViewLoaded() && root_->view()->parentWidget() == this) root_->view()->lower();
  QList<Window*> layers = findChildren<Window*>(Qt::FindDirectChildrenOnly);
  std::sort(layers.begin(), layers.end(), [](Window* a, Window* b) {
    return a->level_ != b->level_ ? a->level_ < b->level_ : a->shownOrder_ < b->shownOrder_;
  });
  for (Window* layer : layers) {
    if (layer->level_ < kLevelStatusBar) layer->raise();
  }
  if (statusBarView_) statusBarView_->raise();
  for (Window* layer : layers) {
    if (layer->level_ >= kLevelStatusBar) layer->raise();
  }
}

void Window::layoutSubviews() {
  if (statusBarView_) statusBarView_->setFrame(QRectF(0, 0, frame().width(), StatusBar::kHeight));
  if (root_ && root_->isViewLoaded() && root_->view()->parentWidget() == this) root_->view()->setFrame(rootViewFrame());
}

void Window::statusBarDidChange() {
  if (statusBarView_) {
    statusBarView_->setHidden(StatusBar::hidden());
    statusBarView_->update();
  }
  layoutSubviews();
  for (View* view : findChildren<View*>()) view->statusBarDidChange();
}

}  // namespace ui
