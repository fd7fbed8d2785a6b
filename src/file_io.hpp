// Whole-file reading and writing, lines on standard output, and directory
// listing, with the system's error codes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace ordune {

// The file's size from its metadata, following links.
std::error_code file_size(const std::filesystem::path& path, std::uint64_t& size);

// Reads the whole file, refusing (with `too_large` set) one that grew past
// `max_bytes` since its size was checked.
std::error_code read_whole_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                std::vector<std::uint8_t>& bytes, bool& too_large);

// Creates or replaces the file with exactly these bytes.
std::error_code write_whole_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes the line and a line feed to standard output in one piece.
std::error_code write_stdout_line(std::string_view line);

// Sets `has_entry` when the directory holds any entry besides "." and "..".
std::error_code first_directory_entry(const std::filesystem::path& directory, bool& has_entry);

}  // namespace ordune
