#include "Entry/Program.h"

#include <QtCore/QDir>
#include <QtCore/QStringDecoder>
#include <QtCore/QTextStream>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <QtQuick/QQuickWindow>

#include "CommandLine/EnduranceRun.h"
#include "CommandLine/SetupCommands.h"
#include "Demonstrations/DemoPasteLast.h"
#include "Entry/PlatformNoise.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/InstallationHistory.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/RuntimeFolder.h"
#include "Foundation/Stores/StoreFile.h"
#include "Hud/DictationHudWindow.h"
#include "SelfTest/SelfTest.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/Dictation/DictationFeedback.h"
#include "Shell/Dictation/DictationFeedbackHud.h"
#include "Shell/Dictation/DictationRestyle.h"
#include "Shell/Dictation/DictationTerms.h"
#include "Shell/Dictation/DictationTranslation.h"
#include "Entry/DisplayChoice.h"
#include "Shell/LocalJudge.h"
#include "Shell/Meetings/MeetingControl.h"
#include "Shell/Meetings/MeetingSubtitles.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Shell/Updates/ModelUpdateWatch.h"
#include "Shell/Updates/RecognitionTierWatch.h"
#include "Entry/PelkoApp.h"
#include "Shell/Dictation/ProgramDictation.h"
#include "Shell/ProgramModelTasks.h"
#include "Shell/Secretary/ProgramSecretary.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Shell/Hover/HoverServices.h"
#include "Shell/ProgramServices.h"
#include "Shell/FirstRun/FirstRun.h"
#include "Shell/Account/ShellAccount.h"
#include "Shell/History/HistoryFeature.h"
#include "Shell/ProgramWindows.h"
#include "Shell/Reports/ReportsWiring.h"
#include "SmartKeyboard/SmartKeyboardController.h"
#include "Web/GoogleAccountFlow.h"
#include "Shell/Reports/ReportsLink.h"
#include "Shell/Updates/SelfUpdateWatch.h"
#include "Shell/Settings/SettingsMaintenance.h"
#include "Shell/ShellHotkeys.h"
#include "Shell/SingleInstance.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Shell/StartupProblems/StartupProblemsFeature.h"
#include "Shell/Usage/UsageCounting.h"
#include "Shell/Usage/UsageServices.h"
#include "Shell/Dictation/VoicePrompt.h"
#include "Shell/Demonstrations/WhatsNewControl.h"
#include "Shell/Dictation/WindowRecognitionPreparation.h"
#include "Speech/RecognitionModelInstaller.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Translation/DictationTranslator.h"
#include "Translation/LanguageModel.h"
#include "Windows/DpapiSecretStore.h"
#include "Windows/Win32/Win32Backend.h"

