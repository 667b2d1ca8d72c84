#include "Shell/SmartKeyboard/SmartKeyboardServices.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QThreadPool>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/LocalLanguageModel.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Foundation/CoreBridge/LayoutFix.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Demonstrations/DemoKeyboardPracticeFocus.h"
#include "Onboarding/OnboardingPracticeField.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "SmartKeyboard/LexiconFiles.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "SmartKeyboard/SmartKeyboardSettings.h"
#include "Speech/FailureTypeName.h"
#include "Translation/LanguageModel.h"
#include "Translation/TermJudgeModelInstaller.h"
#include "Web/UsageCounters.h"
#include "Windows/KeyboardLayouts.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Foundation/Unawaited.h"

namespace {

constexpr int kReportTickMs = 5000;
// A layout added or removed in the system's settings reaches no window of ours as a message: the
// installed list is compared this often.
constexpr int kLayoutWatchMs = 2000;

const QString kToggle = QStringLiteral("autoKeyboardToggle");
const QString kUndo = QStringLiteral("autoKeyboardUndo");
const QString kConvert = QStringLiteral("autoKeyboardConvert");
const QString kReport = QStringLiteral("reportKeyboard");

SmartKeyboardAvailability CurrentAvailability() { return SmartKeyboardAvailabilityStore::Shared().Current(); }

std::optional<QString> SpellTagFor(const QString& language) {
  const auto tags = CurrentAvailability().SpellTags();
  const auto tag = tags.find(SmartKeyboardAvailability::BaseLanguage(language));
  if (tag == tags.end()) return std::nullopt;
  return tag->second;
}

CoreBridge::Json SettingsObject(const QString& text) {
  CoreBridge::Json settings = CoreBridge::Json::parse(text.toStdString(), nullptr, false);
  return settings.is_object() ? settings : CoreBridge::Json::object();
}

std::optional<CoreBridge::Json> ObjectUnder(const CoreBridge::Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_object()) return std::nullopt;
  return *found;
}

void Note(const QString& line) { AppLog::Note(line); }

// The scorer's model is the term-judge model; without its manifest the scorer has no name the
// engine knows, and the engine decides typos by its own rules.
QString JudgeModelId() {
  try {
    return QString::fromStdString(CoreBridge::TermJudgeModelManifest().value("id", std::string()));
  } catch (const CoreRefusedException&) {
    return {};
  }
}

// A cold judge is never waited for: it is reported cold and opened for the next question.
bool JudgeIsWarm(const std::shared_ptr<LanguageModel>& judge) {
  try {
    if (!judge || !SmartKeyboardServices::NeedsJudgeModel() || !TermJudgeModelInstaller::Shared().WeightsPath()) return false;
    if (judge->IsWarm()) return true;
    judge->Prewarm();
  } catch (const std::exception& failure) {
    AppLog::NoteFailure(QStringLiteral("Smart Keyboard: модель судьи не проверилась"), failure);
  }
  return false;
}

// The tour's practice field, read on the UI thread for the smart keyboard's thread, and the
// demonstrations' keyboard lessons, which decide themselves.
SmartKeyboardOwnField OwnPracticeFields() {
  return {[] { return !OnboardingPracticeField::Current().isNull(); },
          [](int count) { return OnboardingPracticeField::TextLeftOfCaret(count); },
          [](int count) { return OnboardingPracticeField::TextAroundCaret(count).After; },
          []() -> std::optional<QString> {
            const auto selection = OnboardingPracticeField::SelectedRange::Observe();
            return selection ? std::optional(selection->Text) : std::nullopt;
          },
          [] { return DemoKeyboardPracticeFocus::InFront(); }};
}

}  // namespace

