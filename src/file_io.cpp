// Whole-file reading and writing and standard output lines over POSIX calls,
// so that failures carry the system's own error texts.
#include "file_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace ordune {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

constexpr std::size_t READ_CHUNK = 1 << 20;
// The read that looks past the size the file's metadata tells: small, since
// the buffer is cleared before it is read into and the file almost always
// ends there.
constexpr std::size_t END_PROBE_BYTES = 4096;

// Closes a descriptor when it leaves scope.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes every byte, resuming after short writes and interruptions.
std::error_code write_all(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd, bytes + done, size - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    done += static_cast<std::size_t>(wrote);
  }
  return {};
}

}  // namespace

std::error_code file_size(const std::filesystem::path& path, std::uint64_t& size) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return last_error();
  size = static_cast<std::uint64_t>(info.st_size);
  return {};
}

std::error_code read_whole_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                std::vector<std::uint8_t>& bytes, bool& too_large) {
  too_large = false;
  bytes.clear();
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return last_error();
  // Room for the whole file as its metadata tells, and a probe to see its
  // end, so that reading grows the buffer no further unless the file grew.
  struct stat info {};
  std::size_t expected = 0;
  if (::fstat(file.fd, &info) == 0 && info.st_size >= 0) {
    expected = static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(info.st_size), max_bytes));
    bytes.reserve(expected + END_PROBE_BYTES);
  }
  for (;;) {
    const std::size_t used = bytes.size();
    const std::size_t chunk = used < expected ? expected - used : used == expected ? END_PROBE_BYTES : READ_CHUNK;
    bytes.resize(used + chunk);
    const ssize_t got = ::read(file.fd, bytes.data() + used, chunk);
    if (got < 0) {
      if (errno == EINTR) {
        bytes.resize(used);
        continue;
      }
      const std::error_code error = last_error();
      bytes.clear();
      return error;
    }
    bytes.resize(used + static_cast<std::size_t>(got));
    if (got == 0) break;
    if (bytes.size() > max_bytes) {
      too_large = true;
      bytes.clear();
      return {};
    }
  }
  return {};
}

std::error_code write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (file.fd < 0) return last_error();
  if (const std::error_code error = write_all(file.fd, bytes.data(), bytes.size())) return error;
  const int fd = std::exchange(file.fd, -1);
  if (::close(fd) != 0) return last_error();
  return {};
}

std::error_code write_stdout_line(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line).push_back('\n');
  return write_all(STDOUT_FILENO, text.data(), text.size());
}

std::error_code first_directory_entry(const std::filesystem::path& directory, bool& has_entry) {
  has_entry = false;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return last_error();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      has_entry = errno != 0;
      break;
    }
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      has_entry = true;
      break;
    }
  }
  ::closedir(listing);
  return {};
}

}  // namespace ordune
