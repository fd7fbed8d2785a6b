// Whole conversions timed in a child process: the deck is written to a
// temporary folder and the converter runs on it once per iteration, its time
// reported as the iteration's and its peak resident memory as a counter. The
// converter is the one built here, or the one named by the ORDUNE
// environment variable, so that another build can be measured on the same
// decks. A benchmark using it defines ORDUNE_BINARY and times manually.
#pragma once
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline std::string converter_path() {
  const char* chosen = std::getenv("ORDUNE");
  return chosen != nullptr ? std::string(chosen) : std::string(ORDUNE_BINARY);
}

// Converts the deck in a child process; seconds and peak resident MB of the child.
inline void convert_in_child(benchmark::State& state, const std::vector<std::uint8_t>& deck) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench_decks_" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path input = folder / "deck.pptx";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(deck.data()),
                                               static_cast<std::streamsize>(deck.size()));
  const std::string binary = converter_path();
  double peak_mb = 0;
  for (auto _ : state) {
    const std::filesystem::path out = folder / "out";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execl(binary.c_str(), binary.c_str(), input.c_str(), out.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("conversion failed");
  }
  std::filesystem::remove_all(folder);
  state.counters["input_KB"] = static_cast<double>(deck.size()) / 1e3;
  state.counters["peak_rss_MB"] = peak_mb;
}

}  // namespace bench
