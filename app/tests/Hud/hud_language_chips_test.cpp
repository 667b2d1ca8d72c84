// The translation language chips of the capsule and the notice of a failed translation.
#include <gtest/gtest.h>

#include "Hud/HudLanguageChips.h"
#include "Hud/fake_languages_model.h"

namespace {

using namespace Qt::StringLiterals;
using HudLanguageChips::Chip;
using HudLanguageChips::ChipState;

// Fills in just the readiness and leaves the other fields of the summary at their defaults.
CoreBridge::TranslationLanguageSummary Readiness(const QString& kind, std::optional<std::int64_t> bytes = std::nullopt) {
  CoreBridge::TranslationLanguageSummary summary;
  summary.Readiness.Kind = kind;
  summary.Readiness.Bytes = bytes;
  return summary;
}

TEST(HudLanguageChips, EachChipFollowsItsReadinessAndPreparation) {
  const struct {
    const char* name;
    std::optional<QString> readiness;
    bool preparing;
    ChipState state;
    std::optional<std::int64_t> bytes;
  } cases[] = {
      {"no entry", std::nullopt, false, ChipState::Ready, std::nullopt},
      {"ready", u"ready"_s, true, ChipState::Ready, std::nullopt},
      {"downloading, prepared", u"downloading"_s, true, ChipState::Downloading, std::nullopt},
      {"downloading, not prepared", u"downloading"_s, false, ChipState::Missing, std::nullopt},
      {"needs download, prepared", u"needsDownload"_s, true, ChipState::Downloading, std::nullopt},
      {"needs download", u"needsDownload"_s, false, ChipState::Missing, 5000},
      {"not checked", u"notChecked"_s, false, ChipState::Missing, std::nullopt},
      {"failed", u"failed"_s, true, ChipState::Failed, std::nullopt},
      {"anything else", u"strange"_s, true, ChipState::Missing, std::nullopt},
  };
  for (const auto& c : cases) {
    CoreBridge::TranslationLanguagesSummaryRecord snapshot;
    snapshot.Languages = {u"de"_s};
    // Each row carries 5000 bytes whatever its state, so an expected empty size proves that
    // `Build` drops it. It survives in one case: a needed download that is not being prepared.
    if (c.readiness) snapshot.Rows.insert(u"de"_s, Readiness(*c.readiness, 5000));
    const QSet<QString> preparing = c.preparing ? QSet<QString>{u"de"_s} : QSet<QString>{};
    EXPECT_EQ(HudLanguageChips::Build(snapshot, preparing), (std::vector<Chip>{{u"de"_s, c.state, c.bytes}})) << c.name;
  }
}

TEST(HudLanguageChips, CandidatesFollowTheCoreOrderAndUnknownOnesComeLastByCode) {
  CoreBridge::TranslationLanguagesSummaryRecord snapshot;
  snapshot.Candidates.insert(u"zz"_s, Readiness(u"needsDownload"_s, 7));
  snapshot.Candidates.insert(u"de"_s, Readiness(u"ready"_s, 9));
  snapshot.Candidates.insert(u"aa"_s, Readiness(u"notChecked"_s, 3));
  snapshot.Candidates.insert(u"fr"_s, Readiness(u"needsDownload"_s, 11));
  const auto candidates = HudLanguageChips::Candidates(snapshot, {u"fr"_s, u"de"_s});
  // "fr" and "de" follow the given list; "aa" and "zz" are not in it and come after, sorted by
  // code. The size is kept for those that need a download, so the 9 of "de" and the 3 of "aa"
  // disappear.
  EXPECT_EQ(candidates, (std::vector<HudLanguageChips::Candidate>{{u"fr"_s, 11}, {u"de"_s, std::nullopt}, {u"aa"_s, std::nullopt}, {u"zz"_s, 7}}));
}

TEST(HudLanguageChips, TheAddMenuListsCandidatesWithTheirSizesOrOneDisabledItem) {
  using Item = HudLanguageChips::MenuItem;
  const Strings strings = Strings::For(u"en"_s);
  const QString add = strings.get_Item(u"hover.languages.add"_s);
  FakeLanguagesModel model;
  // A null model is a valid argument and gives the same single disabled item as a model without
  // candidates, so the menu is never empty.
  EXPECT_EQ(HudLanguageChips::AddMenu(strings, nullptr, {}), (std::vector<Item>{{add, false, QString()}})) << "no model";
  EXPECT_EQ(HudLanguageChips::AddMenu(strings, &model, {}), (std::vector<Item>{{add, false, QString()}})) << "no candidate";
  model.snapshot.Candidates.insert(u"xx"_s, Readiness(u"ready"_s, 9));
  model.snapshot.Candidates.insert(u"fr"_s, Readiness(u"needsDownload"_s, 5242880));
  const QString french = HudLanguageChips::LanguageName(strings, u"fr"_s);
  // 5242880 bytes are 5 * 1024 * 1024, shown as "5.00 MB" after two spaces. "xx" has no name and
  // shows as its code in capitals, with no size because it is ready. The last field keeps the
  // original code for the action.
  EXPECT_EQ(HudLanguageChips::AddMenu(strings, &model, {u"fr"_s}),
            (std::vector<Item>{{french + u"  5.00 MB"_s, true, u"fr"_s}, {u"XX"_s, true, u"xx"_s}}));

  const QString download = strings.get_Item(u"downloads.action.download"_s);
  // 1536 / 1024 = 1.5, shown with two decimals. Without a size, as in the failed case below, the
  // label is the bare action with no trailing spaces.
  EXPECT_EQ(HudLanguageChips::RecoveryItem(strings, {u"de"_s, ChipState::Missing, 1536}), (Item{download + u"  1.50 KB"_s, true, u"de"_s}));
  EXPECT_EQ(HudLanguageChips::RecoveryItem(strings, {u"de"_s, ChipState::Failed, std::nullopt}), (Item{download, true, u"de"_s}));
}

TEST(HudTranslationNotice, ReasonsAndNotices) {
  // The missing route is reported as a refused download only when the language still needs one.
  // With any other readiness here, or with none, the reason stays what the core said, and
  // "offline" is passed on unchanged.
  EXPECT_EQ(HudTranslationNotice::ResolveCoreReason(u"noDirectRoute"_s, u"needsDownload"_s), u"downloadRefused"_s);
  EXPECT_EQ(HudTranslationNotice::ResolveCoreReason(u"noDirectRoute"_s, u"ready"_s), u"noDirectRoute"_s);
  EXPECT_EQ(HudTranslationNotice::ResolveCoreReason(u"noDirectRoute"_s, std::nullopt), u"noDirectRoute"_s);
  EXPECT_EQ(HudTranslationNotice::ResolveCoreReason(u"offline"_s, u"failed"_s), u"offline"_s);

  const Strings strings = Strings::For(u"en"_s);
  CoreBridge::TranslationFailureRecord failure;
  failure.Action = u"download"_s;
  // The message key decides whether there is a notice; an action on its own is not enough.
  EXPECT_EQ(HudTranslationNotice::Build(strings, failure), HudTranslationNotice::Notice{}) << "no message key, no notice";

  failure.MessageKey = u"hud.languageChip.missing"_s;  // any localised text with a placeholder
  // The first code of the pair fills the placeholder in the message. It is no known language, so
  // the text falls back to "XX".
  failure.Direction = CoreBridge::LanguageDirection{u"xx"_s, u"yy"_s};
  const auto notice = HudTranslationNotice::Build(strings, failure);
  EXPECT_TRUE(notice.Shown);
  EXPECT_EQ(notice.Text, u"XX: needs a download"_s) << "the language without a name shows as its code";
  EXPECT_EQ(notice.ActionText, u"Download"_s);
  // A retry runs the same call as a download. An action without a call gives an empty name, which
  // callers must check before they invoke anything.
  EXPECT_EQ(HudTranslationNotice::ActionCall(u"retry"_s), u"DownloadAsync"_s);
  EXPECT_EQ(HudTranslationNotice::ActionCall(u"add"_s), u"AddAsync"_s);
  EXPECT_EQ(HudTranslationNotice::ActionCall(u"none"_s), QString());
}

}  // namespace
