// A large screenshot dropped on the bug report form as the program's start wires it: it is
// prepared while the program keeps answering (the form says it is being added), and attached
// after; a form closed meanwhile ends cleanly and the next form starts whole.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkCookie>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge.h"
#include "Foundation/Network/SessionCookieStore.h"
#include "Foundation/Stores/AccountStore.h"
#include "Shell/AppShell.h"
#include "Shell/program_on_desk.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace program_report_screenshot_test {

using namespace Qt::StringLiterals;

QByteArray Encoded(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A photograph-like PNG well over the screenshot limit: noise compresses to nothing, so its
// preparation walks the whole way down to a JPEG of the limit.
QByteArray LargePng() {
  QImage image(2600, 1700, QImage::Format_RGB32);
  QRandomGenerator noise(7);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | (noise.generate() & 0xFFFFFFu);
  }
  return Encoded(image);
}

QByteArray SmallPng() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return Encoded(image);
}

class ProgramReportScreenshotTest : public ProgramOnDesk {
 protected:
  void SetUp() override {
    ProgramOnDesk::SetUp();
    AccountStore().Remember(u"ann@example.com"_s, u"Ann"_s);
    QNetworkCookie session(SessionCookieStore::SessionCookieName.toUtf8(), "live");
    session.setDomain(CoreBridge::NetworkEndpoint(u"bugReport"_s).Host);
    session.setPath(u"/"_s);
    session.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    SessionCookieStore::get_Shared().get_Cookies()->insertCookie(session);
  }
  void TearDown() override {
    Stop();
    SessionCookieStore::get_Shared().Clear();
    AccountStore().Forget();
    ProgramOnDesk::TearDown();
  }

  QString Text(const char* key) const { return AppShell::InterfaceStrings().get_Item(QString::fromLatin1(key)); }
  // The bug report form, opened from the tray as the user opens it.
  QQuickWindow* OpenForm() {
    shell->OnMenuAction(u"newBugReport"_s);
    QCoreApplication::processEvents();
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      auto* quick = qobject_cast<QQuickWindow*>(window);
      if (quick != nullptr && window->isVisible() && window->title() == Text("bugReport.form.title")) return quick;
    }
    return nullptr;
  }
  static QQuickItem* Picker(QQuickWindow* form) { return DrawnWithSignal(form->contentItem(), "imageDropped(QVariant)"); }
  static bool Attached(QQuickWindow* form) { return DrawnNamed(form->contentItem(), u"ScreenshotOpen.0"_s) != nullptr; }
  static void Drop(QQuickItem* picker, const QByteArray& image) {
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "imageDropped", Q_ARG(QVariant, QVariant(image))));
  }
};

TEST_F(ProgramReportScreenshotTest, ALargeScreenshotIsPreparedWhileTheProgramKeepsAnswering) {
  const QByteArray large = LargePng();
  ASSERT_GT(large.size(), CoreBridge::BugReportConstants().value("screenshotMaxBytes", std::int64_t{0}));
  Start();
  QQuickWindow* form = OpenForm();
  ASSERT_NE(form, nullptr);
  QQuickItem* picker = Picker(form);
  ASSERT_NE(picker, nullptr);

  Drop(picker, large);
  EXPECT_FALSE(Attached(form)) << "prepared on the interface thread";
  EXPECT_EQ(picker->property("status").toString(), Text("reports.screenshot.adding"));
  EXPECT_FALSE(picker->property("canAttach").toBool()) << "one image at a time";
  bool fired = false;
  QTimer::singleShot(20, [&] { fired = true; });
  ASSERT_TRUE(EventsUntil([&] { return fired; }));
  EXPECT_FALSE(Attached(form)) << "the timer waited for the preparation";

  ASSERT_TRUE(EventsUntil([&] { return Attached(form); })) << picker->property("status").toString().toStdString();
  EXPECT_EQ(picker->property("status").toString(), QString());
  EXPECT_TRUE(picker->property("canAttach").toBool());
  EXPECT_EQ(picker->property("thumbnails").toStringList().size(), 1);
}

// The form closed while its screenshot is prepared: the preparation ends with nothing to attach
// to, and the next form starts empty and takes a screenshot as the first would have.
TEST_F(ProgramReportScreenshotTest, AFormClosedWhileItsScreenshotIsPreparedEndsCleanly) {
  const QByteArray large = LargePng();
  Start();
  QQuickWindow* form = OpenForm();
  ASSERT_NE(form, nullptr);
  Drop(Picker(form), large);
  form->close();
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  form = OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(Attached(form));
  QQuickItem* picker = Picker(form);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->property("canAttach").toBool());
  EXPECT_EQ(picker->property("status").toString(), QString());
  Drop(picker, SmallPng());
  EXPECT_TRUE(EventsUntil([&] { return Attached(form); }));
  EXPECT_EQ(picker->property("thumbnails").toStringList().size(), 1);
}

}  // namespace program_report_screenshot_test
