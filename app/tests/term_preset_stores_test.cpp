// The term presets and the style flavours: the user's presets over the shipped ones, damaged files
// skipped and set aside, ids the core calls unsafe refused, the blind substitution, and flavour
// names that could be no plain file name.
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <stdexcept>

#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/StyleFlavorStore.h"
#include "Foundation/Stores/TermPresetStore.h"
#include "Foundation/SystemFailureException.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;
using nlohmann::json;

// The base class owns the temporary folder, so it exists before the members below take their paths
// from it and is removed after they are gone.
class TermPresetStoreTest : public InTemporaryFolder {
 protected:
  void SetUp() override {
    QDir().mkpath(user);
    QDir().mkpath(builtIn);
  }

  QStringList Ids(const json& presets) const {
    QStringList ids;
    // The default stands in only for an absent id; an id that is not a string would make value()
    // throw.
    for (const json& preset : presets) ids << QString::fromStdString(preset.value("id", std::string("(none)")));
    return ids;
  }

  // Both paths must stay declared above the store, which is built from them in declaration order.
  QString user = Path("term-presets");
  QString builtIn = Path("TermPresets");
  TermPresetStore store{user, builtIn};
};

TEST_F(TermPresetStoreTest, TheUsersPresetsComeFirstAndHideShippedOnesOfTheSameId) {
  WriteBytes(builtIn + u"/general.json"_s, R"({"id":"general","name":"shipped"})");
  WriteBytes(builtIn + u"/nameless.json"_s, R"({"name":"no id"})");
  WriteBytes(builtIn + u"/broken.json"_s, "{oops");
  WriteBytes(user + u"/general.json"_s, R"({"id":"general","name":"mine","extra":[1]})");
  WriteBytes(user + u"/b.json"_s, R"({"id":"b"})");
  WriteBytes(user + u"/list.json"_s, "[1]");
  WriteBytes(user + u"/damaged.json"_s, "{not json");
  const json everything = store.Everything();
  // The user's files come first, by name: b, then general. Of the shipped ones, general is hidden
  // by the user's id, while nameless has no id to be hidden by and stays. list.json is valid JSON
  // but no object, so it gives no entry.
  EXPECT_EQ(Ids(everything), (QStringList{u"b"_s, u"general"_s, u"(none)"_s}));
  EXPECT_EQ(everything[1], json::parse(R"({"id":"general","name":"mine","extra":[1]})")) << "carried unchanged";
  EXPECT_TRUE(QFile::exists(user + u"/damaged.json.broken"_s)) << "a damaged file of the user's is set aside";
  EXPECT_TRUE(QFile::exists(builtIn + u"/broken.json"_s)) << "a shipped file is never moved";

  EXPECT_TRUE(store.IsBuiltIn(u"general"_s));
  EXPECT_TRUE(store.IsMine(u"general"_s));
  EXPECT_FALSE(store.IsBuiltIn(u"b"_s));

  // Forgetting the user's copy brings the shipped one back.
  store.Forget(u"general"_s);
  // Index 1 is now the shipped preset: b is the only one of the user's still listed, and general
  // sorts before nameless.
  EXPECT_EQ(store.Everything()[1].value("name", ""), "shipped");

  WriteBytes(user + u"/odd.json"_s, R"({"id":7})");
  // This first call already meets odd.json and moves it away; the equal count from the second call
  // shows that it was not listed the first time either.
  const std::size_t listed = store.Everything().size();
  EXPECT_TRUE(QFile::exists(user + u"/odd.json.broken"_s)) << "an id of another kind is set aside";
  EXPECT_EQ(store.Everything().size(), listed) << "the others are listed";
}

