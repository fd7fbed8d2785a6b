/*
 * Formats a conversion error for display as a fixed prefix naming its kind, followed by the
 * error's message text.
 */
#include "vantrel/pptx/error.hpp"

namespace vantrel::pptx {

// A kind outside the four listed cases leaves the prefix empty, so the result is the message
// alone.
std::string ConvertError::display() const {
  std::string_view prefix;
  switch (kind) {
    case ConvertErrorKind::NotPptx: prefix = "not a PPTX file: "; break;
    case ConvertErrorKind::Unsupported: prefix = "unsupported: "; break;
    case ConvertErrorKind::WriteFailed: prefix = "write failed: "; break;
    case ConvertErrorKind::MalformedXml: prefix = "malformed XML: "; break;
  }
  std::string out(prefix);
  out += message;
  return out;
}

}  // namespace vantrel::pptx
