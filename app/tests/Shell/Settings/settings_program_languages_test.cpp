// The recording section's languages tab as the program opens it: the subtitle mode and the
// recognition languages are stored and drawn again as stored, and a settings folder that cannot be
// written keeps the subtitle file and says so in the log.
#include "settings_program_fixture.h"

namespace settings_program_languages {

using namespace Qt::StringLiterals;
using nlohmann::json;

class SettingsProgramLanguagesTest : public settings_program_fixture::SettingsProgramFixture {
 protected:
  // The page's rows whose control is of that kind, by label.
  std::vector<std::pair<QString, QVariantMap>> Rows(const QString& kind) const {
    std::vector<std::pair<QString, QVariantMap>> rows;
    for (const QVariant& block : AllSettingsBlocks(settings->Blocks())) {
      const QVariantMap map = block.toMap();
      const QVariantMap control = map.value(u"control"_s).toMap();
      if (map.value(u"kind"_s) == u"row"_s && control.value(u"kind"_s) == kind) rows.emplace_back(map.value(u"label"_s).toString(), control);
    }
    return rows;
  }
  QVariantMap RowControl(const QString& kind, const QString& label) const {
    for (const auto& [shown, control] : Rows(kind)) {
      if (shown == label) return control;
    }
    return {};
  }
  static json Sources() { return Stored("subtitles.json").value("sourceLanguages", json::array()); }
};

TEST_F(SettingsProgramLanguagesTest, TheSubtitleModeAndTheRecognitionLanguagesAreStoredAndDrawnAsStored) {
  ASSERT_NO_FATAL_FAILURE(Open(u"recording"_s, u"languages"_s));
  const QString show = Text("settings.subtitles.show");
  const QVariantMap mode = RowControl(u"choice"_s, show);
  ASSERT_FALSE(mode.isEmpty());
  const int modes = static_cast<int>(mode.value(u"items"_s).toStringList().size());
  ASSERT_GT(modes, 1);
  const int chosen = (mode.value(u"selected"_s).toInt() + 1) % modes;
  const std::string previous = Stored("subtitles.json").value("languageMode", "");
  ASSERT_NO_FATAL_FAILURE(Act(mode, chosen));
  const std::string stored = Stored("subtitles.json").value("languageMode", "");
  EXPECT_FALSE(stored.empty());
  EXPECT_NE(stored, previous);
  EXPECT_TRUE(EventsUntil([&] { return RowControl(u"choice"_s, show).value(u"selected"_s).toInt() == chosen; }))
      << "the page is drawn again with the stored mode";

  // An enabled recognition language not chosen yet.
  QString label;
  for (const auto& [shown, control] : Rows(u"check"_s)) {
    if (label.isEmpty() && control.value(u"enabled"_s).toBool() && !control.value(u"on"_s).toBool()) label = shown;
  }
  ASSERT_FALSE(label.isEmpty());
  const json before = Sources();
  ASSERT_NO_FATAL_FAILURE(Act(RowControl(u"check"_s, label), true));
  EXPECT_EQ(Sources().size(), before.size() + 1) << Sources().dump();
  EXPECT_TRUE(EventsUntil([&] { return RowControl(u"check"_s, label).value(u"on"_s).toBool(); }));

  const QByteArray kept = ReadBytes(AppFolders::InRoot(u"subtitles.json"_s));
  {
    const ReadOnlyFolder folder(AppFolders::Root());
    ASSERT_NO_FATAL_FAILURE(Act(RowControl(u"check"_s, label), false));
  }
  EXPECT_EQ(ReadBytes(AppFolders::InRoot(u"subtitles.json"_s)), kept) << "nothing of the file is lost";
  EXPECT_EQ(AppLog::Snapshot().filter(u"настройки: "_s).filter(u"subtitles.json"_s).size(), 1) << Log().toStdString();

  ASSERT_NO_FATAL_FAILURE(Act(RowControl(u"check"_s, label), false));
  EXPECT_EQ(Sources(), before);
  EXPECT_TRUE(EventsUntil([&] { return !RowControl(u"check"_s, label).value(u"on"_s).toBool(); }));
}

}  // namespace settings_program_languages
