/*
 * Draws subtitles by turning JSON models into rows of text pieces and pushing them, with
 * everything else on show, as properties onto one QML root item. Live models and stored meetings
 * take separate paths, each with its own cache of lines already cut into pieces, and meet in
 * ShowRows, which feeds the list model. Clicks come back as QML signals that are forwarded or
 * turned into this object's own signals. The cached pieces depend on the language mode and target,
 * so whatever changes those must also empty both caches.
 */
#include "Subtitles/Windows/SubtitlesWindow.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

#include "Foundation/CoreBridge/Interface.h"
#include "Foundation/CoreBridge/MeetingRecordAndHistory.h"
#include "Foundation/CoreBridge/PhrasesStyledTextAndSubtitles.h"
#include "Foundation/Stores/MeetingTimeline.h"
#include "MeetingWindows/MeetingSpeakerLabel.h"
#include "Subtitles/Windows/SubtitleWindowsQml.h"

namespace {

using Json = CoreBridge::Json;

// Gives an empty string for a node that is no object, a missing key or a value that is no string,
// so callers can pass a null node without checking it first.
QString TextOf(const Json& node, const char* key) {
  const auto found = node.is_object() ? node.find(key) : node.end();
  return found != node.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The colour must be an object. A missing or non-numeric channel counts as 255, and fractions are
// cut off: 127.9 gives 127, 300 gives 255.
int Channel(const Json& colour, const char* key) {
  const auto found = colour.find(key);
  const double value = found != colour.end() && found->is_number() ? found->get<double>() : 255.0;
  return static_cast<int>(std::trunc(std::clamp(value, 0.0, 255.0)));
}

}  // namespace

SubtitlesWindow::SubtitlesWindow(const Strings& strings, QObject* parent)
    : QObject(parent), strings_(strings), window_(std::make_unique<QQuickWindow>()) {
  // The window stays above others and does not take the keyboard focus, so typing goes on in the
  // program underneath.
  window_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setColor(Qt::transparent);
  window_->setMinimumSize(QSize(MinimumWidth, MinimumHeight));
  window_->resize(Width, Height);
  // The view gets a bare pointer to rows_. That member is declared before window_ and so destroyed
  // after it, which keeps the model alive for as long as the window's items.
  root_ = SubtitleWindowsQml::Create(
      QStringLiteral("SubtitlesView"),
      {{QStringLiteral("rowsModel"), QVariant::fromValue(static_cast<QObject*>(&rows_))},
       {QStringLiteral("lookupName"), Text("overlay.wordLookupAccessibility")},
       {QStringLiteral("lookupTooltip"), Text("overlay.wordLookupTooltip")},
       {QStringLiteral("copyName"), Text("overlay.copyTooltip")},
       {QStringLiteral("copyTooltip"), Text("overlay.copyTooltip")},
       {QStringLiteral("gearTooltip"), Text("overlay.pickSourceLanguages")},
       {QStringLiteral("minimizeName"), Text("overlay.minimizeAccessibility")},
       {QStringLiteral("minimizeTooltip"), Text("overlay.minimizeTooltip")},
       {QStringLiteral("sourceTooltip"), Text("overlay.pickSource")}});
  // The two parents do different work: the first makes the window own the item, the second places
  // it in the window's scene. Without the second nothing would be drawn.
  root_->setParent(window_.get());
  root_->setParentItem(window_->contentItem());
  const auto fill = [this] {
    root_->setSize(window_->size());
  };
  // The content item does not resize its children, so the root is given the window's size on each
  // change, and once by hand for the size set above.
  connect(window_.get(), &QWindow::widthChanged, root_, fill);
  connect(window_.get(), &QWindow::heightChanged, root_, fill);
  fill();
  // The signals are declared in QML and have no C++ member to point at, so they are connected by
  // name at run time. A signature here must match the QML one exactly.
  connect(root_, SIGNAL(copyClicked()), this, SLOT(OnCopy()));
  connect(root_, SIGNAL(recordToggled(bool)), this, SLOT(OnRecord(bool)));
  connect(root_, SIGNAL(gearClicked()), this, SLOT(OnGear()));
  connect(root_, SIGNAL(sourceClicked()), this, SLOT(OnSource()));
  connect(root_, SIGNAL(moveAsked()), this, SLOT(OnMove()));
  connect(root_, SIGNAL(resizeAsked()), this, SLOT(OnResize()));
  connect(root_, SIGNAL(lookupClicked()), this, SIGNAL(LookupAsked()));
  connect(root_, SIGNAL(minimizeClicked()), this, SIGNAL(MinimizeAsked()));
  connect(root_, SIGNAL(stopClicked()), this, SIGNAL(StopAsked()));
  connect(root_, SIGNAL(downloadClicked()), this, SIGNAL(DownloadTranslationAsked()));
  window_->installEventFilter(this);
  // The calls from here on write to root_, so they must follow its creation. They give the buttons
  // their first texts and glyphs through the same methods that change them later.
  ApplyMeetingMode(false);
  ShowSource(std::nullopt);
  ShowCopyGlyph(QStringLiteral("copy"));
  Show(CoreBridge::SubtitlesNew(QStringLiteral("auto"), true, QStringLiteral("en"), 6));
}

// Defined here because the header only forward declares QQuickWindow, and unique_ptr needs the
// complete type to delete it.
SubtitlesWindow::~SubtitlesWindow() = default;

QString SubtitlesWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

QQuickItem* SubtitlesWindow::Element(const QString& name) const {
  // findChild searches only below the object it is called on, so the root's own name is compared
  // separately.
  return root_->objectName() == name ? root_ : root_->findChild<QQuickItem*>(name);
}

void SubtitlesWindow::Show(const QString& model) {
  // Parsing does not throw: malformed text yields a value that is no object, which leaves the
  // state null and the kind empty, and the old rows are cleared below.
  const Json parsed = Json::parse(model.toStdString(), nullptr, false);
  const auto found = parsed.is_object() ? parsed.find("state") : parsed.end();
  const Json state = found != parsed.end() ? *found : Json();
  const QString kind = TextOf(state, "kind");
  // Hidden before anything else, so the paths for lines and for a hidden state can return early
  // without a stale notice staying up.
  root_->setProperty("noticeVisible", false);
  if (kind == QLatin1String("lines")) {
    // A matching kind was read out of the state, so the state is known to be an object here.
    const auto lines = state.find("lines");
    QVariantList rows;
    try {
      rows = Rows(lines != state.end() && lines->is_array() ? *lines : Json::array());
    } catch (...) {
      // The new rows are built against the old ones so that only what changed is redrawn; a line
      // the core refuses must not leave the old model on show.
      ClearRows();
      throw;
    }
    ShowRows(rows);
    return;
  }
  ClearRows();
  if (kind == QLatin1String("hidden")) return;
  // A kind that no branch below knows is shown as its own name.
  QString notice = kind;
  if (kind == QLatin1String("notice")) {
    notice = TextOf(state, "text");
  } else if (kind == QLatin1String("localizedNotice") || kind == QLatin1String("localizedProblem")) {
    notice = strings_.get_Item(TextOf(state, "key"));
  }
  root_->setProperty("noticeText", notice);
  root_->setProperty("noticeVisible", true);
}

// Empties what is drawn but keeps linePieces_. When the same lines return after a notice, their
// pieces are reused and their translations are not counted a second time.
void SubtitlesWindow::ClearRows() {
  rows_.Show(QVariantList());
  root_->setProperty("rows", QVariantList());
}

void SubtitlesWindow::ShowRows(const QVariantList& rows) {
  rows_.Show(rows);
  // The list view draws the model; the whole list stays readable on the root as "rows".
  root_->setProperty("rows", rows);
  // Queued, so the scroll runs from the event loop after the current call has finished changing
  // the model.
  QMetaObject::invokeMethod(root_, "scrollToEnd", Qt::QueuedConnection);
}

// A piece's "kind" picks its look: "original", "translation", a speaker "label", or the live row's
// "liveLabel" and "live" text.
QVariantList SubtitlesWindow::Pieces(const Json& line) const {
  QVariantList pieces;
  // The result depends on mode_ and target_ as well as on the line, which is why ShowLook has to
  // empty the caches that hold it.
  for (const CoreBridge::SubtitlePiece& piece : CoreBridge::SubtitleLinePieces(line, mode_, target_)) {
    const bool original = piece.Role == QLatin1String("original");
    pieces.append(QVariantMap{{QStringLiteral("text"), piece.Text},
                              {QStringLiteral("kind"), original ? QStringLiteral("original") : QStringLiteral("translation")}});
  }
  return pieces;
}

// Cuts only lines that differ from the last model. With old lines A, B, C and new lines B, X, D,
// scrolled is 1: B is reused, X is compared with C, and D lies past the old end and is cut as new.
QVariantList SubtitlesWindow::Rows(const Json& lines) {
  // When lines left the top, the new first line is further down the last model.
  std::size_t scrolled = 0;
  while (!lines.empty() && scrolled < linePieces_.size() && linePieces_[scrolled].first != lines.front()) ++scrolled;
  // The first line was not found among the old ones, so positions are compared from the start.
  // This also covers a first line that was changed where it stands.
  if (scrolled == linePieces_.size()) scrolled = 0;

  std::vector<std::pair<Json, QVariantList>> linePieces;
  QVariantList rows;
  for (const Json& line : lines) {
    // One entry is added for each line, even one that shows nothing, so the size of the new list
    // is the position of the current line.
    const std::size_t cached = scrolled + linePieces.size();
    QVariantList pieces;
    if (cached < linePieces_.size() && linePieces_[cached].first == line) {
      pieces = linePieces_[cached].second;
    } else if (line.is_object()) {
      pieces = Pieces(line);
      const QString translated = TextOf(line, "translated");
      // A line may change while its translation stays the same, and that is not counted again. A
      // translation that goes from empty to a text, or from one text to another, counts once for
      // each change.
      const bool before = cached < linePieces_.size() && TextOf(linePieces_[cached].first, "translated") == translated;
      if (!translated.isEmpty() && !before) ++translationsReceived_;
    }
    if (!pieces.isEmpty()) rows.append(QVariant(pieces));
    linePieces.emplace_back(line, std::move(pieces));
  }
  // Replaced only after every line has been cut. If the core throws on one of them, the cache
  // still describes the previous model.
  linePieces_ = std::move(linePieces);
  return rows;
}

// Builds the rows of a stored meeting, reusing those of the last call, and adds the live words
// after them. The live row is made anew each time and stays out of the cache, so it never disturbs
// the matching of stored lines.
void SubtitlesWindow::ShowMeeting(const Json& meeting, const QString& ownerName, const QString& liveText) {
  const auto found = meeting.is_object() ? meeting.find("lines") : meeting.end();
  // A named value, so that both branches of the choice below are lvalues and the meeting's lines
  // are referred to instead of copied.
  const Json none = Json::array();
  const Json& lines = found != meeting.end() && found->is_array() ? *found : none;
  // A record as the store reads it has its lines in order already: ordering a long meeting again
  // on every new line would cost as much as the meeting is long.
  const Json reordered = MeetingTimeline::Kept(lines) ? Json() : CoreBridge::MeetingTimelineOrder(lines);
  // A null result means the lines were in order already and are used as they stand.
  const Json& ordered = reordered.is_null() ? lines : reordered;
  const auto names = meeting.is_object() ? meeting.find("speakerNames") : meeting.end();
  const Json* speakerNames = names != meeting.end() && names->is_object() ? &*names : nullptr;
  // Each label is made with this flag, so the first line to gain a speaker can change the labels
  // of lines that have none. That is why the flag is part of the key below.
  const bool anyLabelled = std::any_of(ordered.begin(), ordered.end(), [](const Json& line) {
    return line.is_object() && line.contains("speaker") && !line["speaker"].is_null();
  });
  // A label reads the speakers' names and the owner's: when they change, every row is cut anew.
  const QString labels = QString::fromStdString(speakerNames != nullptr ? speakerNames->dump() : std::string()) +
                         QChar(0x1F) + ownerName + QChar(anyLabelled ? u'1' : u'0');
  if (labels != meetingLabels_) meetingRows_.clear();
  meetingLabels_ = labels;
  // Gives null for a missing field, so an incomplete line can still be passed on.
  const auto value = [](const Json& line, const char* key) {
    const auto at = line.find(key);
    return at != line.end() ? *at : Json();
  };
  // A new line of a long meeting costs one row: the lines shown before are found in order in the
  // last rows and keep them, so only new or changed lines are cut into pieces.
  std::vector<std::pair<Json, QVariant>> meetingRows;
  meetingRows.reserve(ordered.size());
  // Moves on only when a line matches. If A, B becomes A, X, B, then A matches, X is cut while the
  // position stays at B, and B is found there next.
  std::size_t cached = 0;
  QVariantList rows;
  for (const Json& line : ordered) {
    if (!line.is_object()) continue;
    if (cached < meetingRows_.size() && meetingRows_[cached].first == line) {
      meetingRows.push_back(std::move(meetingRows_[cached++]));
      // An invalid row marks a line that shows nothing: it is remembered, so it is not cut again,
      // but it adds no row.
      if (meetingRows.back().second.isValid()) rows.append(meetingRows.back().second);
      continue;
    }
    // Stored lines name their fields differently from live ones, so they are renamed here to let
    // both go through Pieces.
    const Json shown{{"text", value(line, "originalText")},
                     {"language", value(line, "originalLanguage")},
                     {"translated", value(line, "translatedText")},
                     {"translatedLanguage", value(line, "translatedLanguage")}};
    QVariantList pieces = Pieces(shown);
    QVariant row;
    if (!pieces.isEmpty()) {
      const QString label = MeetingSpeakerLabel::For(line, speakerNames, anyLabelled, ownerName, strings_);
      // The label is added only when there are pieces to stand behind it, so a line that shows
      // nothing does not leave a label alone in a row.
      pieces.prepend(QVariantMap{{QStringLiteral("text"), label}, {QStringLiteral("kind"), QStringLiteral("label")}});
      row = QVariant(pieces);
      rows.append(row);
    }
    meetingRows.emplace_back(line, std::move(row));
  }
  meetingRows_ = std::move(meetingRows);
  if (!liveText.isEmpty()) {
    rows.append(QVariant(QVariantList{
        QVariantMap{{QStringLiteral("text"), Text("overlay.meeting.participants")}, {QStringLiteral("kind"), QStringLiteral("liveLabel")}},
        QVariantMap{{QStringLiteral("text"), liveText}, {QStringLiteral("kind"), QStringLiteral("live")}}}));
  }
  root_->setProperty("noticeVisible", false);
  ShowRows(rows);
}

void SubtitlesWindow::ShowMeetingStatus(bool recording, std::int32_t seconds, bool listening, bool overloaded) {
  root_->setProperty("meetingRecording", recording);
  QString status = Text("overlay.meeting.finishing");
  if (recording) {
    // The first seconds are given to the notice about warning the participants: 0 and 1 show it,
    // and from 2 on the elapsed time shows. When not recording, the seconds are ignored.
    status = seconds >= 2 ? Text("overlay.meeting.recording") + QLatin1Char(' ') + CoreBridge::ElapsedText(seconds, QStringLiteral("compact"))
                          : Text("overlay.meeting.warnParticipants");
  }
  root_->setProperty("meetingStatus", status);
  // Only the first mark follows the listening flag; the participants' mark is fixed.
  root_->setProperty("meetingChannels", (listening ? QStringLiteral("●") : QStringLiteral("⊘")) + QLatin1Char(' ') +
                                            Text("overlay.meeting.me") + QStringLiteral("   ● ") +
                                            Text("overlay.meeting.participants"));
  root_->setProperty("meetingOverload", overloaded ? Text("overlay.meeting.micOverloaded") : QString());
}

// Counts rows drawn, not lines of the model: a line without pieces is left out, and a meeting's
// live row is included.
int SubtitlesWindow::LineCount() const { return static_cast<int>(rows_.Rows().size()); }

int SubtitlesWindow::TranslationsReceived() const { return translationsReceived_; }

int SubtitlesWindow::TranslatedCount() const {
  const QVariantList& rows = rows_.Rows();
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const QVariant& row) { return row.toList().size() > 1; }));
}

