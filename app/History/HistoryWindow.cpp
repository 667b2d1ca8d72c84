/*
 * Lists dictation entries and meetings together and shows the chosen one beside the list. Merged
 * collects raw JSON strings from both stores and lets the core decide which are listed and in what
 * order. A dictation entry is drawn at once by Show, while a picked meeting is read on a pool
 * thread and drawn by ShowRead; the counter sideAsked_ lets a newer choice overrule a late read.
 * While something is shown, selection_ holds its JSON, and a non-empty shownMeeting_ marks it as a
 * meeting. The view is reached by property and signal names, which have to match its QML.
 */
#include "History/HistoryWindow.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/CoreBridge/TermsAndTranscripts.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/OnThreadPool.h"
#include "Foundation/Unawaited.h"
#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/MeetingDetectionAndCallFlow.h"
#include "History/HistoryJson.h"
#include "History/SummaryMarkdownShown.h"
#include "Speech/FailureTypeName.h"
#include "Look/QmlSurfaces.h"
#include "Windows/WindowFront.h"

using namespace HistoryJson;

namespace {

constexpr int HistoryMinimumWidth = 520;
constexpr int HistoryMinimumHeight = 380;
constexpr int HistoryCopiedMilliseconds = 1200;

// The kind of a failure for the log, and its message without any of the user's own text: the
// core's refusal keeps its request (which may hold dictated words) out.
std::pair<QString, QString> HistoryFailureDescribed(const std::exception_ptr& failure) {
  // Rethrowing is how the type behind the pointer is found. Anything that is neither a core
  // refusal nor a std::exception passes on out of this function, so hand it just those.
  try {
    std::rethrow_exception(failure);
  } catch (const CoreRefusedException& refusal) {
    return {QStringLiteral("CoreRefusedException"), refusal.LogMessage()};
  } catch (const std::exception& other) {
    return {FailureTypeName(other), QString::fromUtf8(other.what())};
  }
}

// The lines an entry shows: its current-form lines, or the dictated ones when it has none. A
// subtitle session keeps an empty dictation list beside its lines.
Json ShownLines(const Json& entry) {
  const Json lines = Array(entry, "lines");
  return lines.empty() ? Array(entry, "dictationLines") : lines;
}

}  // namespace

// The list is built on the first call and lives as long as the program, so the returned reference
// stays valid.
const std::vector<double>& HistoryWindow::Rates() {
  static const std::vector<double> rates{0.75, 1.0, 1.25, 1.5, 2.0};
  return rates;
}

// Shared by all history windows. It is empty until the first one asks the core; a value already
// present is kept.
std::optional<bool> HistoryWindow::SummaryOffered;

HistoryWindow::HistoryWindow(Strings strings, TranscriptStore transcripts, std::optional<WindowsClipboard> clipboard,
                             std::optional<MeetingStore> meetings, QObject* parent)
    : QObject(parent),
      strings_(std::move(strings)),
      transcripts_(std::move(transcripts)),
      clipboard_(clipboard.value_or(WindowsClipboard())),
      meetings_(meetings.value_or(MeetingStore())),
      window_(std::make_unique<QQuickWindow>()) {
  textSize_ = fontStore_.Load();
  if (!SummaryOffered) SummaryOffered = CoreBridge::MeetingSummaryShown();
  window_->setTitle(Text("window.history.title"));
  window_->resize(DefaultWidth, DefaultHeight);
  window_->setMinimumSize(QSize(HistoryMinimumWidth, HistoryMinimumHeight));
  root_ = QmlSurfaces::Create(QStringLiteral("History"), QStringLiteral("HistoryView"));
  // Two parents are needed: the QObject parent owns the view and deletes it with the window, and
  // the parent item makes it appear in the window.
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  // The view receives a pointer to the window's own row model, not a copy, so later changes to the
  // rows reach it through the model.
  Set("lineRows", QVariant::fromValue(static_cast<QObject*>(&lineRows_)));
  // The signals tell of later size changes alone, so the view is also fitted once by hand.
  const auto fit = [this] { root_->setSize(window_->size()); };
  connect(window_.get(), &QWindow::widthChanged, root_, fit);
  connect(window_.get(), &QWindow::heightChanged, root_, fit);
  fit();
  Set("titleText", window_->title());
  Set("copyText", Text("history.copy"));
  Set("deleteText", Text("history.delete"));
  copiedTimer_.setSingleShot(true);
  copiedTimer_.setInterval(HistoryCopiedMilliseconds);
  // Both copy labels go back together, whichever of them was changed.
  connect(&copiedTimer_, &QTimer::timeout, this, [this] {
    Set("copyText", Text("history.copy"));
    Set("copyContentText", Text("meeting.content.copy"));
  });
  Wire();
  PaintFontControls();
  // Filling comes last: it selects an entry and draws it, which needs the view, the text size and
  // the connections made above.
  Fill();
}

