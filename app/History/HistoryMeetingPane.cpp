// The history window's meeting pane: header, tabs, the lines with their clock and label, the
// audio player, the title, copying, exports and deleting.
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <cmath>
#include <system_error>

#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/IoFailure.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/SystemFailureException.h"
#include "History/HistoryJson.h"
#include "History/HistoryWindow.h"
#include "MeetingWindows/SpeakersWindow.h"
#include "MeetingWindows/MeetingSpeakerLabel.h"
#include "Meetings/MeetingSpeakersVisibility.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Translation/AiDisclosureMark.h"
#include "Translation/Windows/QuestionWindows.h"
#include "Foundation/Unawaited.h"

using namespace HistoryJson;

namespace {

// Interval of the timer that calls Tick while a recording is open, so the position and the clock
// are refreshed about four times a second (1000 / 250).
constexpr int HistoryClockMilliseconds = 250;

}  // namespace

void HistoryWindow::WireMeetingPane() {
  Set("titlePlaceholder", Text("meeting.detail.titlePlaceholder"));
  Set("renameTip", Text("meeting.detail.title.edit"));
  Set("renameSaveTip", Text("meeting.detail.title.save"));
  Set("renameCancelTip", Text("permissions.cancel"));
  Set("copyContentText", Text("meeting.content.copy"));
  Set("speakersText", Text("meeting.speakers.roster"));
  Set("downloadContentText", Text("meeting.content.download"));
  Set("deleteMeetingText", Text("meeting.detail.delete"));
  Set("tabSummaryText", Text("meeting.detail.tab.summary"));
  Set("tabRawText", Text("meeting.detail.tab.raw"));
  Set("tabAudioText", Text("meeting.detail.tab.audio"));
  Set("tabSummaryVisible", *SummaryOffered);
  Set("modeOriginalText", Text("history.langOriginalShort"));
  Set("modeBothText", Text("history.langBothShort"));
  Set("modeTranslatedText", Text("history.langTranslatedShort"));
  Set("audioMissingText", Text("meeting.audio.missingFile"));
  Set("followText", Text("meeting.audio.followToggle"));
  Set("rateTip", Text("meeting.audio.rate"));
  QStringList rates;
  for (const double rate : Rates()) rates.append(FormatRate(rate));
  Set("rates", rates);
  // ShowOpenedAudio falls back to the same index when the player's rate is not in Rates(), so a
  // change to the order of that list affects both places.
  Set("rateIndex", 1);
  PaintMode();
}

// Shows the parts of the window that belong to a meeting, settles which tab is open and leaves the
// rest to ApplyTab. It also runs for redraws of the same meeting: typingTitle then keeps the title
// box untouched, so that the text being typed is not replaced by the stored title.
void HistoryWindow::EnterMeeting(const QString& id, const Json& record, const QString& audioPath, bool typingTitle) {
  Set("meetingHeaderVisible", true);
  Set("barsVisible", true);
  Set("tabsVisible", true);
  Set("placeholderVisible", false);
  if (!typingTitle) {
    Element(QStringLiteral("MeetingTitle"))->setProperty("text", TextOf(record, "title"));
    PaintTitle(false);
  }
  const bool hasAudio = !audioPath.isEmpty();
  Set("tabAudioVisible", hasAudio);
  Set("deleteVisible", false);
  // A meeting that is still being recorded offers no delete button; OnDeleteMeeting checks the
  // same condition again.
  Set("deleteMeetingVisible", !Recording(id));
  Set("copyVisible", true);
  const QString state = OptionalText(record, "summaryState").value_or(QStringLiteral("notRequested"));
  if (tab_ == QStringLiteral("audio") && !hasAudio) tab_ = QStringLiteral("raw");
  // Until the user picks a tab, each redraw derives it from the record: the summary when one was
  // requested and summaries are offered, otherwise the raw lines. A later change of the summary
  // state can therefore switch the tab, but never after SwitchTab has set tabChosen_.
  if (!tabChosen_) {
    tab_ = state == QStringLiteral("notRequested") || !*SummaryOffered ? QStringLiteral("raw") : QStringLiteral("summary");
  }
  ApplyTab(record);
}

// Undoes what a shown meeting left behind: the player, the line index, the highlight and the
// summary controls. The common bars stay when another non-empty entry is selected.
void HistoryWindow::LeaveMeeting() {
  StopAudio();
  lineIndex_.clear();
  highlighted_ = -1;
  Set("highlighted", -1);
  speakerNames_.clear();
  summaryPlainText_.clear();
  Set("meetingHeaderVisible", false);
  Set("tabsVisible", false);
  Set("audioPaneVisible", false);
  Set("summaryButtons", QVariantList());
  Set("summaryLanguages", QStringList());
  Set("summaryNoteVisible", false);
  const bool shown = selection_.has_value() && !selection_->isEmpty();
  Set("barsVisible", shown);
  Set("deleteVisible", shown);
  Set("copyVisible", shown);
  // The next meeting opens on the tab its own record suggests.
  tabChosen_ = false;
}

