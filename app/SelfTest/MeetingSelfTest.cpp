// The "meeting" self-test: a meeting recorded from both channels for some seconds, then the stored
// record read back: the owner's and the participants' lines must both be there, in time order.
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>

#include <algorithm>

#include "Foundation/Stores/MeetingStore.h"
#include "SelfTest/SelfTest.h"
#include "Shell/AppShell.h"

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

}  // namespace

int SelfTest::RecordingSeconds() {
  bool parsed = false;
  const int seconds = QLocale::system().toInt(qEnvironmentVariable("PELKO_SELFTEST_SECONDS").trimmed(), &parsed);
  return parsed ? seconds : MeetingDefaultSeconds;
}

int SelfTest::RunMeeting(AppShell& shell, SelfTestWorld* world) {
  Write(QStringLiteral("=== Самопроверка встречи: два канала ==="));
  const int seconds = RecordingSeconds();
  shell.OnAction(QStringLiteral("recordMeeting"));
  const QString id = shell.MeetingRecordId();
  Fact(QStringLiteral("запись"), id.isEmpty() ? QStringLiteral("НЕ НАЧАЛАСЬ") : id);
  if (id.isEmpty()) return Show({{QStringLiteral("встреча началась"), false}});
  Fact(QStringLiteral("слушаем"), QString::number(seconds) + QStringLiteral(" с"));
  if (world != nullptr) world->Speak();
  Pump(static_cast<std::int64_t>(seconds) * MeetingTicksPerSecond);

  shell.OnAction(QStringLiteral("recordMeeting"));
  QElapsedTimer since;
  since.start();
  while (shell.Dictation().State() != DictationSession::State::Idle && since.elapsed() < MeetingLastParseLimitMs) {
    Pump(MeetingTicksPerSecond / 5);
  }
  Pump(MeetingTicksPerSecond / 2);
  Fact(QStringLiteral("последний разбор"), Seconds(static_cast<double>(since.elapsed()) / 1000) + QStringLiteral(" с"));

  const std::optional<nlohmann::json> record = MeetingStore().Load(id);
  nlohmann::json lines = nlohmann::json::array();
  if (record && record->contains("lines") && (*record)["lines"].is_array()) lines = (*record)["lines"];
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
  return Show({{QStringLiteral("встреча началась"), true},
               {QStringLiteral("голос хозяина попал в запись"), own > 0},
               {QStringLiteral("собеседники попали в запись"), participants > 0},
               {QStringLiteral("лента выстроена по времени"), std::is_sorted(starts.begin(), starts.end())}});
}
