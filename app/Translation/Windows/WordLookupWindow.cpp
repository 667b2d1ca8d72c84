#include "Translation/Windows/WordLookupWindow.h"

#include <QtCore/QEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Look/QmlSurfaces.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/TranslationWindowsQml.h"

WordLookupWindow::WordLookupWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  const auto text = [this](const char* key) { return strings_.get_Item(QString::fromLatin1(key)); };
  // The phrase presets have no store in this program yet: the list shows its placeholder and
  // none of its buttons offers what it cannot do.
  root_ = TranslationWindowsQml::Create(
      QStringLiteral("WordLookupView"),
      {{QStringLiteral("headline"), text("wordLookup.windowTitle")},
       {QStringLiteral("refreshTooltip"), text("wordLookup.refreshTooltip")},
       {QStringLiteral("chooseTooltip"), text("wordLookup.chooseTooltip")},
       {QStringLiteral("loadTooltip"), text("wordLookup.loadTooltip")},
       {QStringLiteral("saveTooltip"), text("wordLookup.saveTooltip")},
       {QStringLiteral("deleteTooltip"), text("wordLookup.deleteTooltip")},
       {QStringLiteral("swapTooltip"), text("wordLookup.swapTooltip")},
       {QStringLiteral("presetNames"), QStringList{text("wordLookup.presetsPlaceholder")}},
       {QStringLiteral("presetsEnabled"), false},
       {QStringLiteral("saveEnabled"), false}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  pickers_ = std::make_unique<HoverLanguagePickerBinding>(Element(QStringLiteral("FromPicker")),
                                                          Element(QStringLiteral("ToPicker")), strings_,
                                                          QStringLiteral("wordLookup.addLanguage"));
  connect(pickers_.get(), &HoverLanguagePickerBinding::DirectionChanged, this, [this] { Ask(); });
  connect(pickers_.get(), &HoverLanguagePickerBinding::AddLanguageUnavailable, this,
          &WordLookupWindow::AddLanguageUnavailable);
  askTimer_.setSingleShot(true);
  askTimer_.setInterval(AskDelayMs);
  connect(&askTimer_, &QTimer::timeout, this, [this] { Ask(); });
  connect(root_, SIGNAL(refreshClicked()), this, SLOT(OnAsk()));
  connect(root_, SIGNAL(swapClicked()), this, SLOT(OnSwap()));
  connect(root_, SIGNAL(inputEdited()), this, SLOT(OnInputEdited()));
  window_->installEventFilter(this);
  const CoreBridge::LanguageDirection direction = HoverPanelWindow::DefaultDirection();
  pickers_->ShowDirection(direction.From, direction.To);
  ShowTranslation(QString());
}

WordLookupWindow::~WordLookupWindow() = default;

QQuickItem* WordLookupWindow::Element(const QString& name) const {
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

QString WordLookupWindow::Input() const { return Element(QStringLiteral("Input"))->property("text").toString(); }

void WordLookupWindow::ShowTranslation(const QString& text) {
  Element(QStringLiteral("Output"))->setProperty("text", text);
  Status.clear();
  UpdateStatus();
}

void WordLookupWindow::UpdateStatus() {
  QQuickItem* hint = Element(QStringLiteral("Hint"));
  if (!Status.isEmpty()) {
    hint->setProperty("text", Status);
    hint->setVisible(true);
    return;
  }
  const bool blank = Input().trimmed().isEmpty();
  hint->setProperty("text", blank ? strings_.get_Item(QStringLiteral("wordLookup.windowTitle")) : QString());
  hint->setVisible(blank);
}

void WordLookupWindow::Ask() {
  askTimer_.stop();
  const QString from = pickers_->From();
  const QString to = pickers_->To();
  if (from.isEmpty() || to.isEmpty() || from == to) return;
  Q_EMIT DirectionChanged(from, to);
  Q_EMIT Asked(Input(), from, to);
}

void WordLookupWindow::SwapLanguages() {
  const QString from = pickers_->From();
  const QString to = pickers_->To();
  if (from.isEmpty() || to.isEmpty()) return;
  const QString output = Element(QStringLiteral("Output"))->property("text").toString();
  pickers_->ShowDirection(to, from);
  if (!output.trimmed().isEmpty()) Element(QStringLiteral("Input"))->setProperty("text", output);
  Ask();
}

void WordLookupWindow::OnInputEdited() {
  askTimer_.start();
  UpdateStatus();
}

void WordLookupWindow::OnAsk() { Ask(); }

void WordLookupWindow::OnSwap() { SwapLanguages(); }

bool WordLookupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::Close) Q_EMIT Closed();
  return QObject::eventFilter(watched, event);
}
