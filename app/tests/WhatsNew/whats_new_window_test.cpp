// The what's-new window: its counter and buttons, paging without rebuilding a slide that stays,
// closing and re-opening, the live demonstrations' controls, and every slide kind drawn offscreen
// in each interface language ("whats-new-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <map>

#include "WhatsNew/CatalogDemonstration.h"
#include "WhatsNew/HudDemonstration.h"
#include "WhatsNew/WhatsNewWindow.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// A deck of slides with these visuals, each with the texts of the shipped slide that shows it (the
// HUD's own slide for the HUD's other demonstrations), so that a drawn slide reads as it would.
WhatsNewRelease DeckOf(const QStringList& visuals) {
  // The lookup below throws for a visual that is not listed here, so a new visual needs an entry
  // before a test can use it.
  static const std::map<QString, QString> texts = {
      {u"liveDictation"_s, u"dictation"_s}, {u"hud"_s, u"hud"_s},           {u"indicators"_s, u"hud"_s},
      {u"hudWidth"_s, u"hud"_s},            {u"preview"_s, u"secretary"_s}, {u"lastWord"_s, u"keyboard"_s},
      {u"demoCatalog"_s, u"demonstrations"_s}, {u"none"_s, u"translation"_s}};
  WhatsNewRelease release{u"100"_s, {}};
  for (const QString& visual : visuals) {
    // For "hudWidth" this gives the keys "whatsNew.slide.hud.title" and "whatsNew.slide.hud.body".
    // The release is filled in directly, without Parse, so a deck may repeat a visual and with it
    // the slide's id.
    const QString slide = u"whatsNew.slide."_s + texts.at(visual);
    release.Slides.push_back({u"slide-"_s + visual, slide + u".title"_s, slide + u".body"_s, visual, false});
  }
  return release;
}

// The window works on the session by reference while the fixture owns it, so a window must be gone
// before Make is called again and replaces the session.
class WhatsNewWindowTest : public InTemporaryFolder {
 protected:
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  std::unique_ptr<WhatsNewWindow> Make(const QStringList& visuals, const QString& language = u"en"_s) {
    session = std::make_unique<WhatsNewSession>(DeckOf(visuals), u"100"_s, WhatsNewStore(Path("whats-new.json")), true);
    // The hook reads the shortcut field at the moment it is asked, and it answers only for the
    // conversion action; other actions get an empty label.
    WhatsNewWindow::Hooks hooks{[this](const QString& action) { return action == u"autoKeyboardConvert"_s ? shortcut : QString(); },
                                [] { return true; }};
    auto window = std::make_unique<WhatsNewWindow>(Strings::For(language), *session, hooks);
    QObject::connect(window.get(), &WhatsNewWindow::Closed, [this] { ++closed; });
    return window;
  }
  // Reads the text from the live QML item, so the tests check what the window displays and not the
  // value it was given.
  static QString Text(WhatsNewWindow& window, const QString& name) {
    return window.Element(name)->property("text").toString();
  }
  static QVariantList Rows(CatalogDemonstration& catalog) { return catalog.View()->property("rows").toList(); }

  QmlWarnings warnings;
  std::unique_ptr<WhatsNewSession> session;
  QString shortcut;
  int closed = 0;
};

// On the last slide the next button reads "Done" and finishes the session, which in turn closes
// the window; Closed must be raised once for the whole chain. A slide without a visual has no
// demonstration and hides its card.
TEST_F(WhatsNewWindowTest, AOneSlideDeckFinishesOnItsDoneButton) {
  const auto window = Make({u"none"_s});
  EXPECT_EQ(window->Window().title(), u"What's new in Pelkovox"_s);
  EXPECT_EQ(window->Window().size(), QSize(680, 700));
  EXPECT_EQ(Text(*window, u"Counter"_s), u"1 of 1"_s);
  EXPECT_FALSE(window->Element(u"PreviousButton"_s)->isEnabled());
  EXPECT_EQ(Text(*window, u"NextButton"_s), u"Done"_s);
  EXPECT_EQ(window->Demonstration(), nullptr);
  EXPECT_FALSE(window->Element(u"DemonstrationCard"_s)->isVisible());
  Click(window->Element(u"NextButton"_s));
  EXPECT_TRUE(session->IsFinished());
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(closed, 1);
}

