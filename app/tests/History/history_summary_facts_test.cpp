// The history window's summary when only the facts were kept: a meeting whose summary could not be
// rendered (the store keeps the facts inside the fact layer) and a history entry that got the
// facts of a meeting's summary. Both show the facts in the preset's sections, without the minor
// ones, and copying the summary gives those lines.
#include "History/history_fixture.h"

#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"

namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

class HistorySummaryFacts : public HistoryTest {
 protected:
  // A fact as the summary run keeps it.
  static Json Fact(int number, const char* kind, const char* text, Json importance) {
    return {{"id", "00000000-0000-4000-8000-00000000000" + std::to_string(number)}, {"kind", kind}, {"subjectKey", ""},
            {"text", text}, {"owner", nullptr}, {"deadline", nullptr}, {"evidence", Json::array()}, {"createdAt", 60.0},
            {"supersedes", nullptr}, {"supersededByID", nullptr}, {"importance", importance}};
  }
  // Facts out of the preset's section order, one minor, one not rated yet.
  static QString Facts() {
    return QString::fromStdString(Json::array({Fact(1, "action", "Olena sends the figures", 4),
                                               Fact(2, "decision", "The budget stays", 5),
                                               Fact(3, "decision", "Coffee is on the left", 1),
                                               Fact(4, "risk", "The supplier may be late", nullptr)})
                                      .dump());
  }
  QStringList SummaryTexts() const {
    QStringList texts;
    for (const QVariant& item : Property("summaryItems").toList()) texts.append(item.toMap().value(u"text"_s).toString());
    return texts;
  }
};

TEST_F(HistorySummaryFacts, FactsShowInTheirSectionsWithoutTheMinorOnesAndCopyAsShown) {
  HistoryWindow::SummaryOffered = true;
  const QStringList expected = {u"Decisions"_s, u"\u2022 The budget stays"_s, u"Action Items"_s,
                                u"\u2022 Olena sends the figures"_s, u"Risks"_s, u"\u2022 The supplier may be late"_s};

  // What the summary run stores when the core could not render the facts: no Markdown of its own.
  const QString meeting = AddMeeting(u"Budget review"_s, 100);
  Meetings().AttachSummary(meeting, Facts(), u"standard"_s, u"en"_s, QString(), QString());
  Open();
  OpenMeeting(meeting, u"summary"_s);
  EXPECT_EQ(SummaryTexts(), expected) << SummaryTexts().join(u'\n').toStdString();
  EXPECT_TRUE(Property("summaryVisible").toBool());
  driver.SetClipboardText(u"before");
  Click(window->Element(u"CopyContent"_s));
  const std::optional<std::u16string> copied = driver.ClipboardText();
  ASSERT_TRUE(copied);
  EXPECT_EQ(QString::fromStdU16String(*copied), expected.join(u"\r\n"_s));

  // A history entry with the same facts as its summary.
  const QString entry = Transcripts().Add(u"300"_s, u"history.source.dictation"_s, u"a dictation"_s, std::nullopt,
                                          std::nullopt, std::nullopt);
  Transcripts().AttachSummary(entry, Facts());
  window->Fill();
  const QVariantList rows = Rows();
  ASSERT_FALSE(rows.isEmpty());
  PressRow(0);
  EXPECT_EQ(SummaryTexts(), expected) << SummaryTexts().join(u'\n').toStdString();
}

}  // namespace
