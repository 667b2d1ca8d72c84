// The endurance harness of the real program, as a separate process: the surface parade's time from
// spawning the program to its last measurement line, and the memory the program keeps after 200
// overlay cycles against after 20 (growth per cycle; the target is at most 4 KB).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Spawn hands this process's environment to the child, so an object of this type must exist before
// Spawn is called and outlive the child, whose files live under root. Each new object points the
// variables at its own fresh folders.
struct EnduranceFolders {
  fs::path root;
  EnduranceFolders() {
    char pattern[] = "/tmp/pelkovox-endurance-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "runtime");
    // Replaces the mode with 0700, since a runtime directory must be open to its owner alone.
    fs::permissions(root / "runtime", fs::perms::owner_all);
    fs::create_directories(root / "data");
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    // The final 0 keeps a platform the caller has already set; the two folders above are
    // overwritten regardless.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  ~EnduranceFolders() { fs::remove_all(root); }
};

// Takes the words by value because argv needs writable strings that stay alive until posix_spawn
// returns. Gives -1 on failure; otherwise the caller has to wait for the child.
pid_t Spawn(std::vector<std::string> words) {
  std::string program = PELKOVOX_PROGRAM;
  std::vector<char*> arguments{program.data()};
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments.data(), environ) == 0 ? pid : -1;
}

// A file that does not exist yet reads as an empty string, which lets the parade's loop poll
// before the report appears.
std::string Read(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The parade has measured every surface it showed: as many rows after its second title as it
// said it put under measurement.
bool ParadeMeasured(const std::string& report) {
  const std::string kept = "поверхностей под замером ";
  const std::size_t said = report.find(kept);
  const std::size_t title = report.find("=== Через ");
  // Past this check the report cannot be empty, which report.back() below relies on.
  if (said == std::string::npos || title == std::string::npos) return false;
  const int expected = std::atoi(report.c_str() + said + kept.size());
  int rows = 0;
  // Counts one marker per row from the title on. If 12 surfaces were announced, the twelfth marker
  // is not enough: the closing newline shows that its row was written to the end.
  for (std::size_t at = report.find(" кадров ", title); at != std::string::npos; at = report.find(" кадров ", at + 1)) ++rows;
  return rows >= expected && report.back() == '\n';
}

void BM_SurfaceParadeToItsLastLine(benchmark::State& state) {
  for (auto _ : state) {
    EnduranceFolders folders;
    const fs::path report = folders.root / "report.txt";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Spawn({"--surfaces", "--shot", (folders.root / "shot").string(), "--out", report.string()});
    if (pid < 0) {
      state.SkipWithError("the program did not start");
      return;
    }
    while (!ParadeMeasured(Read(report))) {
      // WNOHANG gives 0 while the child runs. Once it gives the pid the child is already reaped,
      // so this path returns without kill.
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        state.SkipWithError("the program ended before the parade measured");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The time is already taken, so stopping the program is not measured. Waiting after the kill
    // ensures that it has ended before its folders are removed.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}
BENCHMARK(BM_SurfaceParadeToItsLastLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The private kilobytes of the report's "конец" line.
double PrivateAtEnd(const std::string& report) {
  // Searches from the last such line, so earlier readings are ignored; -1 means that the line or
  // its figure is absent.
  const std::size_t end = report.rfind("конец");
  const std::string word = "приватная ";
  const std::size_t at = report.find(word, end);
  return end == std::string::npos || at == std::string::npos ? -1 : std::atof(report.c_str() + at + word.size());
}

double SoakPrivate(int cycles) {
  EnduranceFolders folders;
  const fs::path report = folders.root / "report.txt";
  const pid_t pid = Spawn({"--soak", std::to_string(cycles), "--out", report.string()});
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // The report is read before the folders' destructor deletes it. A signal or a nonzero exit code
  // also gives -1.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PrivateAtEnd(Read(report)) : -1;
}

void BM_SoakGrowthPerCycle(benchmark::State& state) {
  double growth = 0;
  for (auto _ : state) {
    const double few = SoakPrivate(20);
    const double many = SoakPrivate(200);
    if (few < 0 || many < 0) {
      state.SkipWithError("a soak did not end with its report");
      return;
    }
    // Dividing the difference by the 180 extra cycles cancels the memory both runs hold from the
    // start: 30,000 KB and 30,720 KB would give 4 KB per cycle.
    growth = (many - few) / 180;
    state.counters["private_KB_after_20"] = few;
    state.counters["private_KB_after_200"] = many;
  }
  state.counters["growth_KB_per_cycle"] = growth;
}
BENCHMARK(BM_SoakGrowthPerCycle)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
