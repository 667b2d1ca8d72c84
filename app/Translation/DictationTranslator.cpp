/*
 * Answers translation calls by choosing a route of one or two open models, cutting the text into
 * sentence groups and running each group through the route's models in turn. The route uses either
 * the built-in model or a plan made over the installed ones, and an opened model stays in a shared
 * table for later calls. System and library-load failures during translation become an outcome or
 * an empty list, and the health service is told how a routed translation ended. The mutex guards
 * the table and the built-in failure flag; closing a model, which waits for calls in flight,
 * happens outside it.
 */
#include "Translation/DictationTranslator.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QThread>

#include <algorithm>
#include <exception>
#include <tuple>
#include <vector>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/StyleAndPrompt.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"
#include "Translation/ServiceHealth.h"
#include "Translation/TranslationModelDownload.h"
#include "Foundation/SystemFailureException.h"

namespace {

const QString kService = QStringLiteral("translation");

// Only the last character counts: "Done." and "Done…" are finished, while "Done" and a sentence
// ending in a closing quote are not.
bool Finished(const QString& sentence) {
  static const QList<QChar> marks = {QLatin1Char('.'), QLatin1Char('!'), QLatin1Char('?'), QChar(0x2026)};
  return !sentence.isEmpty() && marks.contains(sentence.back());
}

}  // namespace

const QString DictationTranslator::BuiltInId = QStringLiteral("tc-big/zle-en@1");
const QStringList DictationTranslator::BuiltInSources = {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("be")};

int DictationTranslator::EngineThreads() {
  static const int threads = QThread::idealThreadCount() >= 4 ? 2 : 1;
  return threads;
}

int DictationTranslator::MeetingTranslationThreads() {
  static const int threads = QThread::idealThreadCount() >= 8 ? 2 : 1;
  return threads;
}

DictationTranslator::Folders DictationTranslator::Folders::Default() {
  return {ProgramFolder(), AppFolders::get_TranslationModels()};
}

// The sentence pool is sized once here, so the `parallelism` passed to `BySentences` only chooses
// between the pool and a plain loop. A null `health` means the shared instance.
DictationTranslator::DictationTranslator(Folders folders, ServiceHealth* health)
    : folders_(std::move(folders)), health_(health != nullptr ? *health : ServiceHealth::Instance()) {
  sentences_.setMaxThreadCount(EngineThreads());
  warmUp_.setMaxThreadCount(1);
}

// The warm-up must end first: its task uses this object, and if it ran after `Dispose` it could
// open a model that nobody closes.
DictationTranslator::~DictationTranslator() {
  warmUp_.waitForDone();
  Dispose();
}

// The program's folder wins when both places hold the model. Only the folder's existence is
// checked, so opening can still fail later.
std::optional<QString> DictationTranslator::Place(const Folders& folders) {
  for (const QString& place : {folders.Program + QStringLiteral("/models/tc-big/zle-en@1"),
                               folders.TranslationModels + QStringLiteral("/tc-big/zle-en@1")}) {
    if (QDir(place).exists()) return place;
  }
  return std::nullopt;
}

// The built-in model comes first, with one route to English per built-in source. Downloaded models
// follow, and those without an installed route are left out, so every listed model can serve some
// direction.
QList<CoreBridge::CatalogModel> DictationTranslator::InstalledModels(const Folders& folders) {
  QList<CoreBridge::CatalogModel> models;
  if (Place(folders)) {
    CoreBridge::CatalogModel builtIn{BuiltInId, 0, {}};
    for (const QString& source : BuiltInSources) builtIn.Routes.append({source, QStringLiteral("en")});
    models.append(builtIn);
  }
  for (const QString& id : AppFolders::InstalledTranslationModels(folders.TranslationModels)) {
    // `Place` also looks in the downloads folder, so without this skip the built-in model could be
    // listed twice.
    if (id == BuiltInId) continue;
    CoreBridge::CatalogModel model{id, 0, {}};
    for (const auto& route : TranslationModelDownload::InstalledRoutes(id, folders.TranslationModels)) {
      model.Routes.append({route.From, route.To});
    }
    if (!model.Routes.isEmpty()) models.append(model);
  }
  return models;
}

QStringList DictationTranslator::AvailableTargets(const Folders& folders) {
  QStringList targets;
  for (const auto& model : InstalledModels(folders)) {
    for (const auto& route : model.Routes) {
      if (!targets.contains(route.To)) targets.append(route.To);
    }
  }
  return targets;
}

