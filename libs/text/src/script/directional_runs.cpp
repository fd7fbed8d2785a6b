/*
 * Splits UTF-8 text into byte ranges of a single strong direction: class L characters open or
 * continue left-to-right runs, R and AL right-to-left runs, and every other character joins the
 * run in progress.
 */
#include <optional>

#include "unicode/char_properties.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/text/bidi.hpp"

namespace vantrel::text {

std::vector<DirectionalRun> split_directional_runs(std::string_view text) {
  std::vector<DirectionalRun> runs;
  std::optional<bool> current_rtl;
  std::size_t run_start = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t offset = pos;
    const std::optional<char32_t> c = core::next_code_point(text, pos);
    if (!c) break;
    const BidiClass cls = bidi_class(*c);
    std::optional<bool> rtl;
    if (cls == BidiClass::R || cls == BidiClass::AL) rtl = true;
    if (cls == BidiClass::L) rtl = false;
    // Weak and neutral characters never cause a boundary, so those between two directions stay
    // with the earlier run.
    if (!rtl) continue;
    if (!current_rtl) {
      current_rtl = rtl;
    } else if (*rtl != *current_rtl) {
      runs.push_back({run_start, offset, *current_rtl});
      run_start = offset;
      current_rtl = rtl;
    }
  }
  // The last run reaches text.size() even if decoding stopped early; text without a strong
  // character, empty text included, yields one left-to-right run.
  runs.push_back({run_start, text.size(), current_rtl.value_or(false)});
  return runs;
}

}  // namespace vantrel::text
