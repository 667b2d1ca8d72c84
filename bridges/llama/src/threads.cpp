#include "threads.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace pelko::llama {
namespace {

std::string first_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The physical cores among the processors this process may run on: processors that share a core
// (hyper-threads) count once.
int32_t physical_cores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  std::set<std::pair<std::string, std::string>> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    const std::string topology = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
    const std::string core = first_line(topology + "core_id");
    // Without the topology, each processor counts as a core of its own.
    cores.emplace(first_line(topology + "physical_package_id"), core.empty() ? "cpu" + std::to_string(cpu) : core);
  }
  return std::max<int32_t>(1, static_cast<int32_t>(cores.size()));
}

}  // namespace

int32_t thread_count() {
  if (const char* asked = std::getenv("PELKO_LLAMA_THREADS")) {
    int32_t threads = 0;
    const char* end = asked + std::strlen(asked);
    const auto [stop, error] = std::from_chars(asked, end, threads);
    if (error == std::errc() && stop == end && threads > 0) return threads;
  }
  static const int32_t cores = physical_cores();
  return std::min<int32_t>(cores, 4);
}

}  // namespace pelko::llama