HistoryWindow::~HistoryWindow() {
  // The window's own teardown hides it; that is no close by the user.
  closed_ = true;
  // With closed_ already set, a hide during teardown would make Close return at once; the
  // connections to this object are cut as well, before its members go.
  window_->disconnect(this);
  root_->disconnect(this);
  DropWaitingDraft();
  StopAudio();
}

QString HistoryWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

// A misspelt name is not reported here: Qt keeps the value as a dynamic property and the view does
// not change.
void HistoryWindow::Set(const char* property, const QVariant& value) const { root_->setProperty(property, value); }

void HistoryWindow::SetRecordingMeeting(RecordingMeeting recording) {
  recording_ = std::move(recording);
  // The rows are rebuilt because their detail line tells which meeting is being recorded.
  Fill();
  // A meeting read fast enough is shown before its window learns which one records.
  if (!shownMeeting_.isEmpty()) Set("deleteMeetingVisible", !Recording(shownMeeting_));
}

bool HistoryWindow::Recording(const QString& meetingId) const {
  // The callback is asked anew on each call, so the answer follows the recording. An empty id is
  // refused first, or it would match an empty answer when nothing records.
  return recording_ && !meetingId.isEmpty() && recording_() == meetingId;
}

QQuickItem* HistoryWindow::Element(const QString& name) const {
  // findChild searches below the root and leaves out the root itself, hence this test. A name
  // found nowhere gives null.
  if (root_->objectName() == name) return root_;
  return root_->findChild<QQuickItem*>(name);
}

void HistoryWindow::Raise(const std::exception_ptr& failure) {
  const auto [kind, message] = HistoryFailureDescribed(failure);
  Q_EMIT Trouble(kind, message);
}

void HistoryWindow::ShowDeleteFailure(const std::exception_ptr& failure) {
  Raise(failure);
  // The general message stands unless the failure is a kept recording, whose file name is then put
  // into a more exact one. Any other type ends in the empty handler and leaves the text as it is.
  QString told = Text("history.deleteFailed");
  try {
    std::rethrow_exception(failure);
  } catch (const RecordingKeptException& kept) {
    told = Text("history.deleteFailed.recording").arg(QFileInfo(kept.Recording()).fileName());
  } catch (...) {
  }
  Set("deleteFailedText", told);
  // Remembering the entry lets DropDeleteFailureUnless keep the message through redraws of that
  // entry and remove it once another is shown.
  deleteFailedFor_ = !shownMeeting_.isEmpty() ? shownMeeting_ : selection_ ? TextOf(Parsed(*selection_), "id") : QString();
}

void HistoryWindow::DropDeleteFailureUnless(const QString& shownId) {
  if (shownId == deleteFailedFor_) return;
  deleteFailedFor_.clear();
  Set("deleteFailedText", QString());
}

