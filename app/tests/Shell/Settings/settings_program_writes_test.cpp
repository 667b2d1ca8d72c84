// The settings window as the program opens it: what its switches, sliders and lists store, and a
// settings folder that cannot be written, which leaves the stored files as they were and says so in
// the log.
#include "settings_program_fixture.h"

#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"

namespace settings_program_writes {

using namespace Qt::StringLiterals;
using nlohmann::json;


class SettingsProgramWritesTest : public settings_program_fixture::SettingsProgramFixture {};

// Each control stores its setting in its file; with the settings folder read-only the file keeps
// every byte, the log names it, and the same change made again once the folder can be written is
// stored.
TEST_F(SettingsProgramWritesTest, EachControlStoresItsSettingAndAFolderThatCannotBeWrittenKeepsTheFile) {
  struct Case {
    const char* name;
    QString section;
    std::optional<QString> tab;
    QString kind;
    const char* label;  // the control's name or key; a text key when `named`
    bool named;
    QVariant before;  // what the user had set
    QVariant value;   // the change
    const char* file;
    const char* key;
    json stored;
  };
  const Case cases[] = {
      {"term repairs", u"dictation"_s, u"plain"_s, u"switch"_s, "settings.dictation.improve", true, true, false,
       "dictation-settings.json", "repairsRecognisedText", false},
      {"only the current phrase", u"recording"_s, u"general"_s, u"switch"_s, "settings.subtitles.onlyCurrentPhrase", true,
       true, false, "subtitles.json", "autoCleanup", false},
      {"hover on", u"translation"_s, std::nullopt, u"switch"_s, "settings.hover.toggleLabel", true, false, true,
       "hover-settings.json", "isEnabled", true},
      {"hover translation improved", u"translation"_s, std::nullopt, u"switch"_s, "hover.aiImprove", true, false, true,
       "hover-settings.json", "improveTranslationWithAI", true},
      {"hover delay, whole milliseconds", u"translation"_s, std::nullopt, u"number"_s, "settleMilliseconds", false, 400.0,
       650.7, "hover-settings.json", "settleMilliseconds", 650},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.section, c.tab));
    const QString label = c.named ? Text(c.label) : QString::fromLatin1(c.label);
    const QString path = AppFolders::InRoot(QString::fromLatin1(c.file));
    ASSERT_NO_FATAL_FAILURE(Act(Control(c.kind, label), c.before));
    const QByteArray kept = ReadBytes(path);
    ASSERT_TRUE(Stored(c.file).is_object()) << kept.toStdString();
    {
      const ReadOnlyFolder folder(AppFolders::Root());
      ASSERT_NO_FATAL_FAILURE(Act(Control(c.kind, label), c.value));
    }
    EXPECT_EQ(ReadBytes(path), kept) << "nothing of the file is lost or replaced";
    const QStringList told = AppLog::Snapshot().filter(u"настройки: "_s).filter(QString::fromLatin1(c.file));
    EXPECT_EQ(told.size(), 1) << Log().toStdString();

    ASSERT_NO_FATAL_FAILURE(Act(Control(c.kind, label), c.value));
    EXPECT_EQ(Stored(c.file).value(c.key, json()), c.stored);
    AppLog::StartFresh();
    AppLog::Note(u"проверка настроек"_s);
  }
}


