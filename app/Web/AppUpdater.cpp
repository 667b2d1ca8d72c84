/*
 * Drives an update from feed to running installer. CheckAsync guards RunCheckAsync, which fetches
 * the feed, has the core verify it and publishes the resulting phase and offer;
 * InstallPendingAsync takes that published offer, lets DownloadAsync fetch and check the file, and
 * then starts it. Phase, offer and message key change together in Publish under stateLock_, and
 * listeners are told through Changed. Two atomic flags keep a second check or a second install
 * from starting beside the first.
 */
#include "Web/AppUpdater.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>

#include <cmath>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/AccountAndNetwork.h"
#include "Foundation/Network/HttpRequestFailure.h"
#include "Foundation/Sha256.h"
#include "Foundation/SystemFailureException.h"
#include "Web/UpdateFeedKeys.h"
#include "Windows/LaunchAtLogin.h"
#include "Windows/MachineFacts.h"
#include "Windows/Win32/NativeMethods.h"
#include "Windows/Win32/Win32Constants.h"

namespace {

// "app-update.json" is read, changed and written whole: one writer at a time keeps both members.
std::mutex& SettingsLock() {
  // Shared by all updaters in the process rather than held by each, because separate objects may
  // still write the same file.
  static std::mutex lock;
  return lock;
}

QString FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw SystemFailureException::Refused(QStringLiteral("установщик не читается"));
  Sha256 digest;
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(1 << 16);
    // An empty read before the end of the file is a read error; without the throw the loop would
    // not end.
    if (chunk.isEmpty()) throw SystemFailureException::Refused(QStringLiteral("установщик не читается"));
    digest.Add(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  }
  return digest.Hex();
}