// `outcome` is reset first, so a caller may reuse one object across calls. Empty text returns at
// once, before the health service is asked.
QString DictationTranslator::Translate(const QString& text, const QString& target, const QStringList& sources,
                                       Outcome& outcome, bool parallel) {
  outcome = {};
  if (text.isEmpty()) return text;
  const auto permission = health_.Begin(kService);
  if (permission.IsPaused()) {
    outcome = {QStringLiteral("перевод приостановлен до ") + ServiceHealth::UntilText(permission), QStringLiteral("failed")};
    return text;
  }
  // `For` writes to the message only when a plan or a model was refused. An empty message with no
  // route therefore means that nothing serves this direction, which is how the two reasons are
  // told apart.
  const auto route = For(target, sources, outcome.Message);
  if (!route) {
    outcome.Reason = outcome.Message.isEmpty() ? QStringLiteral("noDirectRoute") : QStringLiteral("failed");
    return text;
  }
  try {
    const auto translate = [&route](const QString& piece) { return Through(*route, piece); };
    const QString translated = BySentences(text, translate, KeyOf(*route), parallel ? EngineThreads() : 1);
    health_.Record(kService, QStringLiteral("ok"), target);
    return translated;
  } catch (const SystemFailureException& failure) {
    outcome = {failure.Reason(), QStringLiteral("failed")};
  } catch (const NativeLoadError& failure) {
    outcome = {QString::fromUtf8(failure.what()), QStringLiteral("failed")};
  }
  // Both catch branches fall through to here, so a failure is recorded once and the caller gets
  // the whole original text, never a partly translated one.
  health_.Record(kService, QStringLiteral("refused"), target);
  return text;
}

// Tries the sources in order and returns the first route that can be planned. Once a plan exists,
// a model that does not open ends the search instead of moving on to the next source, and
// `message` then holds the cause.
std::optional<DictationTranslator::Route> DictationTranslator::For(const QString& target, const QStringList& sources,
                                                                   QString& message) {
  const bool builtInSource = sources.isEmpty() || std::any_of(sources.begin(), sources.end(), [](const QString& source) {
                               return BuiltInSources.contains(source);
                             });
  // One matching source is enough: for sources "de" and "ru" with target "en", an installed
  // built-in model is taken without planning. An empty target also means the built-in model, even
  // when its folder is absent; opening it then reports the failure.
  if (target.isEmpty() || (target == QStringLiteral("en") && Place(folders_) && builtInSource)) {
    const auto leg = OpenLeg(BuiltInId, {}, QStringLiteral("en"), message);
    if (!leg) return std::nullopt;
    return Route{*leg};
  }
  const auto installed = InstalledModels(folders_);
  if (installed.isEmpty()) return std::nullopt;
  QStringList candidates = sources;
  // With no source given, each language that some installed model translates from becomes a
  // candidate, once, in catalogue order.
  if (candidates.isEmpty()) {
    for (const auto& model : installed) {
      for (const auto& route : model.Routes) {
        if (!candidates.contains(route.From)) candidates.append(route.From);
      }
    }
  }
  QStringList ids;
  for (const auto& model : installed) ids.append(model.Id);
  const QString bridge = QStringLiteral("en");
  for (const QString& source : candidates) {
    if (source == target) continue;
    CoreBridge::TranslationRoutePlanRecord plan;
    try {
      plan = CoreBridge::TranslationRoutePlan(source, target, bridge, installed, ids);
    } catch (const CoreRefusedException& refusal) {
      message = QString::fromUtf8(refusal.what());
      return std::nullopt;
    }
    QList<std::tuple<QString, QString, QString>> legs;
    // From "fr" to "de", a direct plan gives one leg, fr to de; a pivot plan gives two, fr to en
    // and en to de. The size checks keep the indexing within the plan's list, and any other plan
    // moves on to the next source.
    if (plan.Kind == QStringLiteral("direct") && !plan.Models.isEmpty()) {
      legs = {{plan.Models[0], source, target}};
    } else if (plan.Kind == QStringLiteral("pivot") && plan.Models.size() >= 2) {
      legs = {{plan.Models[0], source, bridge}, {plan.Models[1], bridge, target}};
    } else {
      continue;
    }
    Route route;
    for (const auto& [id, from, to] : legs) {
      const auto leg = OpenLeg(id, from, to, message);
      if (!leg) return std::nullopt;
      route.append(*leg);
    }
    return route;
  }
  return std::nullopt;
}