// Hover translation turned off by the tray and a direction the hover panel stored: the open window
// shows hover off, and its next hover writes (the delay slider and improvement switch it drew
// before) keep both; so does its next dictation write keep a value the HUD stored.
TEST_F(SettingsProgramWritesTest, TheWindowsNextWriteKeepsWhatTheTrayAndTheHoverPanelStored) {
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  const QString toggle = Text("settings.hover.toggleLabel");
  ASSERT_EQ(Control(u"switch"_s, toggle).value(u"on"_s), true);
  const QVariantMap delay = Control(u"number"_s, u"settleMilliseconds"_s);
  const QVariantMap improve = Control(u"switch"_s, Text("hover.aiImprove"));
  shell->OnAction(u"hoverToggle"_s);
  ASSERT_EQ(Stored("hover-settings.json").value("isEnabled", true), false);
  json hover = Stored("hover-settings.json");
  hover["direction"] = {{"from", "uk"}, {"to", "en"}};
  HoverSettingsStore().Save(QString::fromStdString(hover.dump()));
  EXPECT_EQ(Control(u"switch"_s, toggle).value(u"on"_s), false) << "the card is drawn again";

  ASSERT_NO_FATAL_FAILURE(Act(delay, 600.0));
  ASSERT_NO_FATAL_FAILURE(Act(improve, true));
  const json stored = Stored("hover-settings.json");
  EXPECT_EQ(stored.value("settleMilliseconds", 0), 600) << stored.dump();
  EXPECT_EQ(stored.value("improveTranslationWithAI", false), true) << stored.dump();
  EXPECT_EQ(stored.value("isEnabled", true), false) << stored.dump();
  EXPECT_EQ(stored.value("direction", json()), json({{"from", "uk"}, {"to", "en"}})) << stored.dump();

  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  json dictation = json::parse(DictationSettingsStore().Load().toStdString());
  const json drawn = dictation.value("hudWidth", json());
  dictation["hudWidth"] = 640;
  DictationSettingsStore().Save(QString::fromStdString(dictation.dump()));
  const json dragged = Stored("dictation-settings.json").value("hudWidth", json());
  ASSERT_NE(dragged, drawn);
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("settings.dictation.improve")), false));
  EXPECT_EQ(Stored("dictation-settings.json").value("hudWidth", json()), dragged) << Stored("dictation-settings.json").dump();
}

// A hover settings file that cannot be read is drawn as the defaults and never written over by
// them: each touch of the hover card is refused and told, and once the file can be read again the
// next touch changes only what it touched.
TEST_F(SettingsProgramWritesTest, AnUnreadableHoverFileIsNotWrittenOverByTheDefaults) {
  ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
  json hover = json::parse(HoverSettingsStore().Load().toStdString());
  hover["improveTranslationWithAI"] = true;
  hover["settleMilliseconds"] = 900;
  HoverSettingsStore().Save(QString::fromStdString(hover.dump()));
  const QString path = AppFolders::InRoot(u"hover-settings.json"_s);
  const QByteArray kept = ReadBytes(path);
  const QString toggle = Text("settings.hover.toggleLabel");
  {
    const UnreadableFile unreadable(path);
    ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
    ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, toggle), false));
    ASSERT_NO_FATAL_FAILURE(Act(Control(u"number"_s, u"settleMilliseconds"_s), 600.0));
  }
  EXPECT_EQ(ReadBytes(path), kept) << "the user's hover settings are not lost";
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"hover-settings.json"_s).size(), 3)
      << "the read and each refused write are told\n" << Log().toStdString();

  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, toggle), false));
  const json stored = Stored("hover-settings.json");
  EXPECT_EQ(stored.value("isEnabled", true), false) << stored.dump();
  EXPECT_EQ(stored.value("improveTranslationWithAI", false), true) << stored.dump();
  EXPECT_EQ(stored.value("settleMilliseconds", 0), 900) << stored.dump();
}

// A settings file kept elsewhere behind a link is the user's file: it is read, and a change is
// written into it, the link staying where it was.
TEST_F(SettingsProgramWritesTest, AHoverFileBehindALinkIsReadAndWrittenThroughTheLink) {
  const QString path = AppFolders::InRoot(u"hover-settings.json"_s);
  const QString elsewhere = AppFolders::InRoot(u"kept-elsewhere/hover.json"_s);
  json hover = json::parse(HoverSettingsStore().Load().toStdString());
  hover["improveTranslationWithAI"] = true;
  ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
  {
    QFile file(elsewhere);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(hover.dump()));
  }
  QFile::remove(path);
  ASSERT_TRUE(QFile::link(elsewhere, path));
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("settings.hover.toggleLabel")), false));
  EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link stays";
  EXPECT_FALSE(QFile::exists(path + u".broken"_s)) << Log().toStdString();
  const json stored = json::parse(ReadBytes(elsewhere).toStdString(), nullptr, false);
  EXPECT_EQ(stored.value("isEnabled", true), false) << stored.dump();
  EXPECT_EQ(stored.value("improveTranslationWithAI", false), true) << "the user's settings were read";
  QFile::remove(path);
  QDir(QFileInfo(elsewhere).path()).removeRecursively();
}