// Everything the smart keyboard is made of, in the order it is built.
struct SmartKeyboardServices::Parts {
  Parts(SmartKeyboardShellHooks hooks, std::function<void()> prewarm, std::shared_ptr<LanguageModel> judgeModel,
        std::shared_ptr<UsageCounters> usage)
      : judgeModel(std::move(judgeModel)),
        controller(store, events, focus, spelling, replacer, core, std::move(hooks), selection, judge) {
    controller.SetTypoScorer(&scorer);
    controller.SetTypoRecheckJudge(&typoJudge);
    controller.SetJudgePrewarm(std::move(prewarm));
    // Counting reads and writes files: never on the controller's thread.
    if (usage) {
      controller.SetUsage([usage](const QString& kind) {
        QThreadPool::globalInstance()->start([usage, kind] { usage->Keyboard(kind); });
      });
    }
  }
  ~Parts() {
    controller.Dispose();
    events.Dispose();
    inspector.Dispose();
    spelling.Spelling().Dispose();
    selection.Reader().Dispose();
  }

  // The shell's small term-judge model; the shell releases it at exit.
  std::shared_ptr<LanguageModel> judgeModel;

  AutoKeyboardStore store;
  SmartKeyboardEventSource events;
  FocusInspector inspector;
  SmartKeyboardFocusSource focus{inspector, OwnPracticeFields()};
  SmartKeyboardSpellingSource spelling{SpellTagFor};
  SmartKeyboardSelectionSource selection{focus};
  SmartKeyboardKeystrokeSender keystrokes;
  SmartKeyboardRangeSelector ranges{focus};
  SmartKeyboardReplacer replacer{keystrokes, ranges};
  SmartKeyboardCore core;
  TypoScorer scorer{JudgeModelId(), [this] { return JudgeIsWarm(judgeModel); },
                    [this](const QString& left, const QStringList& words) -> std::optional<std::vector<double>> {
                      if (!judgeModel) return std::nullopt;
                      const auto scores = QtConcurrent::run([this, left, words] { return judgeModel->ScoreWords(left, words); }).result();
                      if (!scores) return std::nullopt;
                      return std::vector<double>(scores->begin(), scores->end());
                    },
                    Note};
  SmartKeyboardScoringTypoJudge typoJudge{scorer};
  SmartKeyboardLayoutJudge judge{[this] { return JudgeIsWarm(judgeModel); },
                                 [this](const QString& system, const QString& user) {
                                   if (!judgeModel) return QString();
                                   return judgeModel->Answer(system, user, 1, 0, QStringLiteral("prose"), QStringLiteral("first"))
                                       .value_or(QString());
                                 },
                                 Note};
  SmartKeyboardController controller;
};

SmartKeyboardServices::SmartKeyboardServices(std::shared_ptr<ShellServices> inner, Wiring wiring)
    : ShellServicesRelay(std::move(inner)), with_(std::move(wiring)) {}

SmartKeyboardServices::~SmartKeyboardServices() { DisposeKeyboard(); }

void SmartKeyboardServices::WireInto(ShellFeatures& features, Wiring wiring) {
  features.Services = std::make_shared<SmartKeyboardServices>(features.Services, std::move(wiring));
}

