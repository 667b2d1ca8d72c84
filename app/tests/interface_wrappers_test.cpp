// The interface wrappers over the real core library: the requests they build are the ones the
// core reads, and its answers read back into the records.
#include <gtest/gtest.h>

#include "Foundation/CoreBridge/Credits.h"
#include "Foundation/CoreBridge/DemoCatalog.h"
#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/CoreBridge/SettingsSections.h"
#include "Foundation/CoreBridge/WhatsNew.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::Json;

TEST(InterfaceWrappers, LabelsPlacesAndPresentations) {
  // The keys arrive in a different order in the two calls, yet both labels put Ctrl first, then
  // Alt, then the letter; on Windows the option key is written as Alt. The spelled style only adds
  // spaces round the plus signs.
  EXPECT_EQ(CoreBridge::ShortcutLabel({u"d"_s, u"option"_s, u"control"_s}, u"windows"_s), u"Ctrl+Alt+D"_s);
  EXPECT_EQ(CoreBridge::ShortcutLabel({u"control"_s, u"option"_s, u"d"_s}, u"windows"_s, u"spelled"_s),
            u"Ctrl + Alt + D"_s);
  EXPECT_THROW(CoreBridge::ShortcutLabel({u"key"_s}, u"windows"_s), CoreRefusedException);
  // 65 seconds are 1 minute and 5 seconds, and the compact form does not pad the minutes. 3725
  // seconds are 1 hour, 2 minutes and 5 seconds, with every part of the timestamp padded to two
  // digits.
  EXPECT_EQ(CoreBridge::ElapsedText(65, u"compact"_s), u"1:05"_s);
  EXPECT_EQ(CoreBridge::ElapsedText(3725, u"timestamp"_s), u"01:02:05"_s);
  EXPECT_FALSE(CoreBridge::MenuLists().isEmpty());
  EXPECT_FALSE(CoreBridge::MenuLabelKeys().isEmpty());
  // An unknown role yields an empty name and no refusal, unlike the unknown key above, which
  // throws.
  EXPECT_EQ(CoreBridge::FeatureForMenuRole(u"no such role"_s), QString());
  EXPECT_EQ(CoreBridge::OverlaySurfaces().Surfaces.size(), 10);
  const auto presentations = CoreBridge::OverlayPresentations(true, true, false);
  // Every one of the ten overlay surfaces gets a presentation, so a surface added to the core
  // changes both counts.
  EXPECT_EQ(presentations.size(), 10);
  EXPECT_EQ(presentations.value(u"subtitles"_s), u"floating"_s);
  const CoreBridge::Point origin = CoreBridge::HudOrigin({0, 0, 1920, 1080}, 400, 60, 40, std::nullopt);
  // The exact origin is left open; what matters is that it does not start left of the screen and
  // that the 60 units of height end within the 1080 available.
  EXPECT_GE(origin.X, 0);
  EXPECT_LE(origin.Y + 60, 1080);
}

TEST(InterfaceWrappers, DemoCatalogueSearchAndPaging) {
  const auto catalog = CoreBridge::DemoCatalog();
  // These counts are asserted, not just expected, because the lines below index into both lists
  // and must not run past their end.
  ASSERT_EQ(catalog.Sections.size(), 5u);
  ASSERT_EQ(catalog.Pages.size(), 27u);
  EXPECT_EQ(catalog.Sections[2], (CoreBridge::DemoSection{u"keyboard"_s, u"demo.section.keyboard"_s}));
  const auto& history = catalog.Pages[23];
  EXPECT_EQ(history.Id, u"history"_s);
  EXPECT_EQ(history.Settings, QString());
  EXPECT_EQ(history.Feature, std::nullopt);
  EXPECT_EQ(history.PathKeys, QStringList{u"menu.recentTranscriptions"_s});
  EXPECT_EQ(catalog.Pages[8].Visual, u"downloads"_s);
  EXPECT_TRUE(catalog.Pages.back().RequiresSmartKeyboard);
  // The search ignores both letter case and accents, so CAFE finds Café and leaves out tea.
  EXPECT_EQ(CoreBridge::DemoSearch(u"CAFE"_s, {{u"a"_s, u"Café"_s, u"x"_s}, {u"b"_s, u"tea"_s, u"y"_s}}),
            QStringList{u"a"_s});
  EXPECT_EQ(CoreBridge::DemoNeighbor({u"a"_s, u"b"_s}, u"a"_s, 1), std::optional<QString>(u"b"_s));
  // Stepping past the last page gives no neighbour; the list does not wrap round to its start.
  EXPECT_EQ(CoreBridge::DemoNeighbor({u"a"_s, u"b"_s}, u"b"_s, 1), std::nullopt);
}

