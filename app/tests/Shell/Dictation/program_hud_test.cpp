// The program's HUD as it starts, on the desk: the translation target the user presses among its
// language chips is stored, the chosen languages kept beside it; its edge dragged widens it, the
// width kept in the settings until a double click on the edge gives the natural width back.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Hud/DictationHudView.h"
#include "Hud/DictationHudWindow.h"
#include "Shell/AppShell.h"
#include "Translation/TranslationLanguagesModel.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"

namespace program_hud_test {

using namespace Qt::StringLiterals;

class ProgramHudTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    QFile::remove(AppFolders::InRoot(u"translation-style.json"_s));
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    shell.reset();
    features = {};
    QFile::remove(AppFolders::InRoot(u"translation-style.json"_s));
    QFile::remove(AppFolders::InRoot(u"dictation-settings.json"_s));
    DeskTest::TearDown();
  }

  void Start() {
    features = Program::Features({}, shell);
    shell = std::make_unique<AppShell>(features);
    features.Windows->MakeHud();
  }
  DictationHudView& View() { return features.Looks.Hud()->View(); }
  // The codes of the language chips the HUD shows.
  QStringList Chips() {
    QStringList codes;
    for (const QVariant& chip : View().Capsule()->property("languageChips").toList()) codes.append(chip.toMap().value(u"code"_s).toString());
    return codes;
  }
  // The capsule's signal of a pressed chip.
  void Press(const QString& code) {
    ASSERT_TRUE(QMetaObject::invokeMethod(View().Capsule(), "languageChipPressed", Q_ARG(QString, code)));
  }
  static QString StoredTarget() {
    const auto style = nlohmann::json::parse(TranslationStyleStore().Load().toStdString());
    return QString::fromStdString(style.value("target", std::string()));
  }
  static double StoredWidth() {
    const auto settings = nlohmann::json::parse(DictationSettingsStore().Load().toStdString());
    return settings.value("hudWidth", -1.0);
  }
  QString Log() const { return AppLog::Snapshot().join(u'\n'); }

  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
};

TEST_F(ProgramHudTest, APressedLanguageChipIsStoredAsTheTargetAmongTheChosenLanguages) {
  Start();
  const QStringList candidates = View().LanguagesModel->Snapshot().Candidates.keys();
  ASSERT_GE(candidates.size(), 2);
  const QString first = candidates[0];
  const QString second = candidates[1];
  for (const QString& code : {first, second}) View().LanguagesModel->Choose(code);  // as the settings' languages card does
  ASSERT_TRUE(EventsUntil([&] { return Chips().contains(first) && Chips().contains(second); })) << Chips().join(u' ').toStdString();

  // Each press replaces the stored target; the languages stored beside it stay.
  for (const QString& code : {first, second}) {
    Press(code);
    EXPECT_EQ(StoredTarget(), code);
    EXPECT_TRUE(Log().contains(u"выбран язык перевода: "_s + code)) << Log().toStdString();
  }
  const auto style = nlohmann::json::parse(TranslationStyleStore().Load().toStdString());
  const auto targets = style.value("targets", nlohmann::json::array());
  for (const QString& code : {first, second}) {
    EXPECT_NE(std::find(targets.begin(), targets.end(), code.toStdString()), targets.end()) << targets.dump();
  }
  for (const QString& code : {first, second}) View().LanguagesModel->Remove(code);
}

TEST_F(ProgramHudTest, ADraggedEdgeWidensTheHudAndADoubleClickGivesItsNaturalWidthBack) {
  Start();
  QQuickWindow& window = features.Looks.Hud()->Window();
  window.show();
  QObject* root = nullptr;
  for (QQuickItem* item : window.contentItem()->childItems()) {
    if (item->objectName() == u"Root"_s) root = item;
  }
  ASSERT_NE(root, nullptr);
  const int natural = window.width();
  const double right = window.x() + natural;
  // What the right edge's handle says of a press, a drag and a release.
  ASSERT_TRUE(QMetaObject::invokeMethod(root, "edgePressed", Q_ARG(int, 1), Q_ARG(double, right)));
  ASSERT_TRUE(QMetaObject::invokeMethod(root, "edgeMoved", Q_ARG(double, right + 120)));
  ASSERT_TRUE(QMetaObject::invokeMethod(root, "edgeReleased"));
  const int widened = window.width();
  EXPECT_GT(widened, natural);
  EXPECT_NEAR(StoredWidth(), widened, 1);

  ASSERT_TRUE(QMetaObject::invokeMethod(root, "edgeDoubleClicked"));
  EXPECT_EQ(window.width(), natural);
  EXPECT_EQ(StoredWidth(), 0);
}

}  // namespace program_hud_test