// The term presets of the dictation section over a presets folder that cannot be written: a new
// preset, a copy and an edited term are not made, the log says so, the card shows what is stored,
// and the presets the user had keep every byte.
TEST_F(SettingsProgramWritesTest, TermPresetsThatCannotBeWrittenAreNotShownAsMade) {
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"terms"_s));
  const QString folder = AppFolders::InRoot(u"term-presets"_s);
  const auto presets = [this] {
    QStringList ids;
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      if (block.toMap().value(u"kind"_s) == u"presetRow"_s) ids << block.toMap().value(u"id"_s).toString();
    }
    return ids;
  };
  const auto row = [this](const QString& id) {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      if (block.toMap().value(u"id"_s) == id) return block.toMap();
    }
    return QVariantMap();
  };
  const auto files = [&folder] { return QDir(folder).entryList(QDir::Files); };
  const auto told = [](const QString& what) { return AppLog::Snapshot().filter(u"настройки: "_s).filter(what).size(); };

  settings->act(ButtonAction(Text("settings.terms.create")), {});
  ASSERT_EQ(files().size(), 1) << "the user's own preset";
  const QStringList shipped = presets();
  const QStringList before = files();
  const QString mine = QFileInfo(before.first()).completeBaseName();
  ASSERT_TRUE(shipped.contains(mine)) << shipped.join(u' ').toStdString();
  const QByteArray kept = ReadBytes(QDir(folder).filePath(before.first()));

  struct Step {
    const char* name;
    std::function<void()> act;
    QString told;  // what the log line holds
  };
  const Step steps[] = {
      {"a new preset", [&] { settings->act(ButtonAction(Text("settings.terms.create")), {}); }, u"term-presets"_s},
      {"a copy of the user's preset",
       [&] {
         settings->act(row(mine).value(u"press"_s).toString(), {});
         settings->act(ButtonAction(Text("settings.terms.copy")), {});
       },
       Text("settings.terms.saveFailed").arg(row(mine).value(u"name"_s).toString())},
      {"a term of the user's preset",
       [&] {
         const QVariantMap table = row(mine).value(u"table"_s).toMap();
         ASSERT_TRUE(table.value(u"editable"_s).toBool());
         settings->act(table.value(u"add"_s).toString(), {});
         settings->act(row(mine).value(u"table"_s).toMap().value(u"edit"_s).toString(),
                       QVariantMap{{u"index"_s, 0}, {u"text"_s, u"Pelkovox"_s}, {u"heard"_s, u"пелковокс"_s},
                                   {u"unconditional"_s, false}});
       },
       u"term-presets"_s},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int toldBefore = told(step.told);
    {
      const ReadOnlyFolder readOnly(folder);
      ASSERT_NO_FATAL_FAILURE(step.act());
    }
    EXPECT_EQ(told(step.told), toldBefore + 1) << Log().toStdString();
    EXPECT_EQ(files(), before);
    EXPECT_EQ(ReadBytes(QDir(folder).filePath(before.first())), kept) << "the user's preset keeps every byte";
    EXPECT_EQ(presets(), shipped) << "the card shows what is stored";
  }
  EXPECT_EQ(row(mine).value(u"table"_s).toMap().value(u"rows"_s).toList().size(), 0) << "the lost edit is not shown as kept";
}

// A user preset whose "id" is no text is set aside as a damaged file is; the user's other presets
// still show.
TEST_F(SettingsProgramWritesTest, ATermPresetWhoseIdIsNoTextIsSetAsideAndTheOthersShow) {
  const QString folder = AppFolders::InRoot(u"term-presets"_s);
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto write = [&folder](const QString& name, const QByteArray& text) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  ASSERT_NO_FATAL_FAILURE(write(u"odd.json"_s, R"({"id":5,"name":"Odd","terms":[]})"));
  ASSERT_NO_FATAL_FAILURE(write(u"mine.json"_s, R"({"id":"mine","name":"Mine","terms":[]})"));
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"terms"_s));
  QStringList shown;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"kind"_s) == u"presetRow"_s) shown << block.toMap().value(u"id"_s).toString();
  }
  EXPECT_TRUE(shown.contains(u"mine"_s)) << shown.join(u' ').toStdString();
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u"odd.json.broken"_s))) << "set aside, not lost";
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(u"odd.json"_s)));
}

