// The subtitles window and its compact pill: what a model shows, the look, copying, the record-all
// echo guard, the status line, and their drawing offscreen in each interface language
// ("subtitle-snapshots").
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreRefusedException.h"
#include "Hud/signal_record.h"
#include "Subtitles/Windows/SubtitlesWindow.h"
#include "Subtitles/Windows/TranscriptionCompactWindow.h"
#include "Subtitles/subtitle_fixtures.h"
#include "await_task.h"
#include "qml_warnings.h"

namespace {

using namespace Qt::StringLiterals;
using Json = CoreBridge::Json;

// The window takes its model as JSON text, with everything it shows under "state".
QString SubtitleModel(const Json& state) { return QString::fromStdString(Json{{"state", state}}.dump()); }

// Without a translation both translated fields stay null, as a line looks before its translation
// arrives.
Json SubtitleLine(const char* text, const char* translated = nullptr) {
  Json line{{"text", text}, {"language", "en"}, {"translated", nullptr}, {"translatedLanguage", nullptr}};
  if (translated != nullptr) {
    line["translated"] = translated;
    line["translatedLanguage"] = "ru";
  }
  return line;
}

QString Lines(std::initializer_list<Json> lines) { return SubtitleModel(Json{{"kind", "lines"}, {"lines", Json(lines)}}); }

class SubtitlesWindowTest : public testing::Test {
 protected:
  void SetUp() override { window.ShowLook(18, 15, 1, u"both"_s, u"ru"_s, nullptr, nullptr); }
  // Makes every test of this fixture fail on a QML warning, even if its own checks pass.
  void TearDown() override { EXPECT_EQ(warnings.Text(), QString()); }
  QVariant Property(const char* name) { return window.Element(u"Root"_s)->property(name); }

  // Declared before the window, so that warnings from building its QML are collected too; the
  // window also needs the strings ready, and the recorder below needs the window.
  QmlWarnings warnings;
  Strings strings = Strings::For(u"en"_s);
  SubtitlesWindow window{strings};
  std::shared_ptr<std::vector<QString>> copied = Record<QString>(&window, &SubtitlesWindow::CopyAsked);
};

TEST_F(SubtitlesWindowTest, EachTranslationThatArrivesIsCountedOnce) {
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you")}));
  EXPECT_EQ(window.TranslationsReceived(), 1);
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you")}));
  EXPECT_EQ(window.TranslationsReceived(), 1) << "the same model again brings nothing new";
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you", "До встречи")}));
  EXPECT_EQ(window.TranslationsReceived(), 2) << "the second line's translation arrived";
  // The original changes while the translation stays the same, so a count that compared whole
  // lines would go to 3 here.
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you soon", "До встречи")}));
  EXPECT_EQ(window.TranslationsReceived(), 2) << "a line that grew under the same translation is no new one";
}

TEST_F(SubtitlesWindowTest, AModelShowsItsRowsOrItsNotice) {
  EXPECT_EQ(window.LineCount(), 0) << "a new window shows the empty model";
  // The last entry is a number instead of a line: it is left out without failing the lines around
  // it.
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you"), Json(42)}));
  EXPECT_EQ(window.LineCount(), 2) << "a line that is no object is skipped";
  EXPECT_EQ(window.TranslatedCount(), 1);
  EXPECT_FALSE(Property("noticeVisible").toBool());

  // The cases run on one window, the first right after a model with two rows, so it also shows
  // that a model without lines clears the old ones.
  const struct {
    const char* name;
    QString model;
    bool noticeVisible;
    QString notice;
  } cases[] = {
      {"hidden: nothing shown", SubtitleModel(Json{{"kind", "hidden"}}), false, {}},
      {"a notice shows its text", SubtitleModel(Json{{"kind", "notice"}, {"text", "Listening"}}), true, u"Listening"_s},
      {"a problem shows its key's text", SubtitleModel(Json{{"kind", "localizedProblem"}, {"key", "subtitle.microphoneDisconnected"}}),
       true, strings.get_Item(u"subtitle.microphoneDisconnected"_s)},
      {"an unknown kind shows the kind", SubtitleModel(Json{{"kind", "mystery"}}), true, u"mystery"_s},
      {"no state: an empty notice", u"not json"_s, true, QString()},
      {"lines without pieces: an empty list, no notice", Lines({SubtitleLine("")}), false, {}},
  };
  for (const auto& c : cases) {
    window.Show(c.model);
    EXPECT_EQ(window.LineCount(), 0) << c.name;
    EXPECT_EQ(Property("noticeVisible").toBool(), c.noticeVisible) << c.name;
    // The text is compared only where the notice can be seen; what a hidden notice holds is left
    // open.
    if (c.noticeVisible) {
      EXPECT_EQ(Property("noticeText").toString(), c.notice) << c.name;
    }
  }
}

// A line the core refuses to cut fails the model, and the rows of the model before it go.
TEST_F(SubtitlesWindowTest, ARefusedLineLeavesNoOldRowsOnShow) {
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you")}));
  ASSERT_EQ(window.LineCount(), 2);
  // The first line of this model is good and only the second is refused, because its text is a
  // number. The zero rows below show that no half of a failed model stays, neither in the window's
  // count nor in the rows QML holds.
  EXPECT_THROW(window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), Json{{"text", 1}}})), CoreRefusedException);
  EXPECT_EQ(window.LineCount(), 0);
  EXPECT_EQ(Property("rows").toList().size(), 0);
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро")}));
  EXPECT_EQ(window.LineCount(), 1) << "the next model shows again";
}

