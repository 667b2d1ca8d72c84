// The shell's question for another layout switcher: every running program once, as the core hears it.
#include <gtest/gtest.h>

#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge.h"
#include "Foundation/Stores/ReportConsentStore.h"
#include "Shell/SmartKeyboard/SmartKeyboardServices.h"
#include "Windows/desk_fixture.h"
#include "fake_core/fake_core_control.h"

namespace {

using CoreBridge::Json;

// Both tests set and read the answer of this one entry.
constexpr const char* kEntry = "pelko_layout_fix_other_switcher_match";

TEST_F(DeskTest, EveryRunningProgramIsSentOnceByItsNameWithoutExe) {
  // The two programs differ in folder and in letter case, so they count as one only if names are
  // compared without the path and without regard to case.
  driver.LaunchApp({u"C:\\Apps\\Punto.exe", u"Punto", u"PuntoWindow"});
  driver.LaunchApp({u"D:\\Other\\PUNTO.EXE", u"Punto", u"PuntoWindow"});
  // The answer matters little here; the test looks at what was sent.
  SetFakeAnswer(kEntry, R"({"name":null})");
  SmartKeyboardServices::DetectOtherSwitcherName();
  const Json sent = Json::parse(FakeLastRequest(kEntry));
  EXPECT_EQ(sent["system"], "windows");
  int punto = 0;
  // Other programs may be on the list as well, so the loop checks the general rules for each entry
  // and counts only the one it launched.
  for (const Json& program : sent["running"]) {
    EXPECT_EQ(program["id"], program["name"]);
    const QString name = QString::fromStdString(program["id"].get<std::string>());
    EXPECT_FALSE(name.isEmpty() || name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) << name.toStdString();
    if (name.compare(QLatin1String("punto"), Qt::CaseInsensitive) == 0) {
      ++punto;
      EXPECT_EQ(name, QStringLiteral("Punto"));  // the first spelling
    }
  }
  // The count also catches a list without the program, for which the check of the spelling inside
  // the loop would not run at all.
  EXPECT_EQ(punto, 1);
}

TEST_F(DeskTest, TheSwitcherIsTheOneTheCoreNamesAndNoneWhenItRefuses) {
  // An absent name and a null name both mean no switcher, and so does a refusal. The refusal must
  // stay the last row, because the log check below reads the last line.
  const struct {
    const char* name;
    std::optional<std::string> answer;
    std::optional<QString> named;
  } cases[] = {
      {"a named switcher", R"({"name":"Punto Switcher"})", QStringLiteral("Punto Switcher")},
      {"none matched", R"({"name":null})", std::nullopt},
      {"no name at all", R"({})", std::nullopt},
      {"a refusal", std::nullopt, std::nullopt},
  };
  ReportConsentStore().Save(true);  // the log keeps its lines only with the consent
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetFakeAnswer(kEntry, c.answer);
    EXPECT_EQ(SmartKeyboardServices::DetectOtherSwitcherName(), c.named);
  }
  // The lines are copied before the consent is withdrawn, since without it the log does not keep
  // them.
  const QStringList log = AppLog::Snapshot();
  ReportConsentStore().Save(false);
  // Stops the test here if nothing was logged; last() needs a list that is not empty.
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.last().contains(QStringLiteral("чужой переключатель раскладки: ядро отказало — "))) << log.last().toStdString();
}

}  // namespace