namespace {

// The switches that take the argument after them; a last one stands alone.
bool TakesValue(const QString& argument) {
  return argument == QLatin1String("--self-test") || argument == QLatin1String("--out");
}

bool IsHelp(const QString& argument) { return argument == QLatin1String("--help") || argument == QLatin1String("-h"); }

void Say(const QString& sentence) { QTextStream(stderr) << sentence << QLatin1Char('\n'); }

// The sentence that refuses an argument; a value joined to a switch of the test modes, which take
// it as the next argument only, is shown in the form they take.
QString Refusal(const QString& argument) {
  const QString said = QStringLiteral("pelkovox: unknown argument \"%1\"; ").arg(argument);
  const qsizetype joint = argument.indexOf(u'=');
  const QString name = argument.left(joint);
  if (joint > 0 && (TakesValue(name) || EnduranceRun::TakesValue(name))) {
    return said + QStringLiteral("the self-test and the endurance runs take a value as the next argument: %1 %2.")
                      .arg(name, argument.mid(joint + 1));
  }
  return said + QStringLiteral("pelkovox --help lists what the program takes.");
}

// The dictation's term step, translation and restyle over the program's services, telling the HUD;
// the same translation and restyle serve the shell's own local-model tasks.
void WirePolish(ProgramDictation& dictation, ShellFeatures& features, const ProgramServices& services,
                const SharedStrings& strings, const ShellHudChoices& choices, std::shared_ptr<DictationFeedbackHud> hud) {
  DictationSession* session = &dictation.Session();
  const std::function<CancellationToken()> tail = [session] { return session->TailCancellation(); };
  const std::function<DictationHudView*()> view = [weak = std::weak_ptr(hud)]() -> DictationHudView* {
    const std::shared_ptr<DictationFeedbackHud> shown = weak.lock();
    return shown && shown->Window() ? &shown->Window()->View() : nullptr;
  };
  DictationTranslation::Wiring translating;
  translating.Translator = services.Translator();
  translating.Choices = choices;
  translating.TailCancellation = tail;
  translating.HudView = view;
  translating.Parallel = [meetings = features.Meetings, subtitles = features.Subtitles] {
    return !meetings->Running() && !subtitles->Exists();
  };
  translating.Ui = session;
  auto translation = std::make_shared<DictationTranslation>(strings, std::move(translating));

  DictationRestyle::Wiring restyling;
  restyling.Model = services.Model();
  restyling.Translator = services.Translator();
  restyling.Choices = choices;
  restyling.TailCancellation = tail;
  restyling.SessionTranslating = [session] { return session->Translating; };
  restyling.HudView = view;
  restyling.Ui = session;
  auto restyle = std::make_shared<DictationRestyle>(strings, std::move(restyling));

  // The active terms of the chosen preset, term language and general-terms choice, read at each
  // dictation.
  DictationTerms::Wiring terming;
  terming.Judge = [judge = services.Judge()] { return judge->Available(); };
  terming.Repairs = [answers = &dictation.Answers()] { return answers->ImprovesDictation(); };
  terming.ActiveTerms = [answers = &dictation.Answers()] { return DictationTerms::ActiveTermsOf(*answers); };
  terming.SubstituteBlindly = [answers = &dictation.Answers()](const QString& text) {
    return DictationTerms::SubstitutedTermsOf(text, *answers);
  };
  session->TermsImprover = [terms = std::make_shared<const DictationTerms>(std::move(terming))](const QString& text) {
    return terms->Improve(text);
  };
  // The whole dictation is one group of the tail's budget.
  session->TailGroups = [](const QString& text) { return QStringList{text}; };

  dictation.SetPolishSteps({[translation](const QString& text) { return translation->TranslateChosen(text); },
                            [restyle](const QString& text) { return restyle->Restyle(text); }});
  features.ModelTasks = std::make_shared<ProgramModelTasks>(
      ProgramModelTasks::Wiring{translation, restyle, services.Model(), choices});
}

// A look that reaches its feature weakly, since the features hold the looks: what `get` answers
// of the feature while it lives, none after.
template <class Feature, class Get>
auto Weakly(std::weak_ptr<Feature> feature, Get get) {
  return [feature = std::move(feature), get]() -> decltype(get(std::declval<Feature&>())) {
    const auto alive = feature.lock();
    return alive ? get(*alive) : nullptr;
  };
}

// What the endurance harness looks at.
void WireLooks(ShellLooks& looks, const std::shared_ptr<ProgramDictation>& dictation,
               const std::shared_ptr<ProgramWindows>& windows, const std::weak_ptr<HoverServices>& hover,
               const std::shared_ptr<SubtitleControl>& subtitles, const std::shared_ptr<HistoryFeature>& history,
               const std::shared_ptr<ShellAccount>& account, const std::shared_ptr<FirstRun>& firstRun) {
  looks.Session = Weakly(std::weak_ptr(dictation), [](ProgramDictation& alive) { return &alive.Session(); });
  looks.Hud = Weakly(std::weak_ptr(windows), [](ProgramWindows& alive) -> DictationHudWindow* {
    return alive.Hud ? alive.Hud->Window() : nullptr;
  });
  looks.HoverPanel = Weakly(hover, [](HoverServices& alive) { return alive.Panel(); });
  looks.Hover = Weakly(hover, [](HoverServices& alive) { return alive.Feature(); });
  looks.Pinned = Weakly(hover, [](HoverServices& alive) { return alive.Pinned(); });
  looks.WordLookup = Weakly(hover, [](HoverServices& alive) { return alive.Lookup(); });
  looks.Subtitles = Weakly(std::weak_ptr(subtitles), [](SubtitleControl& alive) { return alive.Window(); });
  looks.Compact = Weakly(std::weak_ptr(subtitles), [](SubtitleControl& alive) { return alive.Compact(); });
  looks.History = Weakly(std::weak_ptr(history), [](HistoryFeature& alive) { return alive.Window(); });
  looks.SignIn = Weakly(std::weak_ptr(account), [](ShellAccount& alive) { return alive.Login(); });
  looks.Wizard = Weakly(std::weak_ptr(firstRun), [](FirstRun& alive) { return alive.Open(); });
}

}  // namespace

Program::Launch Program::Read(const QStringList& arguments) {
  if (arguments.size() == 1 && IsHelp(arguments[0])) return {Mode::Help, std::nullopt, QString()};
  // A link of the program's scheme that is no reports link starts nothing.
  if (ReportsLink::Mentioned(arguments) && !ReportsLink::FromArguments(arguments)) {
    return {Mode::NothingToDo, std::nullopt, QString()};
  }
  if (ReportsLink::IsPlainLaunch(arguments)) return {Mode::Tray, ReportsLink::FromArguments(arguments), QString()};
  // A switch with a value takes it once: a second one would be left unread.
  QStringList given;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (!TakesValue(arguments[i]) && !EnduranceRun::TakesValue(arguments[i])) continue;
    if (given.contains(arguments[i])) return {Mode::Repeated, std::nullopt, arguments[i]};
    given.append(arguments[i++]);
  }
  bool named = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (TakesValue(argument) || EnduranceRun::TakesValue(argument)) {
      named = named || (argument == QLatin1String("--self-test") && i + 1 < arguments.size());
      ++i;
    } else if (IsHelp(argument)) {
      // The help takes nothing beside it: the first other argument is the one it does not take.
      return {Mode::Unknown, std::nullopt, arguments[i == 0 ? 1 : 0]};
    } else if (!EnduranceRun::Knows(argument)) {
      return {Mode::Unknown, std::nullopt, argument};
    }
  }
  if (const QString refused = EnduranceRun::Refusal(arguments); !refused.isEmpty()) {
    return {Mode::Refused, std::nullopt, refused};
  }
  if (named) return {Mode::Test, std::nullopt, QString()};
  // "--self-test" without a name, "--out" alone, or endurance switches that turn nothing on ask
  // for no test: a plain start.
  return EnduranceRun::Read(arguments).On() ? Launch{Mode::Endurance, std::nullopt, QString()}
                                            : Launch{Mode::Tray, std::nullopt, QString()};
}

