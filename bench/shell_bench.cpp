// The program's cold start, from spawning the process to the tray icon being up (the single-
// instance socket appears right after the shell has started, so it marks that moment), and its
// resident memory once idle. No models are installed in the fresh data folder; the first run
// starts the program as built, which ships no recognition model, the second a copy of its folder
// with the self-test's toy recogniser laid beside it as a shipped model, which it warms at start.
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

// The program folder with the self-test's toy recogniser as its "models": the executable copied
// (the program finds its folder through its own resolved path), everything else linked.
fs::path ProgramWithToyModel(const fs::path& root) {
  const fs::path built(PELKOVOX_PROGRAM);
  const fs::path folder = root / "program";
  fs::create_directories(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(built.parent_path())) {
    const fs::path name = entry.path().filename();
    if (name == "models") continue;
    if (name == built.filename()) {
      fs::copy_file(entry.path(), folder / name);
    } else {
      fs::create_symlink(entry.path(), folder / name);
    }
  }
  fs::create_symlink(built.parent_path() / "SelfTest" / "models", folder / "models");
  return folder / built.filename();
}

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
    std::string program = state.range(0) == 0 ? std::string(PELKOVOX_PROGRAM) : ProgramWithToyModel(folders.root).string();
    char* arguments[] = {program.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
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
BENCHMARK(BM_ColdStartToTrayReady)
    ->ArgName("shipped_model")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
