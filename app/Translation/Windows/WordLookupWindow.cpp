/*
 * Connects a QML view to the rest of the program: clicks and edits come in as QML signals, and
 * requests go out as Qt signals. An edit restarts a timer whose timeout asks for a translation,
 * and the answer comes back through ShowTranslation. A swap and a loaded phrase follow one order:
 * show the new direction, announce it, replace the input, ask. The phrase list in QML mirrors
 * presets_ by position, so the selected index links the two and both must be refreshed together.
 * Saving and deleting are coroutines that wait for a question and must recheck that the window
 * still exists.
 */
#include "Translation/Windows/WordLookupWindow.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"
#include "Look/QmlSurfaces.h"
#include "Translation/Windows/HoverPanelWindow.h"
#include "Translation/Windows/QuestionWindows.h"
#include "Translation/Windows/TranslationWindowsQml.h"
#include "Foundation/Unawaited.h"

WordLookupWindow::WordLookupWindow(const Strings& strings, PhrasePresetStore presets, Questions questions, QObject* parent)
    : QObject(parent),
      strings_(strings),
      window_(std::make_unique<QQuickWindow>()),
      store_(std::move(presets)),
      questions_(std::move(questions)) {
  // The default questions keep this raw pointer. It stays valid for as long as questions_ holds
  // them, because questions_ is declared after window_ and so is destroyed first.
  QWindow* owner = window_.get();
  if (!questions_.AskName) {
    questions_.AskName = [owner](QString title, QString confirmText, QString cancelText) {
      return AskNameWindow::AskAsync(owner, std::move(title), std::move(confirmText), std::move(cancelText));
    };
  }
  if (!questions_.Confirm) {
    questions_.Confirm = [owner, strings](QString title, QString message, QString confirmText) {
      return ConfirmWindow::AskAsync(owner, strings, std::move(title), std::move(message), std::move(confirmText));
    };
  }
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setColor(Qt::transparent);
  const auto text = [this](const char* key) { return strings_.get_Item(QString::fromLatin1(key)); };
  root_ = TranslationWindowsQml::Create(
      QStringLiteral("WordLookupView"),
      {{QStringLiteral("headline"), text("wordLookup.windowTitle")},
       {QStringLiteral("refreshTooltip"), text("wordLookup.refreshTooltip")},
       {QStringLiteral("chooseTooltip"), text("wordLookup.chooseTooltip")},
       {QStringLiteral("loadTooltip"), text("wordLookup.loadTooltip")},
       {QStringLiteral("saveTooltip"), text("wordLookup.saveTooltip")},
       {QStringLiteral("deleteTooltip"), text("wordLookup.deleteTooltip")},
       {QStringLiteral("swapTooltip"), text("wordLookup.swapTooltip")}});
  QmlSurfaces::HostFixed(*window_, *root_, Width);
  // Element searches below root_, so the pickers can be bound only after the view has been
  // created.
  pickers_ = std::make_unique<HoverLanguagePickerBinding>(Element(QStringLiteral("FromPicker")),
                                                          Element(QStringLiteral("ToPicker")), strings_,
                                                          QStringLiteral("wordLookup.addLanguage"));
  connect(pickers_.get(), &HoverLanguagePickerBinding::DirectionChanged, this, [this] {
    AnnounceDirection();
    Ask();
  });
  connect(pickers_.get(), &HoverLanguagePickerBinding::AddLanguageUnavailable, this,
          &WordLookupWindow::AddLanguageUnavailable);
  // Starting a running single-shot timer begins its pause again, so a burst of typing asks once:
  // edits at 0, 300 and 600 ms lead to one ask at 1100 ms.
  askTimer_.setSingleShot(true);
  askTimer_.setInterval(AskDelayMs);
  connect(&askTimer_, &QTimer::timeout, this, [this] { Ask(); });
  // The root's signals are declared in QML and have no C++ member to point to, hence the
  // string-based connections. The names must match the QML exactly; a mismatch shows up at run
  // time, not when compiling.
  connect(root_, SIGNAL(refreshClicked()), this, SLOT(OnAsk()));
  connect(root_, SIGNAL(swapClicked()), this, SLOT(OnSwap()));
  connect(root_, SIGNAL(inputEdited()), this, SLOT(OnInputEdited()));
  connect(root_, SIGNAL(loadClicked()), this, SLOT(OnLoad()));
  connect(root_, SIGNAL(saveClicked()), this, SLOT(OnSave()));
  connect(root_, SIGNAL(deleteClicked()), this, SLOT(OnDelete()));
  window_->installEventFilter(this);
  // This direction is a default, not a choice of the user's, so it is shown without a call to
  // AnnounceDirection.
  const CoreBridge::LanguageDirection direction = HoverPanelWindow::DefaultDirection();
  pickers_->ShowDirection(direction.From, direction.To);
  ReloadPresets();
  ShowTranslation(QString());
}