// A missing member or one of another type gives an empty string instead of an exception. For
// "sha256" that leads to a refusal in DownloadAsync.
std::string Text(const nlohmann::json& feed, const char* key) {
  const auto found = feed.find(key);
  return found != feed.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

AppUpdater::AppUpdater(Options options)
    : feed_(options.Feed ? std::move(*options.Feed) : UpdateCheckService()),
      settings_(options.Settings ? std::move(*options.Settings) : AppUpdateSettingsStore()),
      keys_(options.Keys ? std::move(options.Keys) : &UpdateFeedKeys::Keys),
      currentVersion_(options.CurrentVersion ? std::move(options.CurrentVersion) : [] { return MachineFacts::AppVersion(); }),
      clock_(options.Clock ? std::move(options.Clock) : [] { return QDateTime::currentDateTimeUtc(); }),
      updatesFolder_(options.UpdatesFolder.isEmpty() ? AppFolders::InRoot(QStringLiteral("updates"))
                                                     : std::move(options.UpdatesFolder)),
      http_(options.Http ? std::move(options.Http) : [] { return std::make_shared<PelkoHttp>(); }) {}

AppUpdater& AppUpdater::Shared() {
  static AppUpdater updater;
  return updater;
}

void AppUpdater::SetAutomaticallyChecks(bool on) {
  {
    std::lock_guard guard(SettingsLock());
    settings_.SetAutomaticallyChecks(on);
  }
  // Emitted after the lock is released: a directly connected slot that calls CheckDue would
  // otherwise lock the same non-recursive mutex again and hang.
  Q_EMIT Changed();
}

bool AppUpdater::CheckDue() const {
  std::optional<double> last;
  {
    std::lock_guard guard(SettingsLock());
    last = settings_.LastCheckAt();
  }
  // No recorded check counts as due. With a last check at 1000000, the time 1086399 is too early
  // and 1086400 is due.
  return !last || static_cast<double>(clock_().toSecsSinceEpoch()) - *last >= 86400;
}

UpdatePhase AppUpdater::Phase() const {
  std::lock_guard guard(stateLock_);
  return phase_;
}

QString AppUpdater::MessageKey() const {
  std::lock_guard guard(stateLock_);
  return messageKey_;
}

std::optional<UpdateOffer> AppUpdater::Offer() const {
  std::lock_guard guard(stateLock_);
  return offer_;
}

// The getters lock one at a time, so a Phase() followed by an Offer() can fall on either side of a
// Publish. The signal waits until the lock is free because slots call those getters.
void AppUpdater::Publish(UpdatePhase phase, std::optional<UpdateOffer> offer, QString messageKey) {
  {
    std::lock_guard guard(stateLock_);
    phase_ = phase;
    offer_ = std::move(offer);
    messageKey_ = std::move(messageKey);
  }
  Q_EMIT Changed();
}

QCoro::Task<> AppUpdater::CheckAsync(CancellationToken cancellation) {
  bool idle = false;
  // A caller that comes second returns at once; it neither waits for the running check nor
  // publishes anything.
  if (!checking_.compare_exchange_strong(idle, true)) co_return;
  // Frees the flag when the coroutine frame unwinds, so a check that throws does not block later
  // ones.
  struct Release {
    std::atomic<bool>& lock;
    ~Release() { lock = false; }
  } release{checking_};
  co_await RunCheckAsync(std::move(cancellation));
}

QCoro::Task<> AppUpdater::RunCheckAsync(CancellationToken cancellation) {
  // Drops the earlier offer too, so InstallPendingAsync answers false until the check has found
  // one again.
  Publish(UpdatePhase::Checking, std::nullopt, {});
  const QDateTime now = clock_();
  std::optional<nlohmann::json> feed;
  try {
    feed = co_await feed_.FetchFeedAsync(cancellation);
  } catch (const CoreRefusedException&) {
  }
  {
    std::lock_guard guard(SettingsLock());
    // Recorded for a refused fetch as well, so CheckDue stays false for a day after a failed
    // attempt. The time is the one taken before the fetch, which the verification below also uses.
    settings_.RecordCheck(static_cast<double>(now.toSecsSinceEpoch()));
  }
  if (!feed) {
    Publish(UpdatePhase::Failed, std::nullopt, FailedKey);
    co_return;
  }
  try {
    const CoreBridge::UpdateFeedVerdict verdict = CoreBridge::VerifyUpdateFeed(
        *feed, keys_(), currentVersion_(), now.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")));
    // The offer's fields are read from the feed only once the core has accepted it.
    if (verdict.Ok) {
      const auto size = feed->find("size");
      Publish(UpdatePhase::Available,
              UpdateOffer{verdict.Version, QString::fromStdString(Text(*feed, "address")),
                          QString::fromStdString(Text(*feed, "sha256")), QString::fromStdString(Text(*feed, "notes")),
                          size != feed->end() && size->is_number_integer() ? size->get<std::int64_t>() : 0},
              {});
    } else if (verdict.Reason == QLatin1String("notNewer")) {
      // The one refusal that is good news: the feed holds nothing newer. Other reasons count as a
      // failed check.
      Publish(UpdatePhase::UpToDate, std::nullopt, {});
    } else {
      Publish(UpdatePhase::Failed, std::nullopt, FailedKey);
    }
  } catch (const CoreRefusedException&) {
    Publish(UpdatePhase::Failed, std::nullopt, FailedKey);
  }
}

QString AppUpdater::FileNameFrom(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative()) return DefaultFileName;
  // The last segment as sent, decoded only afterwards: an encoded separator inside it is refused.
  const QString encoded = url.path(QUrl::FullyEncoded);
  // A path ending in "/dl/Setup%201.exe" gives "Setup 1.exe". "/dl/a%2Fb.exe" decodes to "a/b.exe"
  // and "/dl/" to nothing, and both fall back to the default name.
  const QString name = QUrl::fromPercentEncoding(encoded.mid(encoded.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
  // InstallPendingAsync joins this name to the updates folder, and a separator or ".." could lead
  // out of it.
  const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                     !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
  return plain ? name : DefaultFileName;
}

QCoro::Task<> AppUpdater::DownloadAsync(UpdateOffer offer, QString target, CancellationToken cancellation) {
  QDir().mkpath(QFileInfo(target).path());
  // The bytes gather under this name and take the target's name only after the digest has matched.
  const QString part = target + QStringLiteral(".part");
  try {
    const std::shared_ptr<PelkoHttp> http = http_();
    std::optional<HttpRequest> request = HttpRequest{"GET", QUrl(offer.Address), {}, {}};
    HttpResponse response = co_await http->SendAsync(QStringLiteral("model"), std::move(request), cancellation);
    const int status = response.StatusCode();
    if (status < 200 || status > 299) {
      throw SystemFailureException::Refused(QStringLiteral("раздача ответила %1 на запрос установщика").arg(status));
    }
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      throw SystemFailureException::Refused(QStringLiteral("установщик не записывается"));
    }
    QNetworkReply* reply = response.Reply();
    bool written = true;
    bool stalled = false;
    {
      // When this scope ends, the connections to context go with it; their lambdas refer to locals
      // such as the timer and the file.
      QObject context;
      const auto endReply = [target = QPointer(reply)] {
        if (target) QMetaObject::invokeMethod(target, [target] { if (target) target->abort(); });
      };
      // A download that stops moving is ended, so the update is offered again instead of
      // holding its button for the whole time-out.
      QTimer watch;
      watch.setSingleShot(true);
      watch.setInterval(StalledAfter);
      QObject::connect(&watch, &QTimer::timeout, &context, [&stalled, endReply] {
        stalled = true;
        endReply();
      });
      const auto copy = [&] {
        const QByteArray bytes = reply->readAll();
        // After one short write the remaining bytes are read but dropped, and the failure is
        // reported once the transfer has ended.
        if (written && file.write(bytes) != bytes.size()) written = false;
      };
      QObject::connect(reply, &QNetworkReply::readyRead, &context, [&watch, copy] {
        // Each arrival restarts the timer, so it measures silence, not total time: with a
        // 60-second limit, a piece every 50 seconds can go on for an hour.
        watch.start();
        copy();
      });
      const auto abort = cancellation.Register(endReply);
      watch.start();
      if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
      watch.stop();
      // Picks up what is still buffered, including the whole body of a reply that finished before
      // readyRead was connected.
      copy();
    }
    // Cancelling and stalling both abort the reply and leave an error on it, so they are tested
    // before reply->error() to keep the real cause.
    cancellation.ThrowIfCancellationRequested();
    if (stalled) throw HttpRequestFailure(QStringLiteral("установщик перестал приходить"), std::nullopt);
    if (reply->error() != QNetworkReply::NoError) throw HttpRequestFailure(reply->errorString(), std::nullopt);
    if (!written || !file.flush()) throw SystemFailureException::Refused(QStringLiteral("установщик не записался"));
    // Closed before the digest is taken and the file renamed, since Windows normally refuses to
    // rename a file that is still open.
    file.close();
    response.Dispose();
    http->Dispose();
    const QString digest = FileDigest(part);
    // An offer without a digest is refused, not let through. Case is ignored because hex digits
    // may be written either way.
    if (offer.Sha256.isEmpty() || digest.compare(offer.Sha256, Qt::CaseInsensitive) != 0) {
      throw SystemFailureException::Refused(
          QStringLiteral("скачался не тот файл: сумма %1, а подписана %2").arg(digest, offer.Sha256));
    }
    // QFile::rename does not overwrite, so an installer left from an earlier run has to go first.
    QFile::remove(target);
    if (!QFile::rename(part, target)) throw SystemFailureException::Refused(QStringLiteral("установщик не встал на место"));
  } catch (...) {
    // The QFile belongs to the try block and is closed by now, so Windows lets the partial file be
    // removed.
    QFile::remove(part);
    throw;
  }
}

void AppUpdater::StartInstaller(const QString& path) {
  const QString file = QDir::toNativeSeparators(path);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.lpVerb = u"open";
  // Points into `file`, which therefore has to stay alive and unchanged until the call below
  // returns.
  info.lpFile = reinterpret_cast<LPCWSTR>(file.utf16());
  info.lpParameters = reinterpret_cast<LPCWSTR>(InstallerArguments.utf16());
  info.nShow = SW_SHOWNORMAL;
  if (NativeMethods::ShellExecuteExW(&info) == 0) {
    throw SystemFailureException::RefusedByWindows(QStringLiteral("установщик не запустился"),
                                                   static_cast<std::int32_t>(NativeMethods::GetLastError()));
  }
}

QCoro::Task<bool> AppUpdater::InstallPendingAsync(CancellationToken cancellation) {
  // A copy, so a check that publishes meanwhile cannot change the address or digest of this
  // download.
  const std::optional<UpdateOffer> offer = Offer();
  if (!offer) co_return false;
  bool idle = false;
  if (!installing_.compare_exchange_strong(idle, true)) co_return false;
  struct Release {
    std::atomic<bool>& lock;
    ~Release() { lock = false; }
  } release{installing_};
  Publish(UpdatePhase::Installing, offer, {});
  const QString target = QDir(updatesFolder_).filePath(FileNameFrom(offer->Address));
  try {
    co_await DownloadAsync(*offer, target, std::move(cancellation));
    // Done before the launch, because a running installer may close this program at any moment.
    ApplicationRestart::Register();
    try {
      StartInstaller(target);
    } catch (...) {
      // A file that would not start is not kept. The rethrow reaches the handlers below, which
      // publish the failure.
      QFile::remove(target);
      throw;
    }
  } catch (const SystemFailureException&) {
    // The offer is published again with the failure, so the install can be retried without a new
    // check.
    Publish(UpdatePhase::Failed, offer, FailedKey);
    co_return false;
  } catch (const HttpRequestFailure&) {
    Publish(UpdatePhase::Failed, offer, FailedKey);
    co_return false;
  } catch (const OperationCanceledException&) {
    Publish(UpdatePhase::Failed, offer, FailedKey);
    co_return false;
  }
  Publish(UpdatePhase::InstallerStarted, offer, {});
  // Follows the publish, so a listener already sees the InstallerStarted phase.
  Q_EMIT InstallerLaunched();
  co_return true;
}
