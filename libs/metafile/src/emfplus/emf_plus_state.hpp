// The EMF+ playing state carried beside the device context of an EMF, and
// the entry that plays the EMF+ records found in EMF comment records.
#pragma once
#include <cstdint>
#include <span>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

struct EmfPlusState {
  bool header_known = false;  // the EMF header gave a frame or bounds
  core::Point device_origin{0, 0};
  core::Point device_size{0, 0};
};

EmfPlusState new_emf_plus_state(bool header_known, core::Point device_origin, core::Point device_size);

// Plays the EMF+ records of one comment's data against the state and the device context.
void play_emf_plus_records(EmfPlusState& state, DeviceContext& dc, std::span<const std::uint8_t> data);

}  // namespace vantrel::metafile
