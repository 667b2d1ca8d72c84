/*
 * Wraps a translation engine reached through a C bridge whose functions are looked up by name in a
 * native module. Opening checks the paths and obtains a handle; each translation passes UTF-8 to
 * the bridge, copies the answer into Qt strings and returns the bridge's memory to it. Calls in
 * progress are counted, and disposal first bars new ones, then waits for the count to reach zero
 * before it closes the handle.
 */
#include "Translation/Ct2Translator.h"

#include <QtCore/QFileInfo>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "Foundation/CoreBridge/TranslationRouteFailureAndChecks.h"
#include "Speech/DisposedError.h"
#include "Translation/EngineLibraries.h"
#include "Foundation/SystemFailureException.h"
#include "pelko_ct2.h"

namespace {

using EngineLibraries::Function;

// The bridge's text as a program string; the bridge's copy is freed at once.
QString Take(NativeModule& library, char* text) {
  // The bridge leaves the pointer null when it has no text to give; that becomes a null string and
  // nothing is freed.
  if (text == nullptr) return {};
  QString copy = QString::fromUtf8(text);
  Function<decltype(ct2b_free_string)>(library, "ct2b_free_string")(text);
  return copy;
}

QString OrUnexplained(const QString& error) {
  return error.isEmpty() ? QStringLiteral("движок не сказал почему") : error;
}

}  // namespace

bool Ct2Translator::Variant::operator==(const Variant& other) const {
  // NaN never equals itself, so without the second test two variants with the same text and a NaN
  // score would differ.
  const bool sameScore = Score == other.Score || (std::isnan(Score) && std::isnan(other.Score));
  return sameScore && Text.compare(other.Text, Qt::CaseSensitive) == 0;
}

