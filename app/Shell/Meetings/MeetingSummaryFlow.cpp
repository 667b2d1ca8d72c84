#include "Shell/Meetings/MeetingSummaryFlow.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtQuick/QQuickWindow>
#include <QCoro/QCoroFuture>

#include <limits>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/MeetingSummaryFormAndProgress.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "Foundation/Stores/StoreFile.h"
#include "Foundation/Stores/TranscriptStore.h"
#include "MeetingWindows/SpeakersWindow.h"
#include "MeetingWindows/SummaryConfirmationWindow.h"
#include "MeetingWindows/SummaryProgressWindow.h"
#include "Meetings/MeetingRecordedSpeakers.h"
#include "Translation/IntelligenceModelStore.h"
#include "Windows/VisibleQuestion.h"
#include "Windows/WindowsClipboard.h"
#include "Foundation/Unawaited.h"

namespace {

using Json = nlohmann::json;

QString SummaryText(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

double SummaryNumber(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : 0;
}

void PostToUi(std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); }

// A window deleted later: the call may come from inside one of its own events.
template <class Window>
void LetSummaryWindow(std::unique_ptr<Window>& window) {
  if (window) window.release()->deleteLater();
}

}  // namespace

MeetingSummaryFlow::MeetingSummaryFlow(const SharedStrings& strings, Wiring wiring)
    : strings_(strings), wiring_(std::move(wiring)) {
  if (wiring_.IntelligenceModels.isEmpty()) wiring_.IntelligenceModels = AppFolders::get_IntelligenceModels();
}

MeetingSummaryFlow::~MeetingSummaryFlow() = default;

bool MeetingSummaryFlow::Facts(const QString& text) {
  const Json parsed = Json::parse(text.isEmpty() ? std::string("null") : text.toStdString(), nullptr, false);
  return parsed.is_array() && !parsed.empty();
}

QString MeetingSummaryFlow::InterfaceSummaryLanguage() const {
  const QString language = strings_.Current().get_Language();
  try {
    const QString code = CoreBridge::SummaryOutputLanguage(language).Code;
    return code.isEmpty() ? language : code;
  } catch (const std::exception&) {
    return language;
  }
}

Json MeetingSummaryFlow::Settings() const { return wiring_.Settings.Load(); }

QString MeetingSummaryFlow::LastSummaryChoice(const char* key, const QString& fallback) const {
  try {
    const QString chosen = SummaryText(Settings(), key);
    return chosen.isEmpty() ? fallback : chosen;
  } catch (const std::exception&) {
    return fallback;
  }
}

QString MeetingSummaryFlow::LastSummaryPreset(const QString& fallback) const {
  return LastSummaryChoice("lastSummaryPreset", fallback);
}

QString MeetingSummaryFlow::LastSummaryLanguage() const {
  return LastSummaryChoice("lastSummaryLanguage", InterfaceSummaryLanguage());
}

void MeetingSummaryFlow::RememberSummaryChoice(const QString& preset, const QString& detail,
                                               const QString& language) const {
  try {
    Json settings = Settings();
    settings["lastSummaryPreset"] = preset.toStdString();
    settings["lastSummaryDetail"] = detail.toStdString();
    settings["lastSummaryLanguage"] = language.toStdString();
    wiring_.Settings.Save(settings);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("выбор формы пересказа не записался: ") + AppLog::Loggable(failure));
  }
}

