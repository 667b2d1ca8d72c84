/*
 * Shows the session's current problems as cards in a Qt Quick window of fixed width. The
 * constructor builds the QML root, hands it the texts, connects its signals and then colours and
 * fills it, while `Render` rebuilds the cards from the session whenever they may have changed.
 * Button clicks come back as card indexes or flags and go to the session or the settings callback.
 * The height follows the content, and the colours follow the platform's palette through an event
 * filter on the application. Closing by whatever way ends in `Close`, which announces it once.
 */
#include "Shell/StartupProblems/StartupProblemsWindow.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include "Look/QmlSurfaces.h"
#include "Windows/WindowFront.h"
#include "Foundation/Unawaited.h"

namespace {

constexpr int WindowWidth = 680;

QColor LightBrush(const QString& key) {
  static const QHash<QString, QColor> palette = {
      {QStringLiteral("ContentBrush"), QColor(0xF5, 0xF7, 0xF9)}, {QStringLiteral("CardBrush"), QColor(Qt::white)},
      {QStringLiteral("HeadingBrush"), QColor(0x20, 0x29, 0x35)}, {QStringLiteral("TitleBrush"), QColor(0x20, 0x29, 0x35)},
      {QStringLiteral("ItemBrush"), QColor(0x30, 0x3B, 0x47)},    {QStringLiteral("CaptionBrush"), QColor(0x4E, 0x5B, 0x69)},
  };
  // A key missing from the table gives mid grey, the same fallback `SurfaceBrush` uses in the dark
  // theme.
  return palette.value(key, QColor(0x80, 0x80, 0x80));
}

// Dark when the platform's window colour is dark.
bool PlatformIsDark() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }

// The caps of a spaced label, "Ctrl + Alt + K" giving "Ctrl", "Alt", "K".
QStringList Caps(const QString& label) {
  if (label.isEmpty()) return {};
  return label.split(QStringLiteral(" + "), Qt::SkipEmptyParts);
}

}  // namespace

StartupProblemsWindow::StartupProblemsWindow(Strings strings, StartupProblemsSession& session,
                                             OpenSettings openSettings, ThemeBrush themeBrush, QObject* parent)
    : QObject(parent),
      strings_(std::move(strings)),
      session_(session),
      openSettings_(std::move(openSettings)),
      themeBrush_(std::move(themeBrush)),
      window_(std::make_unique<QQuickWindow>()) {
  window_->setTitle(strings_.get_Item(QStringLiteral("startupProblems.title")));
  root_ = QmlSurfaces::Create(QStringLiteral("StartupProblems"), QStringLiteral("StartupProblemsView"));
  // Two parents are needed: the `QObject` one makes the window own the root, the item one puts it
  // into the scene.
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  root_->setProperty("heading", window_->title());
  root_->setProperty("canOpenSettings", static_cast<bool>(openSettings_));
  root_->setProperty("suppressText", strings_.get_Item(QStringLiteral("startupProblems.suppress")));
  // Without a store the choice could not be kept, so the box is disabled.
  root_->setProperty("suppressEnabled", session_.HasStore());
  root_->setProperty("checkAgainText", strings_.get_Item(QStringLiteral("startupProblems.checkAgain")));
  root_->setProperty("closeText", strings_.get_Item(QStringLiteral("common.close")));
  root_->setWidth(WindowWidth);
  // The QML content may change its height by itself, when text wraps anew for instance, so the
  // window is refitted then too and not only after `Render`.
  connect(root_, &QQuickItem::implicitHeightChanged, this, &StartupProblemsWindow::FitHeight);
  // These signals are declared in QML, so the compiler does not know them and the connections go
  // by name; a renamed signal shows up only as a warning at run time.
  connect(root_, SIGNAL(openSettingsClicked(int)), this, SLOT(OnOpenSettings(int)));
  connect(root_, SIGNAL(suppressClicked(bool)), this, SLOT(OnSuppressClicked(bool)));
  connect(root_, SIGNAL(checkAgainClicked()), this, SLOT(OnCheckAgain()));
  connect(root_, SIGNAL(closeClicked()), this, SLOT(OnClose()));
  // The title bar's close button only hides the window; this turns the hiding into a full `Close`,
  // so the owner hears of it.
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
  // Colour changes of the platform arrive as application palette changes.
  qApp->installEventFilter(this);
  // `SurfaceBrush` reads this flag, so it is set before the palette is applied.
  dark_ = PlatformIsDark();
  ApplyPalette();
  Render();
}

StartupProblemsWindow::~StartupProblemsWindow() { qApp->removeEventFilter(this); }