QString Program::Why(const QStringList& arguments, Mode mode) {
  // A link that is no reports link ends quietly: a browser may hand over anything of the scheme.
  if (mode == Mode::Tray && !ReportsLink::IsPlainLaunch(arguments)) {
    return QStringLiteral("pelkovox: the switches name no test (--self-test NAME) and turn no endurance run on, "
                          "so this is no self-test; starting the program beside any copy already running.");
  }
  return {};
}

QString Program::Usage() {
  return QStringLiteral(
      "Usage:\n"
      "  pelkovox                            start in the notification area; a copy that already\n"
      "                                      runs shows its settings window instead\n"
      "  pelkovox pelkovox://reports/<number>\n"
      "                                      open the reports board at that report (in the running\n"
      "                                      copy when there is one)\n"
      "  pelkovox --self-test dictation [--out FILE]\n"
      "                                      check that a dictation press starts a dictation, write\n"
      "                                      the report (into FILE, UTF-8) and exit with 0 when\n"
      "                                      every check passed, 1 when one failed, 2 for an\n"
      "                                      unknown test\n"
      "  pelkovox --self-test meeting [--out FILE]\n"
      "                                      record a meeting from both channels for\n"
      "                                      PELKO_SELFTEST_SECONDS seconds (25 when unset) and check\n"
      "                                      that both reached the stored meeting in time order;\n"
      "                                      with PELKO_SELFTEST_SUMMARY set, summarise it too\n"
      "  pelkovox --self-test hotkey [--out FILE]\n"
      "                                      record two combinations into the plain dictation's\n"
      "                                      shortcut through the settings window, then put the\n"
      "                                      settings back\n"
      "  pelkovox --prepare-model [--dir FOLDER] [--out FILE]\n"
      "                                      download and install the speech recognition model\n"
      "  pelkovox --verify-payload [--root FOLDER] [--manifest FILE] [--out FILE]\n"
      "                                      check the installed files against payload.sha256\n"
      "  pelkovox --install-proof [--project AUDIENCE] [--purpose PURPOSE] [--nonce TEXT]\n"
      "           [--seed HEX]               make and check an install proof with the install key\n"
      "  pelkovox --sweep-models [--root FOLDER] [--dry-run]\n"
      "                                      delete the translation model versions a newer one\n"
      "                                      replaced\n"
      "                                      (--install-proof and --sweep-models print at the\n"
      "                                      console only: --out is not read)\n"
      "  pelkovox --uninstall-plan [--out FILE]\n"
      "                                      list every place of user data, its action and size\n"
      "  pelkovox --uninstall [--models keep|remove] [--out FILE]\n"
      "                                      remove the user data; the model folders only with\n"
      "                                      --models remove\n"
      "  pelkovox --hold S [--shot FILE] | --soak N | --hours H [--every M] | --settle MS [--out FILE]\n"
      "                                      endurance runs inside the tray program: keep the\n"
      "                                      overlay on screen S seconds, show and hide it N times,\n"
      "                                      stay alive H hours with a line every M minutes, store\n"
      "                                      a hover settle time (given together, each runs, in\n"
      "                                      that order); then report memory and handles and end\n"
      "  pelkovox --surfaces [--shot BASE] [--lang CODE] [--out FILE]\n"
      "                                      show every overlay surface the core names and report\n"
      "                                      its frames and a snapshot (BASE.<surface>.bmp) 4 s\n"
      "                                      later; the program then keeps running\n"
      "  pelkovox --live S [CHECK] [--clean [--first S] [--gap S] [--frames N]] [--shot BASE]\n"
      "           [--out FILE]               after S seconds, check one window or surface: --matrix,\n"
      "                                      --bare [--steps N], --menu, --hud [--ptt [--translated]\n"
      "                                      | --action ROLE], --hover [--pin], --history, --prompt,\n"
      "                                      --subtitles, --login, --summary-progress, --keys,\n"
      "                                      --settings [--section ID [--tab ID]], --settings-tour;\n"
      "                                      or run one feature: --secretary, --meeting,\n"
      "                                      --refine TEXT, --style NAME, --ask-model [--text TEXT],\n"
      "                                      --summarize [--text TEXT] [--from CODE] [--to CODE];\n"
      "                                      without one the ordinary overlay [--fps] [--second\n"
      "                                      [--gc]]; --clean takes a series of snapshots instead;\n"
      "                                      the program then keeps running (--shot makes the\n"
      "                                      program draw in software)\n"
      "  pelkovox --help                     show this text\n"
      "The maintenance commands (--prepare-model to --uninstall) take an option's value as the next\n"
      "argument or joined with \"=\" (--out=FILE); the self-test and the endurance runs take it only as\n"
      "the next argument (--out FILE); one given last has no value and its default is taken (the\n"
      "report goes to the console), which the program says.\n");
}

