#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtCore/QVariantList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Cancellation.h"
#include "Foundation/Stores/HistoryFilterStore.h"
#include "Foundation/Stores/HistoryFontStore.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/ShownOnceStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "Foundation/Strings.h"
#include "History/HistoryLineRows.h"
#include "History/SummaryMarkdownEditing.h"
#include "Windows/MeetingAudioPlayer.h"
#include "Windows/WindowsClipboard.h"

class QQuickItem;
class QQuickWindow;
class QWindow;

// The one window in which the user looks back at dictations, subtitle sessions and meetings: the
// merged list with its filter chips, the lines of the selected entry, and for a meeting its pane
// (header, tabs, audio, exports) and its summary with a small Markdown editor. UI thread only.
class HistoryWindow : public QObject {
  Q_OBJECT

 public:
  // Where an export goes: the chosen path, or "" when the user cancelled. Given the dialog's
  // title, the suggested file name and the file kinds offered (label, pattern), in order.
  struct FileKind {
    QString Label;
    QString Pattern;
  };
  // What a save question asks: over which window, under which title, the suggested name, the
  // extension a name without one gets, and the file kinds offered (none: any file).
  struct SaveQuestion {
    QWindow* Owner = nullptr;
    QString Title;
    QString Suggested;
    QString DefaultExtension;
    std::vector<FileKind> Kinds;
  };
  using SavePathChooser = std::function<QCoro::Task<QString>(SaveQuestion question)>;

  static constexpr int DefaultWidth = 760;
  static constexpr int DefaultHeight = 560;
  static const std::vector<double>& Rates();
  // Whether the meeting summary tab is offered; asked of the core once per run unless set.
  static std::optional<bool> SummaryOffered;
  // How long a summary draft waits for the next change before it is stored.
  static inline int DraftDelayMilliseconds = 1000;

  HistoryWindow(Strings strings, TranscriptStore transcripts, std::optional<WindowsClipboard> clipboard = std::nullopt,
                std::optional<MeetingStore> meetings = std::nullopt, QObject* parent = nullptr);
  ~HistoryWindow() override;

  void Refresh();
  void OpenMeeting(const QString& id, const QString& tab = {});
  void PlaceBeside(const QRect& rectangle);
  void Show();
  void Close();

  // The entry list and what the right side shows.
  void Fill();
  void Show(const QString& entry);
  // Shows the meeting at once: a redraw of the one shown.
  void ShowMeeting(const QString& id);
  void Resize(int direction);
  QCoro::Task<void> OnDownloadContent();
  QCoro::Task<void> OnDeleteMeeting();
  QCoro::Task<void> OnSummaryAction(QString action);
  void EditTitle(bool editing);
  // Stores the edited title off the interface thread and ends the edit; false when it could not be
  // stored, which the window says under the title's box.
  QCoro::Task<bool> RenameAsync();
  void BeginSummaryEdit(const nlohmann::json& record);
  void FinishSummaryEdit();
  void CancelSummaryEdit();
  QString SummaryPlainText() const;
  QString InterfaceSummaryLanguage() const;

