#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"
#include "Speech/DictationReportAudio.h"
#include "Speech/LastDictationKeeper.h"
#include "Web/BugReportSender.h"
#include "Windows/MeetingAudioPlayer.h"

class QQuickItem;
class QQuickWindow;

// The report on one recent dictation: it pages through the kept dictations (newest first), shows
// what was recognised and translated beside editable expected copies, plays the dictation's audio
// and sends one report per dictation with that audio attached. UI thread; the audio is prepared
// on the pool.
class DictationReportForm : public QObject {
  Q_OBJECT
 public:
  using Dictations = std::function<std::vector<LastDictation>()>;
  using ReportFunction = std::function<QCoro::Task<BugReportSender::Result>(
      QString json, std::optional<BugReportSender::Attachment> audio, CancellationToken)>;

  DictationReportForm(Strings strings, QQuickItem* surface, Dictations dictations, ReportFunction report, bool consent,
                      std::function<void(const QString& section, const QString& key)> goToSetting);
  ~DictationReportForm() override;

  // The program's components (models and engines) as a JSON array, for the report.
  std::function<QString()> Components;

  void SetConsent(bool allowed);
  QCoro::Task<void> SelectAsync(int index);
  QCoro::Task<void> SendAsync();
  void Play();

  bool Busy() const { return busy_ != nullptr; }
  int Index() const { return index_; }
  // The prepared audio file of the shown dictation, empty without one.
  QString AudioPath() const;

 Q_SIGNALS:
  void Sent(const QUuid& id);

 private Q_SLOTS:
  void OnPrevious();
  void OnNext();
  void OnPlay();
  void OnSend();
  void OnConsent();

 private:
  QString Text(const char* key) const;
  void SetStatus(const QString& status);
  void UpdateButtons();
  void ShowPlaying();
  void ReleaseAudio();
  void ClearFields();
  QString Field(const char* name) const;
  void SetField(const char* name, const QString& text);

  Strings strings_;
  QQuickItem* surface_;
  Dictations dictations_;
  ReportFunction report_;
  std::function<void(const QString&, const QString&)> goToSetting_;
  bool consent_ = false;
  std::vector<LastDictation> kept_;
  int index_ = 0;
  QSet<QUuid> sent_;
  std::shared_ptr<CancellationSource> busy_;
  std::shared_ptr<DictationReportAudio> audio_;
  std::optional<BugReportSender::Attachment> attachment_;
  MeetingAudioPlayer player_;
  bool playerOpen_ = false;
  // Looks at the player while it plays, so the button reads "Play" again once the sound ends.
  QTimer playing_;
};

// The plain window holding the dictation report form.
class DictationReportWindow : public QObject {
  Q_OBJECT
 public:
  DictationReportWindow(Strings strings, DictationReportForm::Dictations dictations,
                        DictationReportForm::ReportFunction report, bool consent,
                        std::function<void(const QString& section, const QString& key)> goToSetting);
  ~DictationReportWindow() override;

  void Show();
  void BringForward();
  void Close();

  DictationReportForm& Form() const { return *form_; }
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }

 Q_SIGNALS:
  void Closed();

 private:
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::unique_ptr<DictationReportForm> form_;
  bool closed_ = false;
};
