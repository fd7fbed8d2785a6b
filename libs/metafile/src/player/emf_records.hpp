// The EMF record loop: plays the records of EMF data from an offset into a
// device context, handing EMF+ comments to the EMF+ state.
#pragma once
#include <cstdint>
#include <span>

#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_state.hpp"
#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

// The header geometry a player hands over: `known` when its header gave the
// picture's device origin, device size and size in points.
struct PlaybackGeometry {
  bool known = false;
  core::Point device_origin{0, 0};
  core::Point device_size{0, 0};
  core::Point points{0, 0};
};

// The picture of a finished playback: the header geometry when it is known,
// finite and not empty, else the extent of the drawings (one device unit per
// point); an empty picture when nothing measurable was drawn.
MetafilePicture picture_of_playback(DeviceContext& dc, const PlaybackGeometry& header);

// The record size below which a dispatched type has no effect; 0 for types
// that are skipped.
std::uint32_t emf_record_needs(std::uint32_t type);

// Plays records from `offset` until EMR_EOF, a malformed record header, the
// end of the data or a raised abort flag; returns how many were played (EMR_EOF
// not counted).
std::uint64_t play_emf_records(DeviceContext& dc, EmfPlusState& plus, std::span<const std::uint8_t> bytes,
                               std::uint64_t offset);

}  // namespace vantrel::metafile