TEST_F(SubtitlesWindowTest, TheLookClampsOpacityAndColours) {
  // Opacity 1.7 becomes 1, red 300 becomes 255 and green -5 becomes 0. Blue is not named and comes
  // out as 255, so a missing part counts as full.
  window.ShowLook(20, 16, 1.7, QString(), QString(), Json{{"color", {{"red", 300}, {"green", -5}}}}, Json{{"familyName", "Serif"}});
  EXPECT_EQ(Property("backdrop").value<QColor>(), QColor(u"#FF000000"_s));
  EXPECT_EQ(Property("originalColor").value<QColor>(), QColor(u"#FFFF00FF"_s));
  EXPECT_EQ(Property("translationColor").value<QColor>(), QColor(u"#FF9AA4B2"_s)) << "no colour: the default";
  EXPECT_EQ(Property("translationFamily").toString(), u"Serif"_s);
  window.ShowLook(20, 16, -0.2, QString(), QString(), nullptr, nullptr);
  EXPECT_EQ(Property("backdrop").value<QColor>().alpha(), 0);
  window.ShowLook(20, 16, 0.5, QString(), QString(), nullptr, nullptr);
  // Half of 255 is 127.5, and the fraction is cut: 127 is 7F, where rounding up would give 80.
  EXPECT_EQ(Property("backdrop").value<QColor>(), QColor(u"#7F000000"_s));
}

TEST_F(SubtitlesWindowTest, CopyTakesEveryShownTextOrTheNotice) {
  // The test plays the shell here: the window only asks for the copy, and the button shows success
  // once it is told so.
  QObject::connect(&window, &SubtitlesWindow::CopyAsked, [this] { window.ConfirmCopy(true); });
  window.Show(SubtitleModel(Json{{"kind", "notice"}, {"text", ""}}));
  Click(window.Element(u"Copy"_s));
  EXPECT_TRUE(copied->empty()) << "nothing to copy: no event";
  window.Show(SubtitleModel(Json{{"kind", "notice"}, {"text", "X"}}));
  Click(window.Element(u"Copy"_s));
  window.Show(Lines({SubtitleLine("Good morning", "Доброе утро"), SubtitleLine("See you")}));
  Click(window.Element(u"Copy"_s));
  // A translation follows its original on its own line, and a line without one adds only its text.
  // Lines are joined by a carriage return and line feed, with none at the end.
  EXPECT_EQ(*copied, (std::vector<QString>{u"X"_s, u"Good morning\r\nДоброе утро\r\nSee you"_s}));
  // Reads the property anew on each call, because the name changes twice: to the copied text at
  // once, and back to the tooltip after a moment, which needs running events.
  const auto name = [&] { return window.Element(u"Copy"_s)->property("accessibleName").toString(); };
  EXPECT_EQ(name(), strings.get_Item(u"overlay.copiedAccessibility"_s));
  EXPECT_TRUE(EventsUntil([&] { return name() == strings.get_Item(u"overlay.copyTooltip"_s); }));
}

