#include <benchmark/benchmark.h>

#include "Windows/SpellChecking.h"
#include "Windows/Win32/Desk/Desktop.h"

// The smart keyboard checks what the user typed in one batch; 15 ms is the most a batch may take.
// A batch of typical size in each language, on open sessions as the smart keyboard keeps them.
static void BM_KnownAmongTypedWords(benchmark::State& state, const char* language, QStringList words) {
  desk::Desktop::Reset();
  SpellChecking spelling;
  spelling.Prewarm(QStringList{QLatin1String(language)});
  QStringList batch;
  while (batch.size() < state.range(0)) batch += words;
  batch = batch.mid(0, state.range(0));
  qsizetype known = 0;
  for (auto _ : state) known = spelling.KnownAmong(batch, QLatin1String(language)).size();
  state.counters["known"] = static_cast<double>(known);
}
BENCHMARK_CAPTURE(BM_KnownAmongTypedWords, en, "en-US",
                  {QStringLiteral("the"), QStringLiteral("quick"), QStringLiteral("brwn"), QStringLiteral("fox"),
                   QStringLiteral("jumps"), QStringLiteral("ovre"), QStringLiteral("lazy"), QStringLiteral("dogs")})
    ->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KnownAmongTypedWords, ru, "ru-RU",
                  {QStringLiteral("съешь"), QStringLiteral("же"), QStringLiteral("ещё"), QStringLiteral("этих"),
                   QStringLiteral("мягких"), QStringLiteral("францзских"), QStringLiteral("булок"),
                   QStringLiteral("чаю")})
    ->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KnownAmongTypedWords, uk, "uk-UA",
                  {QStringLiteral("чуєш"), QStringLiteral("їх"), QStringLiteral("доцю"), QStringLiteral("га"),
                   QStringLiteral("кумедна"), QStringLiteral("ти"), QStringLiteral("ж"), QStringLiteral("пращуре")})
    ->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
// A batch far beyond the budget: the call must come back after about 15 ms, not after all words.
BENCHMARK_CAPTURE(BM_KnownAmongTypedWords, en_over_budget, "en-US",
                  {QStringLiteral("helo"), QStringLiteral("house")})
    ->Arg(100000)->Unit(benchmark::kMillisecond);
