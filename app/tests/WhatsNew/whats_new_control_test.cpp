// The shell's side of what's new: shown once after an upgrade and not again, never for a launch
// with arguments or over the first-run wizard, re-opened on the same slide after a language
// change, closed when the smart keyboard's availability changes; and the demonstrations' label of
// a combination nobody registered.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtQuick/QQuickWindow>

#include "Shell/Demonstrations/WhatsNewControl.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

// Fixture for the shell's control. The hooks read the fixture's fields when called, so a test can
// flip a condition on a control that already exists.
class WhatsNewControlTest : public InTemporaryFolder {
 protected:
  void SetUp() override {
    // Two slides are the least that lets a test stand on index 1, and the build equals the one
    // Make passes, so the deck counts as this build's news.
    WriteBytes(Path("WhatsNew.json"), R"({"build":"100","slides":[
      {"id":"a","titleKey":"whatsNew.slide.hud.title","bodyKey":"whatsNew.slide.hud.body","visual":"none"},
      {"id":"b","titleKey":"whatsNew.slide.hud.title","bodyKey":"whatsNew.slide.hud.body","visual":"none"}]})");
  }
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }

  // Each call gives a separate control over the same store and manifest, which is how a test plays
  // a second start of the program.
  std::unique_ptr<WhatsNewControl> Make(bool plainLaunch = true) {
    WhatsNewControl::Wiring wiring;
    wiring.PlainLaunch = plainLaunch;
    wiring.FirstRunOpen = [this] { return wizardOpen; };
    wiring.SmartKeyboardShown = [this] { return keyboardShown; };
    wiring.Manifest = Path("WhatsNew.json");
    wiring.Build = u"100"_s;
    wiring.ExistingInstallation = [] { return true; };
    wiring.Store = store;
    return std::make_unique<WhatsNewControl>(std::move(wiring));
  }

  QmlWarnings warnings;
  WhatsNewStore store{Path("data/whats-new.json")};
  bool wizardOpen = false;
  bool keyboardShown = true;
};

TEST_F(WhatsNewControlTest, OpensOnceAfterAnUpgradeAndNotAgain) {
  // An older build in the store is what makes build 100 an upgrade.
  store.Remember(u"99"_s);
  const auto first = Make();
  first->ShowWhatsNewIfNeeded();
  ASSERT_NE(first->Open(), nullptr);
  EXPECT_TRUE(first->Open()->Window().isVisible());
  EXPECT_EQ(store.LastSeenBuild(), u"100"_s);
  first->Close();
  EXPECT_EQ(first->Open(), nullptr);
  // The second control shares only the store with the first, so the remembered 100 is what keeps
  // its window shut.
  const auto next = Make();
  next->ShowWhatsNewIfNeeded();
  EXPECT_EQ(next->Open(), nullptr);
}

TEST_F(WhatsNewControlTest, NotForALaunchWithArgumentsNorOverTheWizard) {
  store.Remember(u"99"_s);
  const auto withArguments = Make(false);
  withArguments->ShowWhatsNewIfNeeded();
  EXPECT_EQ(withArguments->Open(), nullptr);
  // The store still holds 99, so a later plain launch can still show the deck.
  EXPECT_EQ(store.LastSeenBuild(), u"99"_s) << "nothing decided";
  wizardOpen = true;
  const auto overWizard = Make();
  overWizard->ShowWhatsNewIfNeeded();
  EXPECT_EQ(overWizard->Open(), nullptr);
  EXPECT_EQ(store.LastSeenBuild(), u"100"_s) << "passed over, and seen";
}

// What the README tells of a damaged manifest: nothing shows, and its build still counts as seen.
TEST_F(WhatsNewControlTest, ADamagedManifestShowsNothingAndUsesUpItsBuild) {
  store.Remember(u"99"_s);
  // The text breaks off inside the slides, so no release comes out of it, and the 100 stored below
  // is the running build from the wiring.
  WriteBytes(Path("WhatsNew.json"), R"({"build":"100","slides":[)");
  const auto control = Make();
  control->ShowWhatsNewIfNeeded();
  EXPECT_EQ(control->Open(), nullptr);
  EXPECT_EQ(store.LastSeenBuild(), u"100"_s);
}

TEST_F(WhatsNewControlTest, ALanguageChangeReopensOnTheSameSlide) {
  const auto control = Make();
  // The session is handed over directly, without the decision that ShowWhatsNewIfNeeded takes from
  // the store.
  control->OpenWhatsNew(std::make_unique<WhatsNewSession>(WhatsNewRelease::Load(Path("WhatsNew.json")), u"100"_s, store, true));
  WhatsNewWindow* old = control->Open();
  old->Session().Send(u"next"_s);
  control->RelanguageWhatsNew();
  WhatsNewWindow* fresh = control->Open();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, old);
  // The replaced window is still read here, so RelanguageWhatsNew must not destroy it before
  // returning.
  EXPECT_TRUE(old->IsClosed());
  EXPECT_EQ(fresh->Session().Index(), 1);
  EXPECT_FALSE(fresh->Session().IsFinished());
  QCoreApplication::processEvents();
  fresh->Session().Send(u"skipAll"_s);
  EXPECT_EQ(control->Open(), nullptr) << "a finished deck closes its window";
  // With nothing open, a language change must not bring the finished deck back.
  control->RelanguageWhatsNew();
  EXPECT_EQ(control->Open(), nullptr);
}

TEST_F(WhatsNewControlTest, ClosesWhenTheSmartKeyboardComesOrGoes) {
  const auto control = Make();
  control->OpenWhatsNew(std::make_unique<WhatsNewSession>(WhatsNewRelease::Load(Path("WhatsNew.json")), u"100"_s, store, true));
  // The keyboard is still shown, as it was when the session was made, so this first refresh must
  // leave the window alone.
  control->RefreshWhatsNewAvailability();
  ASSERT_NE(control->Open(), nullptr);
  keyboardShown = false;
  control->RefreshWhatsNewAvailability();
  EXPECT_EQ(control->Open(), nullptr);
  // Without any hotkeys object the label is empty.
  EXPECT_EQ(WhatsNewControl::DemoShortcut(nullptr, u"autoKeyboardConvert"_s), u""_s);
}

}  // namespace
