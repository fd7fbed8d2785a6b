// Child-process runner for the driver tests.
#include "run_driver.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ordune::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ordune_test_XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so after it succeeds pattern holds the created
  // directory's name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string read_text(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

RunResult run_driver(const RunRequest& request) {
  const ScratchDirectory capture;
  const std::string out_path = request.stdout_path.empty() ? (capture.path() / "out").string() : request.stdout_path;
  const std::string err_path = (capture.path() / "err").string();
  std::vector<std::string> argv_text{request.binary};
  argv_text.insert(argv_text.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  // argv points into argv_text's strings, which must stay alive until execv; argv[0] is the binary
  // path, used as given.
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Set only in the child, so the test process's environment is unchanged; the flag 1 replaces
    // existing values.
    for (const auto& [name, value] : request.environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // On any failed redirection or exec the child uses _exit(127), skipping the exit handlers and
    // stream flushes inherited from the parent.
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  RunResult result;
  // A child ended by a signal reports -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // When standard output went to a path the caller chose, out stays empty.
  if (request.stdout_path.empty()) result.out = read_text(out_path);
  result.err = read_text(err_path);
  return result;
}

}  // namespace ordune::testing