// The session raises Changed even when the index stays at 0, so the window itself has to notice
// that the slide is the same and keep its demonstration.
TEST_F(WhatsNewWindowTest, PagingKeepsASlideThatStaysAndStopsTheOneLeft) {
  const auto window = Make({u"hud"_s, u"lastWord"_s, u"none"_s});
  window->Window().show();
  WhatsNewDemonstration* first = window->Demonstration();
  ASSERT_NE(first, nullptr);
  auto* hud = static_cast<HudDemonstration*>(first->Keeper());
  // The guarded pointer turns null when the item is destroyed, which lets the test see that the
  // preview is gone without touching freed memory.
  const QPointer<QQuickItem> preview = hud->Host().Card();
  EXPECT_TRUE(hud->Host().IsClockRunning());
  Click(window->Element(u"PreviousButton"_s));
  EXPECT_EQ(window->Demonstration(), first) << "the same slide is not rebuilt";
  Click(window->Element(u"SkipButton"_s));
  EXPECT_TRUE(preview.isNull()) << "the preview went with the slide left";
  EXPECT_EQ(Text(*window, u"Counter"_s), u"2 of 3"_s);
  EXPECT_TRUE(window->Element(u"PreviousButton"_s)->isEnabled());
  EXPECT_EQ(Text(*window, u"NextButton"_s), u"Next"_s);
  ASSERT_NE(window->Demonstration(), nullptr);
  EXPECT_TRUE(window->Element(u"NotSet"_s)->isVisible()) << "no combination for the last word";
  EXPECT_EQ(Text(*window, u"SettingsPath"_s), u"Smart keyboard → Layout → More → Convert the selected text"_s);
}

TEST_F(WhatsNewWindowTest, EscapeFinishesTheDeckWhileAReplacedWindowLeavesItWhereItWas) {
  {
    const auto window = Make({u"none"_s, u"none"_s, u"none"_s});
    session->Send(u"next"_s);
    // Marking the window as replaced has to come before Close, so that closing leaves the session
    // unfinished on index 1 for the next window.
    window->SetReplacing();
    window->Close();
    EXPECT_FALSE(session->IsFinished());
    EXPECT_EQ(session->Index(), 1);
  }
  // A second window over the same session picks up its index: 1 shows as "2 из 3", now in Russian.
  const auto reopened = std::make_unique<WhatsNewWindow>(Strings::For(u"ru"_s), *session, WhatsNewWindow::Hooks{});
  EXPECT_EQ(Text(*reopened, u"Counter"_s), u"2 из 3"_s);
  // Raises the root item's signal by name, so no key press or keyboard focus is involved.
  QMetaObject::invokeMethod(reopened->Element(u"Root"_s), "escapePressed");
  EXPECT_TRUE(session->IsFinished());
  EXPECT_TRUE(reopened->IsClosed());
}

// Halves go to the even neighbour: 400.5 shows 400 and 401.5 shows 402, while 559.7 is simply
// nearest to 560. Rounding halves up would show 401 for the first.
TEST_F(WhatsNewWindowTest, TheWidthSliderRoundsHalvesToEven) {
  const auto window = Make({u"hudWidth"_s});
  auto* hud = static_cast<HudDemonstration*>(window->Demonstration()->Keeper());
  QQuickItem* counter = hud->View()->findChild<QQuickItem*>(u"WidthCounter"_s);
  EXPECT_EQ(counter->property("text").toString(), u"400"_s);
  for (const auto& [moved, shown] : {std::pair(400.5, u"400"_s), std::pair(401.5, u"402"_s), std::pair(559.7, u"560"_s)}) {
    QMetaObject::invokeMethod(hud->View(), "widthMoved", Q_ARG(double, moved));
    EXPECT_EQ(counter->property("text").toString(), shown) << moved;
  }
}

TEST_F(WhatsNewWindowTest, HudChoicesReachThePreview) {
  const auto window = Make({u"hud"_s, u"liveDictation"_s});
  auto* hud = static_cast<HudDemonstration*>(window->Demonstration()->Keeper());
  // One choice sets several parts of the appearance: "minimal" gives the ribbon style and drops
  // the close button. The comparison with the hosted view shows that the change reached the drawn
  // preview.
  QMetaObject::invokeMethod(hud->View(), "chosen", Q_ARG(QString, u"minimal"_s));
  EXPECT_EQ(hud->Appearance().LevelStyle, u"ribbon"_s);
  EXPECT_FALSE(hud->Appearance().ShowsCloseButton);
  EXPECT_EQ(hud->Host().HostedView().Appearance(), hud->Appearance());
  Click(window->Element(u"NextButton"_s));
  // Paging replaced the demonstration, so it is fetched anew; the pointer taken for the first
  // slide must not be used from here on.
  auto* live = static_cast<HudDemonstration*>(window->Demonstration()->Keeper());
  EXPECT_EQ(live->Appearance().DraftPresentation, u"line"_s);
  QQuickItem* chips = live->View()->findChild<QQuickItem*>(u"ChipsRow"_s);
  EXPECT_FALSE(chips->isVisible());
  QMetaObject::invokeMethod(live->View(), "chosen", Q_ARG(QString, u"chips"_s));
  EXPECT_TRUE(chips->isVisible());
  EXPECT_EQ(live->Appearance().DraftPresentation, u"chips"_s);
}

