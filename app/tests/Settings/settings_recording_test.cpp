// The recording section's tabs: the meeting suggestion switches, the subtitle look with its
// swatches, sizes, fonts and opacity, the remembered refusals, and the usage consent of the general
// section; drawn offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Speech/FailureTypeName.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// The windows of a test share one data folder and one languages model. A test prepares both before
// it opens a window, presses controls through their actions, and then reads the stored files back.
class SettingsRecordingTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<SettingsWindow> Open(const QString& tab, const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = languages;
    // The count rises before the failure, so failed reads are counted too. The exception is thrown
    // inside a coroutine and so comes out where the window awaits the task, as a real store
    // failure would.
    places.RefreshCatalog = [this]() -> QCoro::Task<void> {
      ++catalogueReads;
      if (catalogueFails) throw StoreException(StoreFailure::Io, "disk gone");
      co_return;
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), u"recording"_s, std::move(places));
    // The tab is chosen on the finished window. The caller can connect to its signals only after
    // Open returns, so what is told before that goes unheard.
    window->ChooseTab(u"recording"_s, tab);
    return window;
  }

  static QVariantList Blocks(const SettingsWindow& window, const QString& kind) {
    QVariantList found;
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(u"kind"_s) == kind) found.append(block);
    }
    return found;
  }

  // The row with this label, or an empty map.
  static QVariantMap RowOf(const SettingsWindow& window, const QString& label) {
    for (const QVariant& row : Blocks(window, u"row"_s)) {
      if (row.toMap().value(u"label"_s) == label) return row.toMap();
    }
    return {};
  }

  // The value is what the control itself would send: true or false from a switch, a number from a
  // size or opacity field, an index from a list. A plain button is pressed with the default.
  static void Press(SettingsWindow& window, const QVariantMap& control, const QVariant& value = true) {
    window.act(control.value(u"action"_s).toString(), value);
  }

  // Reads the file anew on each call. Exceptions are switched off in the parser, so broken or
  // empty content gives a discarded value and the comparison fails instead of the test being
  // thrown out.
  json Look() const {
    return json::parse(ReadBytes(data.filePath(u"subtitles.json"_s)).toStdString(), nullptr, false);
  }

  // A new store over the same file each time, so the tests see what was written and not what a
  // window remembers.
  MeetingSettingsStore Meetings() const { return MeetingSettingsStore(data.filePath(u"meetings.json"_s)); }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }

  QmlWarnings warnings;
  int catalogueReads = 0;
  bool catalogueFails = false;
  QTemporaryDir data;
  const Strings strings = Strings::For(u"en"_s);
  // Two languages, both ready, and a summary that says the same. The window gets this very object,
  // so a test can change the snapshot before opening and look through the recorded calls
  // afterwards.
  std::shared_ptr<FakeLanguagesModel> languages = [] {
    auto model = std::make_shared<FakeLanguagesModel>();
    CoreBridge::TranslationLanguageSummary ready;
    ready.Readiness.Kind = u"ready"_s;
    model->snapshot.Languages = {u"en"_s, u"ru"_s};
    model->snapshot.Rows = {{u"en"_s, ready}, {u"ru"_s, ready}};
    model->snapshot.Summary = ready;
    return model;
  }();
};