void SubtitlesWindow::ShowSource(const std::optional<QString>& name) {
  // Only a missing name gives the text for no source; an empty name is shown as it is.
  const QString shown = name ? *name : Text("overlay.noSource");
  // The microphone glyph in front of the name is the module's own icon.
  root_->setProperty("sourceText", shown);
  root_->setProperty("sourceName", shown);
}

void SubtitlesWindow::ShowTranslationStatus(const SubtitleTranslationStatus& status) {
  root_->setProperty("statusVisible", status.Visible);
  root_->setProperty("statusText", status.Visible ? status.Text : QString());
  root_->setProperty("actionText", status.Visible ? status.ActionText : QString());
}

void SubtitlesWindow::ShowRecordAll(bool on) {
  // Same-thread connections call the slot at once, so a toggle signal raised by setting the
  // property reaches OnRecord while the flag is still up and is not reported as the user's choice.
  recordEcho_ = true;
  Element(QStringLiteral("Record"))->setProperty("checked", on);
  recordEcho_ = false;
}

void SubtitlesWindow::OnRecord(bool on) {
  if (!recordEcho_) Q_EMIT RecordAllChanged(on);
}

// The fallback is used only when there is no colour object at all. An object that has just red at
// 10 gives 10, 255, 255, because Channel fills in the missing ones.
SubtitlesWindow::Look SubtitlesWindow::LookOf(const Json& font, const QColor& fallback) {
  Look look{TextOf(font, "familyName"), fallback};
  const auto colour = font.is_object() ? font.find("color") : font.end();
  if (colour != font.end() && colour->is_object()) {
    look.Colour = QColor(Channel(*colour, "red"), Channel(*colour, "green"), Channel(*colour, "blue"));
  }
  return look;
}

