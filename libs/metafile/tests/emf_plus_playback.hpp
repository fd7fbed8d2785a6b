// Plays EMF+ records built by the test-support writer as one comment that
// starts with a plus-only header, and gives what the device context drew.
#pragma once
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_state.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::metafile {

struct EmfPlusPlayback {
  EmfPlusState state = new_emf_plus_state(false, {0, 0}, {0, 0});
  DeviceContext dc;

  void play(const std::vector<std::vector<std::uint8_t>>& records) {
    std::vector<std::uint8_t> all = testsupport::emf_plus_header(false);
    for (const std::vector<std::uint8_t>& r : records) all.insert(all.end(), r.begin(), r.end());
    play_emf_plus_records(state, dc, all);
  }
  const PathDraw& path(std::size_t i) const { return std::get<PathDraw>(dc.drawings.at(i)); }
  std::vector<MetafileTextRun> runs() const {
    std::vector<MetafileTextRun> out;
    for (const DrawRecord& d : dc.drawings)
      if (const auto* text = std::get_if<TextDraw>(&d)) out.push_back(*text->run);
    return out;
  }
};

}  // namespace vantrel::metafile
