// The demonstrations sidebar's model over a small catalogue and the core's search and neighbours:
// which pages are offered, what the search shows, the open sections and the selection.
#include <gtest/gtest.h>

#include "DemoParts/DemoPages.h"
#include "DemoParts/DemoSession.h"

namespace {

using namespace Qt::StringLiterals;
using CoreBridge::DemoPage;
using CoreBridge::DemoSection;

// Derives the text keys from the id: "hud" gives "hud.title", "hud.body" and "hud.keywords". A key
// with no entry in the fixture's texts is looked up as nullopt.
DemoPage Page(const char* id, const char* section, const char* visual, bool smartKeyboard = false) {
  DemoPage page;
  page.Id = QString::fromLatin1(id);
  page.Section = QString::fromLatin1(section);
  page.TitleKey = page.Id + u".title"_s;
  page.BodyKey = page.Id + u".body"_s;
  page.KeywordsKey = page.Id + u".keywords"_s;
  page.Visual = QString::fromLatin1(visual);
  page.RequiresSmartKeyboard = smartKeyboard;
  // The path test expects "Settings → Appearance" from these three keys, so the middle one must
  // add neither a part nor a separator.
  page.PathKeys = {u"path.settings"_s, u"path.missing"_s, page.Id + u".path"_s};
  return page;
}

class DemoSessionTest : public ::testing::Test {
 protected:
  // Builds a session over six pages in three sections. The lookup captures the fixture and reads
  // texts at the time of the call, so a session must not outlive its test.
  std::unique_ptr<DemoSession> Make(bool smartKeyboard = true) {
    auto session = std::make_unique<DemoSession>(
        std::vector<DemoPage>{Page("hold", "dictation", "hold"), Page("history", "dictation", "hold"),
                              Page("subtitlesPage", "dictation", "subtitles"), Page("hud", "dictation", "hud"),
                              Page("layout", "keyboard", "keyboardLayout", true), Page("idea", "feedback", "feedbackIdea")},
        std::vector<DemoSection>{{u"dictation"_s, u"section.dictation"_s}, {u"keyboard"_s, u"section.keyboard"_s},
                                 {u"feedback"_s, u"section.feedback"_s}},
        smartKeyboard, [this](const QString& key) { return texts.contains(key) ? std::optional(texts[key]) : std::nullopt; });
    // Connected after construction, so changes counts only what a test does later. Sessions made
    // in the same test share the counter.
    QObject::connect(session.get(), &DemoSession::Changed, [this] { ++changes; });
    return session;
  }
  static QStringList Ids(const std::vector<DemoPage>& pages) {
    QStringList ids;
    for (const DemoPage& page : pages) ids << page.Id;
    return ids;
  }
  static QStringList Ids(const std::vector<DemoSection>& sections) {
    QStringList ids;
    for (const DemoSection& section : sections) ids << section.Id;
    return ids;
  }