void SubtitlesWindow::ShowLook(double originalSize, double translationSize, double backgroundOpacity,
                               const QString& languageMode, const QString& translationTarget,
                               const Json& originalFont, const Json& translationFont) {
  root_->setProperty("originalSize", originalSize);
  root_->setProperty("translationSize", translationSize);
  mode_ = languageMode.isEmpty() ? QStringLiteral("both") : languageMode;
  target_ = translationTarget.isEmpty() ? QStringLiteral("en") : translationTarget;
  // Both caches hold pieces cut for the old mode and target, and an unchanged line would otherwise
  // keep them. Sizes, families and colours are properties of the root and need no new cut.
  linePieces_.clear();
  meetingRows_.clear();
  const Look original = LookOf(originalFont, QColor(0xF2, 0xF4, 0xF8));
  const Look translation = LookOf(translationFont, QColor(0x9A, 0xA4, 0xB2));
  root_->setProperty("originalFamily", original.Family);
  root_->setProperty("originalColor", original.Colour);
  root_->setProperty("translationFamily", translation.Family);
  root_->setProperty("translationColor", translation.Colour);
  // Clamping lets NaN through, and converting that to an integer is undefined, so it is made 0
  // first. An opacity of 0.5 gives an alpha of 127.
  const double opacity = std::isnan(backgroundOpacity) ? 0.0 : std::clamp(backgroundOpacity, 0.0, 1.0);
  root_->setProperty("backdrop", QColor(0, 0, 0, static_cast<int>(std::trunc(opacity * 255))));
}

