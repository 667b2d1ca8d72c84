// The "meeting" self-test: a meeting recorded from both channels for some seconds, then the stored
// record read back: the owner's and the participants' lines must both be there, in time order.
// Asked for, a summary of it follows, made by the local language model.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/AppLog.h"
#include "Foundation/CoreBridge/MeetingSummaryPasses.h"
#include "Foundation/Stores/MeetingSettingsStore.h"
#include "Foundation/Stores/MeetingStore.h"
#include "Meetings/MeetingSummary.h"
#include "SelfTest/PhraseShare.h"
#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"
#include "Shell/Meetings/MeetingSummaryFlow.h"
#include "Speech/MeetingAudioEncoding.h"
#include "Translation/LanguageModel.h"

namespace {

constexpr std::int64_t MeetingTicksPerSecond = 10'000'000;
constexpr int MeetingDefaultSeconds = 25;
constexpr qint64 MeetingLastParseLimitMs = 60'000;

double OffsetOf(const nlohmann::json& line, const char* key) {
  const auto found = line.find(key);
  return found != line.end() && found->is_number() ? found->get<double>() : 0;
}

QString TextAt(const nlohmann::json& line, const char* key, const QString& missing) {
  const auto found = line.find(key);
  return found != line.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : missing;
}

QString Seconds(double value) { return QLocale::system().toString(value, 'f', 1); }

// The computer's output is recorded for longer than the 30 s the end countdown allows a silence.
constexpr int OutputSeconds = 40;
// Longer than the shell's 5 s between looks for calls while no meeting runs.
constexpr std::int64_t CallGoneTicks = 6 * MeetingTicksPerSecond;

// Well inside the 30 s of silence after which a meeting ends by itself.
constexpr int PhraseAgainSeconds = 10;

// Ends the meeting `id` unless it already ended (a press then would start another) and waits for
// the participants' last parse; answers how long it took.
double EndMeeting(AppShell& shell, const QString& id) {
  if (shell.MeetingRecordId() == id) shell.OnAction(QStringLiteral("recordMeeting"));
  QElapsedTimer since;
  since.start();
  while (shell.Dictation().State() != DictationSession::State::Idle && since.elapsed() < MeetingLastParseLimitMs) {
    SelfTest::Pump(MeetingTicksPerSecond / 5);
  }
  SelfTest::Pump(MeetingTicksPerSecond / 2);
  return static_cast<double>(since.elapsed()) / 1000;
}

// A phrase heard whole is in the kept sound at about unit gain; a channel that lost every other
// packet of it holds about half.
constexpr double WholePhraseShare = 0.9;
// The meeting opens the owner's microphone on a thread of its own; a slow build takes a second or so.
constexpr qint64 OwnerHeardLimitMs = 10'000;
// The kept WAV becomes an M4A within seconds of the end; a conversion that fails leaves the WAV.
constexpr qint64 ConversionLimitMs = 30'000;
constexpr std::int32_t PhraseSampleRate = 16000;

struct SoundSettings {
  bool Saves = false;
  QString Folder;
};

// Makes the meeting about to start keep its sound when the user keeps none: beside the meeting
// records. Answers the settings to put back once the meeting has started (it reads them at its
// start); none when nothing was changed.
std::optional<SoundSettings> KeepSoundOfNextMeeting(const MeetingSettingsStore& settings) {
  if (!settings.AudioFolder().isEmpty()) return std::nullopt;
  SoundSettings before{settings.SavesAudio(), settings.ChosenFolder()};
  const QString folder = AppFolders::InRoot(QStringLiteral("recordings"));
  QDir().mkpath(folder);
  settings.SetChosenFolder(folder);
  settings.SetSavesAudio(true);
  return before;
}

void PutBack(const MeetingSettingsStore& settings, const SoundSettings& before) {
  settings.SetSavesAudio(before.Saves);
  settings.SetChosenFolder(before.Folder);
}

// The meeting's kept sound as its record names it once the conversion after the end is done (the
// WAV may go at any moment until then); none when there is none or it cannot be read.
std::optional<WaveFile::Audio> KeptSound(const QString& id) {
  QElapsedTimer since;
  since.start();
  QString path = MeetingStore().AudioPath(id);
  while (!path.endsWith(QStringLiteral(".m4a")) && since.elapsed() < ConversionLimitMs) {
    SelfTest::Pump(MeetingTicksPerSecond / 5);
    path = MeetingStore().AudioPath(id);
  }
  if (path.isEmpty()) return std::nullopt;
  try {
    return MeetingAudioEncoding::ReadAudio(path);
  } catch (const std::exception& failure) {
    AppLog::Note(QStringLiteral("самопроверка: звук встречи не прочитался — ") + AppLog::Loggable(failure));
    return std::nullopt;
  }
}

// Whether the owner's phrase reached the meeting's kept sound whole, not in pieces.
SelfTest::Check PhraseKeptWhole(const QString& id, const std::vector<float>& phrase) {
  const QString name = QStringLiteral("фраза хозяина в звуке встречи целиком");
  const std::optional<WaveFile::Audio> sound = KeptSound(id);
  if (!sound || sound->SampleRate != PhraseSampleRate) {
    SelfTest::Fact(QStringLiteral("доля фразы хозяина"), QStringLiteral("звука встречи нет"));
    return {name, false};
  }
  const double share = PhraseShare(sound->Samples, phrase);
  SelfTest::Fact(QStringLiteral("доля фразы хозяина"),
                 QLocale::system().toString(share, 'f', 2) + QStringLiteral(" (целиком — от ") +
                     QLocale::system().toString(WholePhraseShare, 'f', 2) + QLatin1Char(')'));
  return {name, share >= WholePhraseShare};
}

nlohmann::json LinesOf(const QString& id) {
  const std::optional<nlohmann::json> record = MeetingStore().Load(id);
  if (record && record->contains("lines") && (*record)["lines"].is_array()) return (*record)["lines"];
  return nlohmann::json::array();
}

}  // namespace

