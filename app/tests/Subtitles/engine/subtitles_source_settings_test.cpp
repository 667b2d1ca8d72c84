// The subtitles' source against the subtitles that hear it, from the program's start on the desk
// with the toy recogniser, "USB Mic" as the default microphone and a player whose sound plays on
// the speakers: chosen in the subtitles window's source menu while they run, from there while the
// settings window is open, and put back by "Reset all settings" while they run or are idle. Each
// row changes the source its way and then runs one subtitles session: it hears the stored source
// and names it, and a session under way when the source changed keeps what it heard.
#include "Shell/Settings/started_program_rig.h"

#include <QtWidgets/QMenu>

#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Shell/Subtitles/SubtitleControl.h"
#include "Speech/engine/speech_fixtures.h"
#include "Subtitles/Windows/SubtitlesWindow.h"

namespace subtitles_source_settings_test {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

enum class Heard {
  DefaultMicrophone,  // "USB Mic", as the system's microphone: no source chosen
  ChosenMicrophone,   // "USB Mic", chosen in the menu
  Player,
};

class SubtitlesSourceRig : public settings_reset_rig::StartedProgramRig {
 protected:
  void SetUp() override {
    StartedProgramRig::SetUp();
    Keep("transcripts.json");
    QFile::remove(AppFolders::InRoot(u"transcripts.json"_s));
    // Lines shown with their originals, of English into English: what a row hears shows whatever
    // target an earlier program's start left among the translation languages.
    Json look = Json::parse(CoreBridge::SubtitleAppearanceDefault().toStdString());
    look["languageMode"] = "both";
    look["translationTarget"] = "en";
    SubtitleAppearanceStore().Save(QString::fromStdString(look.dump()));
    microphone_ = driver.AddMicrophone(u"USB Mic");
    driver.SetDefault(microphone_);
    speakers_ = driver.AddSpeakers(u"Speakers");
    driver.SetDefault(speakers_);
    player_ = driver.LaunchApp({.image = u"D:\\Player.exe", .title = u"Player"});
    Play(Heard::DefaultMicrophone);  // the player plays, silence for now, so the source menu offers it
    model_.Install();
  }
  void TearDown() override {
    if (subtitles_ && subtitles_->Exists()) shell->OnAction(u"subtitlesToggle"_s);
    if (subtitles_) EventsUntil([&] { return subtitles_->PendingStops() == 0; });
    subtitles_.reset();
    StartedProgramRig::TearDown();
  }