// Sets each of these properties in both modes, so switching back leaves nothing over from the
// meeting.
void SubtitlesWindow::ApplyMeetingMode(bool meeting) {
  root_->setProperty("meetingVisible", meeting);
  root_->setProperty("recordTooltip", Text(meeting ? "overlay.meeting.fullTranscriptTooltip" : "overlay.recordAllTooltip"));
  root_->setProperty("recordName",
                     Text(meeting ? "overlay.meeting.fullTranscriptAccessibility" : "overlay.recordAllAccessibility"));
  root_->setProperty("stopGlyph", meeting ? QStringLiteral("✕") : QStringLiteral("■"));
  root_->setProperty("stopName", Text(meeting ? "overlay.meeting.endAccessibility" : "overlay.stopAccessibility"));
  root_->setProperty("stopTooltip", Text(meeting ? "overlay.meeting.endTooltip" : "overlay.stopTooltip"));
}

void SubtitlesWindow::ShowMeetingBadge(const QString& text) { root_->setProperty("meetingBadge", text); }

// Copies what is drawn, one piece to a line, with speaker labels and the live row among them. When
// there is nothing to copy no signal is sent, so the button shows no confirmation either.
void SubtitlesWindow::OnCopy() {
  QStringList texts;
  for (const QVariant& row : rows_.Rows()) {
    for (const QVariant& piece : row.toList()) {
      const QString text = piece.toMap().value(QStringLiteral("text")).toString();
      if (!text.isEmpty()) texts.append(text);
    }
  }
  const QString notice = root_->property("noticeText").toString();
  // The notice is taken only when there are no rows to copy. Its text stays on the root after it
  // is hidden, so its visibility has to be checked as well.
  if (texts.isEmpty() && root_->property("noticeVisible").toBool() && !notice.isEmpty()) texts.append(notice);
  if (texts.isEmpty()) return;
  Q_EMIT CopyAsked(texts.join(QStringLiteral("\r\n")));
}

