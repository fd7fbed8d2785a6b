// ASCII upper case for table style identifiers: only a to z change.
#pragma once
#include <string>
#include <string_view>

namespace vantrel::pptx {

inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace vantrel::pptx
