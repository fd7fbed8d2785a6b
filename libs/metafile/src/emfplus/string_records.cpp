// EMF+ string records are recognised and not drawn yet.
#include "emfplus/emf_plus_drawing.hpp"

namespace vantrel::metafile {

void play_emf_plus_string_record(EmfPlusState&, DeviceContext&, std::uint16_t, std::uint16_t,
                                 std::span<const std::uint8_t>) {}

}  // namespace vantrel::metafile
