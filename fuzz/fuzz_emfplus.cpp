// Fuzz target for EMF+ playback: the input is the payload of an EMF+ comment
// record in a fixed EMF whose first comment holds a plus-only header, so the
// mutations land on EMF+ records and objects; metafiles nested in image
// objects play through play_metafile. A small decoder stands in for the
// raster decoders so compressed images are reached too. The played picture
// must keep the invariants of picture_invariants.hpp.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "picture_invariants.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace {

// A 1 x 1 bitmap of the first four bytes; none for fewer.
std::optional<vantrel::metafile::DibBitmap> first_pixel(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  return vantrel::metafile::DibBitmap{{bytes.begin(), bytes.begin() + 4}, 1, 1, false};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> payload(data, data + size);
  const std::vector<std::uint8_t> emf = vantrel::testsupport::emf_plus_file({payload});
  const auto picture = vantrel::metafile::play_metafile(emf, first_pixel);
  if (picture) vantrel::fuzz::check_picture(*picture);
  return 0;
}
