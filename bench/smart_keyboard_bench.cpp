// The smart keyboard through its controller on the desk: what it costs per key, how long a repair
// takes beyond the engine's decision, and how often the most frequent words come out right when
// typed key by key.
#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "SmartKeyboard/smart_keyboard_rig.h"
#include "Windows/Win32/Desk/Desktop.h"

namespace {

constexpr std::int64_t kEnglishHkl = 0x04090409;
constexpr std::int64_t kRussianHkl = 0x04190419;
constexpr std::int64_t kUkrainianHkl = 0x04220422;

double ProcessCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

struct DeskWithNotepad {
  DeskWithNotepad() {
    desk::Desktop::Reset();
    driver.SetProfile((folder.path() + QStringLiteral("/profile")).toStdString());
    driver.SetHookTimeout(30000, 1);
    app = driver.Notepad();
    field = driver.AddField(app.window, {});
  }
  void Start(std::int64_t hkl) {
    driver.SetFieldText(field, u"");
    driver.SetAppLayout(app.window, hkl);
  }
  QTemporaryDir folder;
  desk::Driver driver;
  desk::App app;
  desk::u32 field = 0;
};

// Process CPU per letter key (a press and a release) with the desk alone, with a bare key
// watcher (the desk's raw-input delivery and the watcher's thread), and with the whole smart
// keyboard: the last step is the smart keyboard's own share, of which the controller thread's CPU
// is counted apart (the rest is the hand-over from the watcher's thread and the desk's settling).
void BM_SmartKeyboardCpuPerKey(benchmark::State& state) {
  DeskWithNotepad desk;
  const auto keys = *KeysTyping(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), kEnglishHkl);
  constexpr int kRounds = 20;
  const auto cpuPerKey = [&](SmartKeyboardRig* rig) {
    desk.Start(kEnglishHkl);
    const double start = ProcessCpuMicros();
    for (int round = 0; round < kRounds; ++round) TypeOn(desk.driver, keys);
    if (rig != nullptr) rig->Settle(desk.driver);
    desk.driver.WaitInputIdle();
    return (ProcessCpuMicros() - start) / (kRounds * static_cast<double>(keys.size()));
  };
  double alone = 0, watcher = 0, whole = 0, controller = 0;
  for (auto _ : state) {
    alone += cpuPerKey(nullptr);
    {
      KeyboardWatcher bare;
      watcher += cpuPerKey(nullptr);
    }
    SmartKeyboardRig rig(desk.folder.path());
    double threadStart = 0, threadEnd = 0;
    rig.events.Post([&] { threadStart = ThreadCpuMicros(); });
    whole += cpuPerKey(&rig);
    rig.events.Post([&] { threadEnd = ThreadCpuMicros(); });
    rig.events.WaitIdle();
    controller += (threadEnd - threadStart) / (kRounds * static_cast<double>(keys.size()));
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["desk_alone_us"] = alone / runs;
  state.counters["raw_input_watcher_us"] = (watcher - alone) / runs;
  state.counters["smart_keyboard_us"] = (whole - watcher) / runs;
  state.counters["controller_thread_us"] = controller / runs;
}
BENCHMARK(BM_SmartKeyboardCpuPerKey)->Iterations(5)->Unit(benchmark::kMillisecond);

// The engine's part of a word end: from the first question to the last answer, the spell
// checker's verdicts in between included.
class TimedCore : public SmartKeyboardCore {
 public:
  CoreBridge::Json Candidates(const CoreBridge::Request& request) override {
    start_ = std::chrono::steady_clock::now();
    return SmartKeyboardCore::Candidates(request);
  }
  CoreBridge::Json Decide(const CoreBridge::Request& request) override { return Timed(SmartKeyboardCore::Decide(request)); }
  std::optional<SmartKeyboardTypoDecision> Typo(const SmartKeyboardTypoRequest& request) override {
    return Timed(SmartKeyboardCore::Typo(request));
  }
  double Micros() const { return std::chrono::duration<double, std::micro>(end_ - start_).count(); }

