// The terms lesson's presets: a private folder per model, deleted with it; presets made, copied,
// renamed and edited there only; the example term applied to a sample through the real core.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include "Demonstrations/DemoTermsModel.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

class DemoTermsTest : public InTemporaryFolder {
 protected:
  // Presets shipped with the program and the models' practice folders lie apart under the test's
  // own folder, so a write to the wrong side shows up.
  QString BuiltIn() const { return Path("built-in"); }
  QString Temporary() const { return Path("temp"); }
  // The id serves as both file name and JSON id, and is pasted in unescaped, so it has to be a
  // plain word. The preset holds one term with one heard form.
  void WriteBuiltIn(const char* id) {
    WriteBytes(BuiltIn() + u"/"_s + QString::fromUtf8(id) + u".json"_s,
               QByteArray(R"({"id":")") + id + R"(","name":"Medicine","languages":[],"terms":[{"text":"Aspirin","heard":["as prin"]}]})");
  }
};

TEST_F(DemoTermsTest, EveryModelWritesIntoItsOwnFolderAndDeletesItOnDispose) {
  QDir().mkpath(Temporary());
  DemoTermsModel first(BuiltIn(), Temporary());
  DemoTermsModel second(BuiltIn(), Temporary());
  EXPECT_NE(first.Folder(), second.Folder());
  // The 32 hexadecimal digits tell the folders of two models apart, although both are given the
  // same parent.
  EXPECT_TRUE(QFileInfo(first.Folder()).fileName().contains(QRegularExpression(u"^pelko-demo-terms-[0-9a-f]{32}$"_s)));
  EXPECT_FALSE(QDir(first.Folder()).exists());  // made at the first save only
  ASSERT_TRUE(first.Create(u"Mine"_s));
  EXPECT_TRUE(QDir(first.Folder()).exists());
  // The built-in folder was not made in this test. QDir lists a missing folder as empty, so this
  // holds unless the save put a file there.
  EXPECT_TRUE(QDir(BuiltIn()).entryList(QDir::Files).isEmpty());
  first.Dispose();
  EXPECT_FALSE(QDir(first.Folder()).exists());
}

TEST_F(DemoTermsTest, ACreatedPresetIsEditedAndAppliedWhileTheBuiltInOnesStayAsTheyAre) {
  WriteBuiltIn("medicine");
  // Read before the model exists, so the comparison near the end covers everything the model did.
  const QByteArray builtInBytes = ReadBytes(BuiltIn() + u"/medicine.json"_s);
  DemoTermsModel model(BuiltIn(), Temporary());
  model.Select(u"medicine"_s);
  ASSERT_EQ(model.SelectedId(), u"medicine"_s);
  EXPECT_EQ(model.Terms(), (QList<DemoTermsModel::Term>{{u"Aspirin"_s, u"as prin"_s}}));
  // The refusals are checked if the selected preset is not editable. Copying it must work in
  // either case.
  if (!model.IsEditable()) {
    EXPECT_FALSE(model.Rename(u"Other"_s));
    EXPECT_FALSE(model.AddExampleTerm());
  }
  ASSERT_TRUE(model.CopySelected(u"Medicine (copy)"_s));
  const QString copied = model.SelectedId();
  EXPECT_NE(copied, u"medicine"_s);
  EXPECT_TRUE(model.IsEditable());
  EXPECT_TRUE(model.Rename(u"Mine"_s));
  EXPECT_EQ(model.SelectedName(Strings::For(u"en"_s)), u"Mine"_s);
  ASSERT_TRUE(model.AddExampleTerm());
  // Adding the example a second time must not duplicate it: the copied Aspirin and one Pelkovox
  // make two terms.
  ASSERT_TRUE(model.AddExampleTerm());
  const auto terms = model.Terms();
  ASSERT_EQ(terms.size(), 2);
  EXPECT_EQ(terms.back(), (DemoTermsModel::Term{u"Pelkovox"_s, u"pelko vox"_s}));
  EXPECT_EQ(model.Apply(u"I use pelko vox daily"_s, u"en"_s), u"I use Pelkovox daily"_s);
  // The switch turns the replacement off without touching the terms, so Apply returns its input as
  // it came.
  model.SetEnabled(false);
  EXPECT_EQ(model.Apply(u"I use pelko vox daily"_s, u"en"_s), u"I use pelko vox daily"_s);
  // Removing a term that is not there still succeeds. RemoveTerm gives false when no preset is
  // selected, as a later test shows.
  EXPECT_TRUE(model.RemoveTerm(u"nothing like it"_s));
  EXPECT_TRUE(model.RemoveTerm(u"Pelkovox"_s));
  EXPECT_EQ(model.Terms().size(), 1);
  EXPECT_EQ(ReadBytes(BuiltIn() + u"/medicine.json"_s), builtInBytes);

  // Counted before the reset, which must drop exactly the one preset made here, turn the switch
  // back on and empty the practice folder. The folder is read through the model again, as its path
  // may differ after a reset.
  const int presets = static_cast<int>(model.Presets(Strings::For(u"en"_s)).size());
  model.Reset();
  EXPECT_EQ(model.Presets(Strings::For(u"en"_s)).size(), presets - 1);
  EXPECT_TRUE(model.Enabled());
  EXPECT_NE(model.SelectedId(), copied);
  EXPECT_TRUE(QDir(model.Folder()).entryList(QDir::Files).isEmpty());
}

// A built-in preset is named in the interface's language, as the settings window names it; the
// user's own keep the name they were given.
TEST_F(DemoTermsTest, ABuiltInPresetIsNamedInTheInterfacesLanguage) {
  // The id, not the name in the file, leads to the translated name. The expected order is built-in
  // first, then the user's own.
  WriteBytes(BuiltIn() + u"/general.json"_s, R"({"id":"general","name":"General","languages":[],"terms":[]})");
  DemoTermsModel model(BuiltIn(), Temporary());
  ASSERT_TRUE(model.Create(u"Mine"_s));
  for (const QString& language : {u"ru"_s, u"uk"_s, u"en"_s}) {
    const Strings strings = Strings::For(language);
    QStringList names;
    for (const DemoTermsModel::Choice& choice : model.Presets(strings)) names << choice.Name;
    EXPECT_EQ(names, (QStringList{strings.get_Item(u"settings.terms.preset.general"_s), u"Mine"_s})) << language.toStdString();
    model.Select(u"general"_s);
    EXPECT_EQ(model.SelectedName(strings), strings.get_Item(u"settings.terms.preset.general"_s));
  }
}

TEST_F(DemoTermsTest, WithoutASelectedPresetCopyAndEditsAreRefused) {
  DemoTermsModel model(BuiltIn(), Temporary());
  EXPECT_FALSE(model.Selected());
  EXPECT_FALSE(model.CopySelected(u"Copy"_s));
  EXPECT_FALSE(model.IsEditable());
  EXPECT_FALSE(model.RemoveTerm(u"x"_s));
  // An id that matches no preset, here one shaped like a path, selects nothing. Without a preset
  // Apply hands the text back unchanged.
  model.Select(u"../../etc/passwd"_s);
  EXPECT_FALSE(model.Selected());
  EXPECT_EQ(model.Apply(u"pelko vox"_s, u"en"_s), u"pelko vox"_s);
}

}  // namespace