TEST_F(SettingsRecordingTest, PromptSwitchesCoverKnownAppsAndServicesOnceAndKeepUnknownIds) {
  // This id belongs to no switch. It is stored first so that the presses below can show whether
  // rewriting the list keeps it.
  Meetings().Toggle("silencedServiceIDs", u"someday"_s, true);
  auto window = Open(u"applications"_s);
  const auto labelled = [this](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  QStringList labels;
  for (const QVariant& row : Blocks(*window, u"row"_s)) labels << row.toMap().value(u"label"_s).toString();
  // No browser of its own; "teams" stands twice among the services but gives one switch.
  EXPECT_EQ(labels, (QStringList{labelled("settings.meeting.autostart.appZoom"), labelled("settings.meeting.autostart.appTeams"),
                                 labelled("settings.meeting.autostart.appSlack"),
                                 labelled("settings.meeting.autostart.serviceGoogleMeet"),
                                 labelled("settings.meeting.autostart.serviceZoom"),
                                 labelled("settings.meeting.autostart.serviceTeams"),
                                 labelled("settings.meeting.autostart.serviceWebex")}));

  // The switch is the reverse of the list: on means not silenced. Turning it off adds the id, and
  // turning it on takes the id out.
  const QVariantMap slack = RowOf(*window, labelled("settings.meeting.autostart.appSlack")).value(u"control"_s).toMap();
  EXPECT_TRUE(slack.value(u"on"_s).toBool());
  Press(*window, slack, false);
  EXPECT_EQ(Meetings().Listed("silencedApplicationIDs"), QStringList{u"slack"_s});
  // Off and on again through the same action: the service's id enters the list and leaves it, so
  // just the id stored at the start remains.
  const QVariantMap meet = RowOf(*window, labelled("settings.meeting.autostart.serviceGoogleMeet")).value(u"control"_s).toMap();
  Press(*window, meet, false);
  Press(*window, meet, true);
  EXPECT_EQ(Meetings().Listed("silencedServiceIDs"), QStringList{u"someday"_s}) << "an id the core does not offer stays";

  // The section is built again from the store, so the switch comes back off without the window
  // having to remember the press.
  window->Show(u"recording"_s);
  EXPECT_FALSE(RowOf(*window, labelled("settings.meeting.autostart.appSlack")).value(u"control"_s).toMap().value(u"on"_s).toBool());
}

TEST_F(SettingsRecordingTest, RefusalsReadAsTheirSiteOrApplicationAndCanBeForgotten) {
  {
    // This window is closed at the end of the block, before the refusals are written, so the next
    // one starts from the filled store.
    auto window = Open(u"advanced"_s);
    const QVariantMap count = RowOf(*window, Text("settings.meeting.declinedCount") + u" 0"_s);
    ASSERT_FALSE(count.isEmpty());
    EXPECT_FALSE(count.value(u"control"_s).toMap().value(u"enabled"_s).toBool()) << "nothing to forget";
  }
  // An address is shown as its host, with or without a scheme and with the path and query cut off;
  // one that cannot be parsed stays as it is. For "other" the title stands alone, a known
  // application gets its translated name, and an id without one is shown raw. A missing title
  // leaves the colon with nothing after it.
  const struct {
    json Identity;
    QString Label;
  } cases[] = {
      {{{"url", "meet.example.com/abc-defg"}}, u"meet.example.com"_s},
      {{{"url", "https://call.example.org/room?x=1"}}, u"call.example.org"_s},
      {{{"url", "http://[broken"}}, u"http://[broken"_s},
      {{{"app", "other"}, {"title", "Weekly"}}, u"Weekly"_s},
      {{{"app", "zoom"}, {"title", "Standup"}}, Text("settings.meeting.autostart.appZoom") + u": Standup"_s},
      {{{"app", "safari"}, {"title", "Call"}}, u"safari: Call"_s},
      {{{"app", "slack"}}, Text("settings.meeting.autostart.appSlack") + u": "_s},
  };
  // A refusal is stored as the text of its JSON object, which is why each identity is dumped
  // first.
  for (const auto& each : cases) Meetings().Declined(QString::fromStdString(each.Identity.dump()));
  auto window = Open(u"advanced"_s);
  for (const auto& each : cases) EXPECT_FALSE(RowOf(*window, each.Label).isEmpty()) << each.Label.toStdString();

  // The row's own button forgets a single refusal; the check on another row shows that the rest
  // are kept.
  const QVariantMap remove = RowOf(*window, u"Weekly"_s).value(u"control"_s).toMap();
  EXPECT_EQ(remove.value(u"name"_s), Text("settings.meeting.declinedRemove"));
  Press(*window, remove);
  EXPECT_TRUE(RowOf(*window, u"Weekly"_s).isEmpty());
  EXPECT_FALSE(RowOf(*window, u"meet.example.com"_s).isEmpty());

  QVariantMap forget;
  for (const QVariant& row : Blocks(*window, u"row"_s)) {
    // The number of refusals follows the label, as in the " 0" above, so the row is found by its
    // beginning and the test need not know the number.
    if (row.toMap().value(u"label"_s).toString().startsWith(Text("settings.meeting.declinedCount"))) {
      forget = row.toMap().value(u"control"_s).toMap();
    }
  }
  ASSERT_TRUE(forget.value(u"enabled"_s).toBool());
  Press(*window, forget);
  EXPECT_TRUE(Meetings().Listed("declinedMeetingIdentities").isEmpty());
  EXPECT_FALSE(RowOf(*window, Text("settings.meeting.declinedCount") + u" 0"_s).isEmpty());
}

TEST_F(SettingsRecordingTest, SwatchesStoreExactChannelsAndMarkOnlyAnEqualColour) {
  auto window = Open(u"appearance"_s);
  const auto swatchesOf = [&window](int line) { return Blocks(*window, u"swatches"_s).value(line).toMap().value(u"items"_s).toList(); };
  // Collects all marked colours and not just the first, so a second mark left behind would fail
  // the comparison.
  const auto marked = [&](int line) {
    QStringList colours;
    for (const QVariant& swatch : swatchesOf(line)) {
      if (swatch.toMap().value(u"marked"_s).toBool()) colours << swatch.toMap().value(u"color"_s).toString();
    }
    return colours;
  };
  // The source line's default green 0.85 reads as 216, not the palette's 217; the translated
  // line's default white is the first swatch.
  EXPECT_EQ(marked(0), QStringList());
  EXPECT_EQ(marked(1), QStringList{u"#ffffff"_s});

  // The second swatch is #ffd966, whose green is hexadecimal d9, or 217. The stored channel is
  // therefore 217 / 255, about 0.851, and no longer the default 0.85, which gives 216.75 and is
  // cut to 216. Once the channels are equal the swatch is marked.
  Press(*window, swatchesOf(0).value(1).toMap());
  const json colour = Look()["englishFont"]["color"];
  EXPECT_DOUBLE_EQ(colour["green"].get<double>(), 217 / 255.0);
  EXPECT_DOUBLE_EQ(colour["red"].get<double>(), 1.0);
  EXPECT_EQ(marked(0), QStringList{u"#ffd966"_s}) << "the section was shown again with the mark moved";
}

TEST_F(SettingsRecordingTest, SizeFontAndOpacityRowsWriteThroughTheClamp) {
  auto window = Open(u"appearance"_s);
  const QVariantList sizes = Blocks(*window, u"number"_s);
  // The key is checked first, so that the press below is known to reach the source line's size and
  // not another number field.
  ASSERT_EQ(sizes.value(0).toMap().value(u"key"_s), u"size_englishFont"_s);
  // A fraction is rounded to the nearest size, 31.6 becoming 32, before it is written.
  Press(*window, sizes.value(0).toMap(), 31.6);
  EXPECT_EQ(Look()["englishFont"]["size"], 32);

  // The field shows percent, but what it sends and what is stored is the share itself, 0.5 for one
  // half.
  const QVariantMap opacity = RowOf(*window, Text("settings.subtitles.opacity")).value(u"control"_s).toMap();
  EXPECT_EQ(opacity.value(u"unit"_s), u"%"_s);
  Press(*window, opacity, 0.5);
  EXPECT_EQ(Look()["backgroundOpacity"], 0.5);

  // A family that is not installed shows the system font; choosing it stores "" again.
  json look = Look();
  // The family is changed in the file behind the open window, so a second window is needed to read
  // it.
  look["russianFont"]["familyName"] = "No Such Family";
  WriteBytes(data.filePath(u"subtitles.json"_s), QByteArray::fromStdString(look.dump()));
  auto reopened = Open(u"appearance"_s);
  // Holds the font lists in the order of the lines, source first and translation second, so index
  // 1 below is the translated line's.
  QVariantList choices;
  for (const QVariant& row : Blocks(*reopened, u"row"_s)) {
    if (row.toMap().value(u"label"_s) == Text("settings.subtitles.fontLabel")) choices << row.toMap().value(u"control"_s);
  }
  ASSERT_EQ(choices.size(), 2);
  const QVariantMap translatedFont = choices[1].toMap();
  EXPECT_EQ(translatedFont.value(u"selected"_s), 0);
  EXPECT_EQ(translatedFont.value(u"items"_s).toStringList().value(0), Text("settings.subtitles.systemFont"));
  // Index 0 was already selected, yet the press still writes: the unknown family in the file is
  // replaced by the empty name.
  Press(*reopened, translatedFont, 0);
  EXPECT_EQ(Look()["russianFont"]["familyName"], "");
  EXPECT_EQ(Look()["englishFont"]["size"], 32) << "the other keys pass through";
}

TEST_F(SettingsRecordingTest, ChosenTabSurvivesLeavingTheSection) {
  auto window = Open(u"appearance"_s);
  // The chosen tab is kept by the window, not by the section: it is still there when the section
  // is built again.
  window->Show(u"general"_s);
  window->Show(u"recording"_s);
  EXPECT_FALSE(Blocks(*window, u"swatches"_s).isEmpty());
  window->ChooseTab(u"recording"_s, u"nonsense"_s);
  EXPECT_FALSE(Blocks(*window, u"recorder"_s).isEmpty()) << "an unknown tab shows the general one";
}

TEST_F(SettingsRecordingTest, UsageConsentGoesThroughTheCounters) {
  auto window = Open(u"general"_s);
  // The "general" given to Open is a tab of the recording section; the consent stands in the
  // general section, which has to be shown separately.
  window->Show(u"general"_s);
  const QVariantMap consent = RowOf(*window, Text("counters.toggle")).value(u"control"_s).toMap();
  EXPECT_FALSE(consent.value(u"on"_s).toBool()) << "not answered shows off";
  Press(*window, consent, true);
  EXPECT_EQ(ReadBytes(data.filePath(u"usage-consent.txt"_s)).trimmed(), "yes");
  // A no is written down as an answer of its own and the file is not removed, so it can be told
  // from a question not yet answered, though both show the switch off.
  Press(*window, consent, false);
  EXPECT_EQ(ReadBytes(data.filePath(u"usage-consent.txt"_s)).trimmed(), "no");
}

// Searches depth first, the item itself before its children, and returns the first match, or null
// when the name is not found. The starting item must not be null.
QQuickItem* ItemNamed(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = ItemNamed(child, name)) return found;
  }
  return nullptr;
}