int SelfTest::RecordingSeconds() {
  bool parsed = false;
  const int seconds = QLocale::system().toInt(qEnvironmentVariable("PELKO_SELFTEST_SECONDS").trimmed(), &parsed);
  return parsed ? seconds : MeetingDefaultSeconds;
}

int SelfTest::RunMeeting(AppShell& shell, SelfTestWorld* world) {
  Write(QStringLiteral("=== Самопроверка встречи: два канала ==="));
  const int seconds = RecordingSeconds();
  const std::vector<float> phrase = world != nullptr ? world->OwnPhrase() : std::vector<float>();
  const MeetingSettingsStore settings;
  const std::optional<SoundSettings> before = phrase.empty() ? std::nullopt : KeepSoundOfNextMeeting(settings);
  shell.OnAction(QStringLiteral("recordMeeting"));
  if (before) PutBack(settings, *before);
  const QString id = shell.MeetingRecordId();
  Fact(QStringLiteral("запись"), id.isEmpty() ? QStringLiteral("НЕ НАЧАЛАСЬ") : id);
  if (id.isEmpty()) return Show({{QStringLiteral("встреча началась"), false}});
  // The owner speaks once the meeting hears the microphone: what is said before that is heard by
  // nobody, as on any microphone.
  QElapsedTimer opening;
  opening.start();
  while (shell.MeetingRecordId() == id && !shell.Meetings().HearsOwner() && opening.elapsed() < OwnerHeardLimitMs) {
    Pump(MeetingTicksPerSecond / 50);
  }
  Fact(QStringLiteral("слушаем"), QString::number(seconds) + QStringLiteral(" с"));
  // The phrases sound again and again for the whole time asked, so the meeting never falls silent.
  for (int heard = 0; heard < seconds; heard += PhraseAgainSeconds) {
    if (world != nullptr) world->Speak();
    Pump(static_cast<std::int64_t>(std::min(PhraseAgainSeconds, seconds - heard)) * MeetingTicksPerSecond);
  }

  Fact(QStringLiteral("последний разбор"), Seconds(EndMeeting(shell, id)) + QStringLiteral(" с"));

  const nlohmann::json lines = LinesOf(id);
  Write(QString());
  Write(QStringLiteral("Лента встречи:"));
  int own = 0;
  int participants = 0;
  std::vector<double> starts;
  for (const nlohmann::json& line : lines) {
    if (!line.is_object()) continue;
    const QString channel = TextAt(line, "channel", QStringLiteral("?"));
    Write(QStringLiteral("  ") + Seconds(OffsetOf(line, "startOffset")).rightJustified(6) + QChar(0x2013) +
          Seconds(OffsetOf(line, "endOffset")).rightJustified(6) + QStringLiteral("  ") + channel.leftJustified(12) +
          QStringLiteral("  ") + TextAt(line, "originalText", QString()));
    own += channel == QLatin1String("me") ? 1 : 0;
    participants += channel == QLatin1String("participants") ? 1 : 0;
    starts.push_back(OffsetOf(line, "startOffset"));
  }
  Write(QString());
  Fact(QStringLiteral("реплик хозяина"), QString::number(own));
  Fact(QStringLiteral("реплик собеседников"), QString::number(participants));
  std::vector<Check> checks = {{QStringLiteral("встреча началась"), true},
                                {QStringLiteral("голос хозяина попал в запись"), own > 0},
                                {QStringLiteral("собеседники попали в запись"), participants > 0},
                                {QStringLiteral("лента выстроена по времени"), std::is_sorted(starts.begin(), starts.end())}};
  if (!phrase.empty()) checks.push_back(PhraseKeptWhole(id, phrase));
  if (!qEnvironmentVariable("PELKO_SELFTEST_SUMMARY").isEmpty()) {
    const std::vector<Check> summarized = Summarize(shell, id);
    checks.insert(checks.end(), summarized.begin(), summarized.end());
  }
  if (world != nullptr) {
    const std::vector<Check> output = RecordOutput(shell, *world);
    checks.insert(checks.end(), output.begin(), output.end());
  }
  // A record or sound the meetings could not store fails the test, whatever was read back.
  const QString unstored = shell.Meetings().StoreFailure();
  Write(QString());
  Fact(QStringLiteral("сбой записи"), unstored.isEmpty() ? QStringLiteral("нет") : unstored);
  checks.push_back({QStringLiteral("встречи сохранились"), unstored.isEmpty()});
  return Show(checks);
}