void HistoryWindow::Wire() {
  // The view's signals are known at run time only, so they are connected by their text. A wrong
  // name or parameter type still compiles and shows up as a Qt warning when the window is built.
  const auto link = [this](const char* signal, const char* slot) { connect(root_, signal, this, slot); };
  link(SIGNAL(chipPressed(QString)), SLOT(PressChip(QString)));
  link(SIGNAL(rowPressed(int)), SLOT(PressRow(int)));
  link(SIGNAL(clearAllClicked()), SLOT(OnClearAll()));
  link(SIGNAL(renameClicked()), SLOT(StartTitleEdit()));
  link(SIGNAL(renameSaveClicked()), SLOT(SaveTitle()));
  link(SIGNAL(renameCancelClicked()), SLOT(StopTitleEdit()));
  link(SIGNAL(copyContentClicked()), SLOT(OnCopyContent()));
  link(SIGNAL(speakersClicked()), SLOT(OnSpeakers()));
  link(SIGNAL(downloadContentClicked()), SLOT(Download()));
  link(SIGNAL(deleteMeetingClicked()), SLOT(DeleteMeeting()));
  link(SIGNAL(tabClicked(QString)), SLOT(SwitchTab(QString)));
  link(SIGNAL(modeClicked(QString)), SLOT(SetMode(QString)));
  link(SIGNAL(fontSmallerClicked()), SLOT(Shrink()));
  link(SIGNAL(fontLargerClicked()), SLOT(Grow()));
  link(SIGNAL(summaryLanguageChosen(int)), SLOT(ChooseSummaryLanguage(int)));
  link(SIGNAL(summaryActionClicked(QString)), SLOT(SummaryAction(QString)));
  link(SIGNAL(paragraphStyleChosen(int)), SLOT(ChooseParagraphStyle(int)));
  link(SIGNAL(playPauseClicked()), SLOT(TogglePlayback()));
  link(SIGNAL(seekMoved(double)), SLOT(SeekTo(double)));
  link(SIGNAL(rateChosen(int)), SLOT(ChooseRate(int)));
  link(SIGNAL(linePressed(int)), SLOT(PressLine(int)));
  link(SIGNAL(copyClicked()), SLOT(OnCopy()));
  link(SIGNAL(deleteClicked()), SLOT(OnDelete()));
  // Any hiding of the window counts as closing it, so the title bar's button and a call to Close
  // end in the same steps.
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
  WireMeetingPane();
}

void HistoryWindow::Shrink() { Resize(-1); }

void HistoryWindow::Grow() { Resize(+1); }

void HistoryWindow::Show() {
  window_->show();
  WindowFront::Restore(*window_);
}

void HistoryWindow::Close() {
  if (closed_) return;
  // Set before the window closes, because closing hides it and the visibility handler calls this
  // method again. The second call then returns early and Closed is sent once.
  closed_ = true;
  // What was typed within the draft's last second is not lost with the window.
  StoreWaitingDraft();
  StopAudio();
  window_->close();
  Q_EMIT Closed();
}

bool HistoryWindow::IsMeeting(const QString& entry) {
  const Json parsed = Parsed(entry);
  // A completion value that is present and not null is what tells a meeting from a dictation
  // entry.
  return parsed.is_object() && parsed.contains("completion") && !parsed.at("completion").is_null();
}

// The core gets just id, start time and kind of each entry. The ids it returns lead back through
// byId to the full JSON strings, which the list and the rows work with.
QStringList HistoryWindow::Merged() const {
  QHash<QString, QString> byId;
  // Entries of one source are of one kind: the core is asked once per source name.
  QHash<QString, QString> kindOfSource;
  Json items = Json::array();
  for (const QString& entry : transcripts_.Load()) {
    const Json parsed = Parsed(entry);
    if (!parsed.is_object()) continue;
    QString id = TextOf(parsed, "id");
    // An entry without a string id gets a random one, so that it can take part in the merge. The
    // id serves this call alone and is not written into the entry. A meeting without an id is
    // skipped instead.
    if (!parsed.contains("id") || !parsed.at("id").is_string()) id = QUuid::createUuid().toString(QUuid::Id128);
    byId.insert(id, entry);
    const QString source = TextOf(parsed, "sourceName");
    auto kind = kindOfSource.find(source);
    if (kind == kindOfSource.end()) kind = kindOfSource.insert(source, CoreBridge::HistoryItemKind(source));
    items.push_back({{"id", id.toStdString()}, {"startedAt", Number(parsed, "startedAt")}, {"kind", kind->toStdString()}});
  }
  for (const QString& entry : meetings_.Index()) {
    const Json parsed = Parsed(entry);
    const QString id = TextOf(parsed, "id");
    if (id.isEmpty()) continue;
    byId.insert(id, entry);
    items.push_back({{"id", id.toStdString()}, {"startedAt", Number(parsed, "startedAt")}, {"kind", "meeting"}});
  }
  QStringList merged;
  for (const Json& item : CoreBridge::HistoryMerged(items, filter_)) {
    const auto found = byId.constFind(TextOf(item, "id"));
    // An id the table does not know is passed over.
    if (found != byId.cend()) merged.append(*found);
  }
  return merged;
}