// The languages tab's subtitle target: read anew when the tab is built, shown with its readiness,
// and its add-language list opens below the drop-down, which goes back to the current target.
TEST_F(SettingsRecordingTest, TheSubtitleTargetPickerRefreshesShowsReadinessAndAddsBelowItself) {
  // The snapshot and the stored target are set before Open, because the tab takes them in when it
  // is built. With "ru" as the target, the picker stands on index 1 and has a status to show.
  languages->snapshot.Rows[u"ru"_s].Readiness.Kind = u"needsDownload"_s;
  languages->snapshot.Candidates = {{u"fr"_s, {}}};
  WriteBytes(data.filePath(u"subtitles.json"_s), R"({"translationTarget":"ru"})");
  auto window = Open(u"languages"_s);
  ASSERT_TRUE(EventsUntil([&] { return languages->calls.count(u"refresh"_s) == 2; }))
      << "the languages card and the target picker each read the catalogue: " << catalogueReads;

  QQuickItem* picker = ItemNamed(window->Window().contentItem(), u"TargetPickerPanel"_s);
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->property("statusText").toString(), Text("subtitle.translation.notReady"));
  Click(ItemNamed(picker, u"TargetStatusAction"_s));
  // The fake model notes each call as text, so this shows that the click asked for the target's
  // language and no download was needed.
  EXPECT_TRUE(languages->calls.contains(u"download ru"_s)) << languages->calls.join(u", "_s).toStdString();

  QQuickItem* dropDown = ItemNamed(picker, u"TargetPicker"_s);
  ASSERT_NE(dropDown, nullptr);
  const int add = 2;  // after "en" and "ru"
  // Setting the index alone does not count as a choice, because a Qt Quick drop-down sends
  // activated on the user's action. The test therefore sets the index and raises the signal
  // itself.
  dropDown->setProperty("currentIndex", add);
  QMetaObject::invokeMethod(dropDown, "activated", Q_ARG(int, add));
  EXPECT_EQ(dropDown->property("currentIndex").toInt(), 1) << "back on the current target";
  // The list is a widget menu and not part of the QML scene, so it is looked for among the
  // application's top-level widgets.
  QMenu* list = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) list = menu;
  }
  ASSERT_NE(list, nullptr);
  // Right under the drop-down; the screen's right edge may push it to the left.
  const QPoint below = dropDown->mapToGlobal(QPointF(0, dropDown->height())).toPoint();
  const QRect screen = list->screen()->availableGeometry();
  // QRect's right() is the last column inside, so 1 is added to get the edge. On a screen 1920
  // wide starting at 0, a menu 200 wide can begin at 1720 at most; further left it begins at the
  // drop-down's own left side.
  EXPECT_EQ(list->pos(), QPoint(std::min(below.x(), screen.right() + 1 - list->width()), below.y()));
  // Closed here so that the menu does not stay open after the test.
  list->close();
}