std::vector<SelfTest::Check> SelfTest::RecordOutput(AppShell& shell, SelfTestWorld& world) {
  Write(QString());
  Write(QStringLiteral("=== Звук всего компьютера дольше отсчёта конца ==="));
  // No call sounds when the meeting starts, so it records the whole output, which has no window.
  world.HangUp();
  Pump(CallGoneTicks);
  shell.OnAction(QStringLiteral("recordMeeting"));
  const QString id = shell.MeetingRecordId();
  Fact(QStringLiteral("запись"), id.isEmpty() ? QStringLiteral("НЕ НАЧАЛАСЬ") : id);
  if (id.isEmpty()) return {{QStringLiteral("встреча звука компьютера началась"), false}};
  world.PlayOnSpeakers(OutputSeconds + 5);
  Fact(QStringLiteral("звучит"), QString::number(OutputSeconds) + QStringLiteral(" с"));
  QElapsedTimer since;
  since.start();
  while (shell.MeetingRecordId() == id && since.elapsed() < OutputSeconds * 1000) Pump(MeetingTicksPerSecond / 5);
  const bool lasted = shell.MeetingRecordId() == id;
  Fact(QStringLiteral("встреча шла"), Seconds(static_cast<double>(since.elapsed()) / 1000) + QStringLiteral(" с") +
                                           (lasted ? QString() : QStringLiteral(", кончилась сама")));
  if (lasted) Fact(QStringLiteral("последний разбор"), Seconds(EndMeeting(shell, id)) + QStringLiteral(" с"));
  int participants = 0;
  for (const nlohmann::json& line : LinesOf(id)) {
    participants += line.is_object() && TextAt(line, "channel", QString()) == QLatin1String("participants") ? 1 : 0;
  }
  Fact(QStringLiteral("реплик собеседников"), QString::number(participants));
  return {{QStringLiteral("встреча звука компьютера не кончилась, пока звучало"), lasted},
          {QStringLiteral("звук компьютера попал в запись"), participants > 0}};
}

std::vector<SelfTest::Check> SelfTest::Summarize(AppShell& shell, const QString& meetingId) {
  const QString built = QStringLiteral("пересказ собрался");
  Write(QString());
  Write(QStringLiteral("Пересказ:"));
  MeetingSummaryFlow* flow = shell.MeetingSummaries();
  if (flow == nullptr || !flow->Model()) {
    Fact(QStringLiteral("  отказ"), QStringLiteral("локальной модели нет"));
    return {{built, false}};
  }
  const QList<MeetingTranscriptLine> lines = flow->TranscriptLines(meetingId, QString(), 0);
  const QMap<std::int32_t, QString> names = flow->SpeakerNamesFor(meetingId);
  const std::shared_ptr<LanguageModel>& model = flow->Model();
  const IntelligenceModelStore models(flow->IntelligenceModels());
  MeetingSummary summary(model, [](const QString& line) { AppLog::Note(line); }, models);
  QString facts;
  QElapsedTimer since;
  since.start();
  try {
    const CoreBridge::SummaryRoute route =
        CoreBridge::SummaryRouteFor(QStringLiteral("ru"), QStringLiteral("ru"), models.Installed());
    const QString chosen = model->Chosen().value_or(QString());
    // The run summarises on the model the route wants, whatever the user chose.
    if (route.Refusal.isEmpty() && route.Model != chosen) {
      Fact(QStringLiteral("  модель"),
           route.Model + QStringLiteral(" (выбрана ") + chosen + QStringLiteral(", подменяем на прогон)"));
      model->SetRunModel(route.Model);
    }
    facts = summary.Summarize(lines, QStringLiteral("ru"), QStringLiteral("ru"), QStringLiteral("normal"), {},
                              QString(), names, QStringLiteral("first"));
  } catch (const std::exception& failure) {
    summary.Refusal = AppLog::Loggable(failure);
  }
  Fact(QStringLiteral("  шёл"), QLocale::system().toString(since.elapsed() / 1000) + QStringLiteral(" с"));
  if (facts.isEmpty()) {
    Fact(QStringLiteral("  отказ"), summary.Refusal);
    return {{built, false}};
  }
  nlohmann::json parsed = nlohmann::json::parse(facts.toStdString(), nullptr, false);
  if (!parsed.is_array()) parsed = nlohmann::json::array();
  int owned = 0;
  for (const nlohmann::json& fact : parsed) {
    if (!fact.is_object()) continue;
    const QString owner = TextAt(fact, "owner", QStringLiteral("—"));
    Write(QStringLiteral("  ") + TextAt(fact, "kind", QStringLiteral("?")).leftJustified(10) + QLatin1Char(' ') +
          owner.leftJustified(10) + QLatin1Char(' ') + TextAt(fact, "text", QString()));
    owned += owner == QLatin1String("__me__") ? 1 : 0;
  }
  return {{built, !parsed.empty()}, {QStringLiteral("задача хозяина приписана хозяину"), owned > 0}};
}
