/*
 * Carries a meeting's lines from the record to stored translations: Update stamps changed lines
 * with generations and queues them, pool workers take them and call the translator, and outcomes
 * return through `post_` to Deliver or Fail. The generations on a ticket let Deliver recognise a
 * result overtaken by a newer text or target. The mutex guards the pending queue and `running_` is
 * atomic, while `latest_`, the generation counters and `Failure` have no lock, so they must be
 * touched on the thread that `post_` delivers to.
 */
#include "Meetings/MeetingTranslation.h"

#include <QtConcurrent/QtConcurrentRun>

#include "Foundation/AppLog.h"

namespace {

using Json = nlohmann::json;

QString LineText(const Json& line, const char* key) {
  const auto found = line.find(key);
  return found != line.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

}  // namespace

MeetingTranslation::MeetingTranslation(MeetingStore store, QString meetingId, Translate translate, Post post, Log log,
                                       std::int32_t workerLimit)
    : store_(std::move(store)),
      meetingId_(std::move(meetingId)),
      translate_(std::move(translate)),
      post_(std::move(post)),
      log_(std::move(log)),
      workerLimit_(workerLimit) {
  // With a single thread the writes run in the order they were started, so a line's clearing write
  // cannot land after its translation.
  writes_.setMaxThreadCount(1);
}

MeetingTranslation::~MeetingTranslation() { writes_.waitForDone(); }

void MeetingTranslation::WaitForWrites() { writes_.waitForDone(); }

// The task copies what it needs instead of holding this object: if it dropped the last reference,
// the destructor would run on the pool's own thread and wait there for the task it is part of.
void MeetingTranslation::Write(QMap<QString, std::pair<QString, QString>> translations, std::function<void()> written) {
  writes_.start([store = store_, id = meetingId_, log = log_, post = post_, translations = std::move(translations),
                 written = std::move(written)] {
    try {
      store.SetLineTranslations(id, translations);
    } catch (const std::exception& failure) {
      log(QStringLiteral("перевод встречи не записался: ") + AppLog::Loggable(failure));
      // Returning here keeps `written` from being posted, so an earlier `Failure` is not cleared
      // by a translation that was never stored.
      return;
    }
    if (written) post(written);
  });
}

void MeetingTranslation::Update(const Json& record, const QString& target) {
  if (target != target_) {
    target_ = target;
    // Results still under way for the former target now fail Deliver's check, and lines already
    // seen count as changed below.
    ++targetGeneration_;
  }
  QMap<QString, std::pair<QString, QString>> cleared;
  const auto lines = record.is_object() ? record.find("lines") : record.end();
  if (record.is_object() && lines != record.end() && lines->is_array()) {
    for (const Json& line : *lines) {
      if (!line.is_object()) continue;
      const QString id = LineText(line, "id");
      const QString text = LineText(line, "originalText");
      if (id.isEmpty() || text.isEmpty()) continue;
      const auto last = latest_.find(id);
      if (last != latest_.end() && last->second.Text == text && last->second.TargetGeneration == targetGeneration_) continue;
      // The line generation grows with each change: a new line gets 1, its edited text gets 2, and
      // a late result for 1 is then dropped.
      const Ticket ticket{id, text, target_, LineText(line, "originalLanguage"),
                          (last != latest_.end() ? last->second.LineGeneration : 0) + 1, targetGeneration_};
      latest_.insert_or_assign(id, ticket);
      // Cleared before any new translation arrives, so that no stale one stays in sight.
      cleared.insert(id, {QString(), QString()});
      // With an empty target the old translations are cleared and nothing is queued.
      if (!target_.isEmpty()) Enqueue(ticket);
    }
  }
  if (!cleared.isEmpty()) Write(std::move(cleared));
  StartWorker();
}

void MeetingTranslation::Enqueue(Ticket ticket) {
  const std::lock_guard guard(lock_);
  // A seventh waiting ticket pushes out the oldest. Its line is not queued again until the text or
  // target changes, because `latest_` already holds it.
  pending_.push_back(std::move(ticket));
  while (pending_.size() > MaximumPending) pending_.pop_front();
}

std::optional<MeetingTranslation::Ticket> MeetingTranslation::TryTakeNewest() {
  const std::lock_guard guard(lock_);
  if (pending_.empty()) return std::nullopt;
  Ticket newest = std::move(pending_.back());
  pending_.pop_back();
  return newest;
}

bool MeetingTranslation::HasPending() {
  const std::lock_guard guard(lock_);
  return !pending_.empty();
}

void MeetingTranslation::StartWorker() {
  if (!HasPending()) return;
  std::int32_t running = running_.load();
  while (running < workerLimit_) {
    // A failed exchange reloads `running`, so the limit is tested again before the next try. One
    // call starts at most one worker.
    if (running_.compare_exchange_weak(running, running + 1)) {
      (void)QtConcurrent::run([self = shared_from_this()] { self->Work(); });
      return;
    }
  }
}

void MeetingTranslation::Work() {
  while (std::optional<Ticket> ticket = TryTakeNewest()) {
    try {
      QString failure;
      const QString result = translate_(ticket->Text, ticket->Target, failure);
      const std::shared_ptr<MeetingTranslation> self = shared_from_this();
      if (failure.isEmpty() && !result.isEmpty()) {
        post_([self, ticket = *ticket, result] { self->Deliver(ticket, result); });
      } else {
        const QString message = failure.isEmpty() ? QStringLiteral("пустой ответ") : failure;
        post_([self, ticket = *ticket, message] { self->Fail(ticket, message); });
      }
    } catch (const std::exception& failure) {
      // An exception ends this ticket only; the loop moves on to the next one.
      const QString message = QString::fromUtf8(failure.what());
      log_(QStringLiteral("перевод встречи: ") + AppLog::Loggable(failure));
      post_([self = shared_from_this(), ticket = *ticket, message] { self->Fail(ticket, message); });
    }
  }
  // The slot is freed before StartWorker looks again; with a limit of 1 the reverse order would
  // find none free.
  running_.fetch_sub(1);
  // A ticket queued while this worker was leaving is not left behind.
  StartWorker();
}

void MeetingTranslation::Deliver(const Ticket& ticket, const QString& result) {
  if (ticket.TargetGeneration != targetGeneration_) return;
  const auto latest = latest_.find(ticket.Id);
  if (latest == latest_.end() || latest->second.LineGeneration != ticket.LineGeneration) return;
  // The failure goes once the translation is stored, unless a newer failure came meanwhile.
  Write({{ticket.Id, {result, ticket.Target}}}, [self = weak_from_this(), failures = failures_] {
    // If `failures_` was 2 at delivery and is 3 now, a newer failure has arrived and stays
    // visible.
    const std::shared_ptr<MeetingTranslation> translation = self.lock();
    if (translation && translation->failures_ == failures) translation->Failure.reset();
  });
}

void MeetingTranslation::Fail(const Ticket& ticket, const QString& message) {
  Failure = FailureRecord{ticket.From, ticket.Target, message};
  ++failures_;
}