TEST_F(SettingsRecordingTest, TheTabsDrawInEachLanguage) {
  Meetings().Declined(QString::fromStdString(json{{"url", "meet.example.com/abc"}}.dump()));
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  languages->snapshot.Rows[u"ru"_s].LocalBytes = 48000000;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& tab : {u"applications"_s, u"appearance"_s}) {
      auto window = Open(tab, language);
      EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/recording-"_s + tab + u'-' + language + u".png"_s));
    }
    // The subtitle target's readiness: the green check, the blinking dot, the status row.
    for (const QString& readiness : {u"ready"_s, u"downloading"_s, u"needsDownload"_s}) {
      // The readiness is changed before the window is opened, and before the summary is copied
      // from this row; in the other order the summary would keep the state of the previous round.
      languages->snapshot.Rows[u"ru"_s].Readiness.Kind = readiness;
      // English is ready, so the two languages together stand as Russian does.
      languages->snapshot.Summary = languages->snapshot.Rows[u"ru"_s];
      auto window = Open(u"languages"_s, language);
      EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/recording-languages-"_s + readiness + u'-' + language +
                                                     u".png"_s));
    }
  }
}

TEST_F(SettingsRecordingTest, FailuresOfTheLanguagesCardAndTheTargetPickerKeepTheirType) {
  // Set before the window exists, so that the first read of the catalogue already fails.
  catalogueFails = true;
  // Opened on another tab because Trouble can be connected only once Open has returned. Choosing
  // the languages tab afterwards starts the reads while the handler is listening.
  auto window = Open(u"advanced"_s);
  QStringList types;
  QObject::connect(window.get(), &ShellSettingsWindow::Trouble, [&types](const QString& type, const QString&) { types << type; });
  window->ChooseTab(u"recording"_s, u"languages"_s);
  EventsUntil([&types] { return types.size() >= 1; });
  // The expected type comes from an equal exception passed through the same naming function, so
  // the test does not repeat the name as text.
  const QString type = FailureTypeName(StoreException(StoreFailure::Io, "disk gone"));
  EXPECT_EQ(types, (QStringList{type})) << "the languages card's and the target picker's reads fail alike: told once";
}

}  // namespace
