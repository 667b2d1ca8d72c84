#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>

#include "Foundation/Stores/AccountStore.h"
#include "Foundation/AppLog.h"
#include "Foundation/Stores/AppUpdateSettingsStore.h"
#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/DictationSettingsStore.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/ShownOnceStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/HoverSettingsStore.h"
#include "Foundation/Stores/ImproveRecognitionStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/LocalModelKeepStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/NewsletterPreferenceStore.h"
#include "Foundation/Stores/PinnedFontStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/RecognitionThreadsStore.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Foundation/Stores/SelectedSectionStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/StartupProblemsStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/SubtitleAppearanceStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/TranslationLanguagesStore.h"
#include "Foundation/Stores/TranslationStyleStore.h"
#include "Foundation/Stores/UsageConsentStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Speech/ParakeetRegistry.h"
#include "Speech/RecognitionModelUpdateStore.h"
#include "Web/HuntStateStore.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

// Answers as comparable texts.
QString Shown(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString Shown(double value) { return QString::number(value); }
QString Shown(const Json& value) { return QString::fromStdString(value.dump()); }
QString Shown(const QStringList& texts) { return texts.join(u'|'); }
QString Shown(const std::optional<bool>& value) { return value ? Shown(*value) : QStringLiteral("none"); }
QString Shown(const std::optional<Json>& value) { return value ? Shown(*value) : QStringLiteral("none"); }
QString Shown(const QSet<QString>& texts) {
  QStringList sorted(texts.begin(), texts.end());
  sorted.sort();
  return Shown(sorted);
}
QString Shown(const QMap<QString, double>& sizes) {
  QStringList texts;
  for (auto size = sizes.begin(); size != sizes.end(); ++size) texts.append(size.key() + u'=' + Shown(size.value()));
  return Shown(texts);
}
QString Shown(const PressActionComboStore::Combination& combination) {
  return combination ? Shown(*combination) : u"none"_s;
}
QString Shown(const PressActionComboStore::Combos& combos) {
  return Shown(QStringList{Shown(combos.PushToTalk), Shown(combos.PushToTalkTranslated), Shown(combos.Secretary),
                           Shown(combos.SecretaryTranslated)});
}
QString Shown(const DictationMicrophoneStore::Choice& choice) {
  return choice.Id.value_or(u"-"_s) + u'/' + choice.Name.value_or(u"-"_s) + u'/' + Shown(choice.RememberTarget);
}

struct Store {
  const char* file;
  bool json;  // whether text that is not JSON is damage too
  std::function<QString(const QString& path)> answer;
  // The answer after a set-aside when it is not the missing file's.
  std::function<QString()> fallback = nullptr;
};

const Store stores[] = {
    {".pelkovox-parakeet-registry.json", true,
     [](const QString& p) {
       ParakeetRegistry registry(
           QFileInfo(p).path(),
           [](QString, CancellationToken) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; },
           u"https://registry.invalid/parakeet.json"_s);
       const std::optional<PinnedModelManifest> known = registry.Known();
       return known ? known->ToJsonText() : u"none"_s;
     }},
    {"account.json", true, [](const QString& p) { return AccountStore(p).Read(u"email"_s); }},
    {"app-update.json", true, [](const QString& p) { return Shown(AppUpdateSettingsStore(p).Load()); }},
    {"autokeyboard.json", true, [](const QString& p) { return AutoKeyboardStore(p).Load(); }},
    {"dictation-microphone.json", true, [](const QString& p) { return Shown(DictationMicrophoneStore(p).Load()); }},
    {"dictation-settings.json", true, [](const QString& p) { return DictationSettingsStore(p).Load(); }},
    {"history-filter.json", true, [](const QString& p) { return HistoryFilterStore(p).Load({u"dictation"_s}); }},
    {"history-font.json", true, [](const QString& p) { return Shown(HistoryFontStore(p).Load()); }},
    {"hover-settings.json", true, [](const QString& p) { return HoverSettingsStore(p).Load(); }},
    {"hunt-state.json", true,
     [](const QString& p) {
       const std::optional<std::int64_t> fetched = HuntStateStore(p).LastFetchSeconds();
       return fetched ? QString::number(*fetched) : u"none"_s;
     }},
    {"improve-recognition.json", true, [](const QString& p) { return Shown(ImproveRecognitionStore(p).Load()); }},
    {"interface-language.txt", false, [](const QString& p) { return InterfaceLanguageStore(p).Load(); }},
    {"local-model-keep.json", true, [](const QString& p) { return QString::number(LocalModelKeepStore(p).Load()); }},
    {"meetings.json", true, [](const QString& p) { return Shown(MeetingSettingsStore(p).Load()); }},
    {"newsletter-opt-in.txt", false, [](const QString& p) { return Shown(NewsletterPreferenceStore(p).get_OptIn()); }},
    {"pinned-fonts.json", true, [](const QString& p) { return Shown(PinnedFontStore(p).Load()); }},
    {"press-actions.json", true, [](const QString& p) { return Shown(PressActionComboStore(p).Load()); }},
    {"recognition-model-update.json", true, [](const QString& p) { return Shown(RecognitionModelUpdateStore(p).Load()); }},
    {"recognition-threads.json", true, [](const QString& p) { return QString::number(RecognitionThreadsStore(p, 8).Load()); }},
    {"report-consent.txt", false, [](const QString& p) { return Shown(ReportConsentStore(p, false).Load()); }},
    {"settings-section.txt", false, [](const QString& p) { return SelectedSectionStore(p).Load(); }},
    {"shown-once.json", true, [](const QString& p) { return Shown(ShownOnceStore(p).WasShown(u"speakerNamingNotice"_s)); }},
    {"startup-problems.json", true, [](const QString& p) { return Shown(StartupProblemsStore(p).Load()); }},
    {"subtitle-hotkey.json", true, [](const QString& p) { return Shown(StartStopComboStore(p).Load()); }},
    {"subtitles.json", true, [](const QString& p) { return SubtitleAppearanceStore(p).Load(); },
     [] { return CoreBridge::SubtitleAppearanceDefault(); }},
    {"transcripts.json", true, [](const QString& p) { return Shown(TranscriptStore(p).Load()); }},
    {"translation-languages-migration.json", true,
     [](const QString& p) {
       const TranslationLanguagesStore::Marker marker = TranslationLanguagesStore::ReadMarker(p);
       return QString::number(marker.Version) + u'/' + marker.FreshInterfaceLanguage.value_or(u"-"_s) + u'/' +
              Shown(marker.SelectionIsDurable);
     }},
    {"translation-style.json", true, [](const QString& p) { return TranslationStyleStore(p).Load(); }},
    {"usage-consent.txt", false, [](const QString& p) { return Shown(UsageConsentStore(p).Load()); }},
    {"usage-window.json", true, [](const QString& p) { return Shown(UsageWindowStore(p).Load()); }},
};

