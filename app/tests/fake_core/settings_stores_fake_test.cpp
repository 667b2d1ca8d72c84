// The settings stores over a core library that answers what each test sets: their fall-backs when
// the core refuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/AutoKeyboardStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "fake_core/fake_core_control.h"
#include "test_files.h"

namespace {

using SettingsStoresOverFake = InTemporaryFolder;

TEST_F(SettingsStoresOverFake, HistoryFontStepsWithinTheCoreLimitsAndKeepsItsOwnWithoutThem) {
  const QString path = Path("history-font.json");
  HistoryFontStore store(path);
  // The history limits in this answer are far from the font's, so a store that read the wrong
  // group would give other sizes below.
  SetFakeAnswer("pelko_layout_limits", R"({"fontMinimum":9,"fontMaximum":15,"fontStep":2,)"
                                       R"("historyMinimum":1,"historyMaximum":2,"historyFallback":1})");
  // A size that is a text is not a number, so loading gives the default of 14. One step of 2 would
  // make 16, which the maximum of 15 holds back, and the file then gets 15.0.
  WriteBytes(path, R"({"size":"big"})");
  EXPECT_EQ(store.Load(), 14);
  EXPECT_EQ(store.Adjust(1), 15);
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"size":15.0})"));
  EXPECT_FALSE(store.CanGrow());

  // Without the core's limits the store still answers from bounds of its own: 40 is too large to
  // grow, 8 too small to shrink, and 14 may go either way.
  SetFakeAnswer("pelko_layout_limits", std::nullopt);
  const struct {
    const char* file;
    double size;
    bool canGrow;
    bool canShrink;
  } cases[] = {
      {R"({"size":40})", 40, false, true},
      {R"({"size":8})", 8, true, false},
      {"{}", 14, true, true},
  };
  for (const auto& row : cases) {
    WriteBytes(path, row.file);
    EXPECT_EQ(store.Load(), row.size) << row.file;
    EXPECT_EQ(store.CanGrow(), row.canGrow) << row.file;
    EXPECT_EQ(store.CanShrink(), row.canShrink) << row.file;
    // With no step known, Adjust returns the loaded size and leaves the file alone, even where
    // CanGrow is true.
    EXPECT_EQ(store.Adjust(1), row.size) << row.file;
    EXPECT_EQ(ReadBytes(path), QByteArray(row.file)) << "nothing written";
  }
}

TEST_F(SettingsStoresOverFake, AVirtualMachineStepTheCoreRefusesIsTriedAgainAtTheNextLoad) {
  // Builds the list of a user who changed nothing before virtual machines were added: the defaults
  // minus the virtual machine names.
  QStringList untouched = AutoKeyboardStore::DefaultExcludedApps();
  for (const QString& name : AutoKeyboardStore::VirtualMachineApps()) untouched.removeAll(name);
  nlohmann::json settings{{"excludedApps", nlohmann::json::array()}};
  for (const QString& name : untouched) settings["excludedApps"].push_back(name.toStdString());
  const QString path = Path("autokeyboard.json");
  const QByteArray stored = R"({"stored":true})";
  WriteBytes(path, stored);
  // The decoded settings come from this answer whatever the file holds, so the bytes in the file
  // serve only to show whether it was rewritten.
  SetFakeAnswer("pelko_layout_fix_settings_decode", settings.dump());
  SetFakeAnswer("pelko_layout_fix_settings_clamp", std::nullopt);

  AutoKeyboardStore store(path);
  // When the clamp is refused, Load still returns the decoded settings. The file keeps its bytes
  // and the marker file is not created, which is what lets the next load try again.
  EXPECT_EQ(store.Load(), QString::fromStdString(settings.dump()));
  EXPECT_EQ(ReadBytes(path), stored);
  EXPECT_FALSE(StoreFile::Exists(path + QStringLiteral(".vm-exclusions")));

  SetFakeAnswer("pelko_layout_fix_settings_clamp", R"({"clamped":true})");
  SetFakeAnswer("pelko_layout_fix_settings_encode", "encoded");
  // The same store now goes through the whole step: the enlarged list is sent to the clamp, the
  // clamp's answer is sent to the encoder, and the encoder's text lands in the file.
  store.Load();
  EXPECT_EQ(ReadBytes(path), QByteArray("encoded"));
  EXPECT_EQ(FakeLastRequest("pelko_layout_fix_settings_encode"), R"({"clamped":true})");
  const auto clamped = nlohmann::json::parse(FakeLastRequest("pelko_layout_fix_settings_clamp"));
  // Three names were added to the list before the clamp was asked.
  EXPECT_EQ(clamped["excludedApps"].size(), untouched.size() + 3);
  // The marker appears only after the step has succeeded. Written earlier, it would record a
  // refused step as done.
  EXPECT_TRUE(StoreFile::Exists(path + QStringLiteral(".vm-exclusions")));
}

}  // namespace
