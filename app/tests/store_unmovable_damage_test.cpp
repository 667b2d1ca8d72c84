// A damaged store file that cannot be set aside (something already stands where the copy would
// go): each small store answers what it answers without a file, raises nothing, and leaves the
// damaged bytes where they are for the user to recover.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>

#include "Foundation/Stores/AppUpdateSettingsStore.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/InterfaceLanguageStore.h"
#include "Foundation/Stores/PinnedFontStore.h"
#include "Foundation/Stores/PressActionComboStore.h"
#include "Foundation/Stores/SelectedSectionStore.h"
#include "Foundation/Stores/StartStopComboStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Stores/UsageWindowStore.h"
#include "Foundation/Stores/WhatsNewStore.h"
#include "Foundation/YesNoFile.h"
#include "Onboarding/OnboardingStore.h"
#include "Web/HuntStateStore.h"
#include "test_files.h"

namespace unmovable_damage {

using Json = nlohmann::json;
using namespace Qt::StringLiterals;

// The overloads bring every store's answer to one text form, so a single table can compare stores
// whose Load types have nothing in common. An absent value becomes "none".
QString Text(const Json& value) { return QString::fromStdString(value.dump()); }
QString Text(const std::optional<bool>& value) { return value ? (*value ? u"yes"_s : u"no"_s) : u"none"_s; }
QString Text(const std::optional<QString>& value) { return value.value_or(u"none"_s); }
QString Text(const std::optional<Json>& value) { return value ? Text(*value) : u"none"_s; }
QString Text(const QStringList& texts) { return texts.join(u'|'); }
QString Text(const PressActionComboStore::Combination& combination) { return combination ? Text(*combination) : u"none"_s; }
// Two loaded records never share their objects, so comparing them directly would fail even for
// equal content. Joining the four texts compares what they hold.
QString Text(const PressActionComboStore::Combos& combos) {
  return QStringList{Text(combos.PushToTalk), Text(combos.PushToTalkTranslated), Text(combos.Secretary),
                     Text(combos.SecretaryTranslated)}
      .join(u'|');
}

// The path is an argument and not part of the row, because the test asks each store twice: once
// where no file exists and once at the damaged file.
struct Store {
  const char* file;
  std::function<QString(const QString& path)> answer;
};

// A new store needs only a row here. File names must differ, since each one also names the folder
// its store is tested in.
const Store stores[] = {
    {"app-update.json", [](const QString& p) { return Text(AppUpdateSettingsStore(p).Load()); }},
    {"dictation-microphone.json",
     [](const QString& p) {
       const DictationMicrophoneStore::Choice choice = DictationMicrophoneStore(p).Load();
       // The explicit optional picks the yes/no overload. A plain bool would convert to Json just
       // as well and leave the call ambiguous.
       return Text(choice.Id) + u'/' + Text(choice.Name) + u'/' + Text(std::optional<bool>(choice.RememberTarget));
     }},
    {"history-filter.json", [](const QString& p) { return HistoryFilterStore(p).Load({u"dictation"_s}); }},
    {"history-font.json", [](const QString& p) { return QString::number(HistoryFontStore(p).Load()); }},
    {"interface-language.txt", [](const QString& p) { return InterfaceLanguageStore(p).Load(); }},
    {"onboarding.txt", [](const QString& p) { return OnboardingStore(p).Load(); }},
    {"pinned-fonts.json",
     [](const QString& p) {
       QStringList sizes;
       // The map is kept in a local because begin and end must come from the same object. QMap
       // iterates in key order, so equal maps give equal text.
       const QMap<QString, double> pinned = PinnedFontStore(p).Load();
       for (auto size = pinned.begin(); size != pinned.end(); ++size) sizes << size.key() + u'=' + QString::number(*size);
       return sizes.join(u'|');
     }},
    {"press-actions.json", [](const QString& p) { return Text(PressActionComboStore(p).Load()); }},
    {"settings-section.txt", [](const QString& p) { return SelectedSectionStore(p).Load(); }},
    {"subtitle-hotkey.json", [](const QString& p) { return Text(StartStopComboStore(p).Load()); }},
    {"transcripts.json", [](const QString& p) { return Text(TranscriptStore(p).Load()); }},
    {"usage-window.json", [](const QString& p) { return Text(UsageWindowStore(p).Load()); }},
    {"whats-new.json", [](const QString& p) { return Text(WhatsNewStore(p).LastSeenBuild()); }},
    {"yes-no.txt", [](const QString& p) { return Text(YesNoFile::Read(p)); }},
    {"hunt-state.json",
     [](const QString& p) {
       // A time of 0 reads as "0" and stays distinct from no time at all.
       const std::optional<std::int64_t> fetched = HuntStateStore(p).LastFetchSeconds();
       return fetched ? QString::number(*fetched) : u"none"_s;
     }},
};

class UnmovableDamage : public InTemporaryFolder {};

// What a store should answer is not written down here but asked of the store itself at a path
// without a file, so a changed default needs no change in this test. The damaged bytes fit no
// encoding the stores read: 0xC3 must be followed by a continuation byte and 0x28 is none, and
// 0xFF never occurs in UTF-8.
TEST_F(UnmovableDamage, EachStoreAnswersItsDefaultAndKeepsTheDamagedBytes) {
  // Not UTF-8: damage to a text store and to a JSON one alike.
  const QByteArray damaged("{\"kind\":\"\xC3\x28\xFF\"}");
  for (const Store& store : stores) {
    SCOPED_TRACE(store.file);
    const QString file = QString::fromLatin1(store.file);
    const QString folder = Path(store.file);
    // The empty subfolder gives a missing file of the same name, apart from the damaged one that
    // is written next.
    QDir().mkpath(folder + u"/missing"_s);
    const QString expected = store.answer(folder + u"/missing/"_s + file);
    const QString path = folder + u'/' + file;
    WriteBytes(path, damaged);
    // The blocking uses the same bound as the store's own row of older copies. It has to come
    // before the store is asked, or the damaged file would be moved away and the last comparison
    // would find nothing at its path.
    BlockSetAside(path, StoreFile::EarlierBrokenCopies);
    QString answered;
    EXPECT_NO_THROW(answered = store.answer(path));
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(ReadBytes(path), damaged) << "the damaged file stays as it was";
  }
}

}  // namespace unmovable_damage