// The dictation microphone: the choice and the remember switch are stored; a choice file that
// cannot be read is not replaced by a change made over nothing; a chosen microphone unplugged
// stays the choice, shown as disconnected.
TEST_F(SettingsProgramWritesTest, TheChosenMicrophoneIsStoredKeptWhenItsFileCannotBeReadAndWhenItGoesAway) {
  const std::u16string headset = driver.AddMicrophone(u"Гарнитура USB");
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  const QString path = AppFolders::InRoot(u"dictation-microphone.json"_s);
  const QVariantMap list = Control(u"choice"_s, u"microphone"_s);
  const int at = static_cast<int>(list.value(u"items"_s).toStringList().indexOf(u"Гарнитура USB"_s));
  ASSERT_GT(at, 0) << list.value(u"items"_s).toStringList().join(u", "_s).toStdString();
  ASSERT_NO_FATAL_FAILURE(Act(list, at));
  EXPECT_EQ(Stored("dictation-microphone.json").value("id", ""), QString::fromStdU16String(headset).toStdString());
  EXPECT_EQ(Stored("dictation-microphone.json").value("rememberTarget", false), true);

  QVariantMap remember;
  for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
    if (block.toMap().value(u"label"_s) == Text("settings.dictation.rememberTarget")) {
      remember = block.toMap().value(u"control"_s).toMap();
    }
  }
  ASSERT_EQ(remember.value(u"kind"_s), u"check"_s);
  const QByteArray kept = ReadBytes(path);
  {
    const UnreadableFile unreadable(path);
    ASSERT_NO_FATAL_FAILURE(Act(remember, false));
  }
  EXPECT_EQ(ReadBytes(path), kept) << "the chosen microphone is not lost";
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"dictation-microphone.json"_s).size(), 1) << Log().toStdString();
  ASSERT_NO_FATAL_FAILURE(Act(remember, false));
  EXPECT_EQ(Stored("dictation-microphone.json").value("rememberTarget", true), false);
  EXPECT_EQ(Stored("dictation-microphone.json").value("id", ""), QString::fromStdU16String(headset).toStdString());

  driver.RemoveEndpoint(headset);
  QQuickItem* shown = nullptr;
  for (QQuickItem* item : AllDrawnNamed(settings->Window().contentItem(), u"Choice"_s)) {
    if (item->property("tag").toString() == u"microphone"_s) shown = item;
  }
  ASSERT_NE(shown, nullptr);
  const QString gone = Text("settings.dictation.microphone.disconnected");
  ASSERT_TRUE(EventsUntil([&] { return shown->property("model").toStringList().contains(gone); }))
      << shown->property("model").toStringList().join(u", "_s).toStdString();
  EXPECT_EQ(shown->property("model").toStringList().value(shown->property("currentIndex").toInt()), gone);
  EXPECT_EQ(Stored("dictation-microphone.json").value("id", ""), QString::fromStdU16String(headset).toStdString());
}

// The about section's log view: its copy puts the log on the clipboard, and a clipboard another
// program holds keeps what it had; an empty log copies as an empty text; the data folder opens, and a
// refused opening is logged.
TEST_F(SettingsProgramWritesTest, TheLogViewCopiesClearsAndOpensItsFolder) {
  ASSERT_NO_FATAL_FAILURE(Open(u"about"_s));
  const QVariantMap log = Control(u"log"_s, Text("settings.about.logSection"));
  ASSERT_FALSE(log.isEmpty());
  settings->act(log.value(u"open"_s).toString(), {});
  const QString copy = ButtonAction(Text("history.copy"));
  const QString clear = ButtonAction(Text("debug.clear"));
  const QString open = ButtonAction(Text("debug.revealInFinder"));
  const QStringList lines = AppLog::Snapshot();
  ASSERT_TRUE(lines.join(u'\n').contains(u"проверка настроек"_s));

  driver.SetClipboardText(u"мои заметки");
  driver.HoldClipboard(3000);
  settings->act(copy, {});
  EXPECT_EQ(driver.ClipboardText(), std::u16string(u"мои заметки")) << "a held clipboard keeps what it had";
  driver.HoldClipboard(0);
  settings->act(copy, {});
  EXPECT_EQ(driver.ClipboardText(), lines.join(u"\r\n"_s).toStdU16String());

  settings->act(clear, {});
  EXPECT_FALSE(Log().contains(u"проверка настроек"_s));
  auto* shown = qobject_cast<QStringListModel*>(settings->View().property("logLines").value<QObject*>());
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->stringList().join(u'\n').contains(u"проверка настроек"_s)) << "the view shows the cleared log";
  settings->act(copy, {});
  EXPECT_EQ(driver.ClipboardText(), AppLog::Snapshot().join(u"\r\n"_s).toStdU16String()) << Log().toStdString();
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).size(), 0) << Log().toStdString();

  settings->act(open, {});
  ASSERT_FALSE(driver.OpenedUris().empty());
  EXPECT_EQ(QString::fromStdU16String(driver.OpenedUris().back()), AppFolders::Root());
  driver.FailShellExecute(true);
  settings->act(open, {});
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"не открылось «"_s + AppFolders::Root() + u"»"_s).size(), 1)
      << Log().toStdString();
}