void SubtitlesWindow::ConfirmCopy(bool copied) {
  ShowCopyGlyph(copied ? QStringLiteral("copied") : QStringLiteral("copyFailed"));
  // Passing this object as the context cancels the call if the object is destroyed within the 1200
  // milliseconds.
  QTimer::singleShot(1200, this, [this] { ShowCopyGlyph(QStringLiteral("copy")); });
}

void SubtitlesWindow::ShowCopyGlyph(const QString& state) {
  const char* name = "overlay.copyTooltip";
  if (state == QLatin1String("copied")) name = "overlay.copiedAccessibility";
  if (state == QLatin1String("copyFailed")) name = "overlay.copyFailed";
  root_->setProperty("copyIcon", state);
  root_->setProperty("copyName", Text(name));
  // The pointer is still on the button: its tooltip says why nothing was copied.
  root_->setProperty("copyTooltip", Text(state == QLatin1String("copyFailed") ? "overlay.copyFailed" : "overlay.copyTooltip"));
}

void SubtitlesWindow::OnGear() { Q_EMIT SettingsAsked(Element(QStringLiteral("Gear"))); }

void SubtitlesWindow::OnSource() { Q_EMIT SourceAsked(Element(QStringLiteral("Source"))); }

// The window has no frame to drag, so the system is asked to carry on the move from the current
// press.
void SubtitlesWindow::OnMove() { window_->startSystemMove(); }

// Resizes from the bottom right corner, so the top left corner stays where it is.
void SubtitlesWindow::OnResize() { window_->startSystemResize(Qt::BottomEdge | Qt::RightEdge); }

void SubtitlesWindow::Close() { window_->close(); }

// Watches the window itself, so a close asked for by the system is reported just like one made
// through Close. closed_ lets Closed be raised once in this object's life. The event is passed on,
// so the window still closes. The signal is sent from inside the handling of the event and this
// object is used afterwards, so a receiver that wants to delete it should use deleteLater.
bool SubtitlesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::Close && !closed_) {
    closed_ = true;
    Q_EMIT Closed();
  }
  return QObject::eventFilter(watched, event);
}
