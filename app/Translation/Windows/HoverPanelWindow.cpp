/*
 * Builds the panel's window and QML content, passes clicks and picks on as signals, and works out
 * where the window goes. The constructor creates the content first, then the picker binding over
 * two of its elements, then the connections, and last the starting direction. Show fills in the
 * texts, makes the window visible, places it from the current pointer and raises it. Sizes of the
 * content are in QML units and are multiplied by the window's pixel ratio before they are compared
 * with the pointer or the screen.
 */
#include "Translation/Windows/HoverPanelWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Foundation/CoreBridge/Hover.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Look/QmlSurfaces.h"
#include "Translation/LanguageNames.h"
#include "Translation/Windows/TranslationWindowsQml.h"
#include "Windows/DisplayFacts.h"

namespace {

// Where the panel goes when the system reports no screen at all.
const QRect NoScreenArea(0, 0, 1920, 1080);

// A measure truncated to an integer: too large becomes the largest integer, not a number 0.
int Truncated(double value) {
  // NaN fails both comparisons below, and converting it or an out-of-range double to int is
  // undefined, so these cases are settled before the cast. The cast cuts towards zero: 2.9 gives 2
  // and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// An upper limit below the lower one is raised to it, so the lower limit wins: Within(500, 0, -20)
// is 0. std::clamp would be undefined for such limits.
int Within(int value, int low, int high) { return std::max(low, std::min(value, std::max(low, high))); }

}  // namespace

HoverPanelWindow::HoverPanelWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  // The last flag keeps the window from taking the keyboard focus, on which Show depends.
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setColor(Qt::transparent);
  root_ = TranslationWindowsQml::Create(
      QStringLiteral("HoverPanelView"),
      {{QStringLiteral("aiImproveText"), strings_.get_Item(QStringLiteral("hover.aiImprove"))},
       {QStringLiteral("pinText"), strings_.get_Item(QStringLiteral("hover.panel.pin"))},
       {QStringLiteral("pinTooltip"), strings_.get_Item(QStringLiteral("hover.panel.pinTooltip"))},
       {QStringLiteral("refreshTooltip"), strings_.get_Item(QStringLiteral("hover.panel.refreshTooltip"))},
       {QStringLiteral("closeName"), strings_.get_Item(QStringLiteral("hover.probe.close"))}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  // The binding keeps plain pointers to both picker items, so the content must exist by now. It is
  // declared after the window and is therefore destroyed before it.
  pickers_ = std::make_unique<HoverLanguagePickerBinding>(Element(QStringLiteral("FromPicker")),
                                                          Element(QStringLiteral("ToPicker")), strings_,
                                                          QStringLiteral("hover.languages.add"));
  connect(pickers_.get(), &HoverLanguagePickerBinding::DirectionChanged, this, &HoverPanelWindow::DirectionChanged);
  connect(pickers_.get(), &HoverLanguagePickerBinding::AddLanguageUnavailable, this,
          &HoverPanelWindow::AddLanguageUnavailable);
  // The signals of the root are declared in QML and have no C++ member to point to, so they are
  // connected by name; their signatures here must match the QML ones.
  connect(root_, SIGNAL(refreshClicked()), this, SIGNAL(RefreshAsked()));
  connect(root_, SIGNAL(pinClicked()), this, SLOT(OnPinClicked()));
  connect(root_, SIGNAL(dismissClicked()), this, SLOT(Hide()));
  connect(root_, SIGNAL(aiToggled(bool)), this, SLOT(OnAiToggled(bool)));
  const CoreBridge::LanguageDirection direction = DefaultDirection();
  // ShowDirection announces nothing, so the owner gets no DirectionChanged for this starting pair,
  // though the signal is already connected.
  pickers_->ShowDirection(direction.From, direction.To);
}

HoverPanelWindow::~HoverPanelWindow() = default;

QQuickItem* HoverPanelWindow::Element(const QString& name) const {
  // findChild searches below the root and does not consider the root itself, hence the separate
  // comparison.
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

void HoverPanelWindow::ShowOriginal(const QString& text) {
  Element(QStringLiteral("OriginalLabel"))->setProperty("text", text);
}

void HoverPanelWindow::SetImproveAi(bool on) { Element(QStringLiteral("ImproveAi"))->setProperty("checked", on); }

void HoverPanelWindow::Show(const QString& translation, bool showNote, const QString& reason) {
  Element(QStringLiteral("Translation"))->setProperty("text", translation);
  // An empty reason gets the general note; otherwise the core chooses the message key. The text is
  // set even when the note stays hidden.
  const QString key = reason.isEmpty() ? QStringLiteral("hover.panel.aiFallback") : CoreBridge::HoverRefinementMessageKey(reason);
  QQuickItem* fallback = Element(QStringLiteral("Fallback"));
  fallback->setProperty("text", strings_.get_Item(key));
  fallback->setVisible(showNote);
  window_->show();
  // Placement reads the size of the content, so it comes after the texts are set.
  PlaceNearPointer();
  // On top of every other window, yet without the keyboard focus: the application under the
  // pointer keeps its caret, where a translation may be typed later.
  window_->raise();
}

void HoverPanelWindow::ShowDetectedSource(const QString& detected, const QString& target) {
  QQuickItem* line = Element(QStringLiteral("DetectedSource"));
  if (detected.isEmpty()) {
    line->setVisible(false);
    return;
  }
  // Passing both names to one arg call replaces the two markers in a single pass, so a marker-like
  // sequence inside the first name is left alone.
  line->setProperty("text", strings_.get_Item(QStringLiteral("hover.languages.detected"))
                                .arg(LanguageNames::Of(detected, strings_), LanguageNames::Of(target, strings_)));
  line->setVisible(true);
}

void HoverPanelWindow::Unpin() {
  // Unlike a click on the pin, this sends no PinAsked, so the caller that unpins is not called
  // back.
  pinned_ = false;
  root_->setProperty("pinBrush", QStringLiteral("HoverBrush"));
}

void HoverPanelWindow::PinForTools() { OnPinClicked(); }

void HoverPanelWindow::OnPinClicked() {
  // The state flips before the brush and the signal use it, so PinAsked carries the new state:
  // true after the first click, false after the second.
  pinned_ = !pinned_;
  root_->setProperty("pinBrush", pinned_ ? QStringLiteral("SelectedBrush") : QStringLiteral("HoverBrush"));
  Q_EMIT PinAsked(pinned_);
}

void HoverPanelWindow::OnAiToggled(bool on) { Q_EMIT AiChanged(on); }

bool HoverPanelWindow::Covers(double x, double y) const {
  // A hidden window still has a position and a size, so without this check the pointer could hit a
  // panel that nobody sees.
  if (!IsVisible()) return false;
  const double scaling = window_->devicePixelRatio();
  const QPoint position = window_->position();
  // At a ratio of 1.5 the width of 420 units spans 630 pixels from the left edge.
  return position.x() <= x && x <= position.x() + root_->width() * scaling && position.y() <= y &&
         y <= position.y() + root_->height() * scaling;
}

bool HoverPanelWindow::IsVisible() const { return window_->isVisible(); }

void HoverPanelWindow::Hide() { window_->hide(); }

QSize HoverPanelWindow::PixelSize() const {
  const double scaling = window_->devicePixelRatio();
  // At a ratio of 1.25 a width of 420 units becomes 525 pixels.
  return {Truncated(root_->width() * scaling), Truncated(root_->height() * scaling)};
}

void HoverPanelWindow::PlaceNearPointer() {
  const CoreBridge::Point cursor = DisplayPreferences::CursorNow();
  const QPoint pointer(Truncated(cursor.X), Truncated(cursor.Y));
  QScreen* screen = QGuiApplication::screenAt(pointer);
  // screenAt finds nothing for a point outside every screen; the primary screen then stands in,
  // and the fixed area after it if there is none. The available geometry leaves out space the
  // system reserves, such as a taskbar.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : NoScreenArea;
  window_->setPosition(Placement(PixelSize(), pointer, area));
}

QPoint HoverPanelWindow::Placement(QSize size, QPoint pointer, QRect area) {
  // A 420 × 200 panel with the pointer at (1800, 100) in a 1920 × 1080 area wants x = 1816, but
  // the largest x that fits is 1500, so it goes to (1500, 116).
  return {Within(pointer.x() + 16, area.x(), area.x() + area.width() - size.width()),
          Within(pointer.y() + 16, area.y(), area.y() + area.height() - size.height())};
}

CoreBridge::LanguageDirection HoverPanelWindow::DefaultDirection() {
  try {
    const nlohmann::json settings = nlohmann::json::parse(CoreBridge::HoverSettingsDefault().toStdString());
    const auto found = settings.find("direction");
    // find returns end() also when the parsed value is not an object, so this covers that case as
    // well as a missing key.
    if (found == settings.end() || !found->is_object()) return {};
    const auto text = [&found](const char* key) {
      const auto value = found->find(key);
      // Each code is read on its own: a missing or non-string side becomes empty and the other one
      // is kept.
      return value != found->end() && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
    };
    return {text("from"), text("to")};
  } catch (const std::exception&) {
    return {};
  }
}