TEST(InterfaceWrappers, CreditsAndTheirLayout) {
  // The build name is passed as a null string and the credits are still produced, whereas the
  // empty map at the end of this test is refused.
  const QMap<QString, QString> links = {
      {u"parakeetConverted"_s, u"https://p"_s}, {u"sileroSource"_s, u"https://s"_s}, {u"parakeetBuildName"_s, QString()}};
  const QStringList credits = CoreBridge::AllCredits(u"onnx"_s, links, Json::array(), Json::array(), u"en"_s);
  ASSERT_EQ(credits.size(), 3);
  const auto layout = CoreBridge::CreditLayout(credits[0]);
  EXPECT_EQ(layout.Title, u"Speech recognition"_s);
  // A line without a label keeps an empty first member, while the third line does have one;
  // IsLabeled tells the two apart.
  EXPECT_EQ(layout.Lines[0], (CoreBridge::CreditLine{QString(), u"Parakeet TDT 0.6B v3, created by NVIDIA Corporation"_s}));
  EXPECT_TRUE(layout.Lines[2].IsLabeled());
  EXPECT_TRUE(layout.Footnote.startsWith(u"This project is not affiliated"_s));
  EXPECT_TRUE(CoreBridge::IntelligenceCredit({{"displayName", "M"}, {"license", "MIT"}, {"sourceURL", "https://m"}}, u"ru"_s)
                  .startsWith(u"**Локальная модель стилизации.** M,"_s));
  EXPECT_THROW(CoreBridge::AllCredits(u"onnx"_s, {}, Json::array(), Json::array(), u"en"_s), CoreRefusedException);
}

TEST(InterfaceWrappers, HistoryPlacementAndFontLimits) {
  // The x of 388 is the anchor's 1000 less the 600 of the first argument and 12 more. The y stays
  // at the anchor's 200, since 200 plus 700 is 900 and still fits in 1040.
  EXPECT_EQ(CoreBridge::HistoryPlacement(600, 700, {1000, 200, 400, 500}, {0, 0, 1920, 1040}), QPoint(388, 200));
  EXPECT_EQ(CoreBridge::Layout(), (CoreBridge::LayoutLimits{9, 36, 1, 260, 560, 300}));
  // The text size of 50 is cut to 36, the second of the limits above. A value that is not a number
  // falls back to 12, and sizes that were not passed are filled in, which makes four.
  const auto sizes = CoreBridge::PinnedFontSizes({{"text", 50}, {"original", "x"}});
  EXPECT_EQ(sizes.value(u"text"_s), 36.0);
  EXPECT_EQ(sizes.value(u"original"_s), 12.0);
  EXPECT_EQ(sizes.size(), 4);
}

