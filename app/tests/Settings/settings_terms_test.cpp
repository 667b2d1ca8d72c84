// The settings window's term presets: the card's rows over the user's and the shipped presets, the
// terms table and its commits, create, copy and delete, the term-use switch, and the terms tab
// drawn offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/Stores/TermPresetStore.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// Opens a real settings window over a temporary data folder and a temporary folder of shipped
// presets, then checks what its terms page offers and what it leaves on disk. Tests put their
// preset files in place before Open, which builds the window on the terms tab. The page is read as
// plain maps from Blocks, through Rows, Row, CardItems and Buttons. An action string found in such
// a map goes to act, and the maps are fetched again afterwards because the earlier ones are
// copies. The fixture also keeps the confirmation questions, the reported troubles and the answer
// to give, all shared with the window's callbacks.
class SettingsTermsTest : public ::testing::Test {
 protected:
  // No preset chosen: a missing file would take the first run's choice.
  void SetUp() override { WriteBytes(data.filePath(u"subtitles.json"_s), "{}"); }
  // Each test keeps its window in a local, so it is already destroyed here and warnings raised
  // while the page was torn down count as well.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // The callbacks set here hold the fixture itself, so a window must not outlive its test. The
  // constructor is given the section alone; the tab is chosen as a last step, so that Blocks
  // describes the terms page when the caller gets the window.
  std::unique_ptr<SettingsWindow> Open(const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.path();
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.BuiltInTermPresets = shipped;
    // Notes the question and answers without ever suspending, so the task is finished when the
    // call returns and a test can look at the result right after act. The answer is read at the
    // moment of asking: a test may turn it between two clicks on one window.
    places.Confirm = [this](QString question, QString, QString) -> QCoro::Task<bool> {
      questions << question;
      co_return answer;
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), u"dictation"_s, std::move(places));
    // Connected once the window exists, so the list holds troubles from here on and none raised
    // during construction.
    QObject::connect(window.get(), &ShellSettingsWindow::Trouble,
                     [this](const QString&, const QString& message) { troubles << message; });
    window->ChooseTab(u"dictation"_s, u"terms"_s);
    return window;
  }

  // The preset rows of the page, in order.
  static QList<QVariantMap> Rows(const SettingsWindow& window) {
    QList<QVariantMap> rows;
    // Looks one level deep, at the items of each block. A block without items gives an empty list
    // and is passed over.
    for (const QVariant& block : window.Blocks()) {
      for (const QVariant& item : block.toMap().value(u"items"_s).toList()) {
        if (item.toMap().value(u"kind"_s) == u"presetRow"_s) rows << item.toMap();
      }
    }
    return rows;
  }

  // Keeps the page's order, so one comparison with a list checks which presets are shown, how
  // many, and in what order.
  static QStringList Ids(const SettingsWindow& window) {
    QStringList ids;
    for (const QVariantMap& row : Rows(window)) ids << row.value(u"id"_s).toString();
    return ids;
  }

  // An id without a row gives an empty map, on which contains is false and toBool of a value is
  // false too. A check that a key is missing therefore says something only where the row is known
  // to be there.
  static QVariantMap Row(const SettingsWindow& window, const QString& id) {
    for (const QVariantMap& row : Rows(window)) {
      if (row.value(u"id"_s) == id) return row;
    }
    return {};
  }

  // The card's items that are no preset row: hints and the buttons.
  static QVariantList CardItems(const SettingsWindow& window, const QString& kind) {
    QVariantList found;
    for (const QVariant& block : window.Blocks()) {
      for (const QVariant& item : block.toMap().value(u"items"_s).toList()) {
        if (item.toMap().value(u"kind"_s) == kind) found << item;
      }
    }
    return found;
  }

  // Takes the first buttons item of the card. The tests rely on the order inside it: index 0
  // creates a preset, index 1 copies one.
  QVariantList Buttons(const SettingsWindow& window) const {
    const QVariantList rows = CardItems(window, u"buttons"_s);
    return rows.isEmpty() ? QVariantList() : rows.front().toMap().value(u"buttons"_s).toList();
  }

  // Parsed with exceptions off: text that is not JSON gives a discarded value, which equals no
  // expected preset, so the comparison fails instead of the test ending in a throw.
  json UserPreset(const QString& id) const {
    return json::parse(ReadBytes(data.filePath(u"term-presets/"_s + id + u".json"_s)).toStdString(), nullptr, false);
  }

  // The file is named by the id, and the id inside the text has to match it; the caller writes
  // both.
  void Ship(const QString& id, const QByteArray& text) const { WriteBytes(shipped + u'/' + id + u".json"_s, text); }

  QmlWarnings warnings;
  QTemporaryDir data;
  QTemporaryDir shippedFolder;
  // Has to stay below shippedFolder, since members are initialised in the order of their
  // declaration. filePath only joins the names, so a test that ships nothing opens its window over
  // a folder that does not exist.
  QString shipped = shippedFolder.filePath(u"TermPresets"_s);
  QStringList questions;
  QStringList troubles;
  bool answer = true;
};

