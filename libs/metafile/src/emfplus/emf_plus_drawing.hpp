// The EMF+ drawing records (Clear, the shape, path, curve and image records)
// and string records (DrawString, DrawDriverString). Both are recognised by
// the record loop and are not drawn yet: an EMF+-only picture shows only what
// its EMF records draw.
#pragma once
#include <cstdint>
#include <span>

#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {

void play_emf_plus_drawing_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                  std::span<const std::uint8_t> data);
void play_emf_plus_string_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                 std::span<const std::uint8_t> data);

}  // namespace vantrel::metafile
