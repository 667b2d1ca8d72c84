// What's new over a core that refuses: a damaged catalogue ends the deck without a crash, whether
// the slide that needs it comes first or after a click.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>

#include "Foundation/CoreRefusedException.h"
#include "WhatsNew/WhatsNewWindow.h"
#include "fake_core/fake_core_control.h"
#include "qml_warnings.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

class WhatsNewRefusals : public InTemporaryFolder {
 protected:
  void SetUp() override {
    // No texts: every key shows as itself.
    for (const char* file : {"Strings/Strings.resx", "Strings/Windows.resx"}) WriteBytes(Path(file), "<root/>");
    SetFakeAnswer("pelko_whats_new_state", R"({"index":0,"isFinished":false})");
    SetFakeAnswer("pelko_demo_catalog", std::nullopt);
  }
  void TearDown() override {
    SetFakeAnswer("pelko_whats_new_state", std::nullopt);
    EXPECT_EQ(warnings.Text(), QString());
  }

  WhatsNewSession Deck(const QStringList& visuals) {
    WhatsNewRelease release{u"100"_s, {}};
    for (const QString& visual : visuals) release.Slides.push_back({visual, u"t"_s, u"b"_s, visual, false});
    return WhatsNewSession(release, u"100"_s, WhatsNewStore(Path("whats-new.json")), true);
  }

  Strings Texts() const { return Strings::For(u"en"_s, Path("Strings")); }

  QmlWarnings warnings;
};

TEST_F(WhatsNewRefusals, ACatalogueTheCoreRefusesEndsTheDeck) {
  WhatsNewSession first = Deck({u"demoCatalog"_s});
  EXPECT_THROW(WhatsNewWindow(Texts(), first, {}), CoreRefusedException) << "its opener hears it";

  WhatsNewSession later = Deck({u"none"_s, u"demoCatalog"_s});
  WhatsNewWindow window(Texts(), later, {});
  SetFakeAnswer("pelko_whats_new_state", R"({"index":1,"isFinished":false})");
  Click(window.Element(u"NextButton"_s));
  EXPECT_TRUE(window.IsClosed());
}

}  // namespace
