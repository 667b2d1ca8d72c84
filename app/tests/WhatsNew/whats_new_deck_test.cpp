// The what's-new deck: the manifest and what breaks it, the store of the last seen build, the
// session's launch decision and paging over the real core, the visuals table, and the manifest
// this program ships.
#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/Strings.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/WhatsNewStore.h"
#include "WhatsNew/WhatsNewSession.h"
#include "WhatsNew/WhatsNewVisuals.h"
#include "Windows/MachineFacts.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// One slide with every required field, its keys made from the id: "a" gives "t.a" and "b.a". The
// extra text lands right after the visual, so it must begin with its own comma.
QString Slide(const char* id, const char* extra = "") {
  return QStringLiteral(R"({"id":"%1","titleKey":"t.%1","bodyKey":"b.%1","visual":"hud"%2})")
      .arg(QString::fromUtf8(id), QString::fromUtf8(extra));
}

// Joins ready JSON texts without checking them, so a test can also pass something that is no
// slide, such as a bare 3. The build is always written as a string.
QString Deck(const QStringList& slides, const char* build = "100") {
  return QStringLiteral(R"({"build":"%1","slides":[%2]})").arg(QString::fromUtf8(build), slides.join(u','));
}

// The build stays text, so "0042" keeps its zeros. Unknown fields, here the outer "id" and the
// slide's "x", are ignored, and a null requiresSmartKeyboard reads as false.
TEST(WhatsNewManifest, ParsesInFileOrderAndKeepsTheBuildAsWritten) {
  const WhatsNewRelease release =
      WhatsNewRelease::Parse(uR"({"id":"ignored","build":"0042","slides":[)"_s + Slide("b", R"(,"requiresSmartKeyboard":true,"x":1)") +
                             u","_s + Slide("a", R"(,"requiresSmartKeyboard":null)") + u"]}"_s);
  EXPECT_EQ(release.Build, u"0042"_s);
  ASSERT_EQ(release.Slides.size(), 2u);
  EXPECT_EQ(release.Slides[0], (WhatsNewSlide{u"b"_s, u"t.b"_s, u"b.b"_s, u"hud"_s, true}));
  EXPECT_EQ(release.Slides[1].Id, u"a"_s);
  EXPECT_FALSE(release.Slides[1].RequiresSmartKeyboard);
  // "a" and "A" are two different ids, so this is no duplicate.
  EXPECT_EQ(WhatsNewRelease::Parse(Deck({Slide("a"), Slide("A")})).Slides.size(), 2u) << "ids compare ordinally";
  EXPECT_TRUE(WhatsNewRelease::Parse(Deck({})).Slides.empty());
}

// Fixes the order of the checks as well as their wording. The build comes first, then its digits,
// then the slide list: {"build":"+7"} also lacks slides, yet the number is reported. Within a
// slide the missing id is named before the missing body and visual, and the missing title before
// the missing visual. An empty or null field counts as absent.
TEST(WhatsNewManifest, TheFirstFailingStepNamesTheFault) {
  const struct {
    QString text;
    const char* message;
  } cases[] = {
      {u"[]"_s, "манифест новостей — не объект"},
      {u"{}"_s, "в манифесте новостей нет поля «build»"},
      {uR"({"build":"","slides":[]})"_s, "в манифесте новостей нет поля «build»"},
      {uR"({"build":null,"slides":[]})"_s, "в манифесте новостей нет поля «build»"},
      {uR"({"build":"1.2","slides":[]})"_s, "номер сборки «1.2» — не число"},
      {uR"({"build":"+7"})"_s, "номер сборки «+7» — не число"},
      {uR"({"build":"7"})"_s, "в манифесте новостей нет слайдов"},
      {uR"({"build":"7","slides":{}})"_s, "в манифесте новостей нет слайдов"},
      {Deck({u"3"_s}), "слайд — не объект"},
      {Deck({uR"({"titleKey":"t"})"_s}), "в манифесте новостей нет поля «id»"},
      {Deck({Slide("a"), Slide("a")}), "слайд «a» назван дважды"},
      {Deck({uR"({"id":"a","bodyKey":"b"})"_s}), "в манифесте новостей нет поля «titleKey»"},
      {Deck({uR"({"id":"a","titleKey":"t","bodyKey":"b","visual":""})"_s}), "в манифесте новостей нет поля «visual»"},
  };
  for (const auto& c : cases) {
    try {
      WhatsNewRelease::Parse(c.text);
      // Reached only when Parse accepts a text it should refuse; without it such a case would pass
      // silently.
      ADD_FAILURE() << c.text.toStdString() << " was taken";
    } catch (const WhatsNewManifestError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.text.toStdString();
    }
  }
}

