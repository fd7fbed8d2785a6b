// A new EMF+ state holds the header geometry the EMF player hands it.
#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {

EmfPlusState new_emf_plus_state(bool header_known, core::Point device_origin, core::Point device_size) {
  return EmfPlusState{header_known, device_origin, device_size};
}

}  // namespace vantrel::metafile