// Starts the list afresh and picks its first entry. Refresh is the gentler way, which tries to
// stay on what is shown.
void HistoryWindow::Fill() {
  listed_.clear();
  selection_.reset();
  Set("deleteFailedText", QString());
  // Must run before Merged, because the first call loads the stored filter that Merged passes to
  // the core.
  BuildFilters();
  const QStringList merged = Merged();
  Set("copyVisible", !merged.isEmpty());
  Set("deleteVisible", !merged.isEmpty());
  Set("clearAllVisible", !merged.isEmpty());
  Set("clearAllText", Text("history.clearAll"));
  if (merged.isEmpty()) {
    ShowRows({});
    ShowEmpty();
    return;
  }
  Set("emptyTitle", QString());
  Set("emptyDetail", QString());
  ShowRows(merged);
  // Set before the pick, since drawing an entry searches listed_ for the row to mark.
  listed_ = merged;
  SelectFirst(merged);
}

void HistoryWindow::ShowEmpty() {
  // Counting up makes a meeting read still under way outdated, so it cannot draw over the empty
  // state.
  ++sideAsked_;
  EndEditOf(QString());
  Set("emptyTitle", Text("history.empty.title"));
  Set("emptyDetail", filter_.isEmpty() ? Text("history.empty.description") : Text("history.empty.filtered"));
  shownMeeting_.clear();
  LeaveMeeting();
  Set("linesVisible", false);
  Set("summaryPaneVisible", false);
  Set("barsVisible", false);
  Set("placeholderVisible", true);
  Set("placeholderText", Text("history.selectRecord"));
}

// The list must not be empty, as front has no defined result then. Both callers test for that.
void HistoryWindow::SelectFirst(const QStringList& entries) { Pick(entries.front()); }

void HistoryWindow::Pick(const QString& entry) {
  if (IsMeeting(entry)) {
    ShowMeetingSoon(TextOf(Parsed(entry), "id"));
    return;
  }
  // Makes a pending meeting read outdated. The meeting branch needs no such step, because
  // ShowMeetingSoonAsync counts up itself.
  ++sideAsked_;
  Show(entry);
}

void HistoryWindow::Refresh() {
  if (listed_.isEmpty()) {
    Fill();
    return;
  }
  const QStringList merged = Merged();
  if (merged.isEmpty()) {
    Fill();
    return;
  }
  // The rows are rebuilt only if an entry was added, removed, moved or altered; the comparison
  // covers the full JSON strings.
  if (merged != listed_) {
    ShowRows(merged);
    listed_ = merged;
  }
  if (!shownMeeting_.isEmpty() && meetings_.Load(shownMeeting_)) {
    ShowMeeting(shownMeeting_);
    return;
  }
  if (selection_) {
    // Matched by id and not by the whole string, because the entry may have gained lines since it
    // was drawn. The fresh string is then shown.
    const QString id = TextOf(Parsed(*selection_), "id");
    if (!id.isEmpty()) {
      for (const QString& entry : merged) {
        if (TextOf(Parsed(entry), "id") != id) continue;
        Show(entry);
        return;
      }
    }
  }
  // Something shown that the list no longer holds stays on view; the first entry is chosen just
  // when nothing is shown.
  if (selection_ || !shownMeeting_.isEmpty()) return;
  SelectFirst(merged);
}

void HistoryWindow::BuildFilters() {
  const CoreBridge::HistoryKindsRecord kinds = CoreBridge::HistoryKinds();
  // The store is read once. From then on filter_ leads, and changes to it are saved where they are
  // made.
  if (!filterLoaded_) {
    filter_ = filterStore_.Load(kinds.Kinds);
    filterLoaded_ = true;
  }
  QVariantList chips;
  const auto chip = [&](const QString& kind, const QString& key) {
    chips.append(QVariantMap{{QStringLiteral("kind"), kind},
                             {QStringLiteral("label"), strings_.get_Item(kinds.TitlePrefix + key)},
                             {QStringLiteral("current"), kind == filter_}});
  };
  // The chip for all entries has an empty kind, which is also how an unfiltered list is stored in
  // filter_.
  chip(QString(), QStringLiteral("all"));
  for (const QString& kind : kinds.Kinds) chip(kind, kind);
  Set("chips", chips);
}