// Counts one engine call for as long as it is in scope, which keeps Dispose from closing the
// handle under it.
class Ct2Translator::InFlight {
 public:
  explicit InFlight(Ct2Translator& owner) : owner_(owner) {
    if (owner_.disposed_) throw DisposedError("переводчик");
    ++owner_.inFlight_;
    // A Dispose between the first check and the count must see the call or be seen by it.
    if (owner_.disposed_) {
      // A constructor that throws gets no destructor call, so the count is taken back by hand;
      // otherwise Dispose would wait forever.
      --owner_.inFlight_;
      throw DisposedError("переводчик");
    }
  }
  ~InFlight() { --owner_.inFlight_; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  Ct2Translator& owner_;
};

std::shared_ptr<Ct2Translator> Ct2Translator::Open(const QString& modelDirectory, const QString& sourceSpm,
                                                   const QString& targetSpm, int threadsPerReplica, int replicas,
                                                   NativeModule* library) {
  if (modelDirectory.isEmpty()) throw std::invalid_argument("modelDirectory");
  // Missing files are caught before the engine is loaded, so the error can name the exact path.
  for (const QString& tokeniser : {sourceSpm, targetSpm}) {
    if (!QFileInfo(tokeniser).isFile()) {
      throw SystemFailureException::NotAvailable(QStringLiteral("нет словаря токенизатора «") + tokeniser +
                                                 QStringLiteral("»"));
    }
  }
  if (!QFileInfo(modelDirectory).isDir()) {
    throw SystemFailureException::NotAvailable(QStringLiteral("нет папки модели перевода «") + modelDirectory +
                                               QStringLiteral("»"));
  }
  NativeModule& bridge = library != nullptr ? *library : EngineLibraries::Ct2();
  // Paths cross as UTF-8, so folders under a home folder with other letters open as they are.
  char* error = nullptr;
  // The temporary byte arrays live until the end of this full expression, so their pointers stay
  // valid throughout the call. A replica count below 2, including 0 or a negative one, is passed
  // as 1.
  ct2b_handle* handle = Function<decltype(ct2b_open)>(bridge, "ct2b_open")(
      modelDirectory.toUtf8().constData(), sourceSpm.toUtf8().constData(), targetSpm.toUtf8().constData(),
      replicas < 2 ? 1 : replicas, threadsPerReplica, &error);
  // Taken before the handle is tested, so the bridge's error text is freed on either outcome.
  const QString reason = Take(bridge, error);
  if (handle == nullptr) {
    throw SystemFailureException::RefusedByEngine(QStringLiteral("словарь не открылся: "), OrUnexplained(reason));
  }
  return std::shared_ptr<Ct2Translator>(new Ct2Translator(bridge, handle));
}

Ct2Translator::Ct2Translator(NativeModule& library, ct2b_handle* handle) : library_(library), handle_(handle) {
  // Shared by all instances in the process, so the first one opened gets 1 and a later one never
  // repeats a number, even if it lands at the same address.
  static std::atomic<std::uint64_t> opened{0};
  identity_ = ++opened;
}

Ct2Translator::~Ct2Translator() { Dispose(); }

QString Ct2Translator::Translate(const QString& text, const std::optional<QString>& targetToken, int beamSize) {
  // Checked ahead of the empty text, so a disposed translator throws even when there is nothing to
  // translate.
  if (disposed_) throw DisposedError("переводчик");
  if (text.isEmpty()) return {};
  const InFlight counted(*this);
  // A named array keeps the token's bytes alive during the call. An absent token is passed as a
  // null pointer, while a present but empty one is passed as an empty string.
  const QByteArray token = targetToken.value_or(QString()).toUtf8();
  char* error = nullptr;
  char* result = Function<decltype(ct2b_translate)>(library_, "ct2b_translate")(
      handle_, text.toUtf8().constData(), beamSize, targetToken ? token.constData() : nullptr, &error);
  const QString reason = Take(library_, error);
  if (result == nullptr) {
    throw SystemFailureException::RefusedByEngine(QStringLiteral("перевод не вышел: "), OrUnexplained(reason));
  }
  const QString translated = Take(library_, result);
  // The core compares the source with the result; a non-empty answer is its reason for refusal,
  // and the translation is then thrown away with an exception.
  const QString refused = CoreBridge::TranslationPieceRefused(text, translated);
  if (!refused.isEmpty()) throw SystemFailureException::Refused(QStringLiteral("перевод: ") + refused);
  return translated;
}

QList<Ct2Translator::Variant> Ct2Translator::TranslateVariants(const QString& text,
                                                               const std::optional<QString>& targetToken, int count) {
  if (disposed_) throw DisposedError("переводчик");
  if (text.isEmpty()) return {};
  const InFlight counted(*this);
  const QByteArray token = targetToken.value_or(QString()).toUtf8();
  std::uint64_t found = 0;
  char* error = nullptr;
  ct2b_variant* variants = Function<decltype(ct2b_translate_n)>(library_, "ct2b_translate_n")(
      handle_, text.toUtf8().constData(), count, count, targetToken ? token.constData() : nullptr, &found, &error);
  const QString reason = Take(library_, error);
  // A null array is a failure, whereas a non-null one with a count of 0 gives an empty list.
  if (variants == nullptr) {
    throw SystemFailureException::RefusedByEngine(QString(), reason.isEmpty() ? QStringLiteral("нет вариантов перевода") : reason);
  }
  QList<Variant> result;
  result.reserve(static_cast<qsizetype>(found));
  for (std::uint64_t i = 0; i < found; ++i) {
    result.append({QString::fromUtf8(variants[i].text), variants[i].score});
  }
  // The array goes back in one call together with its count, after every text has been copied out
  // of it.
  Function<decltype(ct2b_free_variants)>(library_, "ct2b_free_variants")(variants, found);
  return result;
}

void Ct2Translator::Dispose() {
  // The exchange lets a single caller go on to close the handle; later calls, the destructor's
  // included, return at once.
  if (disposed_.exchange(true) || handle_ == nullptr) return;
  // Yields 20 times for calls about to finish, then sleeps 1 ms per round to spare the processor
  // during a long translation. A thread that is itself inside a counted call must not get here, as
  // its own count would never drop.
  for (int spins = 0; inFlight_ > 0; ++spins) {
    if (spins < 20) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  Function<decltype(ct2b_close)>(library_, "ct2b_close")(handle_);
  handle_ = nullptr;
}
