// The program's cold start, from spawning the process to the tray icon being up (the single-
// instance socket appears right after the shell has started, so it marks that moment), and its
// resident memory once idle. No models are installed in the fresh data folder.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A fresh runtime and data folder per start, removed afterwards.
struct FreshFolders {
  fs::path root;
  FreshFolders() {
    char pattern[] = "/tmp/pelkovox-bench-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    fs::create_directories(root / "data");
  }
  ~FreshFolders() { fs::remove_all(root); }
};

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void BM_ColdStartToTrayReady(benchmark::State& state) {
  double rss = 0;
  for (auto _ : state) {
    FreshFolders folders;
    setenv("XDG_RUNTIME_DIR", (folders.root / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (folders.root / "data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path ready = folders.root / "runtime" / "com.pelkovox.pelkovox.link";
    char program[] = PELKOVOX_PROGRAM;
    char* arguments[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, arguments, environ) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    while (!fs::exists(ready)) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        state.SkipWithError("the program ended before its tray was up");
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // Idle after start: the start-up work has settled.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    rss = ResidentMegabytes(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  state.counters["idle_rss_MB"] = rss;
}
BENCHMARK(BM_ColdStartToTrayReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
