#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtGui/QColor>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Foundation/CoreBridge.h"
#include "Foundation/Strings.h"
#include "Meetings/MeetingChannels.h"
#include "Subtitles/SubtitleTranslationStatus.h"
#include "Subtitles/Windows/SubtitleRows.h"

class QQuickItem;
class QQuickWindow;

// The live subtitles window: a borderless, always-on-top, see-through panel showing the heard
// sound phrase by phrase with a translation under each. It decides nothing: it is fed the core's
// subtitle model and its look, and reports what the user does through its events. UI thread only.
class SubtitlesWindow : public QObject, public MeetingStatusView {
  Q_OBJECT

 public:
  static constexpr int Width = 720;
  static constexpr int Height = 420;
  static constexpr int MinimumWidth = 420;
  static constexpr int MinimumHeight = 180;

  explicit SubtitlesWindow(const Strings& strings, QObject* parent = nullptr);
  ~SubtitlesWindow() override;

  // A named element ("Source", "Lines", "Notice", "Copy", …); none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  QQuickWindow& Window() { return *window_; }

  // The live subtitle model's JSON text. A line the core refuses to cut into pieces fails the call,
  // and no rows are shown then.
  void Show(const QString& model);
  void ShowSource(const std::optional<QString>& name);
  void ShowTranslationStatus(const SubtitleTranslationStatus& status);
  // Sets the record-all toggle without raising RecordAllChanged.
  void ShowRecordAll(bool on);
  // Used by the next Show; the rows shown stay as they are.
  void ShowLook(double originalSize, double translationSize, double backgroundOpacity, const QString& languageMode,
                const QString& translationTarget, const CoreBridge::Json& originalFont,
                const CoreBridge::Json& translationFont);
  // In a meeting the row with the recording dot and the badge shows, and stop ends the meeting.
  void ApplyMeetingMode(bool meeting);
  // Whom the meeting is with, in the meeting row.
  void ShowMeetingBadge(const QString& text);
  // The stored meeting's lines in time order, each after its channel's label, and the
  // participants' words heard but not yet written as a last row.
  void ShowMeeting(const CoreBridge::Json& meeting, const QString& ownerName, const QString& liveText);
  void ShowMeetingStatus(bool recording, std::int32_t seconds, bool listening, bool overloaded) override;
  int LineCount() const;
  int TranslatedCount() const;
  // How many line translations reached the window since it opened.
  int TranslationsReceived() const;
  // The answer to CopyAsked: the copy button confirms the copy, or says that the clipboard did not
  // take the text, for a moment.
  void ConfirmCopy(bool copied);
  void Close();

 Q_SIGNALS:
  // Answered at once with ConfirmCopy.
  void CopyAsked(const QString& text);
  void MinimizeAsked();
  void LookupAsked();
  void StopAsked();
  void RecordAllChanged(bool on);
  void SettingsAsked(QQuickItem* anchor);
  void SourceAsked(QQuickItem* anchor);
  void DownloadTranslationAsked();
  void Closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnCopy();
  void OnRecord(bool on);
  void OnGear();
  void OnSource();
  void OnMove();
  void OnResize();

 private:
  struct Look {
    QString Family;
    QColor Colour;
  };
  static Look LookOf(const CoreBridge::Json& font, const QColor& fallback);
  QVariantList Rows(const CoreBridge::Json& lines);
  QVariantList Pieces(const CoreBridge::Json& line) const;
  void ShowRows(const QVariantList& rows);
  void ClearRows();
  QString Text(const char* key) const;
  // "copy", "copied" or "copyFailed".
  void ShowCopyGlyph(const QString& state);

  Strings strings_;
  SubtitleRows rows_;
  // Each line of the last model shown with its pieces, so that unchanged lines are not cut into
  // pieces again; emptied when the look changes.
  std::vector<std::pair<CoreBridge::Json, QVariantList>> linePieces_;
  // The same for a meeting: each line shown with its row (none for a line that shows nothing), and
  // what the labels were made of.
  std::vector<std::pair<CoreBridge::Json, QVariant>> meetingRows_;
  QString meetingLabels_;
  int translationsReceived_ = 0;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  QString mode_ = QStringLiteral("both");
  QString target_ = QStringLiteral("en");
  bool recordEcho_ = false;
  bool closed_ = false;
};