// A clipboard that did not take the text is said on the button, never confirmed as a copy.
TEST_F(SubtitlesWindowTest, ACopyTheClipboardRefusedIsSaidOnTheButtonForAMoment) {
  window.Show(Lines({SubtitleLine("Good morning")}));
  window.ConfirmCopy(false);
  QQuickItem* copy = window.Element(u"Copy"_s);
  const QString failed = strings.get_Item(u"overlay.copyFailed"_s);
  EXPECT_EQ(copy->property("glyph").toString(), u"copyFailed"_s);
  EXPECT_EQ(copy->property("accessibleName").toString(), failed);
  EXPECT_EQ(copy->property("tooltip").toString(), failed);
  // The failure goes away by itself, so the test processes events until the usual glyph is back.
  EXPECT_TRUE(EventsUntil([&] { return copy->property("glyph").toString() == u"copy"_s; }));
  EXPECT_EQ(copy->property("tooltip").toString(), strings.get_Item(u"overlay.copyTooltip"_s));
}

TEST_F(SubtitlesWindowTest, RecordAllFromTheShellIsNoUserChoice) {
  const auto changed = Record<bool>(&window, &SubtitlesWindow::RecordAllChanged);
  window.ShowRecordAll(true);
  EXPECT_TRUE(changed->empty());
  QQuickItem* record = window.Element(u"Record"_s);
  // Acts out a user's choice in two steps: the state changes first, then the signal is raised by
  // hand. The window reports the state it finds, here false.
  record->setProperty("checked", false);
  QMetaObject::invokeMethod(record, "toggled");
  EXPECT_EQ(*changed, std::vector<bool>{false});
}

TEST_F(SubtitlesWindowTest, TheStatusLineAndItsAction) {
  window.ShowTranslationStatus({true, u"Not ready"_s, u"Download"_s});
  EXPECT_TRUE(Property("statusVisible").toBool());
  EXPECT_EQ(Property("actionText").toString(), u"Download"_s);
  const auto asked = Record<int>(&window, &SubtitlesWindow::DownloadTranslationAsked);
  Click(window.Element(u"TranslationStatusAction"_s));
  // Only the number of reports matters; the recorded values are not looked at.
  EXPECT_EQ(asked->size(), 1u);
  // The text and the action are still passed, but a hidden status must not keep its text.
  window.ShowTranslationStatus({false, u"Not ready"_s, u"Download"_s});
  EXPECT_FALSE(Property("statusVisible").toBool());
  EXPECT_EQ(Property("statusText").toString(), QString());
}

// A stored meeting line as the meeting store writes it.
Json MeetingLine(const char* channel, const char* text, double start, const char* translated = nullptr) {
  // Each line lasts one second, and the languages are fixed: English for the original, Russian for
  // a translation if there is one.
  Json line{{"channel", channel}, {"originalText", text}, {"originalLanguage", "en"}, {"startOffset", start},
            {"endOffset", start + 1}, {"translatedText", nullptr}, {"translatedLanguage", nullptr}};
  if (translated != nullptr) {
    line["translatedText"] = translated;
    line["translatedLanguage"] = "ru";
  }
  return line;
}

// Reduces each row to the texts of its pieces, label first, so a failed comparison prints words
// and leaves colours and other details out.
QList<QStringList> ShownRows(const QVariant& rows) {
  QList<QStringList> shown;
  for (const QVariant& row : rows.toList()) {
    QStringList texts;
    for (const QVariant& piece : row.toList()) texts.append(piece.toMap().value(u"text"_s).toString());
    shown.append(texts);
  }
  return shown;
}