// The hover toggle's recorder: while it listens the program lets go of its combinations, leaving
// it gives them back, and a recorded combination is stored and works at once.
TEST_F(SettingsProgramWritesTest, ARecordedHoverToggleIsStoredAndWorksAndLeavingTheRecorderGivesTheKeysBack) {
  ASSERT_NO_FATAL_FAILURE(Open(u"translation"_s));
  ASSERT_NO_FATAL_FAILURE(Act(Control(u"switch"_s, Text("settings.hover.toggleLabel")), true));
  const std::string own = "hotkey pid " + std::to_string(getpid()) + " ";
  const auto held = [this, &own] {
    int count = 0;
    const std::string dump = driver.Dump();
    for (std::size_t at = dump.find(own); at != std::string::npos; at = dump.find(own, at + 1)) ++count;
    return count;
  };
  const int before = held();
  ASSERT_GT(before, 0) << "the program holds its dictation combinations";

  const QString role = u"hoverToggle"_s;
  settings->recorderClicked(role);
  ASSERT_NE(settings->Recorder(role), nullptr);
  EXPECT_TRUE(settings->Recorder(role)->Listening());
  EXPECT_EQ(held(), 0) << "a listening recorder hears every combination";
  settings->recorderFocusLost(role);
  EXPECT_FALSE(settings->Recorder(role)->Listening());
  EXPECT_EQ(held(), before) << "leaving the recorder gives the combinations back";

  settings->recorderClicked(role);
  EXPECT_TRUE(settings->recorderKeyDown(role, Qt::Key_J, (Qt::ControlModifier | Qt::AltModifier).toInt()));
  const json combo = Stored("hover-settings.json").value("comboForToggle", json());
  EXPECT_EQ(combo.value("keyCode", 0), 'J') << combo.dump();
  EXPECT_FALSE(settings->Recorder(role)->Listening());
  ASSERT_EQ(Stored("hover-settings.json").value("isEnabled", false), true);
  driver.Chord({VK_LCONTROL, VK_LMENU, 'J'});
  driver.WaitInputIdle();
  EXPECT_TRUE(EventsUntil([] { return Stored("hover-settings.json").value("isEnabled", true) == false; }))
      << "the recorded combination turns the hover translation off";
}

// A combination with the Windows key pressed while a recorder listens is stored; the warning that
// another program may hold it is shown only when one does, never for the program's own hold of it.
TEST_F(SettingsProgramWritesTest, AWindowsKeyCombinationIsWarnedAboutOnlyWhenAnotherProgramHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  const QString role = u"copyLastDictation"_s;
  struct Case {
    const char* name;
    UINT key;
    bool heldElsewhere;
  };
  for (const Case& c : {Case{"free", 'J', false}, Case{"held by another program", 'K', true}}) {
    SCOPED_TRACE(c.name);
    if (c.heldElsewhere) driver.HoldComboAsOtherApp(MOD_WIN, c.key);
    settings->recorderClicked(role);
    ASSERT_NE(settings->Recorder(role), nullptr);
    driver.Chord({VK_LWIN, c.key});
    ASSERT_TRUE(EventsUntil([&] { return !settings->Recorder(role)->Listening(); }));
    EXPECT_EQ(Stored("dictation-settings.json").value("comboForCopyLastDictation", json()),
              json({{"keyCode", c.key}, {"modifiers", 1}}));
    EXPECT_EQ(settings->Recorder(role)->Message(), c.heldElsewhere ? Text("keyCombo.systemConflictWarning") : QString());
  }
}