// The shipped presets read in the interface's language by their interface texts; the user's own,
// and a shipped one the user holds a file of, by the name in the file.
TEST_F(SettingsTermsTest, ShippedPresetsAreNamedInTheInterfacesLanguage) {
  Ship(u"general"_s, R"({"id":"general","name":"General","terms":[]})");
  Ship(u"developers"_s, R"({"id":"developers","name":"Developers","terms":[]})");
  Ship(u"lawyers"_s, R"({"id":"lawyers","name":"Lawyers","terms":[]})");
  WriteBytes(data.filePath(u"term-presets/developers.json"_s), R"({"id":"developers","name":"Мои разработчики","terms":[]})");
  // English is left out on purpose of the comparison: its interface text could be the same word as
  // the name in the file, and the two sources could not be told apart.
  for (const QString& language : {u"ru"_s, u"uk"_s}) {
    SCOPED_TRACE(language.toStdString());
    auto window = Open(language);
    const Strings& strings = window->Texts();
    EXPECT_EQ(Row(*window, u"general"_s).value(u"name"_s), strings.get_Item(u"settings.terms.preset.general"_s));
    // The line above would also hold if the interface text were the English word itself; this one
    // shows that the name really changes with the language.
    EXPECT_NE(Row(*window, u"general"_s).value(u"name"_s), u"General"_s);
    EXPECT_EQ(Row(*window, u"developers"_s).value(u"name"_s), u"Мои разработчики"_s) << "the user's own file";
    EXPECT_EQ(Row(*window, u"lawyers"_s).value(u"name"_s), u"Lawyers"_s) << "no interface text of its own";
  }
}

TEST_F(SettingsTermsTest, WithoutPresetsOnlyTheHintAndTheButtonsShowAndCreateAddsANewPreset) {
  auto window = Open();
  const Strings& strings = window->Texts();
  EXPECT_TRUE(Rows(*window).isEmpty());
  ASSERT_EQ(CardItems(*window, u"hint"_s).size(), 1);
  EXPECT_EQ(CardItems(*window, u"hint"_s).front().toMap().value(u"text"_s), strings.get_Item(u"settings.terms.emptyHint"_s));
  // An assert, not an expectation, because both buttons are taken by index below.
  ASSERT_EQ(Buttons(*window).size(), 2);
  EXPECT_FALSE(Buttons(*window)[1].toMap().value(u"enabled"_s).toBool()) << "nothing to copy";

  window->act(Buttons(*window)[0].toMap().value(u"action"_s).toString(), true);
  const QStringList ids = Ids(*window);
  ASSERT_EQ(ids.size(), 1);
  EXPECT_TRUE(ids.front().startsWith(u"custom-"_s)) << ids.front().toStdString();
  // Whole objects are compared, so a missing key fails as much as an extra one: an empty preset
  // still writes its languages and terms as empty arrays.
  EXPECT_EQ(UserPreset(ids.front()),
            json({{"id", ids.front().toStdString()}, {"name", "My terms"}, {"languages", json::array()}, {"terms", json::array()}}));
  const QVariantMap row = Row(*window, ids.front());
  // Creating neither chooses the preset nor opens it; both stay a separate step for the user.
  EXPECT_FALSE(row.value(u"chosen"_s).toBool());
  EXPECT_FALSE(row.contains(u"table"_s)) << "a new preset is not opened";
  EXPECT_TRUE(troubles.isEmpty()) << troubles.join(u"; "_s).toStdString();
}

