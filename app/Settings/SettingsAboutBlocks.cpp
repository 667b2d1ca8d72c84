// The about section: the program's version, its self-update row, the reset of every setting and,
// with report consent, the program log.
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/SystemFailureException.h"
#include "Settings/SettingsBlocks.h"
#include "Settings/SettingsWindow.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/MachineFacts.h"
#include "Windows/ShellOpen.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/WindowsClipboard.h"
#include "Foundation/Unawaited.h"

QString SettingsWindow::AppVersionShown() {
  const QString version = MachineFacts::AppVersion();
  return version.isEmpty() ? QString() : QStringLiteral("v ") + version;
}

void SettingsWindow::AboutBlocks() {
  using namespace SettingsBlocks;
  Add(Heading(Text("settings.tab.about")));
  Add(Card({Row(Text("window.settings.title"), Shown(AppVersionShown())),
            Explanation(Text("settings.howItWorks"), {Text("settings.about.description")})}));
  Add(Heading(Text("settings.about.updatesSection")));
  if (PackageIdentity::IsPackaged()) Add(Card({Hint(Text("settings.about.updatesManagedByStore"))}));
  else Add(Card(UpdateRow()));
  Add(Heading(Text("settings.maintenance.title")));
  Add(Card({ActionButton("settings.maintenance.reset", [this] { ResetAllSettings(); })}));
  AddCreditsBlocks();
  if (reportConsent_.Load()) Add(LogExpander());
}

// The self-update row.

AppUpdater& SettingsWindow::Updater() const { return places_.Updater != nullptr ? *places_.Updater : AppUpdater::Shared(); }

QVariantList SettingsWindow::UpdateRow() {
  using namespace SettingsBlocks;
  AppUpdater& updater = Updater();
  const QPointer<AppUpdater> watched(&updater);
  updaterWatch_ = connect(&updater, &AppUpdater::Changed, this, &SettingsWindow::RefreshSelfUpdate, Qt::QueuedConnection);
  const QString autoCheck = Text("settings.about.autoCheck");
  QVariantList items{Row(autoCheck, Switch(updater.Settings().AutomaticallyChecks(), autoCheck, Act([watched](const QVariant& on) {
                                             if (watched) watched->SetAutomaticallyChecks(on.toBool());
                                           }))),
                     Hint(Text("settings.about.autoCheckNote")),
                     {QVariantMap{{QStringLiteral("kind"), QStringLiteral("selfUpdate")},
                                  {QStringLiteral("label"), Text("settings.about.checkForUpdates")},
                                  {QStringLiteral("action"), Act([this](const QVariant&) { UpdatePressed(); })}}}};
  RefreshSelfUpdate();
  return items;
}

void SettingsWindow::RefreshSelfUpdate() {
  if (updaterWatch_ == QMetaObject::Connection()) return;
  const AppUpdater& updater = Updater();
  QString caption = Text("settings.about.checkForUpdates");
  bool enabled = true;
  QString status;
  const UpdatePhase phase = updater.Phase();
  switch (phase) {
    case UpdatePhase::Idle:
    case UpdatePhase::InstallerStarted:
      break;
    case UpdatePhase::Checking:
    case UpdatePhase::Installing:
      enabled = false;
      status = Text(phase == UpdatePhase::Checking ? "settings.about.checking" : "settings.about.installing");
      break;
    case UpdatePhase::UpToDate:
      status = Text("settings.about.upToDate");
      break;
    case UpdatePhase::Available: {
      caption = Text("settings.about.install");
      const std::optional<UpdateOffer> offer = updater.Offer();
      if (offer) status = Text("settings.about.updateAvailable").arg(offer->Version);
      break;
    }
    case UpdatePhase::Failed:
      status = strings_.get_Item(updater.MessageKey().isEmpty() ? QStringLiteral("settings.about.checkFailed") : updater.MessageKey());
      break;
  }
  view_->setProperty("selfUpdate", QVariantMap{{QStringLiteral("caption"), caption},
                                               {QStringLiteral("enabled"), enabled},
                                               {QStringLiteral("status"), status}});
}

void SettingsWindow::UpdatePressed() {
  const QPointer<AppUpdater> updater(&Updater());
  const bool install = updater->Phase() == UpdatePhase::Available;
  Unawaited::Run([](QPointer<AppUpdater> updater, bool install) -> QCoro::Task<void> {
    try {
      if (install) co_await updater->InstallPendingAsync();
      else co_await updater->CheckAsync();
    } catch (const std::exception& failure) {
      // The updater publishes its own failures; anything else only goes to the log.
      AppLog::NoteFailure(QStringLiteral("обновление из настроек"), failure);
    }
  }(updater, install));
}

// The reset of every setting.

void SettingsWindow::ResetAllSettings() {
  const QPointer<SettingsWindow> self(this);
  Unawaited::Run([](QPointer<SettingsWindow> self, AskConfirm ask, QString title, QString message, QString confirm) -> QCoro::Task<void> {
    const bool yes = co_await ask(title, message, confirm);
    if (!yes || !self) co_return;
    const std::optional<bool> loginOff = self->ResetSettingsFiles();
    if (!loginOff || *loginOff || !self) co_return;
    // Asked anew: the interface language the reset brings back may have closed this window.
    const AskConfirm note = self->Confirmation();
    co_await note(self->Text("settings.maintenance.loginResetFailed"), self->Text("settings.maintenance.loginResetFailedNote"),
                  self->Text("common.ok"));
  }(self, Confirmation(), Text("settings.maintenance.resetTitle"), Text("settings.maintenance.resetMessage"),
                      Text("settings.maintenance.resetConfirm")));
}

