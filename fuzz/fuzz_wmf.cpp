// Fuzz target for WMF playback: arbitrary bytes through play_metafile, seeded
// with WMF files (placeable and standard headers, the record writer's files
// and the Inkscape samples), checking the picture invariants of
// picture_invariants.hpp.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture_invariants.hpp"
#include "vantrel/metafile/player.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto picture = vantrel::metafile::play_metafile(std::span<const std::uint8_t>(data, size));
  if (picture) vantrel::fuzz::check_picture(*picture);
  return 0;
}