void HistoryWindow::PressChip(const QString& kind) {
  // Pressing the current chip must not refill the list, as that would jump back to the first
  // entry.
  if (kind == filter_) return;
  filter_ = kind;
  filterStore_.Save(kind);
  Fill();
}

QString HistoryWindow::PhraseCount(qint64 count) const {
  return QString::number(count) + QLatin1Char(' ') + strings_.Counted(count, QStringLiteral("history.phraseCountLabel"));
}

QVariantMap HistoryWindow::Row(const QString& entry) const {
  const Json parsed = Parsed(entry);
  if (IsMeeting(entry)) {
    const QString title = TextOf(parsed, "title");
    QString detail = PhraseCount(static_cast<qint64>(Number(parsed, "lineCount")));
    const QString completion = TextOf(parsed, "completion");
    // A record reads "interrupted" until its meeting ends, so that one cut off stays marked so.
    if (Recording(TextOf(parsed, "id"))) {
      detail += QStringLiteral(" · ") + Text("history.meeting.recording");
    } else if (completion != QStringLiteral("completed")) {
      const QString completionKey = QStringLiteral("history.meeting.completion.") + completion;
      detail += QStringLiteral(" · ") + strings_.get_Item(completionKey);
    }
    // A meeting without a title shows the general word for a meeting. The tag carries the id for
    // meetings and is empty for other entries.
    return {{QStringLiteral("title"), title.isEmpty() ? Text("history.kind.meeting") : title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("tag"), TextOf(parsed, "id")}};
  }
  const CoreBridge::TranscriptSummary summary = CoreBridge::TranscriptSummaryOf(entry);
  return {{QStringLiteral("title"), summary.DictationPreview.isEmpty() ? summary.Preview : summary.DictationPreview},
          {QStringLiteral("detail"), PhraseCount(static_cast<qint64>(ShownLines(parsed).size()))},
          {QStringLiteral("tag"), QString()}};
}

void HistoryWindow::ShowRows(const QStringList& entries) {
  QVariantList rows;
  for (const QString& entry : entries) rows.append(Row(entry));
  Set("rows", rows);
  MarkSelectedRow();
}

void HistoryWindow::MarkSelectedRow() {
  // The search goes by id and stops at the first match. With nothing shown, or an entry without an
  // id, the result stays -1 and no row is marked.
  const QString id = !shownMeeting_.isEmpty() ? shownMeeting_ : selection_ ? TextOf(Parsed(*selection_), "id") : QString();
  int selected = -1;
  for (qsizetype i = 0; i < listed_.size() && !id.isEmpty(); ++i) {
    if (TextOf(Parsed(listed_[i]), "id") != id) continue;
    selected = static_cast<int>(i);
    break;
  }
  Set("selectedRow", selected);
}

void HistoryWindow::PressRow(int index) {
  // The index comes from the view, so it is checked against the present list before use.
  if (index < 0 || index >= listed_.size()) return;
  Pick(listed_[index]);
}

void HistoryWindow::Show(const QString& entry) {
  EndEditOf(QString());
  shownMeeting_.clear();
  const Json parsed = Parsed(entry);
  DropDeleteFailureUnless(TextOf(parsed, "id"));
  // Has to agree with the choice in ShownLines: true when it returns the current lines, false when
  // it falls back to the dictated ones. ShowLines picks its field names by this flag.
  const bool current = !Array(parsed, "lines").empty();
  selection_ = entry;
  LeaveMeeting();
  Set("placeholderVisible", false);
  ShowLines(ShownLines(parsed), current);
  // There is no preset, language or Markdown for such an entry, so its plain summary text goes in
  // as the facts.
  ShowSummary(TextOf(parsed, "summary"), {}, {}, {}, false);
  MarkSelectedRow();
}

