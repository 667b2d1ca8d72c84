// The models section's recognition tab and the about section's credits: the listed resources, the
// recognition model's row painted from the installer's snapshots, its confirmed removal, and the
// licences row; drawn offscreen in each interface language ("settings-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Speech/RecognitionModelInstaller.h"
#include "Speech/SherpaModelFiles.h"
#include "Hud/fake_languages_model.h"
#include "Settings/SettingsWindow.h"
#include "Settings/settings_blocks.h"
#include "Windows/Win32/Desk/Desktop.h"
#include "Windows/Win32/Desk/Driver.h"
#include "model_install_fixtures.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using Snapshot = RecognitionModelInstaller::Snapshot;

// The installer is a real one working in the temporary folder, and the fixture owns it together
// with the lists the handlers write to. The windows are locals of the tests, so they are gone
// before any of these.
class SettingsRecognitionTest : public ::testing::Test {
 protected:
  // The test's own windows are already closed here, so warnings raised while they close are
  // counted as well.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<SettingsWindow> Open(const QString& section, const QString& language = u"en"_s) {
    SettingsWindow::Places places;
    places.DataFolder = data.filePath(u"data"_s);
    places.Languages = std::make_shared<FakeLanguagesModel>();
    places.Recognition = &installer;
    places.ProgramFolder = data.filePath(u"program"_s);
    // Stands in for the question to the user. The text is noted before the answer is given, so a
    // test can check what was asked after a no too; answer is read when the question comes, so it
    // has to be set before the action.
    places.Confirm = [this](QString title, QString message, QString) -> QCoro::Task<bool> {
      asked << title + u" | "_s + message;
      co_return answer;
    };
    auto window = std::make_unique<SettingsWindow>(Strings::For(language), section, std::move(places));
    QObject::connect(window.get(), &SettingsWindow::RecognitionRemoved, [this] { ++removed; });
    QObject::connect(window.get(), &ShellSettingsWindow::Trouble, [this](const QString&, const QString& message) { troubles << message; });
    return window;
  }

  // Returns copies of the blocks as they are at the moment of the call. After the section is shown
  // again a test has to call it anew to see the new blocks and their actions.
  static QVariantList Blocks(const SettingsWindow& window, const QString& kind) {
    QVariantList found;
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
      if (block.toMap().value(u"kind"_s) == kind) found.append(block);
    }
    return found;
  }

  // Has one entry per block, an empty string where a block carries no text. Row labels are kept
  // under another key and are not found here.
  static QStringList Texts(const SettingsWindow& window) {
    QStringList texts;
    for (const QVariant& block : AllSettingsBlocks(window.Blocks())) texts << block.toMap().value(u"text"_s).toString();
    return texts;
  }

  // Writes each file the model consists of, which is enough for IsInstalled to say yes. It has to
  // run before the window is opened, since the tab is built from what the folder holds then.
  void InstallDownloadedModel() const {
    for (const QString& name : SherpaModelFiles::FileNames) WriteBytes(Models() + u'/' + name, ModelFileBytes(name));
  }

  // The same folder is given to the installer in its options, so files written here are the ones
  // it looks after.
  QString Models() const { return data.filePath(u"recognition"_s); }
  QString Text(const char* key) const { return strings.get_Item(QString::fromLatin1(key)); }

  QmlWarnings warnings;
  QTemporaryDir data;
  const Strings strings = Strings::For(u"en"_s);
  // The options are filled in a lambda called on the spot, as the installer takes them in its
  // constructor. It reads data, so data has to stay declared above it.
  RecognitionModelInstaller installer{[this] {
    RecognitionModelInstaller::Options options;
    options.Folder = Models();
    options.UpdateStore.emplace(data.filePath(u"recognition-model-update.json"_s));
    options.ShippedModels = data.filePath(u"shipped"_s);
    return options;
  }()};
  QStringList asked;
  QStringList troubles;
  bool answer = true;
  int removed = 0;
};