// Turns the two expected kinds of failure into `message` and an empty result; other exceptions
// pass through. The target token comes from the installed route with exactly this source and
// target, and stays unset when none matches.
std::optional<DictationTranslator::Leg> DictationTranslator::OpenLeg(const QString& id, const QString& source,
                                                                    const QString& target, QString& message) {
  try {
    if (id == BuiltInId) return Leg{OpenBuiltIn(), std::nullopt};
    std::optional<QString> token;
    for (const auto& route : TranslationModelDownload::InstalledRoutes(id, folders_.TranslationModels)) {
      if (route.From == source && route.To == target) {
        token = route.TargetToken;
        break;
      }
    }
    // Held while the model opens, so two callers asking for the same model cannot open it twice.
    // Others who need the table wait meanwhile.
    const std::lock_guard guard(lock_);
    auto& translator = open_[id];
    if (!translator) {
      const QString folder = folders_.TranslationModels + QLatin1Char('/') + id;
      try {
        translator = Ct2Translator::Open(folder, folder + QStringLiteral("/source.spm"),
                                         folder + QStringLiteral("/target.spm"), EngineThreads(), 1);
      } catch (...) {
        // `open_[id]` has already inserted a null entry. It must go, because `Dispose` calls
        // through every pointer in the table; removing it also lets the next call try again.
        open_.remove(id);
        throw;
      }
    }
    return Leg{translator, token};
  } catch (const SystemFailureException& failure) {
    message = failure.Reason();
  } catch (const NativeLoadError& failure) {
    message = QString::fromUtf8(failure.what());
  }
  return std::nullopt;
}

// A missing folder or a system failure is remembered, and later calls are refused without touching
// the disk for the life of this object. A `NativeLoadError` does not set the flag, so the next
// call tries again.
std::shared_ptr<Ct2Translator> DictationTranslator::OpenBuiltIn() {
  const std::lock_guard guard(lock_);
  if (builtIn_) return builtIn_;
  if (builtInFailed_) throw SystemFailureException::Refused(QStringLiteral("словарь перевода не открылся"));
  const auto place = Place(folders_);
  if (!place) {
    builtInFailed_ = true;
    throw SystemFailureException::NotAvailable(QStringLiteral("словаря перевода нет на диске"));
  }
  try {
    builtIn_ = Ct2Translator::Open(*place, *place + QStringLiteral("/source.spm"), *place + QStringLiteral("/target.spm"),
                                   EngineThreads(), 1);
  } catch (const SystemFailureException&) {
    builtInFailed_ = true;
    throw;
  }
  return builtIn_;
}

QString DictationTranslator::Through(const Route& route, const QString& text) {
  QString piece = text;
  // Each leg's output is the next leg's input, so the legs must stay in route order.
  for (const Leg& leg : route) piece = leg.Translator->Translate(piece, leg.TargetToken, 4);
  return piece;
}

// Names the route by its translators' identities and target tokens: legs with identities 3 and 7,
// the second with token "x", give "3:|7:x". A reopened model has a new identity, so sentences
// remembered from the earlier one are not matched.
QString DictationTranslator::KeyOf(const Route& route) {
  QStringList parts;
  for (const Leg& leg : route) {
    parts.append(QString::number(leg.Translator->Identity()) + QLatin1Char(':') + leg.TargetToken.value_or(QString()));
  }
  return parts.join(QLatin1Char('|'));
}

// Translates group by group and joins the results against the original groups. When the split is
// refused or gives fewer than two groups, the whole text goes to `translate` untrimmed and the
// memory is not used.
QString DictationTranslator::BySentences(const QString& text, const std::function<QString(const QString&)>& translate,
                                         const QString& routeKey, int parallelism) {
  QStringList groups;
  try {
    groups = CoreBridge::StyleGroups(text, 1);
  } catch (const CoreRefusedException&) {
    groups = {text};
  }
  if (groups.size() < 2) return translate(text);
  // Each group writes only its own slot, so parallel groups share nothing but the memory.
  std::vector<QString> results(static_cast<std::size_t>(groups.size()));
  // Exceptions are kept per slot and rethrown on the calling thread. Qt Concurrent carries only
  // `QException` types across threads unchanged, so the typed catches in `Translate` would
  // otherwise miss those thrown in the pool.
  std::vector<std::exception_ptr> failures(results.size());
  const QStringList& parts = groups;
  const auto one = [&](qsizetype i) {
    const auto slot = static_cast<std::size_t>(i);
    try {
      const QString sentence = parts.at(i).trimmed();
      if (sentence.isEmpty()) return;
      // A group with another after it counts as finished whatever its ending. Of three groups, 0
      // and 1 are finished, and 2 only if it ends in a closing mark; an unfinished tail may be
      // read from the memory but is not stored.
      const bool finished = i + 1 < groups.size() || Finished(sentence);
      if (const auto remembered = memory_.Take(routeKey, sentence)) {
        results[slot] = *remembered;
        return;
      }
      const QString translated = translate(sentence);
      results[slot] = finished ? memory_.Keep(routeKey, sentence, translated) : translated;
    } catch (...) {
      failures[slot] = std::current_exception();
    }
  };
  QList<qsizetype> indices;
  for (qsizetype i = 0; i < groups.size(); ++i) indices.append(i);
  if (parallelism > 1) {
    // Blocks until all groups are done, which the lambda needs because it refers to locals of this
    // call.
    QtConcurrent::blockingMap(&sentences_, indices, one);
  } else {
    for (qsizetype i : indices) {
      one(i);
      if (failures[static_cast<std::size_t>(i)]) break;
    }
  }
  // The first failure in text order is the one reported, whichever thread failed first.
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  return CoreBridge::StyleGroupsJoin(groups, QStringList(results.begin(), results.end()));
}