TEST_F(SubtitlesWindowTest, AMeetingShowsItsLinesInTimeOrderAfterTheirLabelsAndTheLiveWordsLast) {
  const QString me = strings.get_Item(u"overlay.meeting.me"_s);
  const QString participants = strings.get_Item(u"overlay.meeting.participants"_s);
  // The line that starts at 4 is stored before the one that starts at 1, so the expected order can
  // only come from sorting by start. An object without "lines" counts as an empty meeting. The
  // live words come last under the participants' label, and the name passed below appears in no
  // row.
  const struct {
    Json Meeting;
    QString Live;
    QList<QStringList> Rows;
  } cases[] = {
      {Json{{"lines", Json::array()}}, {}, {}},
      {Json::object(), u"still talking"_s, {{participants, u"still talking"_s}}},
      {Json{{"lines", {MeetingLine("me", "Second", 4), MeetingLine("participants", "First", 1, "Первое")}}},
       u"and then"_s,
       {{participants, u"First"_s, u"Первое"_s}, {me, u"Second"_s}, {participants, u"and then"_s}}},
  };
  for (const auto& each : cases) {
    // Puts a notice up first, so that the check for no notice shows that the meeting took it away.
    window.Show(SubtitleModel(Json{{"kind", "notice"}, {"text", "waiting"}}));
    window.ShowMeeting(each.Meeting, u"Ann"_s, each.Live);
    EXPECT_EQ(ShownRows(Property("rows")), each.Rows) << each.Meeting.dump();
    EXPECT_FALSE(Property("noticeVisible").toBool());
  }
}

TEST_F(SubtitlesWindowTest, TheMeetingStatusWarnsAtFirstThenCountsAndGreysWhenFinishing) {
  const auto text = [this](const char* key) { return strings.get_Item(QString::fromLatin1(key)); };
  // At second 1 the status is the warning, at second 2 it is already the elapsed time, and once
  // recording ends it says finishing whatever the seconds are. The microphone mark follows
  // Listening alone: in the second case it is crossed out while the overload text shows as well.
  const struct {
    bool Recording;
    std::int32_t Seconds;
    bool Listening;
    bool Overloaded;
    QString Status;
    QString Channels;
    QString Overload;
  } cases[] = {
      {true, 1, true, false, text("overlay.meeting.warnParticipants"),
       u"● "_s + text("overlay.meeting.me") + u"   ● "_s + text("overlay.meeting.participants"), {}},
      {true, 2, false, true,
       text("overlay.meeting.recording") + u" "_s + CoreBridge::ElapsedText(2, u"compact"_s),
       u"⊘ "_s + text("overlay.meeting.me") + u"   ● "_s + text("overlay.meeting.participants"),
       text("overlay.meeting.micOverloaded")},
      {false, 90, true, false, text("overlay.meeting.finishing"),
       u"● "_s + text("overlay.meeting.me") + u"   ● "_s + text("overlay.meeting.participants"), {}},
  };
  for (const auto& each : cases) {
    window.ShowMeetingStatus(each.Recording, each.Seconds, each.Listening, each.Overloaded);
    EXPECT_EQ(Property("meetingStatus").toString(), each.Status) << each.Seconds;
    EXPECT_EQ(Property("meetingChannels").toString(), each.Channels) << each.Seconds;
    EXPECT_EQ(Property("meetingOverload").toString(), each.Overload) << each.Seconds;
    // The dot is red while recording and grey after it.
    EXPECT_EQ(window.Element(u"MeetingDot"_s)->property("color").value<QColor>(),
              each.Recording ? QColor(0xF2, 0x6D, 0x6D) : QColor(0x7C, 0x84, 0x92));
  }
}

TEST_F(SubtitlesWindowTest, StopAndCloseAreReported) {
  const auto stop = Record<int>(&window, &SubtitlesWindow::StopAsked);
  const auto closed = Record<int>(&window, &SubtitlesWindow::Closed);
  Click(window.Element(u"Stop"_s));
  EXPECT_EQ(stop->size(), 1u);
  window.Window().show();
  window.Close();
  // A second close of the same window must not be reported again.
  window.Close();
  EXPECT_EQ(closed->size(), 1u);
}