void MeetingSummaryFlow::AskAboutSummary(const QString& text, std::int32_t seconds, const QString& id) {
  if (text.trimmed().isEmpty()) return;
  const QString language = InterfaceSummaryLanguage();
  CoreBridge::SummaryRoute route;
  try {
    route = CoreBridge::SummaryRouteFor(QStringLiteral("ru"), language,
                                        IntelligenceModelStore(wiring_.IntelligenceModels).Installed());
  } catch (const std::exception& failure) {
    route.Refusal = AppLog::Loggable(failure);
  }
  if (!route.Refusal.isEmpty() || !wiring_.Model) {
    lastRefusal_ = route.Refusal.isEmpty() ? QStringLiteral("noModel") : route.Refusal;
    AppLog::Note(QStringLiteral("пересказа встречи не будет: ") + lastRefusal_);
    return;
  }
  LetSummaryWindow(confirmation_);
  confirmation_ = std::make_unique<SummaryConfirmationWindow>(strings_.Current());
  SummaryConfirmationWindow* window = confirmation_.get();
  window->PrefilledPreset = LastSummaryPreset(route.Preset);
  window->PrefilledLanguage = LastSummaryLanguage();
  window->PrefilledDetail = LastSummaryChoice("lastSummaryDetail", QStringLiteral("normal"));
  window->Fill();
  confirmationSeconds_ = CountdownSeconds;
  connect(window, &SummaryConfirmationWindow::Declined, this, [this, window] {
    AppLog::Note(QStringLiteral("пересказ встречи: человек отказался"));
    if (confirmation_.get() == window) LetSummaryWindow(confirmation_);
  });
  connect(window, &SummaryConfirmationWindow::Started, this, [this, window, text, seconds, id] {
    const QString detail = window->ChosenDetail();
    const QString preset = window->ChosenPreset();
    const QString chosenLanguage = window->ChosenLanguage();
    if (confirmation_.get() == window) LetSummaryWindow(confirmation_);
    Unawaited::Run(SummarizeMeeting(text, seconds, detail.isEmpty() ? QStringLiteral("normal") : detail, id, chosenLanguage, preset,
                     QStringLiteral("first")));
  });
  connect(window, &SummaryConfirmationWindow::SpeakersAsked, this, [this, id] { Unawaited::Run(NameSpeakersFromConfirmation(id)); });
  VisibleQuestion::Show(window->Window());
}

void MeetingSummaryFlow::TickConfirmation() {
  if (!confirmation_ || !confirmation_->Window().isVisible()) return;
  confirmation_->Tick();
  if (--confirmationSeconds_ <= 0 && !confirmation_->CountdownStopped()) confirmation_->StartForTools();
}

QCoro::Task<> MeetingSummaryFlow::NameSpeakersFromConfirmation(QString id) {
  const QString meeting = id;
  if (!confirmation_ || meeting.isEmpty()) co_return;
  QPointer<MeetingSummaryFlow> self(this);
  confirmationSeconds_ = std::numeric_limits<std::int32_t>::max();
  confirmation_->StopCountdownForTools();
  const std::optional<Json> record = wiring_.Store.Load(meeting);
  const std::pair<SpeakersWindow::Roster, SpeakersWindow::Names> known =
      SpeakersWindow::SpeakersOf(record.value_or(Json::object()));
  if (known.first.isEmpty()) {
    confirmation_->ShowSpeakers(QStringLiteral("detecting"), 0);
    const MeetingStore store = wiring_.Store;
    const QString wired = wiring_.SpeakerModelFile;
    const std::function<std::pair<MeetingRecordedSpeakers::Outcome, std::int32_t>()> label = [store, wired, meeting] {
      try {
        const QString model = wired.isEmpty() ? AppFolders::get_SpeakerModelFile() : wired;
        return MeetingRecordedSpeakers::Label(meeting, &store, model, [](const QString& line) { AppLog::Note(line); });
      } catch (const std::exception& failure) {
        AppLog::Note(QStringLiteral("разметка по записи: ") + AppLog::Loggable(failure));
        return std::pair(MeetingRecordedSpeakers::Outcome::Unavailable, 0);
      }
    };
    const auto [outcome, speakers] = co_await QtConcurrent::run(label);
    if (!self || !self->confirmation_) co_return;
    if (outcome == MeetingRecordedSpeakers::Outcome::Labelled) {
      self->confirmation_->ShowSpeakers(QStringLiteral("found"), speakers);
    } else if (outcome == MeetingRecordedSpeakers::Outcome::SingleSpeaker) {
      self->confirmation_->ShowSpeakers(QStringLiteral("single"), speakers);
    } else {
      self->confirmation_->ShowSpeakers(QStringLiteral("failed"), 0);
    }
    co_return;
  }
  SpeakersWindow::OnOpened opened = [self, meeting](const QRect& dialog) {
    PostToUi([self, meeting, dialog] {
      if (!self) return;
      if (self->wiring_.OpenHistory) self->wiring_.OpenHistory(meeting, QStringLiteral("audio"));
      if (self->wiring_.PlaceHistoryBeside) self->wiring_.PlaceHistoryBeside(dialog);
      if (self->confirmation_) VisibleQuestion::BringForward(self->confirmation_->Window());
    });
  };
  const std::optional<SpeakersWindow::Names> answer =
      co_await SpeakersWindow::AskAsync(&confirmation_->Window(), strings_.Current(), known.first, &known.second, opened);
  if (!self || !answer) co_return;
  try {
    self->wiring_.Store.SaveSpeakerNames(meeting, *answer);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("имена собеседников не записались: ") + AppLog::Loggable(failure));
  }
}