WordLookupWindow::~WordLookupWindow() = default;

// findChild looks at descendants and not at the object itself, so the root's own name is compared
// first. Callers in this class use the result without a null check, so the names they pass must
// exist in the QML.
QQuickItem* WordLookupWindow::Element(const QString& name) const {
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

QString WordLookupWindow::Input() const { return Element(QStringLiteral("Input"))->property("text").toString(); }

void WordLookupWindow::ShowTranslation(const QString& text) {
  Element(QStringLiteral("Output"))->setProperty("text", text);
  // Must come before UpdateStatus, which would otherwise show the old message again beside the new
  // translation.
  Status.clear();
  UpdateStatus();
}

// A non-empty Status wins over everything else. Without one, a blank input, spaces included, shows
// the window title as the hint, and other text hides the line.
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

// An ask leaves a waiting timer alone: an input just replaced (a swap, a loaded phrase) is asked
// once more when its pause is over.
void WordLookupWindow::Ask() {
  // The input goes out as typed, untrimmed and possibly blank; only the direction is checked here.
  if (const auto direction = WholeDirection()) Q_EMIT Asked(Input(), direction->From, direction->To);
}

// Only a direction the user gave this window is told: an ask alone leaves the stored direction,
// which another window may have chosen meanwhile, as it is.
void WordLookupWindow::AnnounceDirection() {
  if (const auto direction = WholeDirection()) Q_EMIT DirectionChanged(direction->From, direction->To);
}

std::optional<CoreBridge::LanguageDirection> WordLookupWindow::WholeDirection() const {
  const QString from = pickers_->From();
  const QString to = pickers_->To();
  if (from.isEmpty() || to.isEmpty() || from == to) return std::nullopt;
  return CoreBridge::LanguageDirection{from, to};
}

void WordLookupWindow::SwapLanguages() {
  const QString from = pickers_->From();
  const QString to = pickers_->To();
  if (from.isEmpty() || to.isEmpty()) return;
  // Read before DirectionChanged is emitted, since a listener may call ShowTranslation and replace
  // the output. For example, en to de with "cat" and "Katze" becomes de to en with "Katze" as
  // input; a blank output leaves the input as it was.
  const QString output = Element(QStringLiteral("Output"))->property("text").toString();
  pickers_->ShowDirection(to, from);
  AnnounceDirection();
  if (!output.trimmed().isEmpty()) Element(QStringLiteral("Input"))->setProperty("text", output);
  Ask();
}

void WordLookupWindow::OnInputEdited() {
  askTimer_.start();
  // Updates the hint at once instead of after the pause. Status is not cleared here, so a message
  // stays visible while the user types.
  UpdateStatus();
}

void WordLookupWindow::OnAsk() { Ask(); }

void WordLookupWindow::OnSwap() { SwapLanguages(); }

bool WordLookupWindow::eventFilter(QObject* watched, QEvent* event) {
  // Closed is emitted before the window itself handles the event; the event is then passed on, so
  // closing proceeds as usual.
  if (watched == window_.get() && event->type() == QEvent::Close) Q_EMIT Closed();
  return QObject::eventFilter(watched, event);
}

void WordLookupWindow::ReloadPresets(const std::optional<QString>& id) {
  presets_ = store_.All();
  QStringList names;
  int selected = 0;
  for (const PhrasePreset& preset : presets_) {
    // The size before the append is the index this preset will get: with ids a, b, c and b wanted,
    // it is 1 when b is reached. An id that is not found leaves the first entry selected.
    if (id && preset.Id == *id) selected = static_cast<int>(names.size());
    names.append(preset.Name);
  }
  const bool any = !presets_.isEmpty();
  root_->setProperty("presetNames", any ? names : QStringList{Text("wordLookup.presetsPlaceholder")});
  root_->setProperty("presetsEnabled", any);
  Element(QStringLiteral("Presets"))->setProperty("currentIndex", selected);
}

std::optional<PhrasePreset> WordLookupWindow::Selected() const {
  const int index = Element(QStringLiteral("Presets"))->property("currentIndex").toInt();
  // The index comes from QML and may be -1. With no presets the list shows a placeholder at index
  // 0, which this check also turns into none.
  if (index < 0 || index >= presets_.size()) return std::nullopt;
  return presets_[index];
}

void WordLookupWindow::LoadPreset() {
  const std::optional<PhrasePreset> preset = Selected();
  if (!preset) return;
  pickers_->ShowDirection(preset->From, preset->To);
  AnnounceDirection();
  Element(QStringLiteral("Input"))->setProperty("text", preset->Text);
  Ask();
}

QCoro::Task<void> WordLookupWindow::SavePresetAsync() {
  // Taken before the question opens, so typing meanwhile does not change what is saved. The
  // languages, in contrast, are read from the pickers when the preset is built.
  const QString text = Input();
  if (text.trimmed().isEmpty()) co_return;
  // The window may be closed while a question is open.
  const QPointer<WordLookupWindow> alive(this);
  // A copy in the coroutine's frame keeps the callbacks alive across the waits, even if the window
  // and its questions_ are destroyed.
  const Questions questions = questions_;
  const std::optional<QString> name =
      co_await questions.AskName(Text("wordLookup.saveTitle"), Text("wordLookup.saveConfirm"), Text("wordLookup.cancel"));
  if (!alive || !name) co_return;
  std::optional<QString> id;
  // Asks the store again instead of relying on presets_, which dates from the last reload.
  // "Greeting" matches "greeting"; if several names match, the last one's id is used.
  for (const PhrasePreset& preset : store_.All()) {
    if (preset.Name.compare(*name, Qt::CaseInsensitive) == 0) id = preset.Id;
  }
  if (id) {
    const bool replace = co_await questions.Confirm(Text("wordLookup.overwriteTitle"), Text("wordLookup.overwriteMessage"),
                                                    Text("wordLookup.overwriteConfirm"));
    if (!alive || !replace) co_return;
  }
  try {
    // Reusing the found id makes the save replace that phrase; a new name gets a new identifier.
    const PhrasePreset preset{id ? *id : store_.MakeIdentifier(*name), *name, text, pickers_->From(), pickers_->To()};
    store_.Save(preset);
    ReloadPresets(preset.Id);
  } catch (const StoreException& failure) {
    // OnSave starts this task without awaiting it, so a failure has no caller to reach and is
    // reported as a signal.
    Q_EMIT Trouble(QString::fromUtf8(failure.what()));
  } catch (const std::invalid_argument& failure) {
    Q_EMIT Trouble(QString::fromUtf8(failure.what()));
  } catch (const CoreRefusedException& refusal) {
    Q_EMIT Trouble(refusal.LogMessage());
  }
}

QCoro::Task<void> WordLookupWindow::DeletePresetAsync() {
  // A copy taken before the question, so selecting another phrase while it is open does not change
  // which one is deleted.
  const std::optional<PhrasePreset> preset = Selected();
  if (!preset) co_return;
  const QPointer<WordLookupWindow> alive(this);
  const std::function confirm = questions_.Confirm;
  const bool confirmed = co_await confirm(Text("wordLookup.deleteTitle"), preset->Name, Text("wordLookup.deleteConfirm"));
  if (!alive || !confirmed) co_return;
  try {
    store_.Delete(preset->Id);
  } catch (const StoreException& failure) {
    Q_EMIT Trouble(QString::fromUtf8(failure.what()));
  } catch (const std::invalid_argument& failure) {
    Q_EMIT Trouble(QString::fromUtf8(failure.what()));
  }
  // Runs after a failed delete too, so the list again shows what the store holds.
  ReloadPresets();
}

void WordLookupWindow::OnLoad() { LoadPreset(); }

void WordLookupWindow::OnSave() { Unawaited::Run(SavePresetAsync()); }

void WordLookupWindow::OnDelete() { Unawaited::Run(DeletePresetAsync()); }
