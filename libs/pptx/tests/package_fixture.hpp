// Packages for tests: parts put straight into a Package (no archive), or a
// whole deck read through read_package.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx::testing {

// A package holding the named parts, each under its key as read_package keeps it.
inline Package package_of(const std::vector<std::pair<std::string, std::string>>& parts) {
  Package package;
  for (const auto& [name, text] : parts) {
    const std::string stored = name.substr(std::min(name.find_first_not_of('/'), name.size()));
    package.parts.insert_or_assign(normalize_part_name(name),
                                   PackagePart{stored, std::vector<std::uint8_t>(text.begin(), text.end())});
  }
  return package;
}

inline Package read_package_ok(std::span<const std::uint8_t> bytes) {
  auto result = read_package(bytes);
  if (!result) ADD_FAILURE() << result.error().display();
  return result ? std::move(result).value() : Package{};
}

inline std::string text_of(const Package& package, std::string_view name) {
  const auto bytes = part_bytes(package, name);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

}  // namespace vantrel::pptx::testing