QColor StartupProblemsWindow::SurfaceBrush(const QString& key) const {
  // The theme's brushes serve the dark look only; the light one has its own table.
  if (!dark_) return LightBrush(key);
  std::optional<QColor> themed = themeBrush_ ? themeBrush_(key) : std::nullopt;
  return themed.value_or(QColor(0x80, 0x80, 0x80));
}

void StartupProblemsWindow::ApplyPalette() {
  QVariantMap brushes;
  for (const char* key : {"ContentBrush", "CardBrush", "HeadingBrush", "TitleBrush", "ItemBrush", "CaptionBrush"}) {
    brushes.insert(QString::fromLatin1(key), SurfaceBrush(QString::fromLatin1(key)));
  }
  root_->setProperty("brushes", brushes);
  window_->setColor(SurfaceBrush(QStringLiteral("ContentBrush")));
}

// The cards keep the order of `session_.Current()`, because the view sends back a card's index and
// `OnOpenSettings` looks it up in that list.
void StartupProblemsWindow::Render() {
  QVariantList cards;
  for (const StartupProblem& problem : session_.Current()) {
    QVariantList hotkeys;
    for (const StartupHotkeyIssue& issue : problem.Hotkeys) {
      hotkeys.append(QVariantMap{{QStringLiteral("title"), strings_.get_Item(issue.TitleKey)},
                                 {QStringLiteral("reason"), strings_.get_Item(issue.ReasonKey)},
                                 {QStringLiteral("caps"), Caps(issue.Shortcut)}});
    }
    cards.append(QVariantMap{{QStringLiteral("title"), strings_.get_Item(problem.TitleKey)},
                             {QStringLiteral("description"), strings_.get_Item(problem.DescriptionKey)},
                             {QStringLiteral("action"), problem.ActionKey.isEmpty() ? QString() : strings_.get_Item(problem.ActionKey)},
                             {QStringLiteral("hotkeys"), hotkeys}});
  }
  root_->setProperty("cards", cards);
  root_->setProperty("suppressChecked", session_.IsSuppressed());
  FitHeight();
}

void StartupProblemsWindow::FitHeight() {
  // Rounded up so that a fraction is not cut off: 412.3 gives 413.
  const int height = static_cast<int>(std::ceil(root_->implicitHeight()));
  root_->setHeight(height);
  // Equal minimum and maximum keep the user from resizing the window, so both must move along with
  // the height.
  window_->setMinimumSize(QSize(WindowWidth, height));
  window_->setMaximumSize(QSize(WindowWidth, height));
  window_->resize(WindowWidth, height);
}

void StartupProblemsWindow::Show() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred in the area without the taskbar: at a width of 680 the left edge lies 340 left of
    // the centre.
    window_->setPosition(screen->availableGeometry().center() - QPoint(window_->width() / 2, window_->height() / 2));
  }
  window_->show();
  BringForward();
  QMetaObject::invokeMethod(root_, "focusCheckAgain");
}

void StartupProblemsWindow::BringForward() { WindowFront::Restore(*window_); }

void StartupProblemsWindow::Close() {
  if (closed_) return;
  // Set before the window closes, since hiding it fires `visibleChanged`, which calls `Close`
  // again.
  closed_ = true;
  qApp->removeEventFilter(this);
  window_->close();
  // Emitted last, as the owner may let go of this object in response.
  Q_EMIT Closed();
}

void StartupProblemsWindow::OnOpenSettings(int index) {
  const std::vector<StartupProblem>& problems = session_.Current();
  // The index comes from QML and the list may have changed since the cards were drawn, so it is
  // checked against the present size.
  if (!openSettings_ || index < 0 || index >= static_cast<int>(problems.size())) return;
  // The task runs on by itself; the card does not wait for the settings to close.
  Unawaited::Run(openSettings_(problems[static_cast<std::size_t>(index)]));
}

void StartupProblemsWindow::OnSuppressClicked(bool checked) { session_.SetSuppressed(checked); }

void StartupProblemsWindow::OnCheckAgain() {
  // True means problems remain and the cards are redrawn; otherwise there is nothing left to show.
  if (session_.CheckAgain()) {
    Render();
  } else {
    Close();
  }
}

void StartupProblemsWindow::OnClose() { Close(); }

bool StartupProblemsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
    // Put off to the next turn of the event loop, so the palette is read after the change has been
    // dealt with. With `this` as context the call is dropped if the window object goes first.
    QTimer::singleShot(0, this, [this] {
      if (closed_ || !window_->isVisible()) return;
      dark_ = PlatformIsDark();
      ApplyPalette();
      Render();
    });
  }
  // The event is only observed and goes on to its receiver.
  return QObject::eventFilter(watched, event);
}