TEST_F(SettingsTermsTest, AShippedPresetIsReadOnlyItsCopyIsEditableAndDeletingTheCopyAsksFirst) {
  Ship(u"general"_s, R"({"id":"general","name":"General","terms":[{"text":"JSON","heard":["джейсон"],"unconditional":["джейсон"]}]})");
  Ship(u"medicine"_s, R"({"id":"medicine","name":"Medicine","terms":[]})");
  auto window = Open();
  EXPECT_EQ(Ids(*window), (QStringList{u"general"_s, u"medicine"_s})) << "the general preset first";
  QVariantMap general = Row(*window, u"general"_s);
  // The forget key holds the action that deletes a preset, so a row without it offers no deletion.
  EXPECT_FALSE(general.contains(u"forget"_s));
  EXPECT_TRUE(general.value(u"generalOn"_s).toBool());
  // A row carries a table only while it is open, which makes the presence of this key the test for
  // an open row.
  const QVariantMap table = general.value(u"table"_s).toMap();
  ASSERT_FALSE(table.isEmpty()) << "with no preset chosen the general one is open";
  EXPECT_FALSE(table.value(u"editable"_s).toBool());
  EXPECT_EQ(table.value(u"builtInHint"_s), window->Texts().get_Item(u"settings.terms.builtInHint"_s));
  // The file's list of heard variants is shown as one text and its unconditional list as one yes
  // or no: a single variant that is also listed as unconditional gives true.
  EXPECT_EQ(table.value(u"rows"_s).toList(),
            (QVariantList{QVariantMap{{u"text"_s, u"JSON"_s}, {u"heard"_s, u"джейсон"_s}, {u"unconditional"_s, true}}}));
  EXPECT_FALSE(Row(*window, u"medicine"_s).contains(u"forget"_s));

  // The copy keeps everything of its source but the id, and is the one opened.
  window->act(Buttons(*window)[1].toMap().value(u"action"_s).toString(), true);
  ASSERT_EQ(Ids(*window).size(), 3);
  const QString copy = Ids(*window).last();
  // Built from the shipped file rather than typed again, so any key the copy lost or changed shows
  // up. The name is carried too, which is why the question below speaks of “General” though the
  // copy is meant.
  json expected = json::parse(ReadBytes(shipped + u"/general.json"_s).toStdString());
  expected["id"] = copy.toStdString();
  EXPECT_EQ(UserPreset(copy), expected);
  const QVariantMap copied = Row(*window, copy);
  EXPECT_TRUE(copied.value(u"table"_s).toMap().value(u"editable"_s).toBool());
  ASSERT_TRUE(copied.contains(u"forget"_s));

  answer = false;
  window->act(copied.value(u"forget"_s).toString(), true);
  EXPECT_EQ(questions, QStringList{u"Delete the preset “General”?"_s});
  EXPECT_EQ(Ids(*window).size(), 3) << "a no keeps the preset";
  answer = true;
  // The action is taken from the row as it is now, not from the map fetched before the first
  // question.
  window->act(Row(*window, copy).value(u"forget"_s).toString(), true);
  EXPECT_EQ(Ids(*window), (QStringList{u"general"_s, u"medicine"_s}));
  EXPECT_TRUE(troubles.isEmpty()) << troubles.join(u"; "_s).toStdString();
}

TEST_F(SettingsTermsTest, ACommitSavesTrimmedTermsAndTheirHeardVariants) {
  // Saved with beta ahead of Alpha, with a key the page does not show and with a note inside a
  // term, to see which of these survive a commit.
  TermPresetStore(data.filePath(u"term-presets"_s), shipped)
      .Save(u"mine"_s, json::parse(R"({"id":"mine","name":"Mine","extra":{"kept":true},
          "terms":[{"text":"beta","heard":["бета"]},{"text":"Alpha","heard":["альфа"],"note":"dropped"}]})"));
  // Replaces the empty file written by SetUp. It has to happen before Open for the window to start
  // with this preset chosen.
  WriteBytes(data.filePath(u"subtitles.json"_s), R"({"termPresetID":"mine"})");
  auto window = Open();
  QVariantMap table = Row(*window, u"mine"_s).value(u"table"_s).toMap();
  ASSERT_TRUE(table.value(u"editable"_s).toBool()) << "the chosen preset is open";
  ASSERT_EQ(table.value(u"rows"_s).toList().size(), 2);
  EXPECT_EQ(table.value(u"rows"_s).toList()[0].toMap().value(u"text"_s), u"Alpha"_s) << "sorted by text";

  // A new row stays only on the page until it is given a text.
  window->act(table.value(u"add"_s).toString(), true);
  table = Row(*window, u"mine"_s).value(u"table"_s).toMap();
  ASSERT_EQ(table.value(u"rows"_s).toList().size(), 3);
  // The index is the row's place on the page, and the new row stands last, at 2. The heard text
  // splits at its commas into “ гамма ”, an empty piece, “ гама” and another empty piece; trimming
  // and dropping the empty ones leaves two variants.
  window->act(table.value(u"edit"_s).toString(),
              QVariantMap{{u"index"_s, 2}, {u"text"_s, u"  gamma "_s}, {u"heard"_s, u" гамма ,, гама,"_s}, {u"unconditional"_s, true}});
  table = Row(*window, u"mine"_s).value(u"table"_s).toMap();
  EXPECT_EQ(table.value(u"rows"_s).toList()[2].toMap().value(u"heard"_s).toString().toStdString(), "гамма, гама");
  json saved = UserPreset(u"mine"_s);
  EXPECT_EQ(saved["extra"], json({{"kept", true}})) << "other keys of the preset are carried";
  // The unconditional key is written only for the term whose box is on, and then lists all its
  // heard variants. The note inside Alpha is gone, unlike the extra key of the preset itself.
  EXPECT_EQ(saved["terms"], json::parse(R"([{"text":"Alpha","heard":["альфа"]},{"text":"beta","heard":["бета"]},
      {"text":"gamma","heard":["гамма","гама"],"unconditional":["гамма","гама"]}])"));

  // An always-box over no heard variants saves none; a blanked text drops its term.
  window->act(table.value(u"edit"_s).toString(),
              QVariantMap{{u"index"_s, 0}, {u"text"_s, u"Alpha"_s}, {u"heard"_s, u""_s}, {u"unconditional"_s, true}});
  table = Row(*window, u"mine"_s).value(u"table"_s).toMap();
  EXPECT_FALSE(table.value(u"rows"_s).toList()[0].toMap().value(u"unconditional"_s).toBool());
  window->act(table.value(u"edit"_s).toString(),
              QVariantMap{{u"index"_s, 1}, {u"text"_s, u"  "_s}, {u"heard"_s, u"бета"_s}, {u"unconditional"_s, false}});
  table = Row(*window, u"mine"_s).value(u"table"_s).toMap();
  // The blanked beta has left the page as well, so gamma moved from index 2 to 1 and is the row
  // removed here. Had the blank row stayed, gamma would still be in the file below.
  window->act(table.value(u"remove"_s).toString(), 1);
  EXPECT_EQ(UserPreset(u"mine"_s)["terms"], json::parse(R"([{"text":"Alpha","heard":[]}])"));
  EXPECT_TRUE(troubles.isEmpty()) << troubles.join(u"; "_s).toStdString();
}