QList<MeetingTranscriptLine> MeetingSummaryFlow::TranscriptLines(const QString& id, const QString& text,
                                                                 std::int32_t seconds) const {
  QList<MeetingTranscriptLine> result;
  const std::optional<Json> record = id.isEmpty() ? std::nullopt : wiring_.Store.Load(id);
  if (record && record->contains("lines") && (*record)["lines"].is_array()) {
    for (const Json& line : (*record)["lines"]) {
      if (!line.is_object() || SummaryText(line, "originalText").isEmpty()) continue;
      const QString lineId = SummaryText(line, "id");
      const QString channel = SummaryText(line, "channel");
      const auto speaker = line.find("speaker");
      // A fact keeps its lines in the meeting's record only by UUID texts, hyphens included.
      result.append({lineId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : lineId,
                     channel.isEmpty() ? QStringLiteral("participants") : channel, SummaryText(line, "originalText"),
                     SummaryNumber(line, "endOffset"),
                     speaker != line.end() && speaker->is_number_integer() ? speaker->get<std::int32_t>() : 0});
    }
  }
  if (result.isEmpty()) {
    result.append({QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("participants"), text,
                   static_cast<double>(seconds), 0});
  }
  return result;
}

QMap<std::int32_t, QString> MeetingSummaryFlow::SpeakerNamesFor(const QString& id) const {
  QMap<std::int32_t, QString> names;
  const QString owner = wiring_.Settings.OwnerName();
  if (!owner.isEmpty()) names.insert(0, owner);
  const std::optional<Json> record = id.isEmpty() ? std::nullopt : wiring_.Store.Load(id);
  if (!record || !record->contains("speakerNames") || !(*record)["speakerNames"].is_object()) return names;
  for (const auto& [key, value] : (*record)["speakerNames"].items()) {
    bool parsed = false;
    const int number = QLocale().toInt(QString::fromStdString(key), &parsed);
    if (parsed && number > 0 && value.is_string() && !value.get<std::string>().empty()) {
      names.insert(number, QString::fromStdString(value.get<std::string>()));
    }
  }
  return names;
}

void MeetingSummaryFlow::ShowSummaryProgress() {
  LetSummaryWindow(progress_);
  progress_ = std::make_unique<SummaryProgressWindow>(strings_.Current());
  SummaryProgressWindow* window = progress_.get();
  const auto forget = [this, window] {
    if (progress_.get() != window) return;
    window->Window().close();
    LetSummaryWindow(progress_);
  };
  connect(window, &SummaryProgressWindow::HideAsked, this, forget);
  connect(window, &SummaryProgressWindow::HistoryAsked, this, [this, forget] {
    forget();
    if (wiring_.OpenHistory) wiring_.OpenHistory(retry_.Id, QStringLiteral("summary"));
  });
  connect(window, &SummaryProgressWindow::RetryAsked, this, [this] {
    Unawaited::Run(SummarizeMeeting(retry_.Text, retry_.Seconds, retry_.Detail, retry_.Id, retry_.Language, QString(),
                     QStringLiteral("retry")));
  });
  window->Window().show();
}

void MeetingSummaryFlow::KeepHistoryEntry(const QString& meeting, const QString& entry) {
  historyEntries_.insert(meeting, entry);
}

