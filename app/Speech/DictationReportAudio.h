#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <stop_token>
#include <vector>

// The audio of one kept dictation as the attachment of a dictation report. The files live in a
// folder of the user's own ("Pelkovox-reports", mode 0700) that is emptied at the next start.
class DictationReportAudio {
 public:
  struct ReportAttachment {
    QByteArray Bytes;
    QString FileName;
    QString MediaType;
    bool operator==(const ReportAttachment&) const = default;
  };

  // Writes the samples as a 16 kHz WAV file.
  explicit DictationReportAudio(const std::vector<float>& samples);
  ~DictationReportAudio() { Dispose(); }
  DictationReportAudio(const DictationReportAudio&) = delete;
  DictationReportAudio& operator=(const DictationReportAudio&) = delete;

  // None when the core says the report goes without audio. A stop request raises
  // `std::runtime_error` ("cancelled").
  std::optional<ReportAttachment> Attachment(std::stop_token cancellation);
  void Dispose();
  const QString& Path() const { return path_; }

  // The folder: the per-user runtime folder, or the data folder when there is none.
  static QString Folder();
  static void CleanPreviousLaunch();
  static void Delete(const QString& path);

 private:
  QString path_;
};