void SmartKeyboardServices::StartSmartKeyboard() {
  Inner().StartSmartKeyboard();
  if (parts_ || disposed_) return;
  SmartKeyboardAvailabilityStore::Shared().Refresh();
  availability_ = QObject::connect(&SmartKeyboardAvailabilityStore::Events(), &SmartKeyboardAvailabilityEvents::Changed,
                                   &context_, [this](SmartKeyboardAvailabilityStore* store) {
                                     if (store == &SmartKeyboardAvailabilityStore::Shared()) OnAvailabilityChanged();
                                   }, Qt::QueuedConnection);
  SmartKeyboardShellHooks hooks{
      [busy = with_.Busy] { return busy && busy(); },
      [] { return CurrentAvailability().IsVisible(); },
      [] { return CurrentAvailability(); },
      [] { RefreshSmartKeyboardAvailability(); },
      [] { return ReportConsentStore().Load(); },
  };
  try {
    parts_ = std::make_unique<Parts>(
        std::move(hooks), [this] { QMetaObject::invokeMethod(&context_, [this] { Unawaited::Run(PrewarmJudge()); }, Qt::QueuedConnection); },
        with_.JudgeModel ? with_.JudgeModel() : nullptr, with_.Usage);
  } catch (const std::exception& failure) {
    AppLog::NoteFailure(QStringLiteral("Smart Keyboard: не запустился"), failure);
    return;
  }
  // Read on the controller's own thread, ahead of every word it decides.
  parts_->events.Post([] { LexiconFiles::LoadIntoCore(); });
  parts_->controller.RefreshTables();
  parts_->controller.Refresh();
  settings_ = QObject::connect(&AutoKeyboardStore::Events(), &AutoKeyboardEvents::Changed, &context_,
                               [this] { RegisterSmartKeyboardHotkeys(); }, Qt::QueuedConnection);
  // The keyboard-report combination exists only with the report consent.
  consent_ = QObject::connect(&ReportConsentStore::Events(), &ReportConsentEvents::Changed, &context_,
                              [this] { RegisterSmartKeyboardHotkeys(); }, Qt::QueuedConnection);
  RegisterSmartKeyboardHotkeys();
  QObject::connect(&reportTimer_, &QTimer::timeout, &context_, [this] {
    if (parts_) parts_->controller.RequestExpireLastFix();
  });
  reportTimer_.start(kReportTickMs);
  layouts_ = KeyboardLayouts::InstalledHkls();
  QObject::connect(&layoutWatch_, &QTimer::timeout, &context_, [this] { FollowLayoutList(); });
  layoutWatch_.start(kLayoutWatchMs);
}

void SmartKeyboardServices::FollowLayoutList() {
  std::vector<std::int64_t> installed = KeyboardLayouts::InstalledHkls();
  if (installed == layouts_) return;
  layouts_ = std::move(installed);
  // The keyboard's own tables first: a second layout of a known language changes no availability.
  if (parts_) parts_->controller.RequestRefresh();
  RefreshSmartKeyboardAvailability();
}

bool SmartKeyboardServices::NeedsJudgeModel() {
  if (CurrentAvailability().HasRussianOrUkrainianLayout()) return true;
  return InterfaceLanguageRules::UsesLegacyFirstRunDefaults(AppShell::InterfaceLanguage());
}

QCoro::Task<void> SmartKeyboardServices::PrewarmJudge() {
  if (prewarming_ || disposed_) co_return;
  prewarming_ = true;
  const std::shared_ptr<bool> alive = alive_;
  bool installed = false;
  try {
    installed = co_await TermJudgeModelInstaller::Shared().EnsureForAutoKeyboardAsync(
        SmartKeyboardOffered(), judgeInstall_.Token(), NeedsJudgeModel());
  } catch (const std::exception& failure) {
    AppLog::NoteFailure(QStringLiteral("Smart Keyboard: модель судьи не установилась"), failure);
  }
  if (!*alive) co_return;
  prewarming_ = false;
  if (installed && parts_ && parts_->judgeModel) parts_->judgeModel->Prewarm();
}

QFuture<void> SmartKeyboardServices::RefreshSmartKeyboardAvailability() {
  return QtConcurrent::run([] {
    try {
      SmartKeyboardAvailabilityStore::Shared().Refresh();
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("smart keyboard: доступность не пересчиталась — ") + FailureTypeName(failure));
    }
  });
}

bool SmartKeyboardServices::SmartKeyboardOffered() const { return CurrentAvailability().IsVisible(); }

std::optional<bool> SmartKeyboardServices::SmartKeyboardWatching() const {
  const SmartKeyboardController* controller = Controller();
  return controller != nullptr ? std::optional<bool>(controller->Watching()) : std::nullopt;
}

std::optional<int> SmartKeyboardServices::SmartKeyboardUndoModifier() const {
  if (Controller() == nullptr) return std::nullopt;
  try {
    return SmartKeyboardSettings::FromText(AutoKeyboardStore().Load()).UndoModifier();
  } catch (const std::exception&) {
    // The menu asks on every refresh; the unreadable file is logged where the settings are read.
    return std::nullopt;
  }
}