 private:
  template <typename Answer>
  Answer Timed(Answer answer) {
    end_ = std::chrono::steady_clock::now();
    return answer;
  }
  std::chrono::steady_clock::time_point start_, end_;
};

// From the space after "ghbdtn" to "привет " in the field, less the engine's decision.
void BM_SmartKeyboardWordEndToText(benchmark::State& state) {
  DeskWithNotepad desk;
  TimedCore core;
  SmartKeyboardRig rig(desk.folder.path(), &core);
  const auto keys = *KeysTyping(QStringLiteral("ghbdtn"), kEnglishHkl);
  std::vector<double> beyond, engine;
  for (auto _ : state) {
    desk.Start(kEnglishHkl);
    TypeOn(desk.driver, keys);
    rig.Settle(desk.driver);
    const auto start = std::chrono::steady_clock::now();
    desk.driver.Tap(VK_SPACE);
    rig.Settle(desk.driver);
    const double total = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (desk.driver.FieldText(desk.field) != u"привет ") state.SkipWithError("the word was not repaired");
    engine.push_back(core.Micros());
    beyond.push_back(total - core.Micros());
  }
  std::sort(beyond.begin(), beyond.end());
  std::sort(engine.begin(), engine.end());
  state.counters["median_beyond_engine_us"] = beyond[beyond.size() / 2];
  state.counters["p95_beyond_engine_us"] = beyond[beyond.size() * 95 / 100];
  state.counters["median_engine_us"] = engine[engine.size() / 2];
}
BENCHMARK(BM_SmartKeyboardWordEndToText)->Iterations(200)->Unit(benchmark::kMillisecond);

// The 2,000 most frequent words of the language's table, each typed key by key into an empty
// field on its own layout (kept when unchanged) and on the other script's layout (repaired when
// the field then holds the word).
QStringList MostFrequent(const char* language, int count) {
  QFile file(QStringLiteral(PELKO_LAYOUT_FIX_DATA "/freq-%1.tsv").arg(QLatin1String(language)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<std::pair<QString, long>> rows;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> cells = line.split('\t');
    if (cells.size() == 2) rows.emplace_back(QString::fromUtf8(cells[0]), cells[1].toLong());
  }
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
  QStringList words;
  for (std::size_t i = 0; i < rows.size() && words.size() < count; ++i) words << rows[i].first;
  return words;
}

void BM_SmartKeyboardQuality(benchmark::State& state, const char* language, std::int64_t own, std::int64_t other) {
  DeskWithNotepad desk;
  SmartKeyboardRig rig(desk.folder.path());
  const QStringList words = MostFrequent(language, 2000);
  double typable = 0, kept = 0, repaired = 0;
  const auto typeWord = [&](const std::vector<TypedKey>& keys, std::int64_t layout) {
    desk.Start(layout);
    TypeOn(desk.driver, keys);
    desk.driver.Tap(VK_SPACE);
    rig.Settle(desk.driver);
    return QString::fromStdU16String(desk.driver.FieldText(desk.field));
  };
  for (auto _ : state) {
    for (const QString& word : words) {
      const auto keys = KeysTyping(word, own);
      if (!keys) continue;
      ++typable;
      if (typeWord(*keys, own) == word + QLatin1Char(' ')) ++kept;
      if (typeWord(*keys, other) == word + QLatin1Char(' ')) ++repaired;
    }
  }
  state.counters["words"] = typable;
  state.counters["kept_correct_pct"] = 100.0 * kept / typable;
  state.counters["repaired_mistyped_pct"] = 100.0 * repaired / typable;
}
BENCHMARK_CAPTURE(BM_SmartKeyboardQuality, en, "en", kEnglishHkl, kRussianHkl)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SmartKeyboardQuality, ru, "ru", kRussianHkl, kEnglishHkl)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SmartKeyboardQuality, uk, "uk", kUkrainianHkl, kEnglishHkl)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