 public:
  void StartProgram() {
    StartedProgramRig::StartProgram();
    subtitles_ = std::static_pointer_cast<SubtitleControl>(features.Subtitles);
  }
  // Subtitles from the tray, once they have heard a line of what `heard` says.
  void StartSubtitlesHearing(Heard heard) {
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_TRUE(subtitles_->Exists()) << Log().toStdString();
    ASSERT_NO_FATAL_FAILURE(HearALineFrom(heard));
  }
  // A few seconds of speech from one source while the other stays silent; the player keeps playing
  // after them, as a video between its lines does.
  void Play(Heard heard) {
    std::vector<float> speech = ReadWav(QStringLiteral(PELKO_DICTATION_AUDIO));
    speech.resize(std::min<std::size_t>(speech.size(), 3 * 16000));
    std::vector<float> played(60 * 16000, 0.0F);
    if (heard == Heard::Player) played.insert(played.begin(), speech.begin(), speech.end());
    driver.StopApp(player_.pid);
    driver.PlayFromApp(player_.pid, speakers_, played);
    if (heard != Heard::Player) driver.Speak(microphone_, speech);
  }
  void HearALineFrom(Heard heard) {
    const int before = Shown();
    Play(heard);
    ASSERT_TRUE(EventsUntil([&] { return Shown() > before; })) << "no line of the " << Named(heard).toStdString() << "\n"
                                                               << Log().toStdString();
  }
  void StopSubtitles() {
    shell->OnAction(u"subtitlesToggle"_s);
    ASSERT_NO_FATAL_FAILURE(WaitUntilStopped());
  }
  // The stopped session's words are in the history.
  void WaitUntilStopped() {
    ASSERT_TRUE(EventsUntil([&] { return !subtitles_->Exists() && subtitles_->PendingStops() == 0; })) << Log().toStdString();
  }
  void OpenTheSettingsWindow() { ASSERT_NO_FATAL_FAILURE(Open(u"recording"_s)); }
  bool SettingsWindowOpen() const { return shell->SettingsWindow() != nullptr; }
  // The source picked in the menu of the subtitles window's source button.
  void ChooseInTheWindow(const QString& name) {
    ASSERT_NE(subtitles_->Window(), nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(subtitles_->Window(), "OnSource"));
    QMenu* menu = subtitles_->SourceMenu();
    ASSERT_NE(menu, nullptr);
    QStringList offered;
    for (QAction* action : menu->actions()) {
      offered << action->text();
      if (action->isEnabled() && action->text().startsWith(name)) return action->trigger();
    }
    FAIL() << name.toStdString() << " is not offered: " << offered.join(u" | "_s).toStdString();
  }
  void ChooseThePlayer() { ASSERT_NO_FATAL_FAILURE(ChooseInTheWindow(u"Player"_s)); }
  void ChooseTheMicrophone() { ASSERT_NO_FATAL_FAILURE(ChooseInTheWindow(u"USB Mic"_s)); }
  void ChooseNoMicrophone() { ASSERT_NO_FATAL_FAILURE(ChooseInTheWindow(Texts("menu.noMicrophone"))); }
  // Subtitles of the player's sound: chosen in the window of a run, which then hears it.
  void ChooseThePlayerInARun() {
    ASSERT_NO_FATAL_FAILURE(StartSubtitlesHearing(Heard::DefaultMicrophone));
    ASSERT_NO_FATAL_FAILURE(ChooseThePlayer());
    ASSERT_NO_FATAL_FAILURE(HearALineFrom(Heard::Player));
  }
  // A session's name of the source: the player by its name, the default microphone as the
  // microphone.
  static QString Named(Heard heard) {
    switch (heard) {
      case Heard::DefaultMicrophone: return Texts("permissions.microphone.label");
      case Heard::ChosenMicrophone: return u"USB Mic"_s;
      case Heard::Player: return u"Player"_s;
    }
    return {};
  }
  QString WindowsSource() const {
    QQuickItem* root = subtitles_->Window() ? subtitles_->Window()->Element(u"Root"_s) : nullptr;
    return root ? root->property("sourceName").toString() : QString();
  }
  // The sources the history names, newest first, of the sessions that kept lines.
  static QStringList HistoriesSources() {
    QStringList names;
    for (const QString& entry : TranscriptStore().Load()) {
      const Json record = Json::parse(entry.toStdString(), nullptr, false);
      if (!record.value("lines", Json::array()).empty()) names << QString::fromStdString(record.value("sourceName", ""));
    }
    return names;
  }