// Ways a store's file can be damaged; each leaves something at the path.
struct Damage {
  const char* kind;
  bool jsonOnly;  // damage only to a JSON store: the bytes are fine text
  std::function<void(const QString& path)> make;
  const char* noted = nullptr;  // the reason the log gives, where the test looks for it
};

const Damage damages[] = {
    {"a file beyond the size limit", false,
     [](const QString& p) {
       QFile file(p);
       ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(StoreFile::MaximumBytes + 1));  // sparse
     }},
    {"a pipe nobody writes to", false, [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
    {"a link to an endless device", false, [](const QString& p) { ASSERT_TRUE(QFile::link(u"/dev/zero"_s, p)); }},
    {"a folder", false, [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + u"/inside"_s)); }},
    {"text that is not JSON", true, [](const QString& p) { WriteBytes(p, "{\"junk\": 1,, ]]"); }, "не JSON"},
    {"bytes that are not UTF-8", false, [](const QString& p) { WriteBytes(p, "{\"id\":\"\xC3\x28\xFF\"}"); }},
    // An object root, so that only the depth makes it no store's; what reads it back would recurse.
    {"objects nested 128 deep", true,
     [](const QString& p) { WriteBytes(p, QByteArray("{\"a\":").repeated(127) + "{}" + QByteArray("}").repeated(127)); },
     "вложенность в 128 уровней или глубже"},
    {"arrays nested 100000 deep", true,
     [](const QString& p) { WriteBytes(p, QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000)); },
     "вложенность в 128 уровней или глубже"},
};