std::optional<bool> SettingsWindow::ResetSettingsFiles() {
  if (!places_.ResetSettings) return std::nullopt;
  bool loginOff = false;
  try {
    loginOff = places_.ResetSettings();
    dictationCopy_.Forget();
    hoverCopy_.Forget();
    subtitleCopy_.Forget();
    dictationCopy_.Text();
    autoKeyboardCopy_ = autoKeyboard_.Load();
  } catch (const std::exception& failure) {
    // What was reset stays reset; nothing is told to follow.
    Report(failure);
    return std::nullopt;
  }
  for (const char* role : {"plainDictation", "translatedDictation", "reportLastDictation", "copyLastDictation", "promptDictation"}) {
    Q_EMIT ComboChanged(QString::fromLatin1(role));
  }
  Q_EMIT StartStopChanged();
  Q_EMIT MeetingHotkeyChanged();
  Q_EMIT HoverChanged();
  Q_EMIT RecognitionThreadsChanged();
  Q_EMIT InterfaceLanguageChanged(QString());
  Q_EMIT AutoKeyboardEnabledChanged(AutoKeyboardOn());
  Show(current_);
  return loginOff;
}

// The program log.

QVariantMap SettingsWindow::LogExpander() {
  QVariantMap log{{QStringLiteral("kind"), QStringLiteral("log")},
                  {QStringLiteral("target"), QStringLiteral("log")},
                  {QStringLiteral("caption"), Text("settings.about.logSection")},
                  {QStringLiteral("open"), Act([this](const QVariant&) { ToggleLog(); })},
                  {QStringLiteral("more"), Act([this](const QVariant&) { LoadLogPage(); })},
                  {QStringLiteral("buttons"), QVariantList{
                       QVariantMap{{QStringLiteral("text"), Text("history.copy")}, {QStringLiteral("action"), Act([this](const QVariant&) {
                                     // An empty log copies as an empty text, not as none.
                                     const QString lines = logSnapshot_.join(QStringLiteral("\r\n"));
                                     WindowsClipboard().TrySetText(lines.isNull() ? QStringLiteral("") : lines);
                                   })}},
                       QVariantMap{{QStringLiteral("text"), Text("debug.refresh")}, {QStringLiteral("action"), Act([this](const QVariant&) { RefreshLogView(); })}},
                       QVariantMap{{QStringLiteral("text"), Text("debug.clear")}, {QStringLiteral("action"), Act([this](const QVariant&) {
                                     AppLog::StartFresh();
                                     RefreshLogView();
                                   })}},
                       QVariantMap{{QStringLiteral("text"), Text("debug.revealInFinder")}, {QStringLiteral("action"), Act([this](const QVariant&) {
                                     OpenFile(DataRootForExplorer());
                                   })}}}}};
  logOpen_ = false;
  logViewMade_ = false;
  logSnapshot_.clear();
  logLines_->setStringList({});
  logOffset_ = 0;
  view_->setProperty("logLines", QVariant::fromValue<QObject*>(logLines_));
  PaintLog();
  return log;
}

void SettingsWindow::ToggleLog() {
  if (!logOpen_) {
    ExpandLog();
    return;
  }
  logOpen_ = false;
  PaintLog();
}

void SettingsWindow::ExpandLog() {
  if (logOpen_) return;
  logOpen_ = true;
  // The view keeps its snapshot while the section is collapsed and expanded again.
  if (logViewMade_) {
    PaintLog();
    return;
  }
  logViewMade_ = true;
  RefreshLogView();
  PaintLog();
}

void SettingsWindow::PaintLog() { view_->setProperty("log", QVariantMap{{QStringLiteral("open"), logOpen_}}); }

void SettingsWindow::RefreshLogView() {
  logSnapshot_ = AppLog::Snapshot();
  logLines_->setStringList({});
  logOffset_ = 0;
  LoadLogPage();
}

void SettingsWindow::LoadLogPage() {
  if (logOffset_ > 0 && logOffset_ >= logSnapshot_.size()) return;
  try {
    const nlohmann::json page = CoreBridge::DebugLogPage(logSnapshot_, static_cast<std::int32_t>(logOffset_));
    QStringList lines;
    for (const nlohmann::json& line : page.value("lines", nlohmann::json::array())) {
      if (line.is_string()) lines << QString::fromStdString(line.get<std::string>());
    }
    const int at = logLines_->rowCount();
    logLines_->insertRows(at, static_cast<int>(lines.size()));
    for (int row = 0; row < lines.size(); ++row) logLines_->setData(logLines_->index(at + row), lines[row]);
    logOffset_ = page.value("nextOffset", logSnapshot_.size());
  } catch (const std::exception& failure) {
    Report(failure);
  }
}

void SettingsWindow::OpenLog() {
  if (Reveal(QStringLiteral("about"), QStringLiteral("log"))) ExpandLog();
}

void SettingsWindow::OpenFile(const QString& path) {
  if (!ShellOpen(path)) {
    Report(SystemFailureException::Refused(QStringLiteral("не открылось «") + path + QStringLiteral("»: код Windows ") +
                                           QString::number(NativeMethods::GetLastError())));
  }
}