TEST_F(SettingsRecognitionTest, TheRowPaintsEverySnapshotTheInstallerReports) {
  auto window = Open(u"dictionaries"_s);
  ASSERT_EQ(Blocks(*window, u"recognitionRow"_s).size(), 1);
  // Reads the property afresh on each call; a map kept from an earlier call would not follow the
  // later snapshots.
  const auto painted = [&window] { return window->View().property("recognitionRow").toMap(); };
  EXPECT_EQ(painted().value(u"status"_s), Text("downloads.status.notStarted"));
  EXPECT_EQ(painted().value(u"caption"_s), Text("downloads.action.download"));

  // The percentage is rounded down, 999 of 1000 giving 99%, and a total of 0 gives 0% instead of a
  // division by zero. The full count with its fourth value set shows the word in place of a
  // number. A failure that brings its own text key shows that text, otherwise the general one;
  // cancelled and failed rows offer a retry.
  const struct {
    Snapshot Reported;
    QString Status;
    bool ButtonShown;
    QString Caption;
  } cases[] = {
      {{u"downloading"_s, 0, 0, false, {}}, u"0%"_s, false, {}},
      {{u"downloading"_s, 999, 1000, false, {}}, u"99%"_s, false, {}},
      {{u"downloading"_s, 1000, 1000, true, {}}, Text("downloads.status.downloading"), false, {}},
      {{u"cancelled"_s, 10, 1000, false, {}}, Text("downloads.status.cancelled"), true, Text("downloads.action.retry")},
      {{u"failed"_s, 0, 0, false, {}}, Text("downloads.status.failed"), true, Text("downloads.action.retry")},
      {{u"failed"_s, 0, 0, false, u"downloads.status.cancelled"_s}, Text("downloads.status.cancelled"), true, Text("downloads.action.retry")},
      {{u"ready"_s, 1000, 1000, false, {}}, Text("downloads.status.ready"), false, {}},
  };
  for (const auto& each : cases) {
    // The test raises the installer's signal itself, so each state is painted without a download.
    // Events are run afterwards to let a queued paint finish before the row is read.
    Q_EMIT installer.Changed(each.Reported);
    QCoreApplication::processEvents();
    EXPECT_EQ(painted().value(u"status"_s).toString(), each.Status) << each.Reported.State.toStdString();
    EXPECT_EQ(painted().value(u"buttonShown"_s).toBool(), each.ButtonShown) << each.Reported.State.toStdString();
    // The caption of a hidden button is left open, so it is compared just where the button is
    // shown.
    if (each.ButtonShown) {
      EXPECT_EQ(painted().value(u"caption"_s).toString(), each.Caption);
    }
  }
  // Once another section is shown the row paints no more.
  window->Show(u"general"_s);
  // This snapshot would paint 0%. The row still reads ready from the last case, which shows that
  // the report no longer reached it.
  Q_EMIT installer.Changed(cases[0].Reported);
  QCoreApplication::processEvents();
  EXPECT_EQ(painted().value(u"status"_s), Text("downloads.status.ready"));
}

TEST_F(SettingsRecognitionTest, ADownloadedModelShowsItsSizeAndIsRemovedOnlyAfterYes) {
  InstallDownloadedModel();
  auto window = Open(u"dictionaries"_s);
  // An installed model has no download row at all; its place is taken by a ready line and a remove
  // button.
  EXPECT_TRUE(Blocks(*window, u"recognitionRow"_s).isEmpty());
  const QStringList texts = Texts(*window);
  EXPECT_TRUE(texts.contains(Text("downloads.status.ready")));
  const QVariantList removes = Blocks(*window, u"removeButton"_s);
  ASSERT_EQ(removes.size(), 1);
  EXPECT_EQ(removes[0].toMap().value(u"name"_s), Text("downloads.action.remove"));

  answer = false;
  // The removal waits for the answer in a coroutine, so events are run before the outcome is
  // checked.
  window->act(removes[0].toMap().value(u"action"_s).toString(), true);
  QCoreApplication::processEvents();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(Text("downloads.resource.parakeet.title")));
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(Models())) << "a no keeps the model";
  EXPECT_EQ(removed, 0);

  answer = true;
  // The button is looked up again, so that the action pressed belongs to the blocks now shown and
  // not to those read before the first question.
  window->act(Blocks(*window, u"removeButton"_s)[0].toMap().value(u"action"_s).toString(), true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(SherpaModelFiles::IsInstalled(Models()));
  // The count was 0 after the no, so the signal comes with an actual removal and not with the
  // question.
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(Blocks(*window, u"recognitionRow"_s).size(), 1) << "the section was shown again";
  EXPECT_EQ(troubles, QStringList());
}

TEST_F(SettingsRecognitionTest, TheResourcesNeverListTheSpeakerModel) {
  auto window = Open(u"dictionaries"_s);
  for (const QVariant& hint : Blocks(*window, u"hint"_s)) {
    EXPECT_NE(hint.toMap().value(u"text"_s), Text("downloads.resource.speaker.detail"));
  }
  for (const QVariant& row : Blocks(*window, u"row"_s)) {
    EXPECT_NE(row.toMap().value(u"label"_s), Text("downloads.resource.speaker.title"));
  }
  // Collects the rows that carry a help text. Exactly one is expected, which also proves that the
  // section has rows, so the two loops above did not pass over an empty list.
  const QVariantList helps = [&] {
    QVariantList rows;
    for (const QVariant& row : Blocks(*window, u"row"_s)) {
      if (row.toMap().contains(u"help"_s)) rows << row;
    }
    return rows;
  }();
  ASSERT_EQ(helps.size(), 1);
  EXPECT_EQ(helps[0].toMap().value(u"help"_s), Text("settings.recognition.threads.hint"));
  // The help button's spoken name is a pattern whose place marker is filled with the row's title.
  EXPECT_EQ(helps[0].toMap().value(u"helpName"_s), Text("settings.help.moreAbout").arg(Text("settings.recognition.threads.title")));

  // The button opens its flyout once, however often it is asked.
  QQuickItem* button = nullptr;
  // A std::function because the lambda calls itself by name. It walks the whole tree of visual
  // children, and the last visible match is the one kept.
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (item->objectName() == u"HelpButton"_s && item->isVisible()) button = item;
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(&window->View());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->property("name").toString(), helps[0].toMap().value(u"helpName"_s).toString());
  // Searched among the button's QObject children, since a flyout need not stand among its visual
  // ones.
  QObject* flyout = button->findChild<QObject*>(u"HelpFlyout"_s);
  ASSERT_NE(flyout, nullptr);
  QMetaObject::invokeMethod(button, "open");
  QMetaObject::invokeMethod(button, "open");
  // Either property will do: a Qt Quick popup with an opening transition is visible at once but
  // counts as opened when the transition has ended.
  EXPECT_TRUE(flyout->property("opened").toBool() || flyout->property("visible").toBool());
  const QImage image = window->Window().grabWindow();
  EXPECT_FALSE(image.isNull());
}