void MeetingSummaryFlow::Expect(const QString& preset) {
  try {
    progress_->Expect(CoreBridge::SummaryFormDetails(preset).Passes, true, false, false, false);
  } catch (const std::exception&) {
    progress_->Expect(1, true, true, true, false);
  }
  progress_->Working(QStringLiteral("queued"), 0, 0, 0);
}

QCoro::Task<> MeetingSummaryFlow::SummarizeMeeting(QString text, std::int32_t seconds, QString detail, QString id,
                                                   QString language, QString preset, QString mode) {
  if (text.trimmed().isEmpty()) co_return;
  const QString heard = text;
  const QString meeting = id;
  const QString chosenDetail = detail;
  const QString attempt = mode;
  const QString outputLanguage = language.isEmpty() ? InterfaceSummaryLanguage() : language;
  const QString form = preset.isEmpty() ? LastSummaryPreset(QStringLiteral("standard")) : preset;
  RememberSummaryChoice(form, chosenDetail, outputLanguage);
  lastSummary_.clear();
  lastRefusal_.clear();
  retry_ = {heard, chosenDetail, meeting, outputLanguage, seconds};
  if (!wiring_.Model) {
    lastRefusal_ = QStringLiteral("noModel");
    AppLog::Note(QStringLiteral("пересказа встречи нет: ") + lastRefusal_);
    co_return;
  }
  auto summarizer = std::make_shared<MeetingSummary>(wiring_.Model, [](const QString& line) { AppLog::Note(line); },
                                                     IntelligenceModelStore(wiring_.IntelligenceModels));
  const QList<MeetingTranscriptLine> lines = TranscriptLines(meeting, heard, seconds);
  const QMap<std::int32_t, QString> names = SpeakerNamesFor(meeting);
  ShowSummaryProgress();
  Expect(form);
  QPointer<MeetingSummaryFlow> self(this);
  QPointer<SummaryProgressWindow> window(progress_.get());
  const MeetingSummary::Progress progress = [window](const QString& stage, std::int32_t done, std::int32_t total) {
    PostToUi([window, stage, done, total] {
      if (window) window->Working(stage, done, total, 0);
    });
  };
  const std::function<QString()> summarize = [summarizer, lines, outputLanguage, chosenDetail, progress, form, names,
                                              attempt, instead = wiring_.Summarize] {
    try {
      if (instead) return instead(*summarizer, progress);
      return summarizer->Summarize(lines, QStringLiteral("ru"), outputLanguage, chosenDetail, progress, form, names,
                                   attempt);
    } catch (const std::exception& failure) {
      summarizer->Refusal = AppLog::Loggable(failure);
      return QString();
    }
  };
  const QString result = co_await QtConcurrent::run(summarize);
  if (!self) co_return;
  self->lastSummary_ = result;
  self->lastRefusal_ = summarizer->Refusal;
  const bool succeeded = Facts(result);
  const std::optional<Unstored> lost = succeeded ? self->Store(meeting, result, form, outputLanguage, *summarizer) : std::nullopt;
  if (succeeded && lost) {
    // The job's own window: a later summary has a window of its own.
    if (window) window->NotStored(lost->Reason, lost->OnClipboard);
    AppLog::Note(lost->OnClipboard ? QStringLiteral("пересказ встречи написан, но не сохранён; текст в буфере обмена")
                                   : QStringLiteral("пересказ встречи написан, но не сохранён; буфер обмена занят, текст не сохранился"));
  } else if (succeeded) {
    if (window) window->Completed(summarizer->Skipped);
    AppLog::Note(QStringLiteral("пересказ встречи готов: ") + QString::number(result.size()) + QStringLiteral(" символов"));
  } else {
    if (!meeting.isEmpty()) {
      try {
        self->wiring_.Store.SummaryFailed(meeting);
      } catch (const std::exception& failure) {
        AppLog::Note(QStringLiteral("пересказ встречи: провал не записался — ") + AppLog::Loggable(failure));
      }
    }
    if (window) window->Failed(summarizer->FailureReason.isEmpty() ? QStringLiteral("modelFailure") : summarizer->FailureReason);
    AppLog::Note(QStringLiteral("пересказа встречи нет: ") + self->lastRefusal_);
  }
  Q_EMIT self->Summarized(meeting, succeeded && !lost);
}