// Puts raw bytes on disk before loading, so encoding faults can be tried too. Each call overwrites
// the same file.
class WhatsNewFiles : public InTemporaryFolder {
 protected:
  std::optional<WhatsNewRelease> LoadText(const QByteArray& bytes) {
    WriteBytes(Path("WhatsNew.json"), bytes);
    return WhatsNewRelease::Load(Path("WhatsNew.json"));
  }
};

// Load answers with no value where Parse would throw, so a caller needs no handler for a bad file.
// The texts cover a build that is a number, a slide that is a string, a cut-off list, bytes that
// are not UTF-8, a flag that is not a boolean, and an empty file.
TEST_F(WhatsNewFiles, ABrokenManifestIsNoManifest) {
  EXPECT_EQ(WhatsNewRelease::Load(Path("missing.json")), std::nullopt);
  for (const QByteArray& broken : {QByteArray(R"({"build":42,"slides":[]})"), QByteArray(R"({"build":"1","slides":["a"]})"),
                                   QByteArray(R"({"build":"1","slides":[)"), QByteArray("\xff\xfe{}"),
                                   Deck({Slide("a", R"(,"requiresSmartKeyboard":"yes")")}).toUtf8(), QByteArray()}) {
    EXPECT_EQ(LoadText(broken), std::nullopt) << broken.toStdString();
  }
  // A folder under the manifest's name exists but cannot be read as a file, which is a different
  // failure from a missing path.
  QDir().mkpath(Path("folder.json"));
  EXPECT_EQ(WhatsNewRelease::Load(Path("folder.json")), std::nullopt);
  EXPECT_EQ(LoadText("\xEF\xBB\xBF" + Deck({Slide("a")}).toUtf8())->Slides.size(), 1u) << "a byte-order mark is read past";
}

// Remember writes only when the build is non-empty and differs from the stored one, and it creates
// the missing data folder on the first write.
TEST_F(WhatsNewFiles, TheStoreRemembersANewBuildOnly) {
  const WhatsNewStore store(Path("data/whats-new.json"));
  EXPECT_EQ(store.LastSeenBuild(), std::nullopt);
  store.Remember(QString());
  EXPECT_FALSE(QFileInfo::exists(Path("data/whats-new.json")));
  store.Remember(u"100"_s);
  EXPECT_EQ(ReadBytes(Path("data/whats-new.json")), QByteArray(R"({"lastSeenBuild":"100"})"));
  // The added field would expose a rewrite that puts down only lastSeenBuild.
  WriteBytes(Path("data/whats-new.json"), R"({"lastSeenBuild":"100","other":1})");
  store.Remember(u"100"_s);
  EXPECT_EQ(ReadBytes(Path("data/whats-new.json")), QByteArray(R"({"lastSeenBuild":"100","other":1})")) << "untouched";
  // An empty build, one of the wrong type, an array and cut-off JSON all read as nothing seen, not
  // as an error.
  for (const QByteArray& unseen : {QByteArray(R"({"lastSeenBuild":""})"), QByteArray(R"({"lastSeenBuild":7})"),
                                   QByteArray("[1]"), QByteArray("{")}) {
    WriteBytes(Path("data/whats-new.json"), unseen);
    EXPECT_EQ(store.LastSeenBuild(), std::nullopt) << unseen.toStdString();
  }
}