// Stop, which may end a meeting, stands apart from Minimize; the other actions sit close together.
TEST_F(SubtitlesWindowTest, StopStandsApartFromMinimize) {
  window.Window().show();
  // The buttons get their places during layout, so pending events run before positions are read.
  QCoreApplication::processEvents();
  // Measures from the right edge of one button to the left edge of the next. Positions are
  // relative to the parent, so both must sit in the same one.
  const auto gapAfter = [this](const QString& left, const QString& right) {
    const QQuickItem* before = window.Element(left);
    return window.Element(right)->x() - (before->x() + before->width());
  };
  EXPECT_EQ(gapAfter(u"Minimize"_s, u"Stop"_s), 16);
  EXPECT_EQ(gapAfter(u"Gear"_s, u"Minimize"_s), 6);
  window.Close();
}

// Counts the presses the view hands on as a move of the window.
class MoveCount : public QObject {
  Q_OBJECT

 public:
  int count = 0;

 public Q_SLOTS:
  void Moved() { ++count; }
};

// Sends the events to the window, not to an item, so the window itself finds who takes the press.
// The point is in window coordinates, and the left button is held during the press but no longer
// at the release.
void PressAndRelease(QQuickWindow& window, const QPointF& at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
  }
}

// A left press that no control takes moves the window, on the subtitle lines as on the margins;
// the buttons, the scroll bar and the wheel keep theirs.
TEST_F(SubtitlesWindowTest, APressNoControlTakesMovesTheWindow) {
  // Enough lines to overflow the view, since the checks below need a list that can scroll.
  std::vector<Json> many;
  for (int line = 0; line < 40; ++line) many.push_back(SubtitleLine("Good morning", "Доброе утро"));
  window.Show(SubtitleModel(Json{{"kind", "lines"}, {"lines", many}}));
  window.Window().show();
  QCoreApplication::processEvents();
  MoveCount moves;
  QObject::connect(window.Element(u"Root"_s), SIGNAL(moveAsked()), &moves, SLOT(Moved()));
  QQuickItem* lines = window.Element(u"Lines"_s);
  QQuickItem* bar = window.Element(u"LinesScrollBar"_s);
  ASSERT_NE(bar, nullptr);
  const auto top = [lines] { return lines->property("contentY").toDouble(); };
  // The list has to stand below its top, or the press on the scroll bar would have no way up.
  const double start = top();
  ASSERT_GT(start, 0) << "the list scrolled to its end";

  // The point is given within the list and mapped to the window, so it stays on a line if the
  // layout above the list changes.
  PressAndRelease(window.Window(), lines->mapToScene(QPointF(40, 20)));
  EXPECT_EQ(moves.count, 1) << "a press on a line";
  EXPECT_EQ(top(), start) << "the press does not drag the list";
  PressAndRelease(window.Window(), QPointF(200, 4));
  EXPECT_EQ(moves.count, 2) << "a press on the top margin";

  QQuickItem* copy = window.Element(u"Copy"_s);
  PressAndRelease(window.Window(), copy->mapToScene(QPointF(copy->width() / 2, copy->height() / 2)));
  EXPECT_EQ(copied->size(), 1u) << "the copy button is clicked";
  // With the list at its end, a press a quarter of the way down the bar lies above the present
  // position and takes the list up.
  PressAndRelease(window.Window(), bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 4)));
  EXPECT_LT(top(), start) << "the scroll bar scrolls the list up";
  EXPECT_EQ(moves.count, 2) << "neither moves the window";

  const double before = top();
  const QPointF at = lines->mapToScene(QPointF(40, 20));
  // One notch of the wheel downwards. There is room for it only because the press on the scroll
  // bar has just moved the list up from its end, so these steps cannot change places.
  QWheelEvent wheel(at, window.Window().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&window.Window(), &wheel);
  // The scrolling may take some time, so events run until the position has grown.
  EXPECT_TRUE(EventsUntil([&] { return top() > before; })) << "the wheel scrolls the list";
  EXPECT_EQ(moves.count, 2);
  window.Close();
}