// Builds one item per line, holding up to two rows: what was heard and its translation. A mode
// other than "original" and "translated" shows both. In the mode "translated", a line with text
// but no translation gives no row and is left out, though it still counts towards anyOriginal.
void HistoryWindow::ShowLines(const Json& lines, bool currentForm) {
  QVariantList items;
  bool anyOriginal = false;
  for (const Json& raw : lines) {
    if (raw.is_null()) continue;
    Json line = raw;
    // Dictated lines go through the core's decoder first; the result names its languages
    // languageCode and translatedLanguageCode, where current lines use language and
    // translatedLanguage.
    if (!currentForm) {
      const std::string request = raw.dump();
      line = CoreBridge::Answer(CoreBridge::pelko_dictation_line_decode(request),
                                QStringLiteral("pelko_dictation_line_decode"), request);
    }
    const QString text = TextOf(line, "text");
    const QString translated = TextOf(line, "translated");
    anyOriginal = anyOriginal || !text.isEmpty();
    QVariantList rows;
    const auto row = [&rows](const QString& language, const QString& shown, bool isTranslation) {
      rows.append(QVariantMap{{QStringLiteral("badge"), CoreBridge::LanguageBadge(language)},
                              {QStringLiteral("text"), shown},
                              {QStringLiteral("translated"), isTranslation}});
    };
    if (mode_ != QStringLiteral("translated") && !text.isEmpty()) {
      row(TextOf(line, currentForm ? "language" : "languageCode"), text, false);
    }
    if (mode_ != QStringLiteral("original") && !translated.isEmpty()) {
      row(TextOf(line, currentForm ? "translatedLanguage" : "translatedLanguageCode"), translated, true);
    }
    if (!rows.isEmpty()) items.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("entry")}, {QStringLiteral("rows"), rows}});
  }
  lineIndex_.clear();
  // The highlight belonged to the previous rows, so it is cleared before the new ones are shown.
  highlighted_ = -1;
  Set("highlighted", -1);
  ShowLineRows(items);
  Set("linesVisible", !items.isEmpty());
  // An entry nobody translated would leave the translated view blank: it says why instead.
  untranslatedShown_ = items.isEmpty() && anyOriginal && mode_ == QStringLiteral("translated");
  Set("placeholderVisible", untranslatedShown_);
  if (untranslatedShown_) Set("placeholderText", Text("history.noTranslation"));
  Set("barsVisible", true);
  Set("modeBarVisible", true);
}

// Works on its arguments alone and touches no window state, which is what lets it run on a pool
// thread. An absent record comes back with just the id filled in, and ShowRead deals with that.
HistoryWindow::MeetingRead HistoryWindow::ReadMeeting(const MeetingStore& meetings, const QString& id,
                                                      const QString& language) {
  MeetingRead read;
  read.Id = id;
  read.Record = meetings.Load(id);
  if (!read.Record) return read;
  try {
    read.Target = CoreBridge::MeetingRecordTarget(Array(*read.Record, "lines"), CoreBridge::DefaultTranslationTargets(language));
  } catch (const CoreRefusedException&) {
    // No display target: the lines show as they were heard.
  }
  read.Dumped = Dumped(*read.Record);
  read.AudioPath = MeetingStore::AudioPathOf(*read.Record);
  return read;
}

// Reads and draws on the calling thread, so the meeting is on view when this returns.
void HistoryWindow::ShowMeeting(const QString& id) {
  // A redraw of what is shown: an entry the user asked for meanwhile, still being read, comes after.
  ShowRead(ReadMeeting(meetings_, id, strings_.get_Language()));
}

void HistoryWindow::ShowMeetingSoon(const QString& id) { Unawaited::Run(ShowMeetingSoonAsync(id)); }

QCoro::Task<void> HistoryWindow::ShowMeetingSoonAsync(QString id) {
  // Each request takes a number. If request 5 is still reading when request 6 starts, 5 finds the
  // counter at 6 on its return and draws nothing.
  const std::uint64_t asked = ++sideAsked_;
  const QPointer<HistoryWindow> self(this);
  // The loading text appears just when the side is empty; otherwise the previous entry stays until
  // the new one is ready.
  if (shownMeeting_.isEmpty() && !selection_) {
    Set("placeholderVisible", true);
    Set("placeholderText", Text("history.loading"));
  }
  // The job holds copies of the store, id and language and not the window, which may be gone
  // before the read ends.
  const std::function<MeetingRead()> read = [meetings = meetings_, id, language = strings_.get_Language()] {
    return ReadMeeting(meetings, id, language);
  };
  try {
    MeetingRead done = co_await OnThreadPool(read);
    // Closed meanwhile, or the user has asked for another entry since.
    if (!self || closed_ || asked != sideAsked_) co_return;
    ShowRead(std::move(done));
  } catch (const std::exception&) {
    if (self) Raise(std::current_exception());
  }
}