int Program::Main(int argc, char** argv) {
  PlatformNoise::Install();
  // The Windows layer is chosen once, before anything of it is used.
  try {
    Win32Backend::Install(Win32Backend::KindFromEnvironment());
  } catch (const std::invalid_argument& failure) {
    Say(QStringLiteral("pelkovox: ") + QString::fromUtf8(failure.what()) + QStringLiteral("; nothing started."));
    return 2;
  }
  // The account's session cookies are kept among the user's protected secrets.
  SessionCookieStore::MakeShared(DpapiSecretStore::OfUser());
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    // A name that is no UTF-8 would come back as another name: refused rather than changed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    arguments.append(utf8(QByteArrayView(argv[i])));
    if (utf8.hasError()) {
      Say(QStringLiteral("pelkovox: argument %1 is not valid UTF-8 and would name another file; nothing started.").arg(i));
      return 2;
    }
  }
  // The installer's commands run before anything of the desktop exists.
  if (const std::optional<int> code = SetupCommands::TryRun(arguments)) return *code;
  const Launch launch = Read(arguments);
  if (const QString why = Why(arguments, launch.LaunchMode); !why.isEmpty()) Say(why);
  // A switch given last has no value: its default is taken, and the user is told, as the
  // maintenance commands tell it.
  if ((launch.LaunchMode == Mode::Test || launch.LaunchMode == Mode::Endurance) &&
      (TakesValue(arguments.last()) || EnduranceRun::TakesValue(arguments.last()))) {
    Say(QStringLiteral("pelkovox: \"%1\" has no value: its default is taken").arg(arguments.last()));
  }
  switch (launch.LaunchMode) {
    case Mode::Help:
      QTextStream(stdout) << Usage();
      return 0;
    case Mode::NothingToDo:
      return 0;
    case Mode::Unknown:
      Say(Refusal(launch.Unknown));
      return 2;
    case Mode::Repeated:
      Say(QStringLiteral("pelkovox: \"%1\" is given twice; give it once.").arg(launch.Unknown));
      return 2;
    case Mode::Refused:
      Say(launch.Unknown);
      return 2;
    case Mode::Test:
      // An unknown test is answered before anything of the program is opened or written.
      SelfTest::Configure(arguments);
      if (!SelfTest::Knows(*SelfTest::TestName())) return SelfTest::RefuseUnknown(*SelfTest::TestName());
      break;
    case Mode::Tray:
    case Mode::Endurance:
      break;
  }
  const RuntimeFolder::Choice runtime = RuntimeFolder::Settle();
  if (!runtime.Problem.isEmpty()) {
    // Without any runtime folder the claim of the user's own start refuses it and says why.
    const bool claimRefuses = runtime.Path.isEmpty() && launch.LaunchMode == Mode::Tray && ReportsLink::IsPlainLaunch(arguments);
    if (!claimRefuses) Say(QStringLiteral("pelkovox: ") + runtime.Problem + QLatin1Char('.'));
    AppLog::Note(QStringLiteral("папка выполнения: ") + runtime.Problem);
  }
  if (const std::optional<QString> cannotDraw =
          DisplayChoice::Settle(launch.LaunchMode != Mode::Test && launch.LaunchMode != Mode::Endurance)) {
    Say(*cannotDraw);
    return 1;
  }

  // Asked before any store of this run can write to the data folder.
  InstallationHistory::HasExistingData();
  // A self-test or an endurance run without its data folder would measure a program that keeps
  // nothing: it is not started.
  if ((launch.LaunchMode == Mode::Test || launch.LaunchMode == Mode::Endurance) && !QDir().mkpath(AppFolders::Root())) {
    Say(QStringLiteral("pelkovox: the data folder %1 is no folder and cannot be made one; nothing was started.")
            .arg(AppFolders::Root()));
    return 1;
  }
  // A data folder that cannot be made (a read-only home, a file in its place) or takes no file (a
  // full disk) still starts the program, whose start-up problems window says that nothing is kept:
  // a start from the desktop shows no standard error. A start from a terminal reads it here too.
  if (!AppFolders::RootTakesFiles()) {
    Say(QStringLiteral("pelkovox: the data folder %1 cannot be written; nothing of this run is kept.").arg(AppFolders::Root()));
  }
  if (launch.LaunchMode == Mode::Test) {
    if (const QString failure = SelfTest::OpenOut(); !failure.isEmpty()) {
      Say(failure);
      return 1;
    }
    return StartDesktop(argv, arguments, nullptr);
  }
  if (launch.LaunchMode == Mode::Endurance) {
    if (const QString failure = EnduranceRun::Configure(arguments); !failure.isEmpty()) {
      Say(failure);
      return 1;
    }
    return StartDesktop(argv, arguments, nullptr);
  }
  // Only a launch without arguments, or with one reports link, is the user's own start of the
  // program: any other runs beside a running copy, unclaimed and without the hang watchdog.
  if (!ReportsLink::IsPlainLaunch(arguments)) return StartDesktop(argv, arguments, nullptr);

  // A copy that a restart started waits for the old copy to let go of the claim; its own children
  // are ordinary launches again.
  const bool restarted = qEnvironmentVariableIsSet(SingleInstance::RestartVariable);
  qunsetenv(SingleInstance::RestartVariable);
  std::unique_ptr<SingleInstance> claim;
  try {
    claim = SingleInstance::Claim(SingleInstance::DefaultName, launch.Report,
                                  restarted ? SingleInstance::RestartWait : std::chrono::milliseconds(0));
  } catch (const std::runtime_error& failure) {
    Say(QString::fromUtf8(failure.what()));
    AppLog::Note(QStringLiteral("единственный экземпляр: ") + QString::fromUtf8(failure.what()));
    return 1;
  }
  if (!claim) return 0;
  int result = 0;
  try {
    result = StartDesktop(argv, arguments, claim.get());
  } catch (...) {
    claim->Dispose();
    throw;
  }
  claim->Dispose();
  return result;
}