QList<Ct2Translator::Variant> DictationTranslator::TranslateVariants(const QString& text, const QString& source,
                                                                     const QString& target) {
  if (text.isEmpty()) return {};
  QString message;
  const auto route = For(target, {source}, message);
  // A chain is turned down because its first model's variants would be in the bridge language, not
  // the target.
  if (!route || route->size() != 1) return {};
  try {
    return route->first().Translator->TranslateVariants(text, route->first().TargetToken, 8);
  } catch (const SystemFailureException&) {
    AppLog::Note(QStringLiteral("варианты перевода недоступны: SystemFailureException"));
  } catch (const NativeLoadError&) {
    AppLog::Note(QStringLiteral("варианты перевода недоступны: NativeLoadError"));
  }
  return {};
}

// On a normal return, result `i` belongs to text `i`: a text that fails both ways still adds an
// empty list. Cancellation is checked before each text and drops the lists already made.
QList<QList<Ct2Translator::Variant>> DictationTranslator::TranslateVariantsBatch(const QStringList& texts,
                                                                                 const QString& source,
                                                                                 const QString& target,
                                                                                 const std::function<bool()>& cancelled) {
  QList<QList<Ct2Translator::Variant>> result;
  for (const QString& text : texts) {
    if (cancelled && cancelled()) return {};
    auto variants = TranslateVariants(text, source, target);
    if (variants.isEmpty()) {
      Outcome outcome;
      const QString translated = Translate(text, target, {source}, outcome);
      // The plain translation stands in as a single variant with score 0, for example when the
      // route is a chain. On failure `Translate` returns the source text, so the message must be
      // checked first.
      if (outcome.Message.isEmpty()) variants = {{translated, 0}};
    }
    result.append(variants);
  }
  return result;
}

void DictationTranslator::WarmUp() {
  // Leaves before `OpenBuiltIn`, which would otherwise remember the missing folder as a lasting
  // failure.
  if (!Place(folders_)) return;
  // The pool waits for it when the service goes.
  (void)QtConcurrent::run(&warmUp_, [this] {
    try {
      OpenBuiltIn();
      AppLog::Note(QStringLiteral("словарь перевода прогрет заранее"));
    } catch (const SystemFailureException& failure) {
      AppLog::Note(QStringLiteral("прогреть словарь перевода не вышло: ") + failure.Reason());
    } catch (const NativeLoadError& failure) {
      AppLog::Note(QStringLiteral("прогреть словарь перевода не вышло: ") + QString::fromUtf8(failure.what()));
    }
  });
}

void DictationTranslator::ReleaseModel(const QString& id) {
  if (id == BuiltInId) return;
  std::shared_ptr<Ct2Translator> translator;
  {
    const std::lock_guard guard(lock_);
    // `take` removes the entry, so a later call opens the model afresh; for a model that is not
    // open it gives null. Closing waits for translations, so it is done after the lock is
    // released.
    translator = open_.take(id);
  }
  if (translator) translator->Dispose();
}

void DictationTranslator::Dispose() {
  QList<std::shared_ptr<Ct2Translator>> closing;
  {
    const std::lock_guard guard(lock_);
    // Emptying the fields under the lock means a second `Dispose` finds nothing left to close.
    if (builtIn_) closing.append(std::exchange(builtIn_, nullptr));
    closing.append(open_.values());
    open_.clear();
  }
  for (const auto& translator : closing) translator->Dispose();
}