// Remembers the choice even when no meeting is shown. With one shown, the record is loaded anew,
// so the tab is filled from what the store holds now.
void HistoryWindow::SwitchTab(const QString& tab) {
  tab_ = tab == QStringLiteral("summary") && !*SummaryOffered ? QStringLiteral("raw") : tab;
  tabChosen_ = true;
  if (shownMeeting_.isEmpty()) return;
  const std::optional<Json> record = meetings_.Load(shownMeeting_);
  if (record) ApplyTab(*record);
}

// The audio tab is the line list with the player added, so the lines are hidden only for the
// summary. Every other tab stops playback. Redrawing the audio tab goes through OpenAudio again,
// which leaves an already open file alone.
void HistoryWindow::ApplyTab(const Json& record) {
  const bool summary = tab_ == QStringLiteral("summary");
  Set("tab", tab_);
  Set("summaryPaneVisible", summary);
  Set("linesVisible", !summary);
  Set("modeBarVisible", !summary);
  Set("audioPaneVisible", tab_ == QStringLiteral("audio"));
  if (summary) FillSummaryControls(record);
  if (tab_ == QStringLiteral("audio")) {
    OpenAudio();
  } else {
    StopAudio();
  }
}

void HistoryWindow::SetMode(const QString& mode) {
  mode_ = mode;
  PaintMode();
  if (!shownMeeting_.isEmpty()) {
    ShowMeeting(shownMeeting_);
  } else if (selection_) {
    const Json parsed = Parsed(*selection_);
    // An entry without "lines" is drawn from its "dictationLines"; the second argument of
    // ShowLines tells which of the two was used.
    const Json lines = Array(parsed, "lines");
    ShowLines(lines.empty() ? Array(parsed, "dictationLines") : lines, !lines.empty());
  }
}

void HistoryWindow::PaintMode() { Set("mode", mode_); }

// Translates the window's own mode words into those passed on as the core mode; a mode other than
// "original" and "translated" becomes "both".
QString HistoryWindow::MeetingMode() const {
  if (mode_ == QStringLiteral("original")) return QStringLiteral("english");
  if (mode_ == QStringLiteral("translated")) return QStringLiteral("russian");
  return QStringLiteral("both");
}

// Replaces the whole list and ends any rendering in progress. Raising linesShowing_ makes a
// continuation already queued by RenderMoreMeetingLines see that it belongs to an older list and
// do nothing.
void HistoryWindow::ShowLineRows(const QVariantList& rows) {
  ++linesShowing_;
  linesToShow_.reset();
  Set("linesProgressText", QString());
  lineRows_.Show(rows);
}

// Starts drawing a meeting's lines: clears the index and highlight that belonged to the old rows,
// gathers what each line needs into linesToShow_, then draws the first part. The remaining parts
// are drawn from the event loop out of that stored state, so they don't depend on this call's
// arguments.
void HistoryWindow::RenderMeetingLines(Json lines, const QString& coreMode, const QString& target, const Json& record) {
  lineIndex_.clear();
  highlighted_ = -1;
  Set("highlighted", -1);
  if (lines.empty()) {
    ShowLineRows({QVariantMap{{QStringLiteral("kind"), QStringLiteral("empty")},
                              {QStringLiteral("text"), Text("meeting.detail.raw.empty")}}});
    return;
  }
  LinesToShow shown{std::move(lines), 0, coreMode, target, CoreBridge::MeetingRecordConstants().Channels, std::nullopt, false,
                    meetingSettings_.OwnerName()};
  if (record.contains("speakerNames")) shown.Names = record.at("speakerNames");
  // Looks through all lines beforehand, because labels depend on whether any line has a speaker
  // number above 0, and the first rows are made before the last lines are reached.
  for (const Json& line : shown.Lines) {
    shown.AnySpeaker = shown.AnySpeaker || (line.is_object() && line.contains("speaker") && line.at("speaker").is_number_integer() &&
                                            line.at("speaker").get<std::int64_t>() > 0);
  }
  // Must come before the assignment below: ShowLineRows resets linesToShow_ and would throw the
  // new lines away.
  ShowLineRows({});
  linesToShow_ = std::move(shown);
  RenderMoreMeetingLines();
}

