/*
 * Hosts a QML view in a window and turns its signals into events for the owner, which sends
 * results back through the Show and status operations. Program writes to the view run under quiet
 * flags, so they are not mistaken for the user's edits and do not loop back as requests. The
 * original pane's edits go out after a pause, while the own-language box goes through the spoken
 * check, whose results are written back into the panes. That check exists only once WireCheck has
 * run, so the code using it tests for it first. Closing stops the timers, ends the check and drops
 * the word panel before Closed goes out.
 */
#include "Translation/Windows/PinnedTranslationWindow.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/TranslationWindowsQml.h"
#include "Foundation/Unawaited.h"

namespace {

// Handed to the spoken check when a back-translation turns out the same as the original text.
constexpr std::chrono::seconds BackTranslationNotice(3);

// Every text the window shows by key, looked up once.
QVariantMap Texts(const Strings& strings) {
  QVariantMap texts;
  for (const char* key :
       {"hover.pinned.ownLanguageTitle", "hover.pinned.retranslateSpokenTooltip", "hover.panel.refreshTooltip",
        "hover.pinned.originalTitle", "hover.block.speakTooltip", "hover.pinned.translationTitle",
        "hover.pinned.wordTranslationTitle", "hover.pinned.autoPronounceTooltip", "hover.pinned.selectWordHint",
        "hover.pinned.replace"}) {
    texts.insert(QString::fromLatin1(key), strings.get_Item(QString::fromLatin1(key)));
  }
  return texts;
}

// One word: not empty and free of white space.
bool IsWord(const QString& text) {
  // The loop alone would accept an empty string. "run" passes, while "run away" fails at its
  // space.
  if (text.isEmpty()) return false;
  for (const QChar letter : text) {
    if (letter.isSpace()) return false;
  }
  return true;
}

// Trimming lets a selection that caught a neighbouring space, such as "run ", still count as the
// word "run".
QString SelectedIn(const QQuickItem* box) { return box->property("selectedText").toString().trimmed(); }

}  // namespace

// The order of steps matters: Element() needs root_, the pickers need two of its elements, and
// ShowDirection needs the pickers.
PinnedTranslationWindow::PinnedTranslationWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  window_->setTitle(strings_.get_Item(QStringLiteral("hover.pinned.windowTitle")));
  window_->setMinimumSize({360, 320});
  window_->resize(480, 730);
  // The middle of its screen's working area.
  if (const QScreen* screen = window_->screen()) {
    const QRect area = screen->availableGeometry();
    // A 480 by 730 window in a 1920 by 1040 area at the origin lands at 720, 155. Adding the
    // area's own x and y keeps it on the right screen when that area does not start at zero.
    window_->setPosition(area.x() + (area.width() - window_->width()) / 2, area.y() + (area.height() - window_->height()) / 2);
  }
  root_ = TranslationWindowsQml::Create(QStringLiteral("PinnedTranslationView"), {{QStringLiteral("texts"), Texts(strings_)}});
  // The QObject parent owns the view and deletes it with the window; the parent item is what gets
  // it drawn. Both are needed.
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  // A QQuickItem does not follow its parent's size by itself, so the view is resized on each
  // change and once now for the present size.
  const auto fill = [this] { root_->setSize(window_->contentItem()->size()); };
  connect(window_->contentItem(), &QQuickItem::widthChanged, this, fill);
  connect(window_->contentItem(), &QQuickItem::heightChanged, this, fill);
  fill();
  pickers_ = std::make_unique<HoverLanguagePickerBinding>(Element(QStringLiteral("FromPicker")),
                                                          Element(QStringLiteral("ToPicker")), strings_,
                                                          QStringLiteral("hover.languages.add"));
  connect(pickers_.get(), &HoverLanguagePickerBinding::DirectionChanged, this, &PinnedTranslationWindow::DirectionChanged);
  connect(pickers_.get(), &HoverLanguagePickerBinding::AddLanguageUnavailable, this,
          &PinnedTranslationWindow::AddLanguageUnavailable);
  // These signals are declared in QML and have no C++ member to point to, hence the string form. A
  // misspelt name or signature is reported only at run time, not by the compiler.
  connect(root_, SIGNAL(retryClicked()), this, SLOT(OnRetry()));
  connect(root_, SIGNAL(retranslateClicked()), this, SLOT(OnRetranslate()));
  connect(root_, SIGNAL(replaceClicked()), this, SIGNAL(ReplaceAsked()));
  connect(root_, SIGNAL(speakClicked(QString)), this, SLOT(OnSpeak(QString)));
  connect(root_, SIGNAL(sizeClicked(QString, int)), this, SLOT(OnSize(QString, int)));
  connect(root_, SIGNAL(autoPronounceToggled(bool)), this, SLOT(OnAutoPronounce(bool)));
  connect(root_, SIGNAL(originalEdited()), this, SLOT(OnOriginalEdited()));
  connect(root_, SIGNAL(ownEdited()), this, SLOT(OnOwnEdited()));
  connect(root_, SIGNAL(originalSelected()), this, SLOT(OnOriginalSelected()));
  connect(root_, SIGNAL(translationSelected()), this, SLOT(OnTranslationSelected()));
  // Each edit restarts the timer, so a burst gives one event: edits at 0, 300 and 500 ms raise
  // OriginalEdited once, at about 1200 ms.
  editTimer_.setSingleShot(true);
  editTimer_.setInterval(EditDelayMs);
  connect(&editTimer_, &QTimer::timeout, this, [this] { Q_EMIT OriginalEdited(OriginalText()); });
  // With a zero interval the pick runs when control returns to the event loop, so several
  // selection changes in a row are handled once, with the final selection.
  selectionTimer_.setSingleShot(true);
  selectionTimer_.setInterval(0);
  connect(&selectionTimer_, &QTimer::timeout, this, [this] { PickOriginalWord(); });
  window_->installEventFilter(this);
  // The word panel is placed from this window's position and width, so it has to follow moves and
  // resizes.
  for (const auto moved : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
    connect(window_.get(), moved, this, [this] { PlaceWordPanel(); });
  }
  // Unreadable font sizes do not stop the window from opening: the failure is logged and the view
  // keeps the fonts it came with.
  try {
    ApplySizes(fonts_.Load());
  } catch (const std::exception& failure) {
    AppLog::NoteFailure(QStringLiteral("закреплённый перевод: размеры шрифта не прочитались"), failure);
  }
  const CoreBridge::LanguageDirection direction = HoverPanelWindow::DefaultDirection();
  ShowDirection(direction.From, direction.To, false);
  Translating();
}

