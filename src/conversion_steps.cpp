// The shipped driver runs the plain steps.
#include "conversion_steps.hpp"

namespace ordune {

const ConversionSteps& conversion_steps() { return plain_conversion_steps(); }

}  // namespace ordune