// A key of the numeric keypad is refused as a key without a name: the recorder says so and goes on
// listening, and nothing is stored, neither Ctrl+Alt+Num5 as Ctrl+Alt+5 nor a bare Num5 to hold for
// a dictation as the main row's 5.
TEST_F(SettingsProgramWritesTest, AKeyOfTheNumericKeypadIsRefusedByTheRecorders) {
  ASSERT_NO_FATAL_FAILURE(Open(u"dictation"_s, u"plain"_s));
  struct Case {
    QString role;
    Qt::KeyboardModifiers held;
    QString file;
  };
  for (const Case& c : {Case{u"copyLastDictation"_s, Qt::ControlModifier | Qt::AltModifier, u"dictation-settings.json"_s},
                        Case{u"pushToTalk"_s, Qt::NoModifier, u"press-actions.json"_s}}) {
    SCOPED_TRACE(c.role.toStdString());
    const QByteArray stored = ReadBytes(AppFolders::InRoot(c.file));
    settings->recorderClicked(c.role);
    ASSERT_NE(settings->Recorder(c.role), nullptr);
    EXPECT_TRUE(settings->recorderKeyDown(c.role, Qt::Key_5, (c.held | Qt::KeypadModifier).toInt()));
    EXPECT_TRUE(settings->Recorder(c.role)->Listening());
    EXPECT_EQ(settings->Recorder(c.role)->Message(), Text("keyCombo.unsupportedKey"));
    settings->recorderKeyDown(c.role, Qt::Key_Escape, 0);
    EXPECT_EQ(ReadBytes(AppFolders::InRoot(c.file)), stored);
  }
}

// The translation and the recording languages sections read the downloadable catalogue when they are
// drawn; a window the user closes before that read fails takes nothing down with it, and tells
// nothing through the window opened after it.
TEST_F(SettingsProgramWritesTest, AWindowClosedWhileItsCatalogueIsReadLeavesTheProgramRunning) {
  for (const auto& [section, tab] : {std::pair{u"translation"_s, std::optional<QString>()},
                                     std::pair{u"recording"_s, std::optional<QString>(u"languages"_s)}}) {
    SCOPED_TRACE(section.toStdString());
    ASSERT_NO_FATAL_FAILURE(Open(section, tab));
    const QPointer<SettingsWindow> closed(settings);
    settings->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed.isNull()) << "the closed window goes";
    SelectedSectionStore().Save(u"general"_s);  // the next window reads no catalogue of its own
    ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
    AppLog::StartFresh();
    // The read fails without a catalogue host; it ends within moments.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(settings->BlockCount(), 0) << "the window opened after it still draws";
    EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).size(), 0) << "the new window tells nothing of the old one's read";
    settings->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
// A subtitle look that is missing when the recording section is drawn is written as the first run's;
// a settings folder that cannot be written leaves the section drawn over the defaults, says so, and
// writes nothing.
TEST_F(SettingsProgramWritesTest, TheRecordingSectionDrawsOverDefaultsWhenItsFirstLookCannotBeWritten) {
  ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
  const QString path = AppFolders::InRoot(u"subtitles.json"_s);
  ASSERT_TRUE(QFile::remove(path)) << "the program's start wrote the look";
  {
    const ReadOnlyFolder folder(AppFolders::Root());
    ASSERT_NO_FATAL_FAILURE(Open(u"recording"_s, u"general"_s));
  }
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(Control(u"switch"_s, Text("settings.subtitles.onlyCurrentPhrase")).isEmpty()) << "the section is drawn";
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"subtitles.json"_s).size(), 1) << Log().toStdString();
}

// The general section's microphone permission: a refused permission offers the system's privacy
// page, whose refused opening is logged; a granted one says that all is granted.
TEST_F(SettingsProgramWritesTest, TheMicrophonePermissionCardOpensThePrivacyPageOrSaysAllIsGranted) {
  const std::u16string consent = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\microphone";
  driver.SetRegistryText(HKEY_CURRENT_USER, consent, u"Value", u"Deny");
  ASSERT_NO_FATAL_FAILURE(Open(u"general"_s));
  const QString open = ButtonAction(Text("onboarding.permissions.openSystemSettings"));
  ASSERT_FALSE(open.isEmpty());
  settings->act(open, {});
  ASSERT_FALSE(driver.OpenedUris().empty());
  EXPECT_EQ(driver.OpenedUris().back(), std::u16string(u"ms-settings:privacy-microphone"));
  driver.FailShellExecute(true);
  settings->act(open, {});
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"ms-settings:privacy-microphone"_s).size(), 1)
      << Log().toStdString();

  driver.SetRegistryText(HKEY_CURRENT_USER, consent, u"Value", u"Allow");
  settings->Show(u"general"_s);
  EXPECT_FALSE(Control(u"hint"_s, Text("settings.general.allPermissionsGranted")).isEmpty());
  EXPECT_TRUE(ButtonAction(Text("onboarding.permissions.openSystemSettings")).isEmpty());
}

}  // namespace settings_program_writes