// Listed as people read the file names, whatever the user's locale: not capitals first.
TEST_F(TermPresetStoreTest, PresetsAreListedInTheCollatedOrderOfTheirFileNames) {
  // Plain character order would give B, a, b. The two names differing only in case need a file
  // system that tells them apart.
  for (const char* id : {"b", "B", "a"}) {
    WriteBytes(user + u'/' + QLatin1String(id) + u".json"_s, QByteArray(R"({"id":")") + id + R"("})");
  }
  EXPECT_EQ(Ids(store.Everything()), (QStringList{u"a"_s, u"b"_s, u"B"_s}));
}

TEST_F(TermPresetStoreTest, SaveWritesCompactJsonAndRefusesIdsThatAreNoFileName) {
  const json preset = {{"id", "mine"}, {"name", "Мои"}, {"languages", json::array()}, {"terms", json::array()}};
  store.Save(u"mine"_s, preset);
  // dump() without an indent puts no spaces or line breaks between tokens, and the file must match
  // it byte for byte, with no newline at the end.
  EXPECT_EQ(ReadBytes(user + u"/mine.json"_s), QByteArray::fromStdString(preset.dump()));
  EXPECT_FALSE(QFile::exists(user + u"/mine.json.tmp"_s));

  // An empty id or a null preset is a caller's mistake and throws invalid_argument; an id that is
  // no file name is refused with SystemFailureException.
  EXPECT_THROW(store.Save(QString(), preset), std::invalid_argument);
  EXPECT_THROW(store.Save(u"x"_s, json()), std::invalid_argument);
  for (const QString& id : {u".."_s, u"../escape"_s, u"a/b"_s}) {
    EXPECT_THROW(store.Save(id, preset), SystemFailureException) << id.toStdString();
    // Forget takes the same ids without throwing, and must delete nothing for them.
    store.Forget(id);
  }
  // Joined to the user's folder, "../escape" would have landed here, one level up.
  EXPECT_FALSE(QFile::exists(Path("escape.json")));
  EXPECT_TRUE(QFile::exists(user + u"/mine.json"_s));
}

TEST_F(TermPresetStoreTest, BlindSubstitutionAppliesTheChosenTermsOrLeavesTheTextAlone) {
  const json preset = json::parse(R"({"id":"dev","name":"Dev","languages":[],
      "terms":[{"text":"Kotlin","heard":["котлин"]}]})");
  store.Save(u"dev"_s, preset);
  EXPECT_EQ(store.SubstituteBlindly(u"пишу на котлин"_s, u"dev"_s, u"ru"_s, false), u"пишу на Kotlin"_s);
  // An id with no preset is no error: the text comes back as it was.
  EXPECT_EQ(store.SubstituteBlindly(u"пишу на котлин"_s, u"missing"_s, u"ru"_s, false), u"пишу на котлин"_s);
  // Only the user's presets count: a shipped general preset adds nothing.
  WriteBytes(builtIn + u"/general.json"_s, R"({"id":"general","terms":[{"text":"Rust","heard":["раст"]}]})");
  EXPECT_EQ(store.SubstituteBlindly(u"раст"_s, QString(), u"ru"_s, true), u"раст"_s);
  // It is the null text that is refused; the null preset id in the check above is accepted.
  EXPECT_THROW(store.SubstituteBlindly(QString(), u"dev"_s, u"ru"_s, false), std::invalid_argument);
}

TEST(StyleFlavorStoreTest, OnlyLetterAndDigitNamesAreFilesAndABlankTextDeletesOne) {
  QTemporaryDir folder;
  // Nothing creates this folder beforehand, so the first Save has to.
  StyleFlavorStore store(folder.filePath(u"style-flavors"_s));
  store.Save(u"Деловой2"_s, u"  Пиши коротко.\n"_s);
  EXPECT_EQ(store.Load(u"Деловой2"_s), u"  Пиши коротко.\n"_s) << "the text as written";
  // Spaces and line breaks alone count as blank, though the text saved above kept its own.
  store.Save(u"Деловой2"_s, u" \n"_s);
  EXPECT_EQ(store.Load(u"Деловой2"_s), QString());
  EXPECT_FALSE(QFile::exists(folder.filePath(u"style-flavors/Деловой2.txt"_s)));
  for (const QString& name : {QString(), u"with-hyphen"_s, u"with space"_s, u"../up"_s}) {
    EXPECT_FALSE(StyleFlavorStore::Safe(name)) << name.toStdString();
    // Unlike the preset store, this one ignores a refused name without throwing, and Load answers
    // as for a flavour never saved.
    store.Save(name, u"text"_s);
    EXPECT_EQ(store.Load(name), QString());
  }
  EXPECT_EQ(QDir(folder.filePath(u"style-flavors"_s)).entryList(QDir::Files), QStringList());
}

}  // namespace