std::optional<MeetingSummaryFlow::Unstored> MeetingSummaryFlow::Store(const QString& id, const QString& result,
                                                                      const QString& preset, const QString& language,
                                                                      const MeetingSummary& summarizer) {
  const QString entry = historyEntries_.value(id);
  try {
    if (!entry.isEmpty()) TranscriptStore().AttachSummary(entry, result);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("пересказ встречи: в историю не лёг — ") + AppLog::Loggable(failure));
  }
  if (id.isEmpty()) return std::nullopt;
  const Rendered rendered = Drawn(id, result, preset, language, summarizer);
  // What the window says is in the interface's language; the failure's own words are the log's.
  QString reasonKey;
  try {
    // A meeting deleted, or its record damaged, while the summary was written takes nothing.
    if (!wiring_.Store.AttachSummary(id, result, preset, language, rendered.Markdown, rendered.PlainText)) {
      AppLog::Note(QStringLiteral("пересказ встречи: в запись не лёг — записи встречи нет или она не читается"));
      reasonKey = QStringLiteral("store.failure.gone");
    }
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("пересказ встречи: в запись не лёг — ") + AppLog::Loggable(failure));
    reasonKey = StoreFailureKey(failure);
  }
  if (!reasonKey.isEmpty()) {
    // The text is not lost with the record: the user can paste it anywhere, unless another program
    // holds the clipboard.
    return Unstored{strings_.Current().get_Item(reasonKey),
                    WindowsClipboard().TrySetText(rendered.PlainText.isEmpty() ? result : rendered.PlainText)};
  }
  lastSummarizedMeeting_ = id;
  if (wiring_.Notify) {
    const std::optional<Json> record = wiring_.Store.Load(id);
    const QString title = record ? SummaryText(*record, "title") : QString();
    wiring_.Notify(strings_.Current().get_Item(QStringLiteral("meeting.summary.notification.title")),
                   title.isEmpty() ? strings_.Current().get_Item(QStringLiteral("overlay.meeting.badge")) : title);
  }
  return std::nullopt;
}

MeetingSummaryFlow::Rendered MeetingSummaryFlow::Drawn(const QString& id, const QString& facts, const QString& preset,
                                                       const QString& language, const MeetingSummary& summarizer) const {
  const Json parsed = Json::parse(facts.toStdString(), nullptr, false);
  if (!parsed.is_array()) return {};
  QMap<std::int32_t, QString> names = SpeakerNamesFor(id);
  if (const QString owner = wiring_.Settings.OwnerName().trimmed(); !owner.isEmpty()) names.insert(0, owner);
  try {
    const CoreBridge::RenderedSummaryRecord rendered = CoreBridge::MeetingSummaryRender(
        id, parsed, preset, language, names, summarizer.ComposedProse, summarizer.ProseFallback);
    return {rendered.Markdown, rendered.PlainText};
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("пересказ: разметка не собралась — ") + AppLog::Loggable(failure));
    return {};
  }
}

void MeetingSummaryFlow::SummarizeRecord(const QString& id, const QString& language) {
  const std::optional<Json> record = wiring_.Store.Load(id);
  if (!record || !record->contains("lines") || !(*record)["lines"].is_array()) return;
  QStringList texts;
  double seconds = 0;
  for (const Json& line : (*record)["lines"]) {
    if (!line.is_object()) continue;
    if (const QString text = SummaryText(line, "originalText"); !text.isEmpty()) texts.append(text);
    seconds = std::max(seconds, SummaryNumber(line, "endOffset"));
  }
  seconds = std::max(seconds, SummaryNumber(*record, "endedAt") - SummaryNumber(*record, "startedAt"));
  const std::int32_t whole = seconds >= 2147483647.0 ? std::numeric_limits<std::int32_t>::max()
                                                    : static_cast<std::int32_t>(std::max(0.0, seconds));
  Unawaited::Run(SummarizeMeeting(texts.join(QLatin1Char('\n')), whole, QStringLiteral("normal"), id, language, QString(),
                   QStringLiteral("first")));
}