// Covers a window destroyed without having been closed. After an ordinary close this is a second
// Close() on the same check.
PinnedTranslationWindow::~PinnedTranslationWindow() {
  if (spoken_) spoken_->Close();
}

// findChild looks only at descendants, so the root's own name is compared first. SetText and
// TextOf use the result directly, so their names must exist in the view.
QQuickItem* PinnedTranslationWindow::Element(const QString& name) const {
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

void PinnedTranslationWindow::SetText(const QString& element, const QString& text) {
  Element(element)->setProperty("text", text);
}

QString PinnedTranslationWindow::TextOf(const QString& element) const {
  return Element(element)->property("text").toString();
}

void PinnedTranslationWindow::ShowDirection(const QString& from, const QString& to, bool autoPronounce) {
  pickers_->ShowDirection(from, to);
  // Setting the property can make the view report a toggle; the flag keeps OnAutoPronounce from
  // passing it on as the user's choice. It is restored on leaving the scope.
  const QScopedValueRollback<bool> quiet(quietToggle_, true);
  Element(QStringLiteral("AutoPronounce"))->setProperty("checked", autoPronounce);
}

void PinnedTranslationWindow::Show(const QString& original, const QString& translation) {
  // Written only when different, and quietly, so showing a result does not start the edit timer
  // and request another translation.
  if (OriginalText() != original) SetOriginalQuietly(original);
  ShowTranslation(translation);
}

void PinnedTranslationWindow::ShowTranslation(const QString& translation) {
  SetText(QStringLiteral("Translation"), translation);
}

void PinnedTranslationWindow::Translating() {
  // The placeholder goes into the translation pane itself, so TranslationText() returns it until a
  // result replaces it.
  ShowTranslation(strings_.get_Item(QStringLiteral("hover.pinned.translating")));
}

void PinnedTranslationWindow::Failed() {
  ShowTranslation(strings_.get_Item(QStringLiteral("hover.pinned.translationFailed")));
}

QString PinnedTranslationWindow::OriginalText() const { return TextOf(QStringLiteral("Original")); }

QString PinnedTranslationWindow::TranslationText() const { return TextOf(QStringLiteral("Translation")); }

void PinnedTranslationWindow::ShowRefining(bool running) { Element(QStringLiteral("Progress"))->setVisible(running); }

void PinnedTranslationWindow::TranslatingWord(const QString& word) {
  SetText(QStringLiteral("Word"),
          strings_.get_Item(QStringLiteral("hover.pinned.translatingVerb")) + u' ' + word + QStringLiteral("…"));
}

void PinnedTranslationWindow::ShowWord(const QString& word, const QString& translation) {
  // Remembered even when the translation is empty. The word's speech button reads it, and
  // PickOriginalWord uses it to avoid asking for the same word again. A word picked in the
  // translation pane gets here only through this call.
  lastWord_ = word;
  SetText(QStringLiteral("Word"), translation.isEmpty() ? strings_.get_Item(QStringLiteral("hover.pinned.translationFailed"))
                                                        : word + QStringLiteral(" — ") + translation);
}

void PinnedTranslationWindow::WireCheck(PinnedSpokenState::Translator translate) {
  // Wiring again replaces the earlier check, and the connections made from it go with it.
  spoken_ = std::make_unique<PinnedSpokenState>(std::move(translate));
  connect(spoken_.get(), &PinnedSpokenState::SpokenChanged, this, [this](const std::optional<QString>& spoken) {
    // No text yet means a back-translation is still awaited, so the box shows the placeholder.
    SetOwnQuietly(spoken.value_or(strings_.get_Item(QStringLiteral("hover.pinned.translating"))));
  });
  connect(spoken_.get(), &PinnedSpokenState::CannotTranslate, this,
          [this] { SetOwnQuietly(strings_.get_Item(QStringLiteral("hover.pinned.cannotTranslate"))); });
  connect(spoken_.get(), &PinnedSpokenState::TranslationPending, this, [this](bool pending) {
    // The original pane is dimmed while its text is about to be replaced by the translation of the
    // user's own words.
    Element(QStringLiteral("Original"))->setOpacity(pending ? 0.45 : 1.0);
    // A new translation of the user's text makes an earlier notice stale.
    if (pending) SetText(QStringLiteral("Status"), QString());
  });
  connect(spoken_.get(), &PinnedSpokenState::TranslationFailed, this, [this] {
    SetText(QStringLiteral("Status"), strings_.get_Item(QStringLiteral("hover.pinned.ownTextUntranslated")));
  });
  connect(spoken_.get(), &PinnedSpokenState::TranslationChanged, this, [this](const QString& text) {
    // The quiet write keeps OnOriginalEdited from running, so the event is raised here by hand. It
    // therefore goes out at once, without the typing delay and without EditingStarted.
    SetOriginalQuietly(text);
    Q_EMIT OriginalEdited(text);
  });
}

void PinnedTranslationWindow::OpenCheck(const std::optional<QString>& spoken) {
  if (spoken_) spoken_->Open(spoken);
  // Presence decides, not content: an empty dictated text still selects the titles of the
  // dictation check.
  const bool own = spoken.has_value();
  SetText(QStringLiteral("OwnLanguageTitle"), strings_.get_Item(own ? QStringLiteral("hover.pinned.spokenTitle")
                                                                    : QStringLiteral("hover.pinned.ownLanguageTitle")));
  SetText(QStringLiteral("OriginalTitle"), strings_.get_Item(own ? QStringLiteral("hover.pinned.translationCheckTitle")
                                                                 : QStringLiteral("hover.pinned.originalTitle")));
  SetText(QStringLiteral("TranslationTitle"), strings_.get_Item(own ? QStringLiteral("hover.pinned.backTitle")
                                                                    : QStringLiteral("hover.pinned.translationTitle")));
  SetText(QStringLiteral("Status"), QString());
}

void PinnedTranslationWindow::CheckDirectionChanged() {
  if (spoken_) spoken_->Open(std::nullopt);
  OpenCheck(std::nullopt);
}

void PinnedTranslationWindow::RecordBackTranslation(const QString& text) {
  if (!spoken_) return;
  // The core judges whether the translation merely repeats the original pane's current text. Such
  // a repeat is reported to the check as a failed back-translation.
  const CoreBridge::Json answer = CoreBridge::TranslationCheckSameText(
      {{"a", text.toStdString()}, {"b", OriginalText().toStdString()}});
  const auto same = answer.find("same");
  // An answer without "same", or with something other than a boolean there, counts as different,
  // so the text is accepted.
  if (same != answer.end() && same->is_boolean() && same->get<bool>()) {
    Unawaited::Run(spoken_->BackTranslationFailed(BackTranslationNotice));
  } else {
    spoken_->BackTranslationSettled(text);
  }
}

void PinnedTranslationWindow::CopiedForReplacement() {
  SetText(QStringLiteral("Status"), strings_.get_Item(QStringLiteral("hover.pinned.copiedPasteYourself")));
}

void PinnedTranslationWindow::CopyFailed() {
  SetText(QStringLiteral("Status"), strings_.get_Item(QStringLiteral("hover.pinned.copyFailed")));
}

bool PinnedTranslationWindow::RefusesReplace() {
  // Without a check there is no own-language text that could be ahead of the original pane, so
  // nothing is refused.
  if (!spoken_) return false;
  if (spoken_->Pending()) {
    SetText(QStringLiteral("Status"), strings_.get_Item(QStringLiteral("hover.pinned.replaceAfterTranslation")));
    return true;
  }
  if (spoken_->Untranslated()) {
    SetText(QStringLiteral("Status"), strings_.get_Item(QStringLiteral("hover.pinned.ownTextUntranslated")));
    return true;
  }
  return false;
}

void PinnedTranslationWindow::Close() { window_->close(); }

void PinnedTranslationWindow::ShowAlternatives(const QString& text) {
  // Made once and reused: the user's closing only hides it, so its text can be replaced and the
  // panel shown again.
  if (!wordPanel_) wordPanel_ = std::make_unique<PinnedWordPanel>(strings_, window_.get());
  wordPanel_->SetText(text);
  if (!wordPanel_->Window().isVisible()) wordPanel_->Window().show();
  PlaceWordPanel();
}

// Beside the window's right edge, level with its top. Qt places windows in the same
// device-independent units as their sizes, so no screen scaling enters.
void PinnedTranslationWindow::PlaceWordPanel() {
  if (!wordPanel_) return;
  // A window at x 100 and 480 wide puts the panel at x 580.
  wordPanel_->Window().setPosition(window_->x() + window_->width(), window_->y());
}

// Works on whichever keys the map holds; a pane whose key is absent keeps its font and button
// states. The word pane has no size buttons, which the null names mark.
void PinnedTranslationWindow::ApplySizes(const QMap<QString, double>& sizes) {
  const CoreBridge::LayoutLimits limits = CoreBridge::Layout();
  const struct {
    const char* key;
    const char* pane;
    const char* smaller;
    const char* larger;
  } panes[] = {{"original", "Original", "OriginalSmaller", "OriginalLarger"},
               {"text", "Translation", "TranslationSmaller", "TranslationLarger"},
               {"wordTranslation", "Word", nullptr, nullptr}};
  for (const auto& pane : panes) {
    const auto size = sizes.find(QString::fromLatin1(pane.key));
    if (size == sizes.end()) continue;
    QQuickItem* item = Element(QString::fromLatin1(pane.pane));
    // The font is read, changed and written back whole, so its family and style survive the new
    // size.
    QFont font = item->property("font").value<QFont>();
    // Pixel sizes are whole numbers and the cast drops the fraction: 14.5 is drawn as 14. The
    // buttons below compare the unrounded size.
    font.setPixelSize(static_cast<int>(*size));
    item->setProperty("font", font);
    if (pane.smaller == nullptr) continue;
    // A size exactly at a limit disables the button that would go past it.
    Element(QString::fromLatin1(pane.smaller))->setEnabled(*size > limits.FontMinimum);
    Element(QString::fromLatin1(pane.larger))->setEnabled(limits.FontMaximum > *size);
  }
}

// The pane name must be a key of the font store, since the saved map is looked up by those keys in
// ApplySizes. The sign of the direction picks growing or shrinking: with a step of 2, size 14 and
// direction -1 ask for 12.
void PinnedTranslationWindow::OnSize(const QString& pane, int direction) {
  try {
    const double step = CoreBridge::Layout().FontStep;
    const double size = fonts_.Load().value(pane, 0) + direction * step;
    // The sizes applied are those the store returns from saving, not the one requested.
    ApplySizes(fonts_.Save(pane, size));
  } catch (const std::exception& failure) {
    Q_EMIT Trouble(AppLog::Loggable(failure));
  }
}

void PinnedTranslationWindow::OnRetry() { Q_EMIT RetryAsked(OriginalText()); }

// An explicit request skips the pause that typing in the same box gets.
void PinnedTranslationWindow::OnRetranslate() { Spoken(TextOf(QStringLiteral("OwnLanguage")), std::chrono::milliseconds(0)); }

void PinnedTranslationWindow::OnSpeak(const QString& pane) {
  // These names differ from the font store's keys: here the panes are "translation" and "word",
  // there "text" and "wordTranslation".
  if (pane == QLatin1String("original")) Q_EMIT SpeakAsked(OriginalText());
  if (pane == QLatin1String("translation")) Q_EMIT SpeakAsked(TranslationText());
  if (pane == QLatin1String("word")) Q_EMIT SpeakAsked(lastWord_);
}

void PinnedTranslationWindow::OnAutoPronounce(bool on) {
  if (!quietToggle_) Q_EMIT AutoPronounceChanged(on);
}

void PinnedTranslationWindow::OnOriginalEdited() {
  // Two filters: the flag drops the program's own writes, and the comparison drops reports that
  // came without a change of text.
  if (quietOriginal_ || OriginalText() == original_) return;
  original_ = OriginalText();
  // EditingStarted goes out below on each real edit, while OriginalEdited waits for the timer.
  editTimer_.start();
  if (spoken_) spoken_->TranslationEdited();
  Q_EMIT EditingStarted();
}

void PinnedTranslationWindow::OnOwnEdited() {
  if (quietOwn_) return;
  Q_EMIT EditingStarted();
  // No timer here: the delay is passed along and the check does the waiting.
  Spoken(TextOf(QStringLiteral("OwnLanguage")), std::chrono::milliseconds(EditDelayMs));
}

void PinnedTranslationWindow::Spoken(QString text, std::chrono::milliseconds delay) {
  const QString from = pickers_->From();
  const QString to = pickers_->To();
  // Without a check or a complete language pair there is nothing to translate between, so the edit
  // is dropped.
  if (!spoken_ || from.isEmpty() || to.isEmpty()) return;
  Unawaited::Run(spoken_->SpokenEdited(std::move(text), from, to, delay));
}

void PinnedTranslationWindow::OnOriginalSelected() { selectionTimer_.start(); }

void PinnedTranslationWindow::PickOriginalWord() {
  const QString word = SelectedIn(Element(QStringLiteral("Original")));
  // Selecting "run" twice in a row asks for it once; a phrase or an empty selection asks for
  // nothing and leaves the last word as it was.
  if (!IsWord(word) || word == lastWord_) return;
  lastWord_ = word;
  Q_EMIT WordAsked(word);
}

void PinnedTranslationWindow::OnTranslationSelected() {
  const QString word = SelectedIn(Element(QStringLiteral("Translation")));
  // The last word is neither compared nor set here, so selecting the same word again asks again.
  if (IsWord(word)) Q_EMIT TranslationWordAsked(word);
}

void PinnedTranslationWindow::SetOriginalQuietly(const QString& text) {
  const QScopedValueRollback<bool> quiet(quietOriginal_, true);
  SetText(QStringLiteral("Original"), text);
  // Read back from the pane instead of copied from the argument, so later comparisons use the text
  // exactly as the box reports it.
  original_ = OriginalText();
}

void PinnedTranslationWindow::SetOwnQuietly(const QString& text) {
  const QScopedValueRollback<bool> quiet(quietOwn_, true);
  SetText(QStringLiteral("OwnLanguage"), text);
}

bool PinnedTranslationWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_.get()) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      // The resulting Close event comes back through this filter, where the cleanup below is done.
      window_->close();
      return true;
    }
    // Return is the main key and Enter the one on the keypad. Only Ctrl is tested, so
    // Ctrl+Shift+Enter works too.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers().testFlag(Qt::ControlModifier)) {
      Q_EMIT ReplaceAsked();
      return true;
    }
  }
  // The flag makes the cleanup and Closed happen once, even if the window is closed again.
  if (event->type() == QEvent::Close && !closed_) {
    closed_ = true;
    if (spoken_) spoken_->Close();
    // A pending edit or word pick must not reach the owner after Closed.
    editTimer_.stop();
    selectionTimer_.stop();
    // Destroyed instead of closed, because the panel turns a close into a hide while this window
    // is visible.
    wordPanel_.reset();
    Q_EMIT Closed();
  }
  return QObject::eventFilter(watched, event);
}