void HistoryWindow::RenderMoreMeetingLines() {
  // The first part fills the window at once; every later one is cut short after a slice of time,
  // so that the window answers while a long meeting's lines are still being made.
  constexpr std::size_t FirstPart = 40;
  constexpr std::size_t Step = 10;
  constexpr qint64 SliceMilliseconds = 12;
  LinesToShow& shown = *linesToShow_;
  // Taken once for the whole call, so the part size stays at 40 on the first call and 10 on later
  // ones.
  const bool first = shown.Next == 0;
  QElapsedTimer spent;
  spent.start();
  QVariantList items;
  while (shown.Next < shown.Lines.size()) {
    // The time is looked at only after a full batch has been handed to the model. A call therefore
    // makes progress even when a single batch takes longer than the slice.
    if (items.size() >= static_cast<qsizetype>(first ? FirstPart : Step)) {
      lineRows_.Append(items);
      items.clear();
      if (spent.elapsed() >= SliceMilliseconds) break;
    }
    // Next counts records read, including those skipped below, so skipped records also bring the
    // loop to its end.
    const Json& line = shown.Lines[shown.Next++];
    if (!line.is_object()) continue;
    QVariantList pieces;
    for (const CoreBridge::LinePiece& piece : CoreBridge::MeetingLinePieces(line, shown.CoreMode, shown.Target)) {
      pieces.append(QVariantMap{{QStringLiteral("text"), piece.Text}, {QStringLiteral("original"), piece.IsOriginal}});
    }
    if (pieces.isEmpty()) continue;
    const double start = Number(line, "startOffset");
    // A line without an end gets its start as the end; Highlight still gives such a line a short
    // span.
    const double end = Number(line, "endOffset", start);
    const QString channel = TextOf(line, "channel");
    const QString label =
        shown.Channels.contains(channel)
            ? MeetingSpeakerLabel::For(line, shown.Names ? &*shown.Names : nullptr, shown.AnySpeaker, shown.Owner, strings_)
            : channel;
    items.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("meeting")},
                             {QStringLiteral("header"), Clocked(start) + QStringLiteral("  \u00B7  ") + label},
                             {QStringLiteral("pieces"), pieces}});
    // Pushed together with the row and only for lines that got one, so that index i here is row i
    // of the list. PressLine and Highlight rely on this match.
    lineIndex_.push_back({start, end});
  }
  // Hands over the rest that did not fill a batch; after a break the list is empty and Append does
  // nothing.
  lineRows_.Append(items);
  const std::size_t total = shown.Lines.size();
  if (shown.Next >= total) {
    // Ends the life of the object that shown refers to, which is why the total was copied before
    // and the method returns at once.
    linesToShow_.reset();
    Set("linesProgressText", QString());
    return;
  }
  Set("linesProgressText",
      Text("meeting.detail.raw.showing").arg(QString::number(shown.Next), QString::number(total)));
  // A zero timer lets waiting events run before the next part. The captured number is compared
  // with the current one, so a list replaced in the meantime is not continued with the wrong
  // lines.
  QTimer::singleShot(0, this, [this, showing = linesShowing_] {
    if (showing == linesShowing_ && linesToShow_) RenderMoreMeetingLines();
  });
}

// Formats a position as m:ss, or h:mm:ss from one hour on: 65.9 gives "1:05" and 3725 gives
// "1:02:05".
QString HistoryWindow::Clocked(double seconds) {
  // Written as a negation so that NaN, for which every comparison is false, also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  // Whole 100 ns ticks, then whole seconds: fractions of a second are dropped.
  const qint64 ticks = std::llround(seconds * 1e7);
  const qint64 whole = ticks / 10'000'000;
  const qint64 hours = (whole / 3600) % 24;
  const qint64 minutes = (whole / 60) % 60;
  const qint64 secs = whole % 60;
  const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  if (whole >= 3600) return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(secs);
  return QString::number(whole / 60) + QLatin1Char(':') + two(secs);
}

QString HistoryWindow::FormatRate(double rate) {
  const QLocale locale;
  // Whole rates are written without a decimal part, others with up to three significant digits and
  // the locale's decimal sign, as 1.25 in an English locale.
  const QString number = rate == std::floor(rate) ? locale.toString(static_cast<qint64>(rate)) : locale.toString(rate, 'g', 3);
  return number + QStringLiteral("\u00D7");
}