TEST(InterfaceWrappers, OnboardingPermissionsAndTryout) {
  EXPECT_EQ(CoreBridge::OnboardingSteps().first(), u"account"_s);
  EXPECT_EQ(CoreBridge::OnboardingTourPages().size(), 6);
  const auto questions = CoreBridge::OnboardingAboutQuestions();
  ASSERT_EQ(questions.size(), 3u);
  EXPECT_TRUE(questions[0].Multiple);
  EXPECT_EQ(questions[1].Key, u"occupation"_s);
  // The finished step has no successor, and an empty stored step starts from the beginning, with
  // account as the current step and languages as the next.
  EXPECT_EQ(CoreBridge::OnboardingProgress(u"done"_s), (CoreBridge::OnboardingProgressRecord{u"done"_s, QString(), true}));
  EXPECT_EQ(CoreBridge::OnboardingProgress(QString()),
            (CoreBridge::OnboardingProgressRecord{u"account"_s, u"languages"_s, false}));
  EXPECT_EQ(CoreBridge::OnboardingPreselectedLanguages(u"uk"_s), (QStringList{u"uk"_s, u"en"_s}));
  // The purposes come back in the core's own order, not the order they were picked in, and the
  // question left unanswered adds no key. With nothing answered there is no object at all.
  EXPECT_EQ(CoreBridge::OnboardingAboutAnswers({u"other"_s, u"meetings"_s}, QString(), u"search"_s),
            std::optional<Json>(Json{{"purposes", {"meetings", "other"}}, {"source", "search"}}));
  EXPECT_EQ(CoreBridge::OnboardingAboutAnswers({}, QString(), QString()), std::nullopt);
  EXPECT_EQ(CoreBridge::PermissionRowState(u"denied"_s, 10), u"needsRestart"_s);
  EXPECT_EQ(CoreBridge::PermissionAction(u"microphone"_s, u"notDetermined"_s, false), u"showSystemDialog"_s);
  EXPECT_EQ(CoreBridge::TryoutReadiness(u"downloading"_s, 0.4, true), u"downloading"_s);
  // The same ready state gives a different result once the last argument is false: it then reads
  // as unavailable.
  EXPECT_EQ(CoreBridge::TryoutReadiness(u"ready"_s, 1, true), u"ready"_s);
  EXPECT_EQ(CoreBridge::TryoutReadiness(u"ready"_s, 1, false), u"unavailable"_s);
  EXPECT_EQ(CoreBridge::TryoutExitChoice(u"ready"_s, true), u"warming"_s);
}

TEST(InterfaceWrappers, SettingsSectionsSitePagesAndWhatsNew) {
  const auto sections = CoreBridge::SettingsSections();
  ASSERT_EQ(sections.size(), 8u);
  EXPECT_EQ(sections[3], (CoreBridge::SettingsSection{u"translation"_s, u"translation-v2"_s, u"settings.tab.translation"_s, 1}));
  // A stored name that is no section of its own can still lead to one: hover opens translation,
  // with the flag set. A name that is not known falls back to general with the flag clear.
  EXPECT_EQ(CoreBridge::SettingsSectionForStored(u"hover"_s), (CoreBridge::StoredSection{u"translation"_s, true}));
  EXPECT_EQ(CoreBridge::SettingsSectionForStored(u"nothing"_s), (CoreBridge::StoredSection{u"general"_s, false}));
  EXPECT_EQ(CoreBridge::SitePage(u"signUp"_s).path(), u"/auth/signup"_s);
  // Page names are case-sensitive, so signup is refused where signUp is accepted.
  EXPECT_THROW(CoreBridge::SitePage(u"signup"_s), CoreRefusedException);
  EXPECT_EQ(CoreBridge::ServiceHealthPermission(nullptr, 100), CoreBridge::ServicePermission{});
  EXPECT_EQ(CoreBridge::WhatsNewLaunch(u"120"_s, u"120"_s, QString(), true, false, 3),
            (CoreBridge::WhatsNewLaunchRecord{u"120"_s, true}));
  EXPECT_EQ(CoreBridge::WhatsNewLaunch(u"1.2"_s, u"120"_s, QString(), true, false, -3),
            (CoreBridge::WhatsNewLaunchRecord{QString(), false}));
  // Paging stops at both ends. Pages count from 0, so -1 is brought up to 0, and next on page 2 of
  // 3 stays at 2 with the flag set.
  EXPECT_EQ(CoreBridge::WhatsNewPage(-1, 3, u"previous"_s), (CoreBridge::WhatsNewPageRecord{0, false}));
  EXPECT_EQ(CoreBridge::WhatsNewPage(2, 3, u"next"_s), (CoreBridge::WhatsNewPageRecord{2, true}));
}

}  // namespace