 private:
  static QString Texts(const char* key) { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  int Shown() const { return subtitles_->Window() ? subtitles_->Window()->LineCount() : 0; }

  std::u16string microphone_;
  std::u16string speakers_;
  desk::App player_;
  ToyModelFolder model_;
  std::shared_ptr<SubtitleControl> subtitles_;
};

struct SourceRow {
  const char* name;
  std::function<void(SubtitlesSourceRig&)> change;
  Heard nextHears;                 // the source the next subtitles hear and name
  std::vector<Heard> keptBefore;   // the sources the sessions before the next one started on, newest first
};

void PrintTo(const SourceRow& row, std::ostream* out) { *out << row.name; }

const SourceRow kRows[] = {
    // The session under way moves onto the player and keeps the name it started with; what it heard
    // of the microphone stays in it.
    {"ThePlayerChosenInTheSubtitlesWindowWhileTheyRun",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.ChooseThePlayerInARun());
       rig.StopSubtitles();
     },
     Heard::Player, {Heard::DefaultMicrophone}},
    {"TheMicrophoneChosenInTheSubtitlesWindowWhileTheyRunOnThePlayer",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.ChooseThePlayerInARun());
       ASSERT_NO_FATAL_FAILURE(rig.ChooseTheMicrophone());
       ASSERT_NO_FATAL_FAILURE(rig.HearALineFrom(Heard::ChosenMicrophone));
       rig.StopSubtitles();
     },
     Heard::ChosenMicrophone, {Heard::DefaultMicrophone}},
    // Listening to none stops the subtitles; the next listen to the system's microphone again.
    {"NoMicrophoneChosenInTheSubtitlesWindowWhileTheyRun",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.StartSubtitlesHearing(Heard::DefaultMicrophone));
       ASSERT_NO_FATAL_FAILURE(rig.ChooseNoMicrophone());
       rig.WaitUntilStopped();
     },
     Heard::DefaultMicrophone, {Heard::DefaultMicrophone}},
    {"ThePlayerChosenInTheSubtitlesWindowWhileTheSettingsWindowIsOpen",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.OpenTheSettingsWindow());
       ASSERT_NO_FATAL_FAILURE(rig.ChooseThePlayerInARun());
       rig.StopSubtitles();
       EXPECT_TRUE(rig.SettingsWindowOpen());
     },
     Heard::Player, {Heard::DefaultMicrophone}},
    {"ThePlayerChosenComesBackToTheMicrophoneWithResetAllSettingsWhileIdle",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.ChooseThePlayerInARun());
       ASSERT_NO_FATAL_FAILURE(rig.StopSubtitles());
       rig.ResetAllSettings();
     },
     Heard::DefaultMicrophone, {Heard::DefaultMicrophone}},
    // The session under way finishes on the player; only the next one is back on the microphone.
    {"ResetAllSettingsWhileSubtitlesRunOnThePlayer",
     [](SubtitlesSourceRig& rig) {
       ASSERT_NO_FATAL_FAILURE(rig.ChooseThePlayerInARun());
       ASSERT_NO_FATAL_FAILURE(rig.ResetAllSettings());
       ASSERT_NO_FATAL_FAILURE(rig.HearALineFrom(Heard::Player));
       EXPECT_EQ(rig.WindowsSource(), u"Player"_s);
       rig.StopSubtitles();
     },
     Heard::DefaultMicrophone, {Heard::DefaultMicrophone}},
};

class SubtitlesSourceAgainstItsSubtitles : public SubtitlesSourceRig, public testing::WithParamInterface<SourceRow> {};

TEST_P(SubtitlesSourceAgainstItsSubtitles, TheNextSubtitlesHearTheStoredSource) {
  const SourceRow& row = GetParam();
  StartProgram();
  ASSERT_NO_FATAL_FAILURE(row.change(*this));
  if (HasFatalFailure()) return;
  QStringList kept;
  for (const Heard before : row.keptBefore) kept << Named(before);
  ASSERT_EQ(HistoriesSources(), kept) << "what the sessions before heard is in the history";
  ASSERT_NO_FATAL_FAILURE(StartSubtitlesHearing(row.nextHears));
  EXPECT_EQ(WindowsSource(), Named(row.nextHears));
  ASSERT_NO_FATAL_FAILURE(StopSubtitles());
  kept.prepend(Named(row.nextHears));
  EXPECT_EQ(HistoriesSources(), kept);
}

INSTANTIATE_TEST_SUITE_P(Rows, SubtitlesSourceAgainstItsSubtitles, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<SourceRow>& info) { return std::string(info.param.name); });

}  // namespace subtitles_source_settings_test
