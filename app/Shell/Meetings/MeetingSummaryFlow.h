#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Foundation/SharedStrings.h"
#include "Meetings/MeetingSummary.h"

class LanguageModel;
class SummaryConfirmationWindow;
class SummaryProgressWindow;

// After a meeting, or when the history asks for it: the question whether to summarise it with its
// ten-second countdown, naming the speakers from it, the summary itself on a pool task with its
// progress window, and storing the result in the meeting record and the history. The last choices
// of preset, detail and language are remembered in "meetings.json". UI thread only.
class MeetingSummaryFlow : public QObject {
  Q_OBJECT

 public:
  static constexpr int CountdownSeconds = 10;

  struct Wiring {
    MeetingStore Store;
    MeetingSettingsStore Settings;
    // None: the route refuses for want of a model, and no question is asked.
    std::shared_ptr<LanguageModel> Model;
    // The folder of the installed local language models.
    QString IntelligenceModels;
    // The speaker-embedding model; empty: the one its installer puts in place.
    QString SpeakerModelFile;
    std::function<void(const QString& title, const QString& text)> Notify;
    std::function<void(const QString& id, const QString& part)> OpenHistory;
    // Places the open history window beside a screen rectangle.
    std::function<void(const QRect& beside)> PlaceHistoryBeside;
    // Writes one summary on its pool task in place of the local model: the facts as a JSON array
    // text, or "" with the run's refusal set. None: the run asks the model.
    std::function<QString(MeetingSummary& run, const MeetingSummary::Progress& progress)> Summarize;
  };

  MeetingSummaryFlow(const SharedStrings& strings, Wiring wiring);
  ~MeetingSummaryFlow() override;

  void AskAboutSummary(const QString& text, std::int32_t seconds, const QString& id);
  void TickConfirmation();
  QCoro::Task<> NameSpeakersFromConfirmation(QString id);
  QCoro::Task<> SummarizeMeeting(QString text, std::int32_t seconds, QString detail, QString id, QString language,
                                 QString preset, QString mode);
  void SummarizeRecord(const QString& id, const QString& language);
  QList<MeetingTranscriptLine> TranscriptLines(const QString& id, const QString& text, std::int32_t seconds) const;
  QMap<std::int32_t, QString> SpeakerNamesFor(const QString& id) const;
  QString LastSummaryPreset(const QString& fallback) const;
  QString LastSummaryChoice(const char* key, const QString& fallback) const;
  QString LastSummaryLanguage() const;
  void RememberSummaryChoice(const QString& preset, const QString& detail, const QString& language) const;
  void ShowSummaryProgress();
  // The history entry a meeting's channel text went to ("" for a meeting without a record), which
  // that meeting's summary is attached to.
  void KeepHistoryEntry(const QString& meeting, const QString& entry);
  // The core's summary language for the interface language, or the interface language itself.
  QString InterfaceSummaryLanguage() const;
  // True when the text is a JSON array with at least one element; an empty text counts as "null".
  static bool Facts(const QString& text);

  // The local language model the summaries run on (none without one) and the folder of its models.
  const std::shared_ptr<LanguageModel>& Model() const { return wiring_.Model; }
  const QString& IntelligenceModels() const { return wiring_.IntelligenceModels; }
  SummaryConfirmationWindow* Confirmation() const { return confirmation_.get(); }
  SummaryProgressWindow* Progress() const { return progress_.get(); }
  std::int32_t ConfirmationSeconds() const { return confirmationSeconds_; }
  const QString& LastSummary() const { return lastSummary_; }
  const QString& LastRefusal() const { return lastRefusal_; }
  // The record id of the meeting whose summary the tray announced last; empty before one was.
  const QString& LastSummarizedMeeting() const { return lastSummarizedMeeting_; }

 Q_SIGNALS:
  // A summary run ended, stored or failed.
  void Summarized(const QString& id, bool succeeded);

 private:
  struct Retry {
    QString Text;
    QString Detail;
    QString Id;
    QString Language;
    std::int32_t Seconds = 0;
  };
  struct Rendered {
    QString Markdown;
    QString PlainText;
  };

  Rendered Drawn(const QString& id, const QString& facts, const QString& preset, const QString& language,
                 const MeetingSummary& summarizer) const;
  void Expect(const QString& preset);
  // A written summary the meeting's record did not take: the failure's safe form, and whether its
  // text went to the clipboard instead.
  struct Unstored {
    QString Reason;
    bool OnClipboard = false;
  };
  std::optional<Unstored> Store(const QString& id, const QString& result, const QString& preset, const QString& language,
                                const MeetingSummary& summarizer);
  nlohmann::json Settings() const;

  SharedStrings strings_;
  Wiring wiring_;
  std::unique_ptr<SummaryConfirmationWindow> confirmation_;
  std::unique_ptr<SummaryProgressWindow> progress_;
  std::int32_t confirmationSeconds_ = CountdownSeconds;
  QString lastSummary_;
  QString lastSummarizedMeeting_;
  QString lastRefusal_;
  Retry retry_;
  // By meeting record id; only meetings of this run of the program have one.
  QMap<QString, QString> historyEntries_;
};