  // Values the pane works out, shared with tests.
  static QString Clocked(double seconds);
  static QString FormatRate(double rate);
  QString SuggestedName(const nlohmann::json& record) const;
  QString TranscriptText(const nlohmann::json& record, const QString& format);
  QStringList NamesIn(const nlohmann::json& record) const;
  static nlohmann::json WithoutMinor(const nlohmann::json& facts);
  static bool IsMeeting(const QString& entry);

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }
  // The rows the line list shows so far.
  const QVariantList& LineItems() const { return lineRows_.Rows(); }
  // A named element of the window; none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  const QString& Filter() const { return filter_; }
  const QString& ShownMeeting() const { return shownMeeting_; }
  const QString& Tab() const { return tab_; }
  const QString& Mode() const { return mode_; }
  double TextSize() const { return textSize_; }
  const QStringList& Listed() const { return listed_; }
  bool Editing() const { return editing_; }
  MeetingAudioPlayer& Player() { return player_; }

  void SetSavePathChooser(SavePathChooser chooser) { choosePath_ = std::move(chooser); }
  // The questions the pane asks (delete, regenerate); answered by the confirm dialog unless set.
  using Question = std::function<QCoro::Task<bool>(QString title, QString message, QString confirm)>;
  void SetQuestion(Question question) { ask_ = std::move(question); }
  using LinkAddressAsker = std::function<QCoro::Task<std::optional<QString>>()>;
  void SetLinkAddressAsker(LinkAddressAsker asker) { askAddress_ = std::move(asker); }
  // The id of the meeting being recorded now, empty while none is: its row reads as recording,
  // and it is neither deleted nor cleared while its recorder still writes it. Lists again.
  using RecordingMeeting = std::function<QString()>;
  void SetRecordingMeeting(RecordingMeeting recording);

 public Q_SLOTS:
  // What the window's controls run.
  void SwitchTab(const QString& tab);
  void SetMode(const QString& mode);
  void OnCopy();
  void OnDelete();
  void OnCopyContent();
  // Empties the whole history once the user confirms: it cannot be undone.
  QCoro::Task<void> OnClearAll();
  // Names the shown meeting's speakers; the first time a notice says where the names stay.
  QCoro::Task<void> OnSpeakers();
  void TogglePlayback();
  void SeekTo(double seconds);
  void ChooseRate(int index);
  void PressLine(int index);
  void ChooseSummaryLanguage(int index);
  void ChooseParagraphStyle(int index);
  void PressChip(const QString& kind);
  void PressRow(int index);

 private Q_SLOTS:
  void Shrink();
  void Grow();
  void StartTitleEdit();
  void SaveTitle();
  void StopTitleEdit();
  void Download();
  void DeleteMeeting();
  void SummaryAction(const QString& action);
  void SourceChanged();

 Q_SIGNALS:
  void Copied(bool taken);
  void Deleted(const QString& id);
  // A failure the window caught: the failure's kind and a message that holds none of the user's text.
  void Trouble(const QString& kind, const QString& message);
  // An export chosen in the save dialog was not written (its failure also comes as `Trouble`):
  // the meeting's sound, or a text (the transcript or the summary).
  void ExportFailed(bool sound);
  void Renamed(const QString& id, const QString& title);
  void SummaryAsked(const QString& id, const QString& language);
  void Closed();
  // The audio tab's file has opened (or failed to).
  void AudioSettled();

 private:
  struct IndexedLine {
    double Start = 0;
    double End = 0;
  };

  QString Text(const char* key) const;
  void Set(const char* property, const QVariant& value) const;
  bool Recording(const QString& meetingId) const;
  void Wire();
  void Raise(const std::exception_ptr& failure);
  // A delete that failed: raised, and said in the window; a recording kept is named.
  void ShowDeleteFailure(const std::exception_ptr& failure);
  // A failed delete is said under the entry it was tried on: showing another entry drops it.
  void DropDeleteFailureUnless(const QString& shownId);

  // The list.
  QStringList Merged() const;
  void BuildFilters();
  void ShowRows(const QStringList& entries);
  QVariantMap Row(const QString& entry) const;
  // "3 phrases": the count and its word in the count's plural form.
  QString PhraseCount(qint64 count) const;
  void MarkSelectedRow();
  void SelectFirst(const QStringList& entries);
  // Shows the entry the user (or the list's first place) asks for: a meeting once it is read, any
  // other at once; either wins over a meeting's read still out.
  void Pick(const QString& entry);
  // What showing a meeting reads from its record, all of it safe off the interface thread: the
  // record (none when it cannot be read), the language its lines are shown in, the record as
  // text, and its recording when the file is there.
  struct MeetingRead {
    QString Id;
    std::optional<nlohmann::json> Record;
    QString Target;
    QString Dumped;
    QString AudioPath;
  };
  static MeetingRead ReadMeeting(const MeetingStore& meetings, const QString& id, const QString& language);
  void ShowRead(MeetingRead read);
  // Shows the meeting once the thread pool has read it, so that a long one never holds the
  // window still; an entry asked for meanwhile wins.
  void ShowMeetingSoon(const QString& id);
  QCoro::Task<void> ShowMeetingSoonAsync(QString id);
  void ShowLines(const nlohmann::json& lines, bool currentForm);
  void PaintFontControls();
  void ShowEmpty();

  // The meeting pane.
  void WireMeetingPane();
  // `audioPath`: the meeting's recording when its file is there, else "". While `typingTitle`, the
  // title's box keeps what the user is typing.
  void EnterMeeting(const QString& id, const nlohmann::json& record, const QString& audioPath, bool typingTitle);
  void LeaveMeeting();
  // The title row as the box's text and `editing` make it.
  void PaintTitle(bool editing);
  void ApplyTab(const nlohmann::json& record);
  QString MeetingMode() const;
  void RenderMeetingLines(nlohmann::json lines, const QString& coreMode, const QString& target, const nlohmann::json& record);
  // Shows the next part of the meeting's lines, and asks for the part after it on a later turn of
  // the event loop while lines remain.
  void RenderMoreMeetingLines();
  // The line list shows `rows`, and a meeting's lines still being shown are no longer awaited.
  void ShowLineRows(const QVariantList& rows);
  void OpenAudio();
  // Where a file's playback stood, and whether it played.
  struct AudioPlace {
    double Position = 0;
    bool Playing = false;
  };
  QCoro::Task<void> OpenAudioAsync(QString path, std::optional<AudioPlace> place);
  // The controls of the open file, the slider at `position`.
  void ShowOpenedAudio(double position);
  void StopAudio();
  void Tick();
  void PaintClock();
  void Highlight(double position);
  bool Following() const;
  void PaintMode();
  QCoro::Task<void> SaveTextAsync(QString suggested, QString markdown, QString title, std::optional<QString> plain);
  QCoro::Task<void> SaveAudioAsync(QString suggested, QString source);
  QCoro::Task<bool> Ask(QString titleKey, QString messageKey, QString confirmKey);

  // The summary.
  void ShowSummary(const QString& facts, const QString& preset, const QString& language, const QString& markdown,
                   bool hasEdited);
  void ShowMarkdown(const QString& markdown);
  void AddSummaryItem(const QString& kind, const QString& text, const QString& prefix = {});
  void FillSummaryControls(const nlohmann::json& record);
  void AddSummaryEditControls(const nlohmann::json& record, QVariantList& buttons);
  static std::optional<QString> EditableMarkdown(const nlohmann::json& record);
  void ApplyEditorMode();
  void BuildEditorToolbar();
  void LeaveSummaryEdit();
  // Another entry is shown while a summary is edited: the edit is kept in its own meeting and ends.
  void EndEditOf(const QString& shownNext);
  void ScheduleSummaryDraft();
  // Calls the waiting draft off; `StoreWaitingDraft` stores it first, at once.
  void DropWaitingDraft();
  void StoreWaitingDraft();
  // Stores the edit; a failure is raised as `Trouble` and answers false.
  bool SaveSummaryDraft(const QString& id, const QString& markdown);
  void WatchSource(bool watching);
  void ApplyEdit(const SummaryMarkdownEditing::Edit& edit);
  QString Source() const;
  SummaryMarkdownEditing::Selection Where() const;
  QCoro::Task<void> InsertLinkAsync();

  Strings strings_;
  TranscriptStore transcripts_;
  WindowsClipboard clipboard_;
  MeetingStore meetings_;
  HistoryFilterStore filterStore_;
  HistoryFontStore fontStore_;
  MeetingSettingsStore meetingSettings_;
  ShownOnceStore shownOnce_;
  MeetingAudioPlayer player_;
  // The file the player was given, and whether it has loaded; empty while none is open.
  QString openedAudio_;
  // The meeting whose sound that file is.
  QString audioMeeting_;
  bool audioReady_ = false;
  // Before the window: the list that draws it goes first.
  HistoryLineRows lineRows_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;

  QString filter_;
  bool filterLoaded_ = false;
  double textSize_ = 13;
  QStringList listed_;
  std::optional<QString> selection_;
  // Counts the asks of what the right side shows: a read that comes back after a later ask is dropped.
  std::uint64_t sideAsked_ = 0;
  QString shownMeeting_;
  QString mode_ = QStringLiteral("both");
  // The entry shown has text but, in the translated mode, nothing to show.
  bool untranslatedShown_ = false;
  // Gives the copy buttons their texts back after a copy was confirmed or refused.
  QTimer copiedTimer_;

  QString tab_ = QStringLiteral("raw");
  bool tabChosen_ = false;
  std::unique_ptr<QTimer> clock_;
  std::vector<IndexedLine> lineIndex_;
  // A meeting's lines not shown yet, and what their labels are made of.
  struct LinesToShow {
    nlohmann::json Lines;
    std::size_t Next = 0;
    QString CoreMode;
    QString Target;
    QStringList Channels;
    std::optional<nlohmann::json> Names;
    bool AnySpeaker = false;
    QString Owner;
  };
  std::optional<LinesToShow> linesToShow_;
  // Tells a part asked for by an earlier showing of the lines from those of the current one.
  std::uint64_t linesShowing_ = 0;
  int highlighted_ = -1;
  QStringList speakerNames_;
  QString summaryPlainText_;

  QString summaryLanguage_;
  bool editing_ = false;
  QString editedMeeting_;
  bool sourceMode_ = false;
  std::optional<QString> editedAtStart_;
  // The draft waiting for its second: what it stores where, and how it is called off.
  struct WaitingDraft {
    std::shared_ptr<CancellationSource> Source;
    QString Id;
    QString Text;
  };
  std::optional<WaitingDraft> pendingDraft_;
  QMetaObject::Connection sourceWatch_;
  QStringList summaryTexts_;
  std::optional<nlohmann::json> controlsRecord_;

  SavePathChooser choosePath_;
  Question ask_;
  LinkAddressAsker askAddress_;
  RecordingMeeting recording_;
  bool closed_ = false;
  // The entry whose failed delete the window says; empty while none is said.
  QString deleteFailedFor_;
};
