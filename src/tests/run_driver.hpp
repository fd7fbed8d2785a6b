// Runs a built driver binary as a child process and collects what it wrote.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ordune::testing {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

struct RunRequest {
  std::string binary;
  std::vector<std::string> arguments;
  // Added to the child's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // Where standard output goes; a temporary file that is read back when empty.
  std::string stdout_path;
};

RunResult run_driver(const RunRequest& request);

// A fresh directory removed with its contents at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string read_text(const std::filesystem::path& path);

}  // namespace ordune::testing