int Program::StartDesktop(char** argv, const QStringList& arguments, SingleInstance* claim) {
  // Snapshots must see what the window draws, which only the software renderer guarantees.
  if (arguments.contains(QStringLiteral("--shot"))) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // The toolkit sees the program's path alone: the arguments are the program's.
  int toolkitArgc = 1;
  PelkoApp application(toolkitArgc, argv, arguments, claim);
  // The tray's quit and SIGTERM end the loop through the shell's own close, which knows no verdict.
  const int code = application.exec();
  const int verdict = code != 0 ? code : application.Verdict();
  // An endurance report that lost a line fails the run, whatever the run found.
  if (const QString lost = EnduranceRun::CloseReport(); !lost.isEmpty()) {
    Say(lost);
    return verdict != 0 ? verdict : 1;
  }
  return verdict;
}

ShellFeatures Program::Features(const QStringList& arguments, const std::unique_ptr<AppShell>& shell) {
  ShellFeatures features;
  features.Usage = std::make_shared<UsageCounters>([](const QString& line) { AppLog::Note(line); }, UsageWindowStore(),
                                                   UsageConsentStore(), nullptr, !SelfTest::TestName().has_value());
  auto dictation = std::make_shared<ProgramDictation>(WindowRecognitionPreparation::Factory());
  features.Dictation = dictation;
  auto windows = std::make_shared<ProgramWindows>();
  features.Windows = windows;
  const SharedStrings strings(AppShell::InterfaceStrings());
  features.Texts = strings;
  // Before anything reads the translation languages or the subtitles' look.
  FirstRun::SeedLanguageDefaults(strings.Current().get_Language());
  LocalJudge::Wiring judging =
      LocalJudge::Installed(std::make_shared<LanguageModel>(), [strings] { return strings.Current().get_Language(); });
  judging.Repairs = [answers = &dictation->Answers()] { return answers->ImprovesDictation(); };
  judging.ActiveTerms = [answers = &dictation->Answers()] { return DictationTerms::ActiveTermsOf(*answers); };
  auto judge = std::make_shared<LocalJudge>(std::move(judging));
  QObject::connect(&dictation->Session(), &DictationSession::Changed, &dictation->Session(),
                   [judge](DictationSession::State state) { judge->PrewarmFor(state); });
  auto services = std::make_shared<ProgramServices>(std::make_shared<DictationTranslator>(), judge);
  features.Services = services;
  ShellHudChoices choices = ShellHudChoices::Stored();
  SubtitleControl::WireInto(features, *dictation, strings, services->Translator(), choices);
  MeetingControl::Wiring meeting;
  meeting.Model = services->Model();
  meeting.Notify = [&shell](const QString& title, const QString& text) {
    if (shell) shell->Notify(title, text);
  };
  meeting.Dispatch = [&shell](const QString& action) {
    if (shell) shell->OnAction(action);
  };
  meeting.OpenHistory = [&shell](const QString& id, const QString& part) {
    if (shell) shell->OpenHistory(id, part);
  };
  // The first run is wired below, over the windows the meetings wrap; no call is offered while
  // its wizard is open.
  const auto firstRunSlot = std::make_shared<std::weak_ptr<FirstRun>>();
  meeting.WizardOpen = [firstRunSlot] {
    const std::shared_ptr<FirstRun> firstRun = firstRunSlot->lock();
    return firstRun && firstRun->Open() != nullptr;
  };
  // The history feature is wired below, after the meetings whose summaries it asks for.
  const auto historyFeature = std::make_shared<std::weak_ptr<HistoryFeature>>();
  meeting.PlaceHistoryBeside = [historyFeature](const QRect& beside) {
    const std::shared_ptr<HistoryFeature> feature = historyFeature->lock();
    if (feature && feature->Window() != nullptr) feature->Window()->PlaceBeside(beside);
  };
  const auto subtitles = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  subtitles->Notify = meeting.Notify;
  MeetingSubtitles::ShareTranslation(meeting, subtitles);
  const std::shared_ptr<MeetingControl> meetingControl =
      MeetingControl::WireInto(features, *dictation, strings, std::move(meeting));
  MeetingSubtitles::Join(*meetingControl, *subtitles);
  // A meeting or subtitles listen live: their own phrase timing, and other sound is left as it is.
  dictation->Answers().LiveRecognition = [meetings = std::weak_ptr(meetingControl), live = std::weak_ptr(subtitles)] {
    const auto meeting = meetings.lock();
    const auto shown = live.lock();
    return (meeting && meeting->Running()) || (shown && shown->Exists());
  };
  // A choice in the subtitles' popover draws an open settings window again where it stands when it
  // shows the subtitle choices; it neither opens nor raises it, so the popover keeps the activation
  // and stays open.
  subtitles->RefreshSettingsSection = [&shell] {
    ShellSettingsWindow* settings = shell ? shell->SettingsWindow() : nullptr;
    const QString recording = QStringLiteral("recording");
    if (settings != nullptr && settings->CurrentSection() == recording) settings->Show(recording);
  };
  const std::weak_ptr<MeetingControl> summarizing = meetingControl;
  const std::shared_ptr<HistoryFeature> history = HistoryFeature::WireInto(
      features,
      [summarizing](const QString& id, const QString& language) {
        if (const auto control = summarizing.lock()) control->Summaries()->SummarizeRecord(id, language);
      },
      [&shell](const QString& title, const QString& text) {
        if (shell) shell->Notify(title, text);
      });
  QObject::connect(meetingControl->Summaries(), &MeetingSummaryFlow::Summarized, history.get(),
                   &HistoryFeature::MeetingSummarized);
  history->RecordingMeeting = [summarizing] {
    const auto control = summarizing.lock();
    return control ? control->MeetingRecordId() : QString();
  };
  QObject::connect(meetingControl.get(), &MeetingControl::MeetingClosed, history.get(), &HistoryFeature::MeetingClosed);
  *historyFeature = history;
  FirstRun::Hooks firstRunHooks;
  firstRunHooks.RelanguageEverything = [&shell] {
    if (shell) shell->RelanguageEverything();
  };
  firstRunHooks.Restart = [&shell] {
    if (shell) shell->RestartApplication();
  };
  firstRunHooks.Wizard = FirstRun::WizardHooks(
      dictation, [&shell](const QString& role) { return shell ? shell->Shortcut(role) : QString(); });
  firstRunHooks.Wizard->TakenShortcutFor = [&shell](const QString& role) {
    return shell ? shell->TakenShortcut(role) : QString();
  };
  firstRunHooks.Wizard->OpenHistory = [&shell] {
    if (shell) shell->OpenHistory(QString(), QString());
  };
  firstRunHooks.Ended = [weak = std::weak_ptr(services)] {
    if (const auto alive = weak.lock()) alive->ReconcileRecognitionTier();
  };
  const std::shared_ptr<FirstRun> firstRun = FirstRun::WireInto(features, std::move(firstRunHooks));
  *firstRunSlot = firstRun;
  // Wired over the first run, whose open wizard keeps the start-up problems shut.
  StartupProblemsFeature::WireInto(
      features, !arguments.isEmpty(), [&shell]() -> const ShellHotkeys* { return shell ? &shell->Combos() : nullptr; },
      [&shell](const StartupSettingsPlace& place) {
        if (shell) shell->OpenSettingsSection(place.Section, place.Tab);
      });
  ShellAccount::Wiring accounting;
  accounting.Texts = &AppShell::InterfaceStrings;
  accounting.OpenSitePage = [&shell](const QString& page) {
    if (shell) shell->OpenSitePage(page);
  };
  accounting.AccountChanged = [&shell] {
    if (shell) shell->HuntAccountChanged();
  };
  accounting.RefreshMenu = [&shell] {
    if (shell) shell->RefreshMenu();
  };
  const std::shared_ptr<ShellAccount> account = ShellAccount::WireInto(features, firstRun, std::move(accounting));
  WhatsNewControl::Wiring whatsNew;
  whatsNew.PlainLaunch = arguments.isEmpty();
  whatsNew.Combos = [&shell]() -> ShellHotkeys* { return shell ? &shell->Combos() : nullptr; };
  // The paste-last lesson takes the action while its practice field has the focus.
  WhatsNewWindows::Demonstrations demonstrations;
  demonstrations.TakesPasteLast = [](bool fromMenu) {
    return DemoPasteLastGate::HandleIfFocused(fromMenu ? DemoPasteLastSource::Menu : DemoPasteLastSource::Hotkey);
  };
  demonstrations.OpenSettings = [&shell](const QString& section) {
    if (shell) shell->OpenSettingsSection(section);
  };
  WhatsNewWindows::WireInto(features, std::move(whatsNew), std::move(demonstrations));
  try {
    ChosenTranslationLanguages::Wiring languages;
    // An open model is closed before its files are deleted.
    const std::weak_ptr<DictationTranslator> translator = services->Translator();
    languages.OnModelRemoved = [translator](const QString& id) {
      if (const auto open = translator.lock()) open->ReleaseModel(id);
    };
    const auto chosen = std::make_shared<ChosenTranslationLanguages>(std::move(languages));
    choices.LanguagesModel = chosen;
    subtitles->Languages = chosen;
    firstRun->Languages = chosen;
  } catch (const CoreRefusedException& refusal) {
    AppLog::Note(QStringLiteral("языки перевода: ") + refusal.LogMessage());
  } catch (const StoreException& failure) {
    // A settings file the languages are read from that cannot be read: the program runs without
    // the languages model, as when the core refuses it, and leaves the file as it is.
    AppLog::Note(QStringLiteral("языки перевода: ") + QString::fromUtf8(failure.what()));
  }
  VoicePrompt::Wiring prompting;
  prompting.Session = &dictation->Session();
  prompting.Model = services->Model();
  // The windows hold the HUD, whose mode choice holds this prompt: the prompt reaches the windows
  // weakly, or the three would keep one another alive past the program.
  prompting.ShowHud = [weak = std::weak_ptr<ProgramWindows>(windows)] {
    const auto windows = weak.lock();
    if (!windows || !windows->Hud) return;
    windows->Hud->Make();
    windows->Hud->ShowPlaced();
  };
  prompting.HudView = [weak = std::weak_ptr<ProgramWindows>(windows)]() -> DictationHudView* {
    const auto windows = weak.lock();
    return windows && windows->Hud && windows->Hud->Window() ? &windows->Hud->Window()->View() : nullptr;
  };
  services->Prompt = std::make_shared<VoicePrompt>(strings, std::move(prompting));
  choices.SwitchMode = [prompt = services->Prompt](const QString& mode) { prompt->SwitchMode(mode); };
  windows->Hud = ProgramSecretary::WireInto(features, *dictation, shell, strings, choices,
                                            [translator = services->Translator()](const QString& piece, const QString& target,
                                                                                  const QStringList& languages) {
                                              DictationTranslator::Outcome outcome;
                                              const QString text = translator->Translate(piece, target, languages, outcome);
                                              return std::pair(text, outcome.Message.isEmpty() ? outcome.Reason : outcome.Message);
                                            });
  WirePolish(*dictation, features, *services, strings, choices, windows->Hud);
  const std::function<QString()> role = [&shell] { return shell ? shell->DictationRole() : QString(); };
  const auto kept = std::make_shared<LastDictationKeeper>();
  dictation->SetFeedback(DictationFeedback::ForProgram(
      dictation->Session(), features, strings, windows->Hud, role,
      UsageCounting::OptionsOfRun(role, choices.StoredTarget, choices.SpokenLanguages),
      [&shell](const QString& key, double value) {
        if (shell) shell->DictationFieldChangedOutside(key, value);
      },
      kept, [&shell](const QString& text) {
        if (shell) shell->Notify(QString(), text);
      }));
  // A HUD made again in a new interface language shows what the one before it showed; weakly, as
  // the feedback holds the HUD.
  windows->Hud->Remade = [weak = std::weak_ptr(dictation)] {
    const auto alive = weak.lock();
    if (DictationFeedback* feedback = alive ? alive->Feedback() : nullptr) feedback->ShowAgain();
  };
  // What the user removed for good is reachable neither from the paste-last action nor the report.
  history->AllCleared = [dictation, kept] {
    dictation->ForgetLastInserted();
    kept->Clear();
  };
  // The smart keyboard asks whether it is busy on its own thread, at the moment a word ends: the
  // session's state and the secretary's presence are both read as they are then.
  SmartKeyboardServices::WireInto(
      features, {[&shell]() -> ShellHotkeys* { return shell ? &shell->Combos() : nullptr; },
                 [dictation, secretary = features.Secretary] {
                   return dictation->State() != DictationSession::State::Idle || secretary->Exists();
                 },
                 [judge] { return judge->JudgeModel(); }, features.Usage,
                 [&shell](const QString& title, const QString& text) {
                   if (shell) shell->Notify(title, text);
                 }});
  const auto keyboard = std::dynamic_pointer_cast<SmartKeyboardServices>(features.Services);
  // A self-test or an endurance run is not asked about model updates; a tray program is, however
  // it was started.
  if (Read(arguments).LaunchMode == Mode::Tray) {
    RecognitionModelInstaller& installer = RecognitionModelInstaller::Shared();
    // The shell's busy state for model changes, on the UI thread: while it is gone or disposed, the
    // first-run wizard is open, subtitles run, a meeting is recorded or a dictation is under way.
    const std::function<bool()> modelUpdateBusy = [&shell, dictation, firstRun, meetings = features.Meetings,
                                                   subtitles = features.Subtitles] {
      return !shell || shell->IsDisposed() || firstRun->Open() != nullptr || meetings->Running() ||
             subtitles->Exists() || dictation->State() != DictationSession::State::Idle;
    };
    ModelUpdateWatch::Wiring updating = ModelUpdateWatch::Over(installer, strings);
    updating.Busy = modelUpdateBusy;
    updating.ForgetRecognizer = [dictation] { dictation->ForgetRecognizer(); };
    updating.Redraw = [&shell] {
      if (shell && shell->SettingsWindow() != nullptr) shell->SettingsWindow()->RefreshModelUpdate();
    };
    services->Updates = std::make_shared<ModelUpdateWatch>(std::move(updating));
    RecognitionTierWatch::Wiring tiering;
    tiering.Busy = modelUpdateBusy;
    tiering.ForgetRecognizer = [dictation] { return dictation->ForgetRecognizer(); };
    services->Tiers = std::make_shared<RecognitionTierWatch>(installer, std::move(tiering));
    SelfUpdateWatch::Wiring selfUpdating = SelfUpdateWatch::Over(AppUpdater::Shared(), strings);
    // An installation under way counts as a model update in progress too.
    selfUpdating.ModelUpdateBusy = [modelUpdateBusy, &installer] { return modelUpdateBusy() || installer.IsRunning(); };
    selfUpdating.AsksToClose = [&shell] {
      if (shell) Q_EMIT shell->SystemAsksToClose();
    };
    selfUpdating.Redraw = [&shell] {
      if (shell && shell->SettingsWindow() != nullptr) shell->SettingsWindow()->RefreshSelfUpdate();
    };
    services->SelfUpdates = std::make_shared<SelfUpdateWatch>(std::move(selfUpdating));
  }
  UsageServices::WireInto(features, features.Usage);
  // Every insertion the program makes ends the smart keyboard's undo there.
  const std::function<void()> inserted = [&shell] {
    if (shell) shell->ExternalInsertHappened();
  };
  QObject::connect(&dictation->Session(), &DictationSession::ExternalInsertCompleted, &dictation->Session(), inserted);
  HoverServices::WireInto(features, strings,
                          {services->Translator(), choices.LanguagesModel, nullptr, services->Model(),
                           UsageCounting::Hover(features.Usage), inserted, [&shell](const QString& title, const QString& text) {
                             if (shell) shell->Notify(title, text);
                           }});
  // Taken before the reports wrap the services.
  const std::weak_ptr<HoverServices> hover = std::dynamic_pointer_cast<HoverServices>(features.Services);
  features.MakeSettingsWindow = [languages = choices.LanguagesModel](const Strings& texts, const QString& section) {
    SettingsWindow::Places places = SettingsWindow::ProgramPlaces();
    places.Languages = languages;
    places.ResetSettings = [] { return SettingsMaintenance().ResetToDefaults(); };
    return std::make_unique<SettingsWindow>(texts, section, std::move(places));
  };
  ReportsWiring::WireInto(features, {&AppShell::InterfaceStrings, {},
                                     [&shell](const QString& section, const QString& block) {
                                       if (!shell) return;
                                       shell->OpenSettingsSection(section);
                                       if (auto* settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow())) {
                                         settings->Reveal(section, block);
                                       }
                                     },
                                     [](const QUrl& address) { GoogleAccountFlow::OpenBrowser(address); },
                                     [keyboard]() -> std::optional<std::shared_future<QString>> {
                                       SmartKeyboardController* controller = keyboard ? keyboard->Controller() : nullptr;
                                       if (!controller) return std::nullopt;
                                       return controller->RequestReportDraft().share();
                                     },
                                     {},
                                     [dictation](const QString& text, int milliseconds) {
                                       if (DictationFeedback* feedback = dictation->Feedback()) feedback->Flash(text, milliseconds);
                                     },
                                     kept,
                                     [&shell] {
                                       if (shell && !shell->IsDisposed()) shell->RefreshMenu();
                                     },
                                     [keyboard] { return keyboard && keyboard->SmartKeyboardOffered(); },
                                     [keyboard] {
                                       if (SmartKeyboardController* controller = keyboard ? keyboard->Controller() : nullptr) {
                                         controller->RequestForgetLastFix();
                                       }
                                     }});
  // The subtitles window's look-up button opens the hover services' word look-up.
  subtitles->OpenWordLookup = [hover] {
    if (const auto alive = hover.lock()) alive->OpenWordLookup();
  };
  WireLooks(features.Looks, dictation, windows, hover, subtitles, history, account, firstRun);
  return features;
}