// Sessions of one test share the store and the event list, so what one session writes or raises is
// visible after the next is made.
class WhatsNewSessionTest : public InTemporaryFolder {
 protected:
  // Connects both signals before returning, so nothing raised by a later Send is missed. By
  // default the running build is the 100 of the test decks.
  std::unique_ptr<WhatsNewSession> Make(std::optional<WhatsNewRelease> release, bool smartKeyboard = true,
                                        const QString& build = u"100"_s) {
    auto session = std::make_unique<WhatsNewSession>(std::move(release), build, store, smartKeyboard);
    QObject::connect(session.get(), &WhatsNewSession::Changed, [this] { events << u"changed"_s; });
    QObject::connect(session.get(), &WhatsNewSession::Finished, [this] { events << u"finished"_s; });
    return session;
  }
  // The slide that needs the keyboard sits in the middle, so leaving it out changes both the count
  // and what follows "a".
  static WhatsNewRelease ThreeSlides() {
    return WhatsNewRelease::Parse(Deck({Slide("a"), Slide("keys", R"(,"requiresSmartKeyboard":true)"), Slide("c")}));
  }

  WhatsNewStore store{Path("whats-new.json")};
  QStringList events;
};

TEST_F(WhatsNewSessionTest, ShownOnceAfterAnUpgradeAndNeverAgain) {
  store.Remember(u"99"_s);
  // Prepare takes whether the program was already installed and whether the first-run wizard is
  // open. It records the build in the same call that answers true, so the deck need not be
  // finished to count as seen.
  EXPECT_TRUE(Make(ThreeSlides())->Prepare(true, false));
  EXPECT_EQ(store.LastSeenBuild(), u"100"_s);
  EXPECT_FALSE(Make(ThreeSlides())->Prepare(true, false)) << "the next start has seen it";
}

// A refusal to show still writes the running build. In the last case the manifest says 100 while
// the program is 101, and it is 101 that gets stored.
TEST_F(WhatsNewSessionTest, ReleasesPassedOverAreStillMarkedSeen) {
  const struct {
    const char* name;
    bool existing;
    bool onboarding;
    const char* build;
    const char* remembered;
  } cases[] = {
      {"a fresh installation", false, false, "100", "100"},
      {"a start with the wizard open", true, true, "100", "100"},
      {"a manifest left from another build", true, false, "101", "101"},
  };
  for (const auto& c : cases) {
    // Each case starts with no store file, so the remembered build can only come from its own
    // Prepare.
    StoreFile::DeleteQuietly(Path("whats-new.json"));
    EXPECT_FALSE(Make(ThreeSlides(), true, QString::fromLatin1(c.build))->Prepare(c.existing, c.onboarding)) << c.name;
    EXPECT_EQ(store.LastSeenBuild(), QString::fromLatin1(c.remembered)) << c.name;
  }
}

TEST_F(WhatsNewSessionTest, NoDeckIsNothingToShow) {
  // A missing manifest and a release with no slides behave alike: the session is finished from the
  // start and has no current slide.
  for (std::optional<WhatsNewRelease> release : {std::optional<WhatsNewRelease>(), std::optional(WhatsNewRelease{u"100"_s, {}})}) {
    store.Remember(u"7"_s);
    const auto session = Make(release);
    EXPECT_TRUE(session->IsFinished());
    EXPECT_EQ(session->Current(), nullptr);
    EXPECT_FALSE(session->Prepare(true, false));
    // The core moves the stored build up to the running one whenever its news were unseen.
    EXPECT_EQ(store.LastSeenBuild(), u"100"_s);
  }
}

TEST_F(WhatsNewSessionTest, ASecondPrepareAnswersFalseAndWritesNothing) {
  const auto session = Make(ThreeSlides());
  EXPECT_TRUE(session->Prepare(true, false));
  // With the file gone the store knows of no seen build, so the false below has to come from the
  // session itself, and a second write would bring the file back.
  StoreFile::DeleteQuietly(Path("whats-new.json"));
  EXPECT_FALSE(session->Prepare(true, false));
  EXPECT_FALSE(QFileInfo::exists(Path("whats-new.json")));
}

// Slides are left out when the session is made, so indexes count only the remaining ones: with two
// slides left, the first "next" goes from "a" to "c" and the second finishes.
TEST_F(WhatsNewSessionTest, SlidesForTheSmartKeyboardGoWhenItIsNotOffered) {
  const auto offered = Make(ThreeSlides(), true);
  EXPECT_EQ(offered->SlideCount(), 3);
  const auto hidden = Make(ThreeSlides(), false);
  EXPECT_EQ(hidden->SlideCount(), 2);
  EXPECT_FALSE(hidden->SmartKeyboardOffered());
  hidden->Send(u"next"_s);
  EXPECT_EQ(hidden->Current()->Id, u"c"_s);
  hidden->Send(u"next"_s);
  EXPECT_TRUE(hidden->IsFinished());
}

