// EMF+ records are not played yet: the EMF records of a dual file draw the picture.
#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {

void play_emf_plus_records(EmfPlusState&, DeviceContext&, std::span<const std::uint8_t>) {}

}  // namespace vantrel::metafile