  QHash<QString, QString> texts = {
      {u"section.dictation"_s, u"Dictation"_s}, {u"section.keyboard"_s, u"Keyboard"_s}, {u"section.feedback"_s, u"Feedback"_s},
      {u"hold.title"_s, u"Hold to talk"_s},     {u"hud.title"_s, u"The panel"_s},      {u"hud.body"_s, u"Capsule looks"_s},
      {u"layout.title"_s, u"Wrong layout"_s},   {u"idea.title"_s, u"Send an idea"_s},  {u"path.settings"_s, u"Settings"_s},
      {u"hud.path"_s, u"Appearance"_s},         {u"path.missing"_s, u""_s},
  };
  int changes = 0;
};

TEST_F(DemoSessionTest, OffersOnlyPagesWithALessonHere) {
  const auto session = Make();
  // "history" has the same section and visual as "hold", so neither of those can be what keeps it
  // out.
  EXPECT_EQ(Ids(session->PagesOf(u"dictation"_s)), (QStringList{u"hold"_s, u"hud"_s}))
      << "\"history\" is never offered and \"subtitles\" has no lesson";
  EXPECT_EQ(Ids(session->VisibleSections()), (QStringList{u"dictation"_s, u"keyboard"_s, u"feedback"_s}));
  EXPECT_EQ(session->SelectedId(), u"hold"_s);
  EXPECT_EQ(session->Expanded(), (std::set<QString>{u"dictation"_s}));
  EXPECT_EQ(session->Path(Page("hud", "dictation", "hud")), u"Settings → Appearance"_s);
  EXPECT_EQ(session->SectionTitle(u"nowhere"_s), QString());

  // "layout" is the only page of the keyboard section, so without the smart keyboard the whole
  // section goes.
  const auto withoutKeyboard = Make(false);
  EXPECT_EQ(Ids(withoutKeyboard->VisibleSections()), (QStringList{u"dictation"_s, u"feedback"_s}));
  // The query equals the title of "layout" apart from case, yet finds nothing, because the page
  // was dropped before the search.
  withoutKeyboard->SetQuery(u"wrong layout"_s);
  EXPECT_EQ(withoutKeyboard->Current(), nullptr) << "nor is it searchable";
  // Visual names are matched with their case: "hold" has a lesson, "Hold" has none.
  EXPECT_EQ(DemoPages::KindOf(u"Hold"_s), DemoLessonKind::None);
  EXPECT_EQ(DemoPages::KindOf(u"pasteLast"_s), DemoLessonKind::PasteLast);
}

TEST_F(DemoSessionTest, ASearchOpensItsSectionsAndClearingItRestoresThem) {
  const auto session = Make();
  // The word occurs only in the body text of "hud", as "Capsule", so the search reads bodies and
  // ignores case. The selection moves from "hold" to the one page found.
  session->SetQuery(u"capsule"_s);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Ids(session->VisibleSections()), QStringList{u"dictation"_s});
  EXPECT_EQ(session->SelectedId(), u"hud"_s);
  session->SetQuery(u"capsule"_s);
  EXPECT_EQ(changes, 1) << "the same query changes nothing";
  // During a search this neither signals nor alters the stored set: the count goes from 1 to 2
  // through Select alone, and "dictation" is still in Expanded below.
  session->SetExpanded(false, u"dictation"_s);
  session->Select(u"hud"_s);
  EXPECT_EQ(changes, 2) << "selecting again still tells";
  // IsExpanded answers for what is shown now, while Expanded returns the stored set, which the
  // search leaves alone.
  EXPECT_TRUE(session->IsExpanded(u"feedback"_s)) << "every section shows open while searching";
  EXPECT_EQ(session->Expanded(), (std::set<QString>{u"dictation"_s}));

  session->SetQuery(u"nothing matches this"_s);
  EXPECT_TRUE(session->VisibleSections().empty());
  EXPECT_EQ(session->Current(), nullptr);
  EXPECT_EQ(session->SelectedId(), std::nullopt);
  // With the query gone the stored set counts again, so "feedback" reads as closed.
  session->SetQuery(QString());
  EXPECT_EQ(session->SelectedId(), u"hold"_s) << "the first page again, not the one before";
  EXPECT_FALSE(session->IsExpanded(u"feedback"_s));
}

TEST_F(DemoSessionTest, ExpandingSelectingAndMovingAtTheEnds) {
  const auto session = Make();
  session->SetExpanded(true, u"dictation"_s);
  EXPECT_EQ(changes, 0) << "already open";
  // The page is in the catalogue but not offered, so the call is ignored without a signal.
  session->Select(u"history"_s);
  EXPECT_EQ(changes, 0) << "not a visible page";
  // Selecting a page opens its section and leaves the others open.
  session->Select(u"idea"_s);
  EXPECT_EQ(session->Expanded(), (std::set<QString>{u"dictation"_s, u"feedback"_s}));
  // Moving runs through the offered pages across sections: hold, hud, layout, idea. "idea" is the
  // last, so Move(1) does nothing and the single change is the Select above.
  EXPECT_FALSE(session->CanMove(1));
  session->Move(1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(session->CanMove(-1));
  // Steps back over a section boundary, which has to open "keyboard" as Select would.
  session->Move(-1);
  EXPECT_EQ(session->SelectedId(), u"layout"_s);
  EXPECT_TRUE(session->IsExpanded(u"keyboard"_s));
  session->Select(u"hold"_s);
  EXPECT_FALSE(session->CanMove(-1));
  // Earlier moves and selections have raised the count already, so the refused move is measured
  // from here.
  const int before = changes;
  session->Move(-1);
  EXPECT_EQ(changes, before);
}

TEST(DemoCatalogSession, TheCoreCatalogueStartsOnItsFirstOfferedPage) {
  const auto session = DemoSession::FromCore(true, Strings::For(u"en"_s));
  ASSERT_FALSE(session->VisibleSections().empty());
  EXPECT_EQ(session->SelectedId(), u"hold"_s);
  for (const DemoSection& section : session->VisibleSections()) {
    for (const DemoPage& page : session->PagesOf(section.Id)) EXPECT_TRUE(DemoPages::IsShown(page, true)) << page.Id.toStdString();
  }
  // Select ignores pages that are not offered, so this also shows that the core's catalogue offers
  // "liveDictation"; otherwise "hold" would stay selected.
  session->Select(u"liveDictation"_s);
  EXPECT_EQ(session->Current()->Id, u"liveDictation"_s);
}

}  // namespace
