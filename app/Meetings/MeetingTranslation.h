#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "Foundation/Stores/MeetingStore.h"
#include "Translation/DictationTranslator.h"

// Translates the lines of a meeting being recorded into the subtitles' target language in the
// background and stores each translation on its line. Each look at the record queues only the
// lines whose text or target changed, the newest first; a result that became stale on its way is
// dropped. Update, the deliveries and `Failure` belong to the UI thread; the translations run on
// at most `workerLimit` pool workers, which keep the object alive until they end. What Update and
// the deliveries store goes to the record off the UI thread, one write after another in the
// order given, and Update clears all its changed lines in one write.
class MeetingTranslation : public std::enable_shared_from_this<MeetingTranslation> {
 public:
  struct Ticket {
    QString Id;
    QString Text;
    QString Target;
    QString From;
    std::int64_t LineGeneration = 0;
    std::int64_t TargetGeneration = 0;
    bool operator==(const Ticket&) const = default;
  };
  struct FailureRecord {
    QString From;
    QString Target;
    QString Message;
    bool operator==(const FailureRecord&) const = default;
  };
  // The translation, or "" with the failure text set.
  using Translate = std::function<QString(const QString& text, const QString& target, QString& failure)>;
  using Post = std::function<void(std::function<void()>)>;
  using Log = std::function<void(const QString&)>;

  static constexpr std::size_t MaximumPending = 6;

  // By default as many workers as the translation service allows a meeting.
  MeetingTranslation(MeetingStore store, QString meetingId, Translate translate, Post post, Log log,
                     std::int32_t workerLimit = DictationTranslator::MeetingTranslationThreads());

  // Waits for the writes; the destructor waits for them too.
  ~MeetingTranslation();

  void Update(const nlohmann::json& record, const QString& target);
  // Waits until every write handed over so far has reached the record.
  void WaitForWrites();
  // The last failure; none at start and once a later translation is stored.
  std::optional<FailureRecord> Failure;

 private:
  void Enqueue(Ticket ticket);
  std::optional<Ticket> TryTakeNewest();
  bool HasPending();
  void StartWorker();
  void Work();
  void Deliver(const Ticket& ticket, const QString& result);
  void Fail(const Ticket& ticket, const QString& message);
  // `written` is posted to the UI thread once the write landed.
  void Write(QMap<QString, std::pair<QString, QString>> translations, std::function<void()> written = {});

  MeetingStore store_;
  QString meetingId_;
  Translate translate_;
  Post post_;
  Log log_;
  std::int32_t workerLimit_;

  std::map<QString, Ticket> latest_;
  QString target_;
  std::int64_t targetGeneration_ = 0;
  // Raised by every failure, so a late stored translation clears only the failure it followed.
  std::int64_t failures_ = 0;

  std::mutex lock_;
  std::deque<Ticket> pending_;
  std::atomic<std::int32_t> running_{0};
  // One thread, holding no reference to this object.
  QThreadPool writes_;
};