// Brings the player in line with the shown meeting. It either keeps the file that is open, shows
// that there is none, or starts OpenAudioAsync; the controls stay in their reset state until that
// finishes.
void HistoryWindow::OpenAudio() {
  const QString path = meetings_.AudioPath(shownMeeting_);
  // A redraw of the meeting whose file is open keeps where the player stands and whether it plays.
  if (!path.isEmpty() && path == openedAudio_) {
    if (audioReady_) ShowOpenedAudio(player_.Position());
    return;
  }
  // The same meeting's sound in another file (its WAV swapped for the converted one): the new file
  // takes up where the old one stood, and plays on if it played.
  std::optional<AudioPlace> place;
  // Read before the fields below change, while the player still has the old file. A different
  // meeting gets no place and starts at 0.
  if (!path.isEmpty() && audioReady_ && audioMeeting_ == shownMeeting_) place = AudioPlace{player_.Position(), player_.IsPlaying()};
  // Set before opening begins, because OpenAudioAsync compares its own path with this one to see
  // whether it is still wanted.
  openedAudio_ = path;
  audioMeeting_ = shownMeeting_;
  audioReady_ = false;
  Set("audioMissingVisible", path.isEmpty());
  Set("playEnabled", !path.isEmpty());
  Set("rateEnabled", false);
  Set("playIcon", QStringLiteral("play"));
  Set("clockText", QString());
  if (path.isEmpty()) {
    Q_EMIT AudioSettled();
    return;
  }
  Unawaited::Run(OpenAudioAsync(path, place));
}

// Opens the file and, if the window still wants it, restores the place and shows the controls. The
// parameters are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<void> HistoryWindow::OpenAudioAsync(QString path, std::optional<AudioPlace> place) {
  const QPointer<HistoryWindow> alive(this);
  try {
    QCoro::Task<void> opening = player_.OpenAsync(path);
    co_await opening;
  } catch (const std::exception&) {
    if (!alive) co_return;
    // Forgetting the failed path lets a later OpenAudio try the file again instead of taking it
    // for already open. A newer path is left in place.
    if (path == openedAudio_) openedAudio_.clear();
    Raise(std::current_exception());
    Set("audioMissingVisible", true);
    Set("playEnabled", false);
    Q_EMIT AudioSettled();
    co_return;
  }
  // While the file was opening, the window may have closed, or the user may have moved to another
  // tab or meeting. A late result must not mark the newer file as ready.
  if (!alive || tab_ != QStringLiteral("audio") || path != openedAudio_) co_return;
  audioReady_ = true;
  if (place) {
    player_.Seek(place->Position);
    if (place->Playing) player_.Play();
  }
  ShowOpenedAudio(place ? place->Position : 0.0);
}

void HistoryWindow::ShowOpenedAudio(double position) {
  // Keeps the slider's range above zero for an empty or very short recording.
  Set("seekMaximum", std::max(1.0, player_.Length()));
  QMetaObject::invokeMethod(root_, "showPosition", Q_ARG(QVariant, position));
  Set("rateEnabled", player_.UsesEngine());
  // Without the engine the rate control is disabled and shows 1.0 whatever rate is stored.
  const auto rate = std::find(Rates().begin(), Rates().end(), player_.UsesEngine() ? MeetingAudioPlayer::Rate : 1.0);
  Set("rateIndex", rate == Rates().end() ? 1 : static_cast<int>(rate - Rates().begin()));
  PaintClock();
  // The timer is made on first use and then reused, so its signal is connected only once.
  if (!clock_) {
    clock_ = std::make_unique<QTimer>();
    clock_->setInterval(HistoryClockMilliseconds);
    connect(clock_.get(), &QTimer::timeout, this, &HistoryWindow::Tick);
  }
  clock_->start();
  Q_EMIT AudioSettled();
}

// Clears the remembered path and meeting along with the player, so the next OpenAudio opens its
// file afresh and carries no old position over.
void HistoryWindow::StopAudio() {
  if (clock_) clock_->stop();
  player_.Close();
  openedAudio_.clear();
  audioMeeting_.clear();
  audioReady_ = false;
}

void HistoryWindow::Tick() {
  // With nothing to play, the timer stops itself; ShowOpenedAudio starts it again.
  if (player_.Length() <= 0) {
    clock_->stop();
    return;
  }
  const double position = player_.Position();
  QMetaObject::invokeMethod(root_, "showPosition", Q_ARG(QVariant, position));
  PaintClock();
  if (Following()) Highlight(position);
}

void HistoryWindow::PaintClock() {
  const bool playing = player_.IsPlaying();
  Set("playIcon", playing ? QStringLiteral("pause") : QStringLiteral("play"));
  Set("playName", playing ? Text("meeting.audio.pause") : Text("meeting.audio.play"));
  Set("clockText", Clocked(player_.Position()) + QStringLiteral(" / ") + Clocked(player_.Length()));
}

void HistoryWindow::TogglePlayback() {
  if (player_.Length() <= 0) return;
  if (player_.IsPlaying()) {
    player_.Pause();
  } else {
    player_.Play();
  }
  PaintClock();
}

// Moves the highlight at once, without waiting for the next tick and also when following is off.
void HistoryWindow::SeekTo(double seconds) {
  player_.Seek(seconds);
  Highlight(seconds);
  PaintClock();
}