void HistoryWindow::ShowRead(MeetingRead read) {
  if (!read.Record) {
    // Gone or unreadable by the time it was read: nothing stays said to be opening.
    if (shownMeeting_.isEmpty() && !selection_) Set("placeholderText", Text("history.selectRecord"));
    return;
  }
  const QString& id = read.Id;
  const std::optional<Json>& record = read.Record;
  // A redraw of the meeting whose title is being typed keeps what is typed.
  const bool typingTitle = id == shownMeeting_ && root_->property("editingTitle").toBool();
  // An edit of another meeting is saved and closed before this one takes its place; an edit of
  // this same meeting goes on.
  EndEditOf(id);
  DropDeleteFailureUnless(id);
  RenderMeetingLines(Array(*record, "lines"), MeetingMode(), read.Target, *record);
  Set("placeholderVisible", false);
  selection_ = std::move(read.Dumped);
  shownMeeting_ = id;

  const Json rendered = record->contains("renderedSummary") && record->at("renderedSummary").is_object()
                            ? record->at("renderedSummary")
                            : Json::object();
  QString markdown = TextOf(rendered, "markdown");
  // The core decides between the edited and the generated text. If it refuses, the generated
  // Markdown stays in use and the plain text stays empty, so a copy is built from the shown lines.
  summaryPlainText_.clear();
  try {
    const CoreBridge::DisplayedSummaryRecord shown = CoreBridge::MeetingDisplayedSummary(
        OptionalText(*record, "editedMarkdown").value_or(QString()), OptionalText(rendered, "markdown").value_or(QString()),
        OptionalText(rendered, "plainText").value_or(QString()));
    markdown = shown.Markdown.value_or(QString());
    summaryPlainText_ = shown.PlainText.value_or(QString());
  } catch (const CoreRefusedException&) {
    Raise(std::current_exception());
  }
  // A plain text that is just a fact layer is dropped for the same fallback to the shown lines.
  if (SummaryMarkdownShown::IsFactLayer(summaryPlainText_)) summaryPlainText_.clear();
  // Has to come before ShowSummary, whose items set these names in semibold.
  speakerNames_ = NamesIn(*record);
  const Json factArray = FactsOf(*record);
  const QString facts = factArray.empty() ? QString() : Dumped(factArray);
  const bool hasEdited = record->contains("editedMarkdown") && !record->at("editedMarkdown").is_null();
  const QString keptPlain = summaryPlainText_;
  ShowSummary(facts, TextOf(rendered, "preset"), TextOf(rendered, "language"), markdown, hasEdited);
  summaryPlainText_ = keptPlain;
  EnterMeeting(id, *record, read.AudioPath, typingTitle);
  // ShowSummary has just put the stored summary on view. While this meeting is being edited, the
  // source or the preview of the unsaved text must replace it.
  if (editing_) ApplyEditorMode();
  MarkSelectedRow();
}

void HistoryWindow::PaintFontControls() {
  Set("fontSize", textSize_);
  Set("canShrink", fontStore_.CanShrink());
  Set("canGrow", fontStore_.CanGrow());
  Set("fontSmallerTip", Text("history.fontSize.smaller"));
  Set("fontLargerTip", Text("history.fontSize.larger"));
}

void HistoryWindow::Resize(int direction) {
  // The store returns the size now in force. The entry is then redrawn by the path that fits its
  // kind.
  textSize_ = fontStore_.Adjust(direction);
  PaintFontControls();
  if (!shownMeeting_.isEmpty()) {
    ShowMeeting(shownMeeting_);
  } else if (selection_) {
    Show(*selection_);
  }
}