TEST(TranscriptionCompactWindowTest, ElapsedAndStatus) {
  QmlWarnings warnings;
  const Strings strings = Strings::For(u"en"_s);
  TranscriptionCompactWindow compact(strings);
  QQuickItem* root = compact.Element(u"Root"_s);
  // A new pill shows zero elapsed time before anyone sets it.
  EXPECT_EQ(root->property("elapsed").toString(), CoreBridge::ElapsedText(0, u"compact"_s));
  compact.ShowTranslationStatus({true, u"Not ready"_s, u"Download"_s});
  EXPECT_EQ(root->property("statusText").toString(), u"Not ready"_s);
  // As in the large window, hiding the status also empties its text.
  compact.ShowTranslationStatus({false, u"Not ready"_s, {}});
  EXPECT_FALSE(root->property("statusVisible").toBool());
  EXPECT_EQ(root->property("statusText").toString(), QString());
  const auto restore = Record<int>(&compact, &TranscriptionCompactWindow::RestoreAsked);
  Click(compact.Element(u"Restore"_s));
  EXPECT_EQ(restore->size(), 1u);
  // There is no fixture here to check for QML warnings, so the test does it itself.
  EXPECT_EQ(warnings.Text(), QString());
}

void WindowShot(QQuickWindow& window, const QString& name) { SubtitleSnapshot(window, name); }

// One window per language goes through all its states, and each builds on the one before: meeting
// mode stays on once set, and the translation status is not cleared before the meeting pictures.
// Moving a step changes the pictures after it. The test compares no images itself; it fails on QML
// warnings.
TEST(SubtitleWindowsDrawing, DrawsEachStateInEachLanguage) {
  QmlWarnings warnings;
  for (const QString& language : {u"en"_s, u"ru"_s, u"uk"_s}) {
    const Strings table = Strings::For(language);
    SubtitlesWindow window(table);
    window.ShowSource(table.get_Item(u"permissions.microphone.label"_s));
    window.ShowLook(18, 15, 0.85, u"both"_s, u"ru"_s, nullptr, nullptr);
    WindowShot(window.Window(), u"subtitles-empty-"_s + language);
    window.Show(Lines({SubtitleLine("Good morning, everyone", "Доброе утро всем"), SubtitleLine("Let us begin with the news")}));
    WindowShot(window.Window(), u"subtitles-lines-"_s + language);
    window.Show(SubtitleModel(Json{{"kind", "localizedProblem"}, {"key", "subtitle.applicationEnded"}}));
    WindowShot(window.Window(), u"subtitles-problem-"_s + language);
    // Takes the problem notice away, so that the status line is drawn together with a subtitle
    // line.
    window.Show(Lines({SubtitleLine("Good morning, everyone")}));
    window.ShowTranslationStatus({true, table.get_Item(u"subtitle.translation.notReady"_s),
                                  table.get_Item(u"subtitle.translation.downloadDictionary"_s) + u" · 5 MB"_s});
    WindowShot(window.Window(), u"subtitles-status-"_s + language);
    window.ApplyMeetingMode(true);
    window.ShowMeetingBadge(u"Zoom"_s);
    WindowShot(window.Window(), u"subtitles-meeting-"_s + language);
    window.ShowMeeting(Json{{"lines",
                             {MeetingLine("participants", "Shall we look at the figures?", 1, "Посмотрим на цифры?"),
                              MeetingLine("me", "Yes, the March ones first.", 4)}}},
                       QString(), u"and then the forecast"_s);
    // 754 seconds are 12 minutes and 34 seconds, long past the opening warning, so this picture
    // has the running time.
    window.ShowMeetingStatus(true, 754, true, false);
    WindowShot(window.Window(), u"subtitles-meeting-recording-"_s + language);
    // Back to second 1 for the opening warning, here with the microphone not listening and
    // overloaded, the fullest form of the status.
    window.ShowMeetingStatus(true, 1, false, true);
    WindowShot(window.Window(), u"subtitles-meeting-warning-"_s + language);
    window.ShowMeetingStatus(false, 754, true, false);
    WindowShot(window.Window(), u"subtitles-meeting-finishing-"_s + language);

    TranscriptionCompactWindow compact(table);
    compact.ShowElapsed(75);
    WindowShot(compact.Window(), u"compact-"_s + language);
    // An empty action draws the pill with the status text alone.
    compact.ShowTranslationStatus({true, table.get_Item(u"subtitle.translation.notReady"_s), {}});
    WindowShot(compact.Window(), u"compact-status-"_s + language);
  }
  EXPECT_EQ(warnings.Text(), QString());
}

}  // namespace

#include "subtitle_windows_test.moc"