void HistoryWindow::ChooseRate(int index) {
  if (index < 0 || index >= static_cast<int>(Rates().size())) return;
  player_.SetRate(Rates()[static_cast<std::size_t>(index)]);
}

// Plays from the pressed line, but only on the audio tab with a recording loaded. Rows without an
// index entry, such as the "empty" row, fail the range check.
void HistoryWindow::PressLine(int index) {
  if (tab_ != QStringLiteral("audio") || player_.Length() <= 0) return;
  if (index < 0 || index >= static_cast<int>(lineIndex_.size())) return;
  const double start = lineIndex_[static_cast<std::size_t>(index)].Start;
  player_.Seek(start);
  QMetaObject::invokeMethod(root_, "showPosition", Q_ARG(QVariant, start));
  Highlight(start);
}

bool HistoryWindow::Following() const {
  const QQuickItem* follow = Element(QStringLiteral("Follow"));
  return follow != nullptr && follow->property("checked").toBool();
}

// Finds the first line that covers the position and marks its row, or clears the mark with -1 in a
// pause between lines. Where lines overlap, the earlier one in the list wins.
void HistoryWindow::Highlight(double position) {
  int found = -1;
  for (std::size_t i = 0; i < lineIndex_.size(); ++i) {
    const IndexedLine& line = lineIndex_[i];
    // The end is exclusive, and a line lasts at least 0.01 s: one with start and end at 5.0 still
    // matches from 5.0 up to 5.01, so pressing it highlights it.
    if (line.Start <= position && position < std::max(line.Start + 0.01, line.End)) {
      found = static_cast<int>(i);
      break;
    }
  }
  // Ticks within the same line stop here, so the list is not scrolled again several times a
  // second.
  if (found == highlighted_) return;
  highlighted_ = found;
  Set("highlighted", found);
  if (found >= 0 && Following()) QMetaObject::invokeMethod(root_, "revealLine", Q_ARG(QVariant, found));
}

// Leaving the editor reloads the title from the store, which drops unsaved typing; after a save it
// brings in the new title. Starting to edit leaves the box as it is.
void HistoryWindow::EditTitle(bool editing) {
  Set("renameFailedText", QString());
  QQuickItem* box = Element(QStringLiteral("MeetingTitle"));
  if (!editing && !shownMeeting_.isEmpty()) {
    const std::optional<Json> record = meetings_.Load(shownMeeting_);
    box->setProperty("text", record ? TextOf(*record, "title") : QString());
  }
  PaintTitle(editing);
}

// Takes the heading from the title box, so the box has to hold the right text before this is
// called.
void HistoryWindow::PaintTitle(bool editing) {
  QQuickItem* box = Element(QStringLiteral("MeetingTitle"));
  const QString text = box->property("text").toString();
  Set("meetingTitleText", text.isEmpty() ? Text("meeting.detail.titlePlaceholder") : text);
  Set("editingTitle", editing);
  if (editing) box->forceActiveFocus();
}

void HistoryWindow::StartTitleEdit() { EditTitle(true); }

void HistoryWindow::StopTitleEdit() { EditTitle(false); }

void HistoryWindow::SaveTitle() { Unawaited::Run(RenameAsync()); }

// Saves the typed title away from the window's thread, then updates the list and closes the
// editor. The result is false only when saving failed; no shown meeting, an unchanged title and a
// missing record all count as success.
QCoro::Task<bool> HistoryWindow::RenameAsync() {
  if (shownMeeting_.isEmpty()) co_return true;
  const QString id = shownMeeting_;
  const QString text = Element(QStringLiteral("MeetingTitle"))->property("text").toString();
  const QString trimmed = text.trimmed();
  const QPointer<HistoryWindow> self(this);
  // The store may wait seconds for another writer: the window answers meanwhile. True when the
  // title changed; a record gone or holding this title already has nothing to change.
  const std::function<bool()> rename = [store = meetings_, id, text, trimmed] {
    const std::optional<Json> record = store.Load(id);
    if (!record) return false;
    const std::optional<QString> stored = OptionalText(*record, "title");
    if (stored && *stored == trimmed) return false;
    store.Rename(id, text);
    return true;
  };
  bool renamed = false;
  try {
    renamed = co_await OnThreadPool(rename);
  } catch (const std::exception&) {
    // The list keeps the stored title, and the typed one stays in its box for another try.
    if (!self) co_return false;
    Raise(std::current_exception());
    Set("renameFailedText", Text("meeting.detail.renameFailed"));
    co_return false;
  }
  if (!self) co_return true;
  if (renamed) {
    Q_EMIT Renamed(id, trimmed);
    QVariantList rows = root_->property("rows").toList();
    for (QVariant& row : rows) {
      QVariantMap values = row.toMap();
      // Only the row of this meeting is changed; rebuilding the list with Fill is not needed for a
      // new title.
      if (values.value(QStringLiteral("tag")).toString() != id) continue;
      values.insert(QStringLiteral("title"), trimmed.isEmpty() ? Text("history.kind.meeting") : trimmed);
      row = values;
    }
    Set("rows", rows);
  }
  // Another meeting may have been opened during the wait, and its title box must not be touched.
  // An unchanged title closes the editor too.
  if (shownMeeting_ == id) EditTitle(false);
  co_return true;
}

