// The word look-up window's saved phrases: one file per phrase, read back with its defaults,
// damaged files skipped, and ids that could leave the folder refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Foundation/Stores/PhrasePresetStore.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Each test gets a new fixture, so phrases stored by one test cannot show up in another.
class PhrasePresetStoreTest : public InTemporaryFolder {
 protected:
  QString folder = Path("phrase-presets");
  // Declared after `folder` because members are initialised in declaration order and the store is
  // built from that path.
  PhrasePresetStore store{folder};
};

TEST_F(PhrasePresetStoreTest, SavedPhrasesComeBackInFileOrderWithTheirDefaults) {
  EXPECT_TRUE(store.All().isEmpty()) << "no folder yet";
  const PhrasePreset greeting{u"b-greeting"_s, u"Greeting"_s, u"  Guten Tag\n"_s, u"de"_s, u"uk"_s};
  store.Save(greeting);
  // The bytes pin the file format: members in alphabetical order, two-space indent, no final
  // newline, and the text with its outer spaces and line break untouched.
  EXPECT_EQ(ReadBytes(store.PathOf(u"b-greeting"_s)),
            QByteArray("{\n  \"from\": \"de\",\n  \"id\": \"b-greeting\",\n  \"name\": \"Greeting\",\n"
                       "  \"text\": \"  Guten Tag\\n\",\n  \"to\": \"uk\"\n}"));
  // Of the five files written here the first one loads, with a null name read as empty and the
  // missing languages as ru and en. The others fail in turn on syntax, a missing id, a list in
  // place of an object, and the extension.
  WriteBytes(folder + u"/a-bare.json"_s, R"({"id":"a-bare","name":null})");
  WriteBytes(folder + u"/c-broken.json"_s, "{not json");
  WriteBytes(folder + u"/d-no-id.json"_s, R"({"name":"lost"})");
  WriteBytes(folder + u"/e-list.json"_s, "[1,2]");
  WriteBytes(folder + u"/f-other.txt"_s, R"({"id":"f-other"})");
  // "a-bare" comes first although it was written after "b-greeting", so the order follows file
  // names and not the time of saving.
  EXPECT_EQ(store.All(), (QList<PhrasePreset>{{u"a-bare"_s, QString(), QString(), u"ru"_s, u"en"_s}, greeting}));

  store.Delete(u"a-bare"_s);
  // Deleting an id that has no file must pass quietly.
  store.Delete(u"never-saved"_s);
  EXPECT_EQ(store.All(), QList<PhrasePreset>{greeting});
}

TEST_F(PhrasePresetStoreTest, AnIdThatIsNoPlainFileNameIsRefused) {
  for (const QString& id : {QString(), u"."_s, u".."_s, u"../escape"_s, u"a/b"_s, u"a\\b"_s, u"c:x"_s, u"what?"_s, u"tab\t"_s}) {
    EXPECT_FALSE(PhrasePresetStore::IsSafeIdentifier(id)) << id.toStdString();
    EXPECT_THROW(store.Save({id, u"name"_s, u"text"_s, u"de"_s, u"en"_s}), std::invalid_argument) << id.toStdString();
    EXPECT_THROW(store.Delete(id), std::invalid_argument) << id.toStdString();
  }
  EXPECT_TRUE(PhrasePresetStore::IsSafeIdentifier(u"Мои заметки-2"_s));
  // "../escape" would have put its file one level above the phrase folder, so that is where the
  // test looks.
  EXPECT_FALSE(QDir(Path("")).exists(u"escape.json"_s));
}

TEST_F(PhrasePresetStoreTest, ANewIdIsNotOneInUse) {
  store.Save({u"My-notes"_s, u"My notes"_s, u"x"_s, u"de"_s, u"en"_s});
  // The id is asked for under the name of a phrase already stored; a repeated id would lead to the
  // same file and overwrite that phrase.
  const QString id = store.MakeIdentifier(u"My notes"_s);
  EXPECT_NE(id, u"My-notes"_s);
  EXPECT_TRUE(PhrasePresetStore::IsSafeIdentifier(id)) << id.toStdString();
}

// A file named after a device ("con.json", whatever the case) is that device on Windows: such a
// name gets an id and a file of its own, and a phrase stored under one before still loads.
TEST_F(PhrasePresetStoreTest, ANameOfADeviceGetsAFileOfItsOwn) {
  WriteBytes(folder + u"/nul.json"_s, R"({"id":"nul","name":"nul","text":"kept"})");
  const QStringList devices{u"con"_s, u"prn"_s, u"aux"_s, u"nul"_s, u"com1"_s, u"com9"_s, u"lpt1"_s, u"lpt9"_s, u"com¹"_s};
  for (const QString& name : {u"con"_s, u"CON"_s, u"Nul"_s, u"aux"_s, u"PRN"_s, u"com1"_s, u"COM9"_s, u"lpt1"_s,
                              u"Lpt9"_s, u"com¹"_s, u"con.txt"_s, u"nul.tar.gz"_s}) {
    const QString id = store.MakeIdentifier(name);
    // The part before the first dot is what counts, so "nul.tar.gz" is compared as "nul", in
    // either case.
    EXPECT_FALSE(devices.contains(id.section(u'.', 0, 0), Qt::CaseInsensitive)) << name.toStdString() << " → " << id.toStdString();
    store.Save({id, name, u"text"_s, u"de"_s, u"en"_s});
  }
  const QList<PhrasePreset> all = store.All();
  // Twelve names from the loop plus the "nul" file written by hand; "con" and "CON" must not end
  // up sharing one file.
  ASSERT_EQ(all.size(), 13) << "every name its own file";
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const PhrasePreset& p) { return p.Id == u"nul"_s && p.Text == u"kept"_s; }))
      << "the phrase stored before still loads";
}

}  // namespace