void SmartKeyboardServices::ToggleSmartKeyboard() {
  try {
    AutoKeyboardStore store;
    CoreBridge::Json settings = SettingsObject(store.Load());
    const auto stored = settings.find("enabled");
    const bool enabled = stored == settings.end() || !stored->is_boolean() || stored->get<bool>();
    settings["enabled"] = !enabled;
    store.Save(CoreBridge::LayoutFixSettingsClamp(QString::fromStdString(settings.dump())));
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("Smart Keyboard: переключение не записалось — ") + AppLog::Loggable(failure));
    // The keyboard goes on as its file says: the user who pressed the switch is told so.
    if (with_.Notify) {
      const Strings strings = AppShell::InterfaceStrings();
      with_.Notify(strings.get_Item(QStringLiteral("menu.autoKeyboard")),
                   strings.get_Item(QStringLiteral("menu.autoKeyboard.notSaved")));
    }
  }
}

void SmartKeyboardServices::UndoSmartKeyboard() {
  if (parts_) parts_->controller.RequestUndo();
}

void SmartKeyboardServices::ConvertSmartKeyboardSelection() {
  if (parts_) parts_->controller.ConvertSelection();
}

void SmartKeyboardServices::RefreshSmartKeyboard() {
  Inner().RefreshSmartKeyboard();
  if (parts_) parts_->controller.RequestRefresh();
}

void SmartKeyboardServices::ExternalInsertHappened() {
  if (parts_) parts_->controller.NoteExternalInsert();
}

SmartKeyboardController* SmartKeyboardServices::Controller() const { return parts_ ? &parts_->controller : nullptr; }

void SmartKeyboardServices::RegisterSmartKeyboardHotkeys() {
  ShellHotkeys* combos = with_.Combos ? with_.Combos() : nullptr;
  if (combos == nullptr || disposed_) return;
  const bool offered = SmartKeyboardOffered();
  CoreBridge::Json settings = CoreBridge::Json::object();
  if (offered) {
    try {
      settings = SettingsObject(AutoKeyboardStore().Load());
    } catch (const std::exception& failure) {
      AppLog::Note(QStringLiteral("Smart Keyboard: сочетания не прочитались — ") + AppLog::Loggable(failure));
    }
  }
  const auto undo = ObjectUnder(settings, "undo");
  const bool undoIsCombo = undo && undo->value("kind", CoreBridge::Json()) == "combo";
  combos->RegisterStored(kToggle, ObjectUnder(settings, "toggleCombo"), kToggle);
  combos->RegisterStored(kUndo, undoIsCombo ? ObjectUnder(*undo, "combo") : std::nullopt, kUndo);
  combos->RegisterStored(kConvert, ObjectUnder(settings, "convertSelectionCombo"), kConvert);
  const bool report = offered && ReportConsentStore().Load();
  combos->RegisterStored(kReport,
                         report ? std::optional<CoreBridge::Json>({{"keyCode", ReportKeyCode}, {"modifiers", ReportModifiers}})
                                : std::nullopt,
                         kReport);
}

void SmartKeyboardServices::OnAvailabilityChanged() {
  if (disposed_) return;
  if (parts_) parts_->controller.RequestRefresh();
  RegisterSmartKeyboardHotkeys();
}

void SmartKeyboardServices::DisposeTranslatorAndKeyboard() {
  Inner().DisposeTranslatorAndKeyboard();
  DisposeKeyboard();
}

void SmartKeyboardServices::DisposeKeyboard() {
  disposed_ = true;
  *alive_ = false;
  judgeInstall_.Cancel();
  QObject::disconnect(availability_);
  QObject::disconnect(settings_);
  QObject::disconnect(consent_);
  reportTimer_.stop();
  layoutWatch_.stop();
  parts_.reset();
}