// Turns the title into a file name without a suffix: "Q1: plan/review" becomes "Q1_ plan_review".
QString HistoryWindow::SuggestedName(const Json& record) const {
  QString name = TextOf(record, "title");
  if (name.isEmpty()) name = Text("overlay.meeting.badge");
  // The characters Windows refuses in file names.
  static const QString refused = QStringLiteral("<>:\"/\\|?*");
  for (QChar& character : name) {
    if (refused.contains(character) || character.unicode() < 32) character = QLatin1Char('_');
  }
  // File systems take 255 bytes (or UTF-16 units) a name; an export adds its suffix, and its
  // temporary file a further 37 characters. Cut at a whole character.
  constexpr qsizetype kLongestNameBytes = 120;
  qsizetype bytes = 0;
  qsizetype kept = 0;
  while (kept < name.size()) {
    // A surrogate pair is measured and kept as one unit, so the cut never leaves half a character.
    const qsizetype width = name.at(kept).isHighSurrogate() && kept + 1 < name.size() ? 2 : 1;
    const qsizetype encoded = name.mid(kept, width).toUtf8().size();
    // The limit is in UTF-8 bytes: 120 Latin letters fit, but only 60 Cyrillic ones at two bytes
    // each.
    if (bytes + encoded > kLongestNameBytes) break;
    bytes += encoded;
    kept += width;
  }
  name.truncate(kept);
  return name;
}

// Gives the transcript in the asked format. An empty result stands both for a record without a
// line array and for a refusal by the core, which is raised here, so callers need only check for
// empty.
QString HistoryWindow::TranscriptText(const Json& record, const QString& format) {
  if (!record.contains("lines") || !record.at("lines").is_array()) return {};
  const QDateTime started = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(Number(record, "startedAt")));
  const QString date = QLocale().toString(started, QLocale::ShortFormat);
  try {
    return CoreBridge::MeetingMarkdown(TextOf(record, "title"), date, TextOf(record, "applicationDisplayName"),
                                       MeetingSpeakersVisibility::WithoutSpeakers(record.at("lines"), false, false), format);
  } catch (const CoreRefusedException&) {
    Raise(std::current_exception());
    return {};
  }
}

// Lists the owner first, then the named speakers. Blank names are left out, the rest keep their
// own spacing, and a name that occurs twice is listed twice.
QStringList HistoryWindow::NamesIn(const Json& record) const {
  QStringList names;
  const QString owner = meetingSettings_.OwnerName();
  if (!owner.trimmed().isEmpty()) names.append(owner);
  if (record.contains("speakerNames") && record.at("speakerNames").is_object()) {
    for (const auto& [number, name] : record.at("speakerNames").items()) {
      (void)number;
      if (name.is_string() && !QString::fromStdString(name.get<std::string>()).trimmed().isEmpty()) {
        names.append(QString::fromStdString(name.get<std::string>()));
      }
    }
  }
  return names;
}

void HistoryWindow::OnCopyContent() {
  if (shownMeeting_.isEmpty()) return;
  const std::optional<Json> record = meetings_.Load(shownMeeting_);
  if (!record) return;
  // The raw and audio tabs both copy the transcript.
  const QString text = tab_ == QStringLiteral("summary") ? SummaryPlainText() : TranscriptText(*record, QStringLiteral("markdown"));
  // Success changes nothing on the button; only a failed copy replaces its text and starts the
  // timer.
  if (text.isEmpty() || clipboard_.TrySetText(text)) return;
  Set("copyContentText", Text("history.copyFailed"));
  copiedTimer_.start();
}

void HistoryWindow::Download() { Unawaited::Run(OnDownloadContent()); }