bool SomethingAt(const QString& path) {
  struct stat status {};
  return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Moves the file's modification time an hour back, as for a file written before this start.
void Age(const QString& path) {
  timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

int LinesNaming(const QString& file) {
  int lines = 0;
  for (const QString& line : AppLog::Snapshot()) lines += line.contains(u'«' + file + u'»') ? 1 : 0;
  return lines;
}

class StoreDamage : public InTemporaryFolder {
 protected:
  void SetUp() override {
    ReportConsentStore().Save(true);  // the log is written only with the consent
    AppLog::StartFresh();
  }
  void TearDown() override { ReportConsentStore().Save(false); }
};

TEST_F(StoreDamage, EveryStoreSetsADamagedFileAsideNotesItOnceAndAnswersItsDefault) {
  for (const Store& store : stores) {
    const QString file = QString::fromLatin1(store.file);
    const QString expected = store.fallback ? store.fallback() : store.answer(Path("missing") + u'/' + file);
    for (const Damage& damage : damages) {
      if (damage.jsonOnly && !store.json) continue;
      SCOPED_TRACE(std::string(store.file) + ", " + damage.kind);
      const QString folder = Path(store.file) + u'-' + QString::number(&damage - damages);
      const QString path = folder + u'/' + file;
      QDir().mkpath(folder);
      damage.make(path);
      AppLog::StartFresh();

      EXPECT_EQ(store.answer(path), expected);
      EXPECT_TRUE(SomethingAt(path + u".broken"_s));
      EXPECT_FALSE(SomethingAt(path));
      store.answer(path);  // now as for a missing file
      // The report consent is read by the log itself: a damaged one is no consent and goes unnoted.
      EXPECT_EQ(LinesNaming(file), file == u"report-consent.txt"_s ? 0 : 1);
      if (damage.noted != nullptr) {
        const QStringList noted = AppLog::Snapshot().filter(u'«' + file + u'»');
        EXPECT_TRUE(noted.isEmpty() || noted[0].contains(QString::fromUtf8(damage.noted))) << noted.join(u'\n').toStdString();
      }
    }
  }
}

TEST_F(StoreDamage, ADamagedFileThatCannotBeMovedIsNotedOnceAndNotReadAgain) {
  const QString path = Path("dictation-settings.json");
  WriteBytes(path, "not json at all");
  BlockSetAside(path, StoreFile::EarlierBrokenCopies);  // folders in the way of the set-aside
  Age(path);

  for (int read = 0; read < 3; ++read) {
    EXPECT_EQ(DictationSettingsStore(path).Load(), DictationSettingsStore::Defaults(false));
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("not json at all"));
  const QStringList lines = AppLog::Snapshot().filter(u"«dictation-settings.json»"_s);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(u"(отставить не удалось: "_s)) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(u"not json"_s)) << "the log never quotes a file";
}

// Counts the openings of one file in a folder, from the kernel's own notes.
class Openings {
 public:
  Openings(const QString& folder, QString name) : name_(std::move(name)) {
    watch_ = inotify_add_watch(notes_, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
  }
  ~Openings() { close(notes_); }
  Openings(const Openings&) = delete;
  Openings& operator=(const Openings&) = delete;

  bool Watching() const { return notes_ >= 0 && watch_ >= 0; }

  // The openings since the last call. Each opening is followed by its closing, so that no two
  // notes in a row are alike and the kernel merges none.
  int Taken() {
    int openings = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; (size = read(notes_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + size;) {
        const auto* note = reinterpret_cast<const inotify_event*>(at);
        if ((note->mask & IN_OPEN) != 0 && note->len > 0 && QString::fromUtf8(note->name) == name_) ++openings;
        at += sizeof(inotify_event) + note->len;
      }
    }
    return openings;
  }

 private:
  const QString name_;
  int notes_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  int watch_ = -1;
};

TEST_F(StoreDamage, TheDictationSettingsAreReadOncePerChange) {
  const QString path = Path("dictation-settings.json");
  DictationSettingsStore store(path);
  store.Save(DictationSettingsStore::Defaults(true));
  Age(path);  // written earlier, as at a start
  Openings openings(QFileInfo(path).path(), u"dictation-settings.json"_s);
  ASSERT_TRUE(openings.Watching());

  const QString first = DictationSettingsStore(path).Load();
  for (int press = 0; press < 20; ++press) EXPECT_EQ(DictationSettingsStore(path).Load(), first);
  EXPECT_EQ(openings.Taken(), 1);

  Json changed = Json::parse(first.toStdString());
  changed["winSpaceConsent"] = false;
  store.Save(QString::fromStdString(changed.dump()));
  Age(path);
  EXPECT_EQ(openings.Taken(), 0) << "the save writes a new file and moves it over the old one";
  for (int press = 0; press < 20; ++press) {
    EXPECT_FALSE(Json::parse(DictationSettingsStore(path).Load().toStdString())["winSpaceConsent"].get<bool>());
  }
  EXPECT_EQ(openings.Taken(), 1);
}

TEST_F(StoreDamage, AFileChangedInPlaceWithinTheSameTickIsStillSeen) {
  // Same size, written at once: only the time since the change tells that it may have changed.
  const QString path = Path("interface-language.txt");
  WriteBytes(path, "ru");
  EXPECT_EQ(InterfaceLanguageStore(path).Load(), u"ru"_s);
  WriteBytes(path, "uk");
  EXPECT_EQ(InterfaceLanguageStore(path).Load(), u"uk"_s);
}

}  // namespace
