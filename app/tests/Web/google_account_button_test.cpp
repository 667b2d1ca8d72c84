/*
 * Drives the Google account button in a real window and checks what its named elements show
 * before, during and after an attempt. The fixture holds the window, and each test gives the
 * button a scripted attempt in place of a sign-in. A test starts BeginAsync, pumps events until
 * the attempt reports that it runs, looks at the button, then ends the attempt and awaits the
 * task. The checks cover the normal and the wide shape, and both ways a failure can surface: in
 * the status line or through ReportFailure.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QtQuick/QQuickWindow>

#include "Web/GoogleAccountButton.h"
#include "Web/GoogleAccountFlow.h"
#include "await_task.h"
#include "web_surfaces.h"

namespace {

using namespace Qt::StringLiterals;

// An attempt that waits until the test lets it end, as it is told to.
struct ScriptedAttempt {
  // Works in both directions: the attempt sets it once its work has begun, and the test clears it
  // to let the attempt end.
  bool running = false;

  // The coroutine reads `this` and `ending` from the lambda object after it has been suspended, so
  // both that object and this ScriptedAttempt must outlive the run.
  std::function<QCoro::Task<void>(CancellationToken)> Work(std::function<void()> ending) {
    return [this, ending](CancellationToken token) -> QCoro::Task<void> {
      running = true;
      while (!token.IsCancellationRequested() && running) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
      running = false;
      // Comes before `ending`, so a cancelled attempt ends as cancelled and its scripted outcome
      // never happens.
      token.ThrowIfCancellationRequested();
      ending();
    };
  }
};

class GoogleAccountButtonTest : public ::testing::Test {
 protected:
  // Each call replaces the window of the call before, so one button is on show at a time.
  void Host(GoogleAccountButton& button) {
    window = std::make_unique<QQuickWindow>();
    // The look's window background ("ContentBrush"), as in the windows that hold the button.
    window->setColor(QColor(0x24, 0x29, 0x2C));
    button.Item().setParentItem(window->contentItem());
    button.Item().setWidth(360);
    window->resize(360, 120);
    window->show();
  }
  void Snapshot(const QString& name) { WebSnapshot(*window, u"google-button-"_s + name); }
  static bool Shown(GoogleAccountButton& button, const char* name) {
    return button.Element(QString::fromLatin1(name))->isVisible();
  }

  std::unique_ptr<QQuickWindow> window;
};

TEST_F(GoogleAccountButtonTest, EachStateInEachLanguage) {
  InEachLanguage([this](const Strings& strings, const QString& prefix) {
    {
      // The inner block ends this button's life before the second one is hosted in a new window.
      GoogleAccountButton connected(strings, true, true, {});
      Host(connected);
      EXPECT_FALSE(connected.Element(u"Main"_s)->isEnabled());
      EXPECT_EQ(connected.Element(u"Main"_s)->property("text").toString(), strings.get_Item(u"google.connected"_s));
      Snapshot(prefix + u"connected"_s);
    }
    GoogleAccountButton button(strings, false, false, {});
    Host(button);
    EXPECT_EQ(button.Element(u"Main"_s)->property("text").toString(), strings.get_Item(u"google.continue"_s));
    EXPECT_FALSE(Shown(button, "Cancel"));
    EXPECT_FALSE(Shown(button, "Status"));
    Snapshot(prefix + u"idle"_s);

    ScriptedAttempt attempt;
    // The failure carries a message key, not a text; the button has to look it up in the strings
    // of the current language.
    button.Attempt = attempt.Work([] { throw GoogleAccountFailure(u"google.error.timeout"_s); });
    QList<bool> working;
    QObject::connect(&button, &GoogleAccountButton::WorkingChanged, [&](bool on) { working.append(on); });
    auto running = button.BeginAsync();
    ASSERT_TRUE(EventsUntil([&] { return attempt.running; }));
    EXPECT_TRUE(Shown(button, "Cancel"));
    EXPECT_EQ(button.Element(u"Status"_s)->property("text").toString(), strings.get_Item(u"google.waiting"_s));
    Snapshot(prefix + u"working"_s);
    attempt.running = false;
    Await(std::move(running));
    EXPECT_TRUE(Shown(button, "Status")) << "no owner to report to: the status line keeps the failure";
    EXPECT_EQ(button.Element(u"Status"_s)->property("text").toString(), strings.get_Item(u"google.error.timeout"_s));
    EXPECT_FALSE(Shown(button, "Cancel"));
    EXPECT_TRUE(button.Element(u"Main"_s)->isEnabled());
    // One change to working and one back, with no repeats, even though the attempt ended by
    // throwing.
    EXPECT_EQ(working, (QList<bool>{true, false}));
    Snapshot(prefix + u"failed"_s);
  });
}

// The wide shape, as the first-run wizard shows it: the main button alone across the whole width at
// the given height, in the "accountGoogle" style, even while an attempt runs.
TEST_F(GoogleAccountButtonTest, TheWideShapeIsTheMainButtonAloneAcrossTheWidth) {
  InEachLanguage([this](const Strings& strings, const QString& prefix) {
    GoogleAccountButton button(strings, false, false, {true, 38});
    Host(button);
    QQuickItem* main = button.Element(u"Main"_s);
    EXPECT_EQ(main->property("styleClass").toString(), u"accountGoogle"_s);
    EXPECT_EQ(main->width(), 360.0);
    EXPECT_EQ(main->height(), 38.0);
    QQuickItem* label = button.Element(u"MainLabel"_s);
    // The label's centre is mapped into the button's coordinates: in a button 360 wide it must lie
    // within 1 of 180.
    const QPointF middle = label->mapToItem(main, QPointF(label->width() / 2, label->height() / 2));
    EXPECT_NEAR(middle.x(), main->width() / 2, 1.0) << "the label is centred between the two 16-wide columns";
    Snapshot(prefix + u"wide"_s);

    ScriptedAttempt attempt;
    button.Attempt = attempt.Work([] {});
    auto running = button.BeginAsync();
    ASSERT_TRUE(EventsUntil([&] { return attempt.running; }));
    EXPECT_FALSE(Shown(button, "Cancel"));
    EXPECT_FALSE(Shown(button, "Status"));
    // The scripted loop would otherwise wait on, as nothing here clears `running`.
    button.Cancel();
    Await(std::move(running));
  });
  GoogleAccountButton normal(Strings::For(u"en"_s), false, false, {});
  EXPECT_EQ(normal.Element(u"Main"_s)->property("styleClass").toString(), QString());
}

TEST_F(GoogleAccountButtonTest, OneAttemptAtATimeAndCancellingOrReportingShowsNothing) {
  const Strings strings = Strings::For(u"en"_s);
  GoogleAccountButton button(strings, false, false, {});
  Host(button);
  ScriptedAttempt attempt;
  int attempts = 0;
  // Kept in a variable of its own so that the counting wrapper and the last step can both use it,
  // and so that the lambda outlives the runs.
  const auto work = attempt.Work([] {});
  button.Attempt = [&](CancellationToken token) {
    ++attempts;
    return work(token);
  };
  auto first = button.BeginAsync();
  ASSERT_TRUE(EventsUntil([&] { return attempt.running; }));
  // Awaited while the first attempt still runs, so the refused call has to finish by itself; if it
  // waited for the first, the test would hang here.
  Await(button.BeginAsync());
  EXPECT_EQ(attempts, 1) << "a second click while one runs does nothing";
  QMetaObject::invokeMethod(button.Element(u"Cancel"_s), "clicked");
  Await(std::move(first));
  EXPECT_FALSE(Shown(button, "Status")) << "a cancelled attempt reports nothing";

  QString reported;
  button.ReportFailure = [&](const QString& key) { reported = key; };
  button.Attempt = [](CancellationToken) -> QCoro::Task<void> {
    throw std::runtime_error("down");
    // Makes the lambda a coroutine, so the exception comes out when the task is awaited and not
    // from the call that creates it.
    co_return;
  };
  Await(button.BeginAsync());
  // An exception without a message key of its own is reported under the general one. With
  // ReportFailure set, the status line stays hidden.
  EXPECT_EQ(reported, u"google.error.unavailable"_s);
  EXPECT_FALSE(Shown(button, "Status"));

  // Leaving its window cancels a running attempt.
  button.Attempt = work;
  auto detached = button.BeginAsync();
  ASSERT_TRUE(EventsUntil([&] { return attempt.running; }));
  button.Item().setParentItem(nullptr);
  Await(std::move(detached));
  EXPECT_FALSE(button.Working());
}

}  // namespace