// Saves what the open tab shows: the summary with its disclosure mark, the recording, or the
// transcript. The record is loaded once at the start, before any dialog opens.
QCoro::Task<void> HistoryWindow::OnDownloadContent() {
  if (shownMeeting_.isEmpty()) co_return;
  const std::optional<Json> record = meetings_.Load(shownMeeting_);
  if (!record) co_return;
  const QString name = SuggestedName(*record);
  if (tab_ == QStringLiteral("summary")) {
    const QString plain = SummaryPlainText();
    if (plain.isEmpty()) co_return;
    QString marked;
    try {
      marked = AiDisclosureMark::ForExport(plain, OptionalText(*record, "summaryLanguage").value_or(QString()));
    } catch (const CoreRefusedException&) {
      Raise(std::current_exception());
      co_return;
    }
    co_await SaveTextAsync(name + QStringLiteral("-summary.md"), marked, Text("meeting.save.summary.title"), std::nullopt);
    co_return;
  }
  const QString audio = meetings_.AudioPath(shownMeeting_);
  // An audio tab whose file is missing goes on to the transcript below.
  if (tab_ == QStringLiteral("audio") && !audio.isEmpty()) {
    co_await SaveAudioAsync(name, audio);
    co_return;
  }
  const QString markdown = TranscriptText(*record, QStringLiteral("markdown"));
  if (markdown.isEmpty()) co_return;
  std::optional<QString> plain;
  // A plain version makes SaveTextAsync offer a choice of formats; without it, only Markdown is
  // written.
  if (tab_ == QStringLiteral("raw")) plain = TranscriptText(*record, QStringLiteral("text"));
  co_await SaveTextAsync(name + QStringLiteral(".md"), markdown, Text("meeting.save.transcript.title"), plain);
}

// Asks for a path and writes one of the two texts there. Does nothing when no path chooser is set,
// and an empty path means the user cancelled.
QCoro::Task<void> HistoryWindow::SaveTextAsync(QString suggested, QString markdown, QString title,
                                               std::optional<QString> plain) {
  if (!choosePath_) co_return;
  std::vector<FileKind> kinds;
  if (plain) {
    kinds = {{Text("meeting.save.format.markdown"), QStringLiteral("*.md")},
             {Text("meeting.save.format.text"), QStringLiteral("*.txt")}};
  }
  const QPointer<HistoryWindow> alive(this);
  QCoro::Task<QString> choosing = choosePath_({window_.get(), title, suggested, QStringLiteral("md"), kinds});
  const QString path = co_await choosing;
  if (!alive || path.isEmpty()) co_return;
  // No conditional expression here: GCC 12 mishandles its temporary inside a coroutine frame.
  QString content = markdown;
  // The ending of the chosen path decides the format, in either letter case; any other ending gets
  // Markdown.
  if (plain && path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) content = *plain;
  try {
    StoreFile::Write(path, content);
  } catch (const std::exception&) {
    Raise(std::current_exception());
    Q_EMIT ExportFailed(false);
  }
}

// Asks for a path and exports the recording there on the thread pool, so the window keeps
// answering during a long export.
QCoro::Task<void> HistoryWindow::SaveAudioAsync(QString suggested, QString source) {
  if (!choosePath_) co_return;
  const QString extension = QStringLiteral(".") + QFileInfo(source).suffix();
  const FileKind wave{Text("meeting.save.format.wave"), QStringLiteral("*.wav")};
  const FileKind aac{Text("meeting.save.format.aac"), QStringLiteral("*.m4a")};
  // The recording's own format comes first, in line with the suggested suffix.
  std::vector<FileKind> kinds = extension.compare(QStringLiteral(".wav"), Qt::CaseInsensitive) == 0
                                    ? std::vector<FileKind>{wave, aac}
                                    : std::vector<FileKind>{aac, wave};
  const QPointer<HistoryWindow> alive(this);
  QCoro::Task<QString> choosing =
      choosePath_({window_.get(), Text("meeting.save.audio.title"), suggested + extension, QFileInfo(source).suffix(), kinds});
  const QString path = co_await choosing;
  if (!alive || path.isEmpty()) co_return;
  try {
    QCoro::Task<void> exporting = OnThreadPool([source, path] { MeetingAudioEncoding::Export(source, path); });
    co_await exporting;
  } catch (const std::exception&) {
    // The window may have closed during the export; the failure is then dropped, since there is
    // nobody left to show it to.
    if (alive) {
      Raise(std::current_exception());
      Q_EMIT ExportFailed(true);
    }
  }
}

// Looks the three keys up and asks the user to confirm. When ask_ is set it answers in place of
// the real dialog, with the same texts.
QCoro::Task<bool> HistoryWindow::Ask(QString titleKey, QString messageKey, QString confirmKey) {
  const QString title = strings_.get_Item(titleKey);
  const QString message = strings_.get_Item(messageKey);
  const QString confirm = strings_.get_Item(confirmKey);
  if (ask_) {
    QCoro::Task<bool> asking = ask_(title, message, confirm);
    co_return co_await asking;
  }
  QCoro::Task<bool> asking = ConfirmWindow::AskAsync(window_.get(), strings_, title, message, confirm);
  co_return co_await asking;
}