// The mode and the translation switch are set separately and hold together: after both calls the
// two flags are true, and the status line drawn by the hosted view follows the mode.
TEST_F(WhatsNewWindowTest, ThePreviewSwitchesTheHudsMode) {
  const auto modes = Make({u"preview"_s});
  auto* preview = static_cast<HudDemonstration*>(modes->Demonstration()->Keeper());
  QMetaObject::invokeMethod(preview->View(), "chosen", Q_ARG(QString, u"secretary"_s));
  QMetaObject::invokeMethod(preview->View(), "toggled", Q_ARG(bool, true));
  EXPECT_TRUE(preview->Host().ShowsSecretary);
  EXPECT_TRUE(preview->Host().ShowsTranslated);
  EXPECT_EQ(preview->Host().HostedView().Element(u"Status"_s)->property("text").toString(), u"Secretary is listening…"_s);
}

// Without a query the first section is open and the last one folded. A search unfolds every
// section it lists, and clearing it brings back the earlier folding, so searching must not
// overwrite what was open.
TEST_F(WhatsNewWindowTest, TheCatalogueOpensEverySectionWhileSearching) {
  const auto window = Make({u"demoCatalog"_s});
  auto* catalog = static_cast<CatalogDemonstration*>(window->Demonstration()->Keeper());
  EXPECT_EQ(catalog->Session().SelectedId(), u"liveDictation"_s);
  const auto headings = [&] {
    QStringList texts;
    for (const QVariant& row : Rows(*catalog)) {
      // The first character of a heading is its arrow, which is all these checks compare.
      if (row.toMap()[u"heading"_s].toBool()) texts << row.toMap()[u"text"_s].toString().left(1);
    }
    return texts;
  };
  const QStringList before = headings();
  ASSERT_GE(before.size(), 2);
  EXPECT_EQ(before.front(), u"▾"_s);
  EXPECT_EQ(before.back(), u"▸"_s);
  QMetaObject::invokeMethod(catalog->View(), "queryEdited", Q_ARG(QString, u"e"_s));
  for (const QString& arrow : headings()) EXPECT_EQ(arrow, u"▾"_s);
  QMetaObject::invokeMethod(catalog->View(), "queryEdited", Q_ARG(QString, u""_s));
  EXPECT_EQ(headings(), before);
  QMetaObject::invokeMethod(catalog->View(), "queryEdited", Q_ARG(QString, u"zzzz qqqq"_s));
  // When nothing matches, the view must report no current demonstration, even though one was
  // selected at the start.
  EXPECT_FALSE(catalog->View()->property("hasCurrent").toBool());
}

TEST_F(WhatsNewWindowTest, EverySlideKindDrawsInEachLanguage) {
  const QString folder = QCoreApplication::applicationDirPath() + u"/whats-new-snapshots"_s;
  QDir().mkpath(folder);
  // "lastWordSet" is a name of this test alone: it draws the "lastWord" slide with a combination
  // present, so both looks of that slide get a picture.
  const QStringList visuals = {u"liveDictation"_s, u"hud"_s,      u"indicators"_s,  u"hudWidth"_s, u"preview"_s,
                               u"lastWord"_s,      u"lastWordSet"_s, u"demoCatalog"_s, u"none"_s};
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    for (const QString& visual : visuals) {
      // Set before Make so that the hook already has its answer while the window is being built.
      shortcut = visual == u"lastWordSet"_s ? u"Ctrl + Alt + K"_s : QString();
      const auto window = Make({visual == u"lastWordSet"_s ? u"lastWord"_s : visual}, language);
      window->Window().show();
      QCoreApplication::processEvents();
      const QImage image = window->Window().grabWindow();
      ASSERT_FALSE(image.isNull());
      // The file is named after the entry in the list and not the slide's visual, so
      // "lastWord-en.png" and "lastWordSet-en.png" do not overwrite each other. Nine entries in
      // three languages give 27 pictures.
      EXPECT_TRUE(image.save(folder + u"/"_s + visual + u"-"_s + language + u".png"_s)) << visual.toStdString();
      window->Window().close();
    }
  }
}

}  // namespace