// Changed is raised even when the index stays: "previous" on slide 0, "skip" to 1 and "next" to 2
// make three events. The "next" on the last slide finishes, and later commands must not raise
// Finished again.
TEST_F(WhatsNewSessionTest, PagingRaisesChangedOrFinishedOnce) {
  const auto session = Make(ThreeSlides());
  EXPECT_EQ(session->Current()->Id, u"a"_s);
  session->Send(u"previous"_s);
  EXPECT_EQ(session->Index(), 0);
  session->Send(u"skip"_s);
  session->Send(u"next"_s);
  EXPECT_EQ(session->Index(), 2);
  EXPECT_EQ(events, (QStringList{u"changed"_s, u"changed"_s, u"changed"_s}));
  session->Send(u"next"_s);
  session->Send(u"next"_s);
  session->Send(u"close"_s);
  EXPECT_TRUE(session->IsFinished());
  EXPECT_EQ(events.count(u"finished"_s), 1);
  // The count of finished events is checked before this point because this session adds its own to
  // the same list.
  const auto closed = Make(ThreeSlides());
  closed->Send(u"skipAll"_s);
  EXPECT_TRUE(closed->IsFinished());
  // A command the core does not know throws instead of being ignored.
  EXPECT_THROW(Make(ThreeSlides())->Send(u"sideways"_s), CoreRefusedException);
}

// Names are matched by exact case, so "LastWord" is no visual, and several names share the HUD
// kind. An unknown or empty name gives None rather than an error.
TEST(WhatsNewVisuals, KindsAndTheLastWordShortcut) {
  const struct {
    const char* visual;
    WhatsNewVisualKind kind;
  } cases[] = {{"demoCatalog", WhatsNewVisualKind::Catalog}, {"hud", WhatsNewVisualKind::Hud},
               {"preview", WhatsNewVisualKind::Hud},         {"hudWidth", WhatsNewVisualKind::Hud},
               {"indicators", WhatsNewVisualKind::Hud},      {"liveDictation", WhatsNewVisualKind::Hud},
               {"lastWord", WhatsNewVisualKind::Shortcut},   {"LastWord", WhatsNewVisualKind::None},
               {"", WhatsNewVisualKind::None},               {"none", WhatsNewVisualKind::None}};
  for (const auto& c : cases) EXPECT_EQ(WhatsNewVisuals::KindOf(QString::fromLatin1(c.visual)), c.kind) << c.visual;
  const Strings english = Strings::For(u"en"_s);
  // A set combination needs no settings path, so the path is empty; without one, the text becomes
  // the "not set" wording and the path tells where to set it.
  EXPECT_EQ(WhatsNewVisuals::LastWordShortcut(u"Ctrl + Alt + K"_s, english),
            (LastWordShortcutText{u"Ctrl + Alt + K"_s, u""_s, true}));
  const LastWordShortcutText unset = WhatsNewVisuals::LastWordShortcut(QString(), english);
  EXPECT_FALSE(unset.IsSet);
  EXPECT_EQ(unset.Text, english.get_Item(u"whatsNew.keyboard.notSet"_s));
  EXPECT_EQ(unset.Path, u"Smart keyboard → Layout → More → Convert the selected text"_s);
}

// Reads the manifest from the source folder. Its build must equal the program's own, so raising
// the build without updating the manifest fails here, as does a slide whose title or body lacks a
// text in one of the three languages.
TEST(WhatsNewShipped, TheManifestDescribesThisBuildInEveryLanguage) {
  const std::optional<WhatsNewRelease> release =
      WhatsNewRelease::Load(QStringLiteral(PELKO_SOURCE_APP_FOLDER) + u"/WhatsNew/WhatsNew.json"_s);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->Build, MachineFacts::BuildOf(&ProgramMetadata::Current()));
  EXPECT_GE(release->Slides.size(), 3u);
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings strings = Strings::For(language);
    for (const WhatsNewSlide& slide : release->Slides) {
      EXPECT_TRUE(strings.Has(slide.TitleKey) && strings.Has(slide.BodyKey)) << slide.Id.toStdString();
    }
  }
}

}  // namespace