TEST_F(SettingsRecognitionTest, TheAboutSectionCreditsTheModelsAndOffersTheLicencesOnlyWhenShipped) {
  auto window = Open(u"about"_s);
  const QString licences = Text("settings.about.licensesButton");
  EXPECT_TRUE(Texts(*window).contains(Text("settings.about.creditsSection")));
  EXPECT_FALSE(Blocks(*window, u"stack"_s).isEmpty()) << "one block per credit";
  EXPECT_FALSE(Texts(*window).contains(licences));
  // The file appears while the window is open, and showing the section again is enough to offer
  // it: its presence is looked up on each build, not once per window.
  WriteBytes(data.filePath(u"program/ThirdPartyLicenses.txt"_s), "licences");
  window->Show(u"about"_s);
  EXPECT_TRUE(Texts(*window).contains(licences));
  EXPECT_EQ(troubles, QStringList());
}

// The build lays the licences beside the program: the engines' own and the copyright file of each
// Debian package it links or opens at run time; the about section offers the file and opens it.
TEST_F(SettingsRecognitionTest, TheProgramShipsItsLicencesAndTheAboutSectionOpensThem) {
  // The path of the built program comes from the build as a macro; the licences are expected in
  // the same folder.
  const QString program = QFileInfo(QStringLiteral(PELKOVOX_PROGRAM)).absolutePath();
  const QString licences = program + u"/ThirdPartyLicenses.txt"_s;
  QFile file(licences);
  // The checks below need the text, so a missing file ends the test here.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  for (const QString& part : {u"sherpa-onnx"_s, u"onnxruntime"_s, u"llama.cpp"_s, u"Silero VAD"_s, u"libqt6core6 (Debian package)"_s,
                              u"libsodium23 (Debian package)"_s, u"libavcodec59 (Debian package)"_s, u"hunspell-ru (Debian package)"_s}) {
    EXPECT_TRUE(text.contains(part)) << part.toStdString();
  }

  // The simulated desktop is shared between tests, so it is reset before use and again at the end;
  // otherwise addresses opened elsewhere could be counted here.
  desk::Desktop::Reset();
  desk::Driver driver;
  // Set up by hand because Open fixes the program folder to the temporary one, while this test
  // needs the folder of the real build.
  SettingsWindow::Places places;
  places.DataFolder = data.filePath(u"data"_s);
  places.Languages = std::make_shared<FakeLanguagesModel>();
  places.Recognition = &installer;
  places.ProgramFolder = program;
  SettingsWindow window(strings, u"about"_s, std::move(places));
  QVariantMap button;
  for (const QVariant& block : AllSettingsBlocks(window.Blocks())) {
    const QVariantMap map = block.toMap();
    if (map.value(u"kind"_s) == u"button"_s && map.value(u"text"_s) == Text("settings.about.licensesButton")) button = map;
  }
  ASSERT_FALSE(button.isEmpty());
  window.act(button.value(u"action"_s).toString(), QVariant());
  // One entry is expected, the plain file path in UTF-16, so a second opening or another form of
  // the address would fail.
  EXPECT_EQ(driver.OpenedUris(), std::vector<std::u16string>{licences.toStdU16String()});
  desk::Desktop::Reset();
}

TEST_F(SettingsRecognitionTest, TheTabAndTheCreditsDrawInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/settings-snapshots"_s;
  QDir().mkpath(folder);
  WriteBytes(data.filePath(u"program/ThirdPartyLicenses.txt"_s), "licences");
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    auto window = Open(u"dictionaries"_s, language);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictionaries-notInstalled-"_s + language + u".png"_s));
    window->Show(u"about"_s);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/about-credits-"_s + language + u".png"_s));
  }
  // The model stays in the folder from here on, so the pictures without it have to be taken before
  // this step.
  InstallDownloadedModel();
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    auto window = Open(u"dictionaries"_s, language);
    EXPECT_TRUE(window->Window().grabWindow().save(folder + u"/dictionaries-installed-"_s + language + u".png"_s));
  }
}

}  // namespace
