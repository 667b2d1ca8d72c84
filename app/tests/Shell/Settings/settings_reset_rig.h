// The program's start on the desk with its settings window, for tests that press "Reset all
// settings": every file the reset writes or deletes, and any other a test keeps, is put back as the
// test found it.
#pragma once

#include "settings_program_fixture.h"

namespace settings_reset_rig {

using namespace Qt::StringLiterals;

// Every file "Reset all settings" writes or deletes.
constexpr const char* kResetFiles[] = {
    "dictation-settings.json", "dictation-microphone.json", "improve-recognition.json", "hover-settings.json",
    "subtitles.json",          "subtitle-hotkey.json",      "local-model-keep.json",    "history-font.json",
    "history-filter.json",     "pinned-fonts.json",         "recognition-threads.json", "translation-style.json",
    "autokeyboard.json",       "meetings.json",             "interface-language.txt",   "app-update.json"};

class SettingsResetRig : public settings_program_fixture::SettingsProgramFixture {
 protected:
  void SetUp() override {
    SettingsProgramFixture::SetUp();
    for (const char* name : kResetFiles) Keep(name);
  }
  void TearDown() override {
    SettingsProgramFixture::TearDown();
    for (const auto& [path, bytes] : kept_) {
      QFile::remove(path);
      if (bytes) WriteBytes(path, *bytes);
    }
  }
  // The data folder's file is put back as it is now, or deleted when it is not there, at the end.
  void Keep(const char* name) {
    const QString path = AppFolders::InRoot(QString::fromLatin1(name));
    kept_.emplace_back(path, QFile::exists(path) ? std::optional(ReadBytes(path)) : std::nullopt);
  }

 public:
  // "Reset all settings" on the about page, confirmed in its question.
  void ResetAllSettings() {
    ASSERT_NO_FATAL_FAILURE(Open(u"about"_s));
    const QString reset = ButtonAction(Text("settings.maintenance.reset"));
    ASSERT_FALSE(reset.isEmpty());
    settings->act(reset, true);
    QQuickWindow* question = nullptr;
    ASSERT_TRUE(EventsUntil([&] {
      for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->title() == Text("settings.maintenance.resetTitle")) question = qobject_cast<QQuickWindow*>(window);
      }
      return question != nullptr;
    }));
    Click(question->findChild<QQuickItem*>(u"Confirm"_s));
    QCoreApplication::processEvents();
  }

 private:
  std::vector<std::pair<QString, std::optional<QByteArray>>> kept_;
};

}  // namespace settings_reset_rig
