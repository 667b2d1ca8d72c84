#include "Shell/TrayMenu/TrayMenuWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "Look/QmlSurfaces.h"

namespace {

// Where the menu goes when the system reports no screen at all.
const QRect NoScreenArea(0, 0, 1920, 1080);

QVariantList Rows(const std::vector<TrayItem>& items) {
  QVariantList rows;
  for (const TrayItem& item : items) {
    rows.append(QVariantMap{{QStringLiteral("role"), item.ActionId},
                            {QStringLiteral("title"), item.Title},
                            {QStringLiteral("shortcut"), item.Shortcut.value_or(QString())},
                            {QStringLiteral("enabled"), item.IsEnabled},
                            {QStringLiteral("checked"), item.IsChecked},
                            {QStringLiteral("kind"), static_cast<int>(item.Kind)}});
  }
  return rows;
}

// Held between low and high; a window wider than the room sticks to low.
int Within(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

TrayMenuWindow::TrayMenuWindow(QString version, QObject* parent)
    : QObject(parent), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Windows that follow which of the program's windows is active leave the menu out by this name.
  window_->setObjectName(QStringLiteral("TrayMenu"));
  window_->setColor(Qt::transparent);
  root_ = QmlSurfaces::Create(QStringLiteral("TrayMenu"), QStringLiteral("TrayMenuView"),
                              {{QStringLiteral("version"), version}});
  // The rows are laid out after the window shows: it goes where its final size belongs.
  QmlSurfaces::HostFitted(*window_, *root_, [this] {
    if (pointer_ && window_->isVisible()) PlaceNear(*pointer_);
  });
  connect(root_, SIGNAL(rowPressed(QString)), this, SLOT(OnRowPressed(QString)));
  connect(window_.get(), &QWindow::activeChanged, this, [this] {
    if (!window_->isActive()) Hide();
  });
  window_->installEventFilter(this);
}

TrayMenuWindow::~TrayMenuWindow() = default;

void TrayMenuWindow::ShowAt(const std::vector<TrayItem>& items, QPoint pointer, ActionHandler onAction) {
  onAction_ = std::move(onAction);
  pointer_ = pointer;
  root_->setProperty("rows", Rows(items));
  window_->setPosition(pointer);
  window_->show();
  window_->raise();
  window_->requestActivate();
  PlaceNear(pointer);
}

void TrayMenuWindow::PlaceNear(QPoint pointer) {
  // The pointer and the rule are in physical pixels; Qt places windows and reports screens in its
  // own units, so the working area goes to pixels and the result comes back.
  const double scaling = window_->devicePixelRatio();
  const QSize size(static_cast<int>(window_->width() * scaling), static_cast<int>(window_->height() * scaling));
  QScreen* screen = QGuiApplication::screenAt(pointer);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QPoint origin = screen != nullptr ? screen->geometry().topLeft() : QPoint();
  const QRect area = screen != nullptr ? ScreenPixels(screen->availableGeometry(), origin, scaling) : NoScreenArea;
  window_->setPosition(ScreenUnits(Placement(size, pointer, area), origin, scaling));
}

QRect TrayMenuWindow::ScreenPixels(QRect area, QPoint origin, double scaling) {
  const QPointF offset = QPointF(area.topLeft() - origin) * scaling;
  return {origin + offset.toPoint(), (QSizeF(area.size()) * scaling).toSize()};
}

QPoint TrayMenuWindow::ScreenUnits(QPoint pixels, QPoint origin, double scaling) {
  return origin + (QPointF(pixels - origin) / scaling).toPoint();
}

QPoint TrayMenuWindow::Placement(QSize size, QPoint pointer, QRect area) {
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  return {Within(pointer.x() - size.width() / 2, area.x(), right - size.width()),
          Within(pointer.y() - size.height(), area.y(), bottom - size.height())};
}

void TrayMenuWindow::Hide() { window_->hide(); }

QString TrayMenuWindow::RowsReport() const {
  QVariant report;
  QMetaObject::invokeMethod(root_, "rowsReport", Q_RETURN_ARG(QVariant, report));
  return report.toString();
}

bool TrayMenuWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Hide();
  return QObject::eventFilter(watched, event);
}

void TrayMenuWindow::OnRowPressed(const QString& role) {
  Hide();
  // After the press has been handled: the action may well replace this window.
  ActionHandler handler = onAction_;
  QMetaObject::invokeMethod(
      this, [handler, role] { if (handler) handler(role); }, Qt::QueuedConnection);
}