// Lets the user name the speakers of the shown meeting. The id is kept from the start, so the
// names are saved to that meeting whatever is selected while the dialogs are open.
QCoro::Task<void> HistoryWindow::OnSpeakers() {
  const QString id = shownMeeting_;
  const std::optional<Json> record = id.isEmpty() ? std::nullopt : meetings_.Load(id);
  if (!record) co_return;
  const QPointer<HistoryWindow> alive(this);
  const QString notice = QStringLiteral("speakerNamingNotice");
  if (!shownOnce_.WasShown(notice)) {
    QCoro::Task<bool> asking = Ask(QStringLiteral("meeting.speakers.naming.notice.title"),
                                   QStringLiteral("meeting.speakers.naming.notice.body"),
                                   QStringLiteral("meeting.speakers.naming.notice.ok"));
    const bool agreed = co_await asking;
    if (!alive) co_return;
    // Remembered before the answer is looked at: a declined notice ends this call, but the next
    // one goes straight to the names.
    shownOnce_.Remember(notice);
    if (!agreed) co_return;
  }
  const std::pair<SpeakersWindow::Roster, SpeakersWindow::Names> known = SpeakersWindow::SpeakersOf(*record);
  const std::optional<SpeakersWindow::Names> named =
      co_await SpeakersWindow::AskAsync(window_.get(), strings_, known.first, &known.second);
  if (!alive || !named) co_return;
  try {
    meetings_.SaveSpeakerNames(id, *named);
  } catch (const std::exception&) {
    Raise(std::current_exception());
    co_return;
  }
  // Draws the meeting again, so that its line labels use the new names.
  ShowMeeting(id);
}

void HistoryWindow::DeleteMeeting() { Unawaited::Run(OnDeleteMeeting()); }

// Asks first, with another wording when a recording would go too, then removes the meeting. The id
// is copied because the selection can change during the question.
QCoro::Task<void> HistoryWindow::OnDeleteMeeting() {
  if (shownMeeting_.isEmpty() || Recording(shownMeeting_)) co_return;
  const QString id = shownMeeting_;
  const bool audio = !meetings_.AudioPath(id).isEmpty();
  const QPointer<HistoryWindow> alive(this);
  QCoro::Task<bool> asking =
      audio ? Ask(QStringLiteral("meeting.detail.delete.audioConfirmTitle"), QStringLiteral("meeting.detail.delete.audioConfirmMessage"),
                  QStringLiteral("meeting.detail.delete"))
            : Ask(QStringLiteral("meeting.detail.delete.confirmTitle"), QStringLiteral("meeting.detail.delete.confirmMessage"),
                  QStringLiteral("meeting.detail.delete"));
  const bool confirmed = co_await asking;
  if (!alive || !confirmed) co_return;
  // Closes the player before the meeting is removed, so that it no longer has the recording open.
  // A failed removal therefore also leaves playback stopped.
  StopAudio();
  try {
    meetings_.Forget(id);
  } catch (const std::exception&) {
    ShowDeleteFailure(std::current_exception());
    co_return;
  }
  Q_EMIT Deleted(id);
  Fill();
}

// Removes all dictations and every meeting except one still being recorded. Dictations go first,
// and a failure at any point ends the run without the Deleted signal.
QCoro::Task<void> HistoryWindow::OnClearAll() {
  const QPointer<HistoryWindow> alive(this);
  QCoro::Task<bool> asking = Ask(QStringLiteral("history.clearAll.confirmTitle"),
                                 QStringLiteral("history.clearAll.confirmMessage"), QStringLiteral("history.clearAll"));
  const bool confirmed = co_await asking;
  if (!alive || !confirmed) co_return;
  StopAudio();
  try {
    // One rewrite of the history's file for all its entries: each entry removed on its own would
    // read and write the whole file again.
    QStringList dictations;
    for (const QString& entry : transcripts_.Load()) {
      // An entry that doesn't parse, or has no id, gives an empty text here and is passed over.
      const QString id = TextOf(Parsed(entry), "id");
      if (!id.isEmpty()) dictations.append(id);
    }
    if (!dictations.isEmpty()) transcripts_.Remove(dictations);
    for (const QString& entry : meetings_.Index()) {
      const QString id = TextOf(Parsed(entry), "id");
      if (!id.isEmpty() && !Recording(id)) meetings_.Forget(id);
    }
  } catch (const std::exception&) {
    // What was removed stays removed: the list shows what is left.
    const std::exception_ptr failure = std::current_exception();
    Fill();
    ShowDeleteFailure(failure);
    co_return;
  }
  // The star stands for all entries, where OnDeleteMeeting sends a single id.
  Q_EMIT Deleted(QStringLiteral("*"));
  Fill();
}

