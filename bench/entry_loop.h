#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "pelko_core.h"

// Times one exported entry on one request, the answer's release included.
inline void run_entry(benchmark::State& state, char* (*entry)(const char*), const std::string& request) {
  for (auto _ : state) {
    char* answer = entry(request.c_str());
    benchmark::DoNotOptimize(answer);
    pelko_string_free(answer);
  }
}
