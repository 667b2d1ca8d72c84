// The program's start on the desk with its settings window open, and a folder that cannot be
// written, for the tests of what the settings window stores.
#pragma once

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStringListModel>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "Entry/Program.h"
#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SelectedSectionStore.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppShell.h"
#include "Shell/ShellHotkeys.h"
#include "Speech/TranscriptTimeline.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"
#include "await_task.h"
#include "qml_warnings.h"
#include "test_files.h"
#include "tests/Settings/settings_blocks.h"

namespace settings_program_fixture {

using namespace Qt::StringLiterals;
using nlohmann::json;

class SettingsProgramFixture : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    consentBefore = ReportConsentStore().Load();
    ReportConsentStore().Save(true);  // the log is written only with the consent
    Forget();
    AppLog::StartFresh();
    AppLog::Note(u"проверка настроек"_s);  // the log file is there before a folder turns read-only
  }
  void TearDown() override {
    shell.reset();
    features = {};
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TranscriptTimeline::SetSink(nullptr);
    Forget();
    ReportConsentStore().Save(consentBefore);
    DeskTest::TearDown();
  }
  // What these tests store would reach the next test's program.
  static void Forget() {
    for (const char* name : {"dictation-settings.json", "hover-settings.json", "subtitles.json", "dictation-microphone.json",
                             "settings-section.txt"}) {
      QFile::remove(AppFolders::InRoot(QString::fromLatin1(name)));
    }
    QDir(AppFolders::InRoot(u"term-presets"_s)).removeRecursively();
  }

  void Open(const QString& section, const std::optional<QString>& tab = std::nullopt) {
    if (!shell) {
      features = Program::Features({}, shell);
      shell = std::make_unique<AppShell>(features);
      shell->Combos().RegisterAllCombos();  // as the program's start does
    }
    shell->OpenSettingsSection(section, tab);
    settings = dynamic_cast<SettingsWindow*>(shell->SettingsWindow());
    ASSERT_NE(settings, nullptr);
  }
  QString Text(const char* key) const { return settings->Texts().get_Item(QString::fromLatin1(key)); }

  // The page's control of that kind whose name, text or key is `name`; empty when there is none.
  QVariantMap Control(const QString& kind, const QString& name) const {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) != kind) continue;
      for (const char* part : {"name", "text", "key", "tag", "caption"}) {
        if (map.value(QString::fromLatin1(part)) == name) return map;
      }
    }
    return {};
  }
  // The action of the page's button with that caption, in a row of buttons or alone.
  QString ButtonAction(const QString& caption) const {
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      if (map.value(u"kind"_s) == u"button"_s && map.value(u"text"_s) == caption) return map.value(u"action"_s).toString();
      for (const QVariant& button : map.value(u"buttons"_s).toList()) {
        if (button.toMap().value(u"text"_s) == caption) return button.toMap().value(u"action"_s).toString();
      }
    }
    return {};
  }
  void Act(const QVariantMap& control, const QVariant& value) {
    ASSERT_FALSE(control.isEmpty());
    settings->act(control.value(u"action"_s).toString(), value);
  }
  static QString Log() { return AppLog::Snapshot().join(u'\n'); }
  static json Stored(const char* name) {
    return json::parse(ReadBytes(AppFolders::InRoot(QString::fromLatin1(name))).toStdString(), nullptr, false);
  }

  bool consentBefore = false;
  std::unique_ptr<AppShell> shell;
  ShellFeatures features;
  SettingsWindow* settings = nullptr;
};

}  // namespace settings_program_fixture