// A dictation entry is copied in the mode on view, while a meeting is loaded from the store again
// and turned into Markdown text.
void HistoryWindow::OnCopy() {
  QString text;
  try {
    if (shownMeeting_.isEmpty() && selection_) {
      const Json parsed = Parsed(*selection_);
      text = CoreBridge::TextOfRecord(*selection_, mode_, Array(parsed, "lines").empty()).Text;
    } else if (!shownMeeting_.isEmpty()) {
      if (const std::optional<Json> record = meetings_.Load(shownMeeting_); record && record->contains("lines") &&
                                                                              record->at("lines").is_array()) {
        text = TranscriptText(*record, QStringLiteral("markdown"));
      }
    }
  } catch (const std::exception&) {
    Raise(std::current_exception());
    return;
  }
  if (text.isEmpty()) {
    // With nothing to copy, the button explains itself only if the view is showing the notice
    // about a missing translation; otherwise the press has no effect.
    if (!shownMeeting_.isEmpty() || !untranslatedShown_) return;
    Set("copyText", Text("history.copyNoTranslation"));
    copiedTimer_.start();
    return;
  }
  const bool taken = clipboard_.TrySetText(text);
  Q_EMIT Copied(taken);
  Set("copyText", Text(taken ? "history.copied" : "history.copyFailed"));
  // Starting a running timer begins its time again, so a second press keeps the new label for the
  // full 1200 milliseconds.
  copiedTimer_.start();
}

void HistoryWindow::OnDelete() {
  if (!selection_) return;
  const QString id = TextOf(Parsed(*selection_), "id");
  if (id.isEmpty()) return;
  try {
    if (!shownMeeting_.isEmpty()) {
      // Playback ends before the meeting it belongs to is removed.
      StopAudio();
      meetings_.Forget(shownMeeting_);
    } else {
      transcripts_.Remove({id});
    }
  } catch (const std::exception&) {
    // After a failure the entry stays listed and shown, with the message beside it; neither
    // Deleted nor Fill is reached.
    ShowDeleteFailure(std::current_exception());
    return;
  }
  Q_EMIT Deleted(id);
  Fill();
}

void HistoryWindow::OpenMeeting(const QString& id, const QString& tab) {
  if (id.isEmpty() || !meetings_.Has(id)) return;
  // Another kind's filter would leave the meeting out of the list, so the filter is lifted and the
  // change saved.
  if (!filter_.isEmpty() && filter_ != QStringLiteral("meeting")) {
    filter_.clear();
    filterStore_.Save(filter_);
    Fill();
  }
  if (!tab.isEmpty()) SwitchTab(tab);
  // Comes after Fill, which may have started reading the first entry. This later request makes
  // that read outdated, so the meeting asked for wins.
  ShowMeetingSoon(id);
}

void HistoryWindow::PlaceBeside(const QRect& rectangle) {
  try {
    // The screen under the rectangle's centre decides, then the primary one. With no screen at all
    // the window keeps its position.
    QScreen* screen = QGuiApplication::screenAt(rectangle.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // A width or height that is not yet positive is replaced by the default, so the placement
    // works with a real size.
    const double width = window_->width() > 0 ? window_->width() : DefaultWidth;
    const double height = window_->height() > 0 ? window_->height() : DefaultHeight;
    const QPoint place = CoreBridge::HistoryPlacement(
        width, height, Frame{double(rectangle.x()), double(rectangle.y()), double(rectangle.width()), double(rectangle.height())},
        Frame{double(area.x()), double(area.y()), double(area.width()), double(area.height())});
    window_->setPosition(place);
  } catch (const std::exception&) {
    Raise(std::current_exception());
  }
}

Json HistoryWindow::WithoutMinor(const Json& facts) {
  const std::int32_t minor = CoreBridge::MinorImportance();
  // A threshold below 1 turns the filter off, and anything but an array is returned unchanged.
  if (minor < 1 || !facts.is_array()) return facts;
  Json kept = Json::array();
  for (const Json& fact : facts) {
    // A fact without a numeric importance is kept. With a threshold of 1, an importance of 1 is
    // dropped while 1.5 and 2 stay.
    const bool hasImportance = fact.is_object() && fact.contains("importance") && fact.at("importance").is_number();
    if (hasImportance && fact.at("importance").get<double>() <= minor) continue;
    kept.push_back(fact);
  }
  return kept;
}
