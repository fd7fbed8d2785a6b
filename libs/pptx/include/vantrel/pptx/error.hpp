// ConvertError: the one error value that leaves the package layer, the XML
// builder and the presentation reader. A kind and a message; its display text
// is the kind's template with the message in place of "{}".
#pragma once
#include <string>
#include <utility>

namespace vantrel::pptx {

enum class ConvertErrorKind {
  NotPptx,       // "not a PPTX file: {}"
  Unsupported,   // "unsupported: {}"
  WriteFailed,   // "write failed: {}"
  MalformedXml,  // "malformed XML: {}"
};

struct ConvertError {
  ConvertErrorKind kind = ConvertErrorKind::NotPptx;
  std::string message;

  static ConvertError not_pptx(std::string message) {
    return {ConvertErrorKind::NotPptx, std::move(message)};
  }
  static ConvertError malformed_xml(std::string message) {
    return {ConvertErrorKind::MalformedXml, std::move(message)};
  }

  // The text the driver prints, such as "not a PPTX file: too many entries (50001)".
  std::string display() const;

  friend bool operator==(const ConvertError&, const ConvertError&) = default;
};

}  // namespace vantrel::pptx
