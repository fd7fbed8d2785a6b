// WMF data is recognised but not played yet: it gives no picture.
#include "wmf/wmf_player.hpp"

namespace vantrel::metafile {

std::optional<MetafilePicture> play_wmf(std::span<const std::uint8_t>) { return std::nullopt; }

}  // namespace vantrel::metafile
