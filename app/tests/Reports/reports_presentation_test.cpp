/*
 * Checks the functions that turn report data into what the user sees, mostly as tables of input
 * and expected output. Of maps the board's state, the hunter and the consent to a pane, a dimming
 * flag and banners; the line and name functions build short texts from a summary or a hunter. The
 * later tests cover turning plain text into escaped text with links, and reading a report number
 * from a pelkovox address. No window, server or session object is built.
 */
#include <gmock/gmock.h>

#include <QtCore/QLocale>

#include "Reports/ReportsPresentation.h"
#include "Reports/ReportsText.h"
#include "Shell/Reports/ReportsLink.h"

// A namespace of the file's own: the presentation's names it takes in stay out of the test files
// compiled in one batch with it.
namespace ReportsPresentationTests {

using namespace ReportsPresentation;
using BoardState = ReportsSession::BoardState;

TEST(ReportsPresentation, PaneDimmingAndBannersFollowTheStateAndConsent) {
  CoreBridge::HuntMe unverified;
  unverified.EmailKey = QStringLiteral("hunt.email.unverified");
  // A view is a pane, a dimming flag and its banners. It is dimmed when consent is missing or when
  // the state itself is NeedsConsent, as in the fifth row, where the consent flag is true; both
  // bring the consent banner.
  const struct {
    const char* name;
    BoardState state;
    bool withHunter;
    bool consent;
    View view;
  } cases[] = {
      {"signed out", BoardState::SignedOut, false, true, {ViewPane::SignedOut, false, {}}},
      {"loading", BoardState::Loading, false, true, {ViewPane::Loading, false, {}}},
      {"failed", BoardState::Failed, false, true, {ViewPane::Failed, false, {}}},
      {"ready with an unverified e-mail", BoardState::Unverified, true, true, {ViewPane::Board, false, {BannerKind::Email}}},
      {"needs consent", BoardState::NeedsConsent, false, true, {ViewPane::Board, true, {BannerKind::Consent}}},
      {"consent missing hides the e-mail banner", BoardState::Ready, true, false, {ViewPane::Board, true, {BannerKind::Consent}}},
      {"signed out without consent is dimmed", BoardState::SignedOut, false, false, {ViewPane::SignedOut, true, {BannerKind::Consent}}},
  };
  for (const auto& c : cases) {
    // Rows with a hunter share the unverified one, so the sixth row shows the consent banner
    // taking the place of the e-mail banner and not joining it.
    const auto hunter = c.withHunter ? std::optional(unverified) : std::nullopt;
    EXPECT_EQ(Of(c.state, hunter, c.consent), c.view) << c.name;
  }
  // This function has no text for the consent banner and throws instead of returning an empty one,
  // so a caller must not ask it for that kind.
  EXPECT_THROW(BannerText(BannerKind::Consent, std::nullopt, Strings::For(QStringLiteral("en"))), std::out_of_range);
}

TEST(ReportsPresentation, LinesNamesAndPoints) {
  const Strings strings = Strings::For(QStringLiteral("en"));
  EXPECT_EQ(SignedPoints(5), QStringLiteral("+5"));
  EXPECT_EQ(SignedPoints(0), QStringLiteral("+0"));
  // A negative figure takes the minus sign U+2212, not the ASCII hyphen, while zero above counts
  // as positive and gets a plus.
  EXPECT_EQ(SignedPoints(-3), QStringLiteral("\u22123"));
  CoreBridge::HuntReportSummary summary;
  summary.StatusKey = QStringLiteral("hunt.status.new");
  summary.KindKey = QStringLiteral("hunt.kind.bug");
  EXPECT_EQ(StatusLine(summary, strings), QStringLiteral("New"));
  EXPECT_EQ(KindLine(summary, strings), QStringLiteral("Bug"));
  // Points and category are optional: each adds a part after a middle dot once it is set, and
  // without it the line is the status or the kind alone.
  summary.Points = -2;
  summary.CategoryKey = QStringLiteral("hunt.category.text");
  EXPECT_EQ(StatusLine(summary, strings), QStringLiteral("New · \u22122"));
  EXPECT_EQ(KindLine(summary, strings), QStringLiteral("Bug · Text"));

  // The name falls back in steps: the nickname, else the hunter's number, else a placeholder. The
  // test fills them in from the last step to the first.
  CoreBridge::HuntMe hunter;
  EXPECT_EQ(BoardName(hunter, strings), QStringLiteral("No nickname yet"));
  hunter.HunterNumber = 12;
  EXPECT_EQ(BoardName(hunter, strings), QStringLiteral("Hunter #12"));
  hunter.Nickname = QStringLiteral("Ann");
  EXPECT_EQ(BoardName(hunter, strings), QStringLiteral("Ann"));

  // Large figures keep one form whatever their sign, in a culture that groups digits.
  const QLocale before;
  // American English writes 1234 as 1,234, the form that must not appear. The default locale
  // belongs to the whole process, so it is restored below.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(SignedPoints(-1234), QStringLiteral("\u22121234"));
  EXPECT_EQ(SignedPoints(1234), QStringLiteral("+1234"));
  // Without a nickname the number shows again, and with five digits it could pick up a group
  // separator.
  hunter.Nickname.clear();
  hunter.HunterNumber = 12345;
  EXPECT_EQ(BoardName(hunter, strings), QStringLiteral("Hunter #12345"));
  QLocale::setDefault(before);

  // The first of the pair is a string key. The flag is false for the two named actions and true
  // when there is none.
  EXPECT_EQ(ReplyControls(QStringLiteral("reopen")), std::pair(QStringLiteral("reports.reply.reopen"), false));
  EXPECT_EQ(ReplyControls(QStringLiteral("comment")), std::pair(QStringLiteral("reports.reply.comment"), false));
  EXPECT_EQ(ReplyControls(QString()), std::pair(QStringLiteral("bugReport.send"), true));

  // The limit in the JSON fills the number in the message, so 3 gives "At most 3 screenshots."
  const ReportsSession::Outcome tooMany{false, QStringLiteral("bugReport.error.tooManyScreenshots"),
                                        CoreBridge::Json{{"limit", 3}}};
  EXPECT_EQ(OutcomeText(tooMany, strings), QStringLiteral("At most 3 screenshots."));
  EXPECT_EQ(OutcomeText(ReportsSession::Outcome::Silent(), strings), QString());
}

TEST(ReportsText, OnlyHttpsAddressesBecomeLinksAndNothingElseIsMarkup) {
  // In the first row the tag is escaped and the link stops before the closing quote. In the second
  // the http address stays plain, the ampersand is escaped both in the link's target and in its
  // text, and the final full stop stays outside the link. A carriage return with a line feed makes
  // one break, not two.
  const struct {
    const char* text;
    const char* linked;
  } cases[] = {
      {"<img src=\"https://x/y.png\">", "&lt;img src=&quot;<a href=\"https://x/y.png\">https://x/y.png</a>&quot;&gt;"},
      {"see http://plain.example and https://ok.example/a?b=1&c=2.",
       "see http://plain.example and <a href=\"https://ok.example/a?b=1&amp;c=2\">https://ok.example/a?b=1&amp;c=2</a>."},
      {"two\r\nlines", "two<br>lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsText::Linked(QString::fromUtf8(c.text)), QString::fromUtf8(c.linked)) << c.text;
  EXPECT_TRUE(ReportsText::OpenableLink(QStringLiteral("https://ok.example/page")));
  // The https scheme alone is not enough: the second address has it and is refused because it
  // carries a user name and password.
  for (const char* refused : {"http://ok.example/", "https://user:pw@ok.example/", "file:///etc/passwd", "/relative",
                              "javascript:alert(1)"}) {
    EXPECT_FALSE(ReportsText::OpenableLink(QString::fromLatin1(refused))) << refused;
  }
}

TEST(ReportsLink, ParsesOnlyAPositiveNumberAfterThePrefix) {
  // The prefix matches in either case, but the digits are strict: a leading zero, zero itself, a
  // letter or a space gives no number. The largest signed 64-bit value, 9223372036854775807, is
  // accepted, and one more is refused instead of wrapping round.
  const struct {
    const char* text;
    std::optional<std::int64_t> number;
  } cases[] = {
      {"pelkovox://reports/42", 42},
      {"PELKOVOX://REPORTS/42", 42},
      {"pelkovox://reports/", std::nullopt},
      {"pelkovox://reports/042", std::nullopt},
      {"pelkovox://reports/0", std::nullopt},
      {"pelkovox://reports/4x", std::nullopt},
      {"pelkovox://reports/ 4", std::nullopt},
      {"pelkovox://reports/9223372036854775807", INT64_MAX},
      {"pelkovox://reports/9223372036854775808", std::nullopt},
      {"pelkovox://reports/12345678901234567890", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsLink::Parse(QString::fromLatin1(c.text)), c.number) << c.text;
  // The colon belongs to the check and what follows it does not matter, so "pelkovox:" passes
  // while the bare word and the semicolon fail.
  EXPECT_TRUE(ReportsLink::HasScheme(QStringLiteral("PelkoVox:x")));
  EXPECT_TRUE(ReportsLink::HasScheme(QStringLiteral("pelkovox:")));
  EXPECT_FALSE(ReportsLink::HasScheme(QStringLiteral("pelkovox")));
  EXPECT_FALSE(ReportsLink::HasScheme(QStringLiteral("pelkovox;x")));
}

}  // namespace ReportsPresentationTests