TEST_F(SettingsTermsTest, CollapsingFallsBackToTheChosenPresetAndTheChoiceIsRemembered) {
  Ship(u"general"_s, R"({"id":"general","name":"General"})");
  TermPresetStore(data.filePath(u"term-presets"_s), shipped).Save(u"mine"_s, json::parse(R"({"id":"mine","name":"Mine"})"));
  auto window = Open();
  EXPECT_TRUE(Row(*window, u"general"_s).contains(u"table"_s));
  // Choosing comes before pressing because the chosen preset is the one the page falls back to
  // when an open row is closed.
  window->act(Row(*window, u"mine"_s).value(u"choose"_s).toString(), true);
  window->act(Row(*window, u"mine"_s).value(u"press"_s).toString(), true);
  EXPECT_TRUE(Row(*window, u"mine"_s).contains(u"table"_s));
  // One table at a time: opening mine closed the general preset.
  EXPECT_FALSE(Row(*window, u"general"_s).contains(u"table"_s));
  // Closing the open row opens the chosen one again at once.
  window->act(Row(*window, u"mine"_s).value(u"press"_s).toString(), true);
  EXPECT_TRUE(Row(*window, u"mine"_s).contains(u"table"_s));
  EXPECT_TRUE(Row(*window, u"mine"_s).value(u"chosen"_s).toBool());

  // The switch hands over its new state as the value, here off.
  window->act(Row(*window, u"general"_s).value(u"generalToggle"_s).toString(), false);
  EXPECT_FALSE(Row(*window, u"general"_s).value(u"generalOn"_s).toBool());
  // Read from the file and not from the window, with null for a missing key, so a choice that
  // stayed in memory fails.
  const json look = json::parse(ReadBytes(data.filePath(u"subtitles.json"_s)).toStdString());
  EXPECT_EQ(look.value("termPresetID", json()), json("mine"));
  EXPECT_EQ(look.value("includesGeneralTerms", json()), json(false));
}

TEST_F(SettingsTermsTest, TheTermsTabDrawsInEachLanguage) {
  Ship(u"general"_s, R"({"id":"general","name":"General","terms":[{"text":"JSON","heard":["джейсон"]}]})");
  TermPresetStore(data.filePath(u"term-presets"_s), shipped)
      .Save(u"mine"_s, json::parse(R"({"id":"mine","name":"Mine","terms":[{"text":"Kotlin","heard":["котлин","котлен"],"unconditional":["котлин","котлен"]}]})"));
  WriteBytes(data.filePath(u"subtitles.json"_s), R"({"termPresetID":"mine"})");
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    auto window = Open(language);
    window->Window().resize(980, 760);
    // With mine chosen, its table is the open one and, being the user's own, the editable one,
    // while the general preset is only listed.
    for (const char* name : {"Preset_general", "Preset_mine", "TermsHeader", "Term_0", "AddTerm", "RemoveTerm"}) {
      EXPECT_NE(DrawnNamed(&window->View(), QString::fromLatin1(name)), nullptr) << name;
    }
    // save returns false for an empty image or a folder it cannot write to, so a failed drawing is
    // noticed here too.
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictation-terms-"_s + language + u".png"_s));
  }
}

}  // namespace
