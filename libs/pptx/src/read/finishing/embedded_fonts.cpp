/*
 * Reads the presentation's embedded font list. An entry needs a non-blank typeface and at least
 * one face whose relationship names a part of acceptable size. Each such part is registered as
 * media, and the font stores the returned id. Panose, pitch family and charset are optional, and a
 * malformed one is dropped without rejecting the font.
 */
#include <algorithm>

#include "read/finishing/finishing.hpp"
#include "read/log_target.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

constexpr std::size_t kPanoseLength = 20;
constexpr std::uint32_t kByteValues = 256;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::optional<std::string> read_panose(const XmlElement& font) {
  // The panose is kept only when it is exactly 20 hex digits after trimming. A missing attribute
  // trims to empty and fails the length check.
  const std::string_view panose = trim(attr(font, "panose").value_or(""));
  if (panose.size() != kPanoseLength || !std::all_of(panose.begin(), panose.end(), is_hex_digit)) return std::nullopt;
  return std::string(panose);
}

std::optional<std::uint8_t> read_byte_attr(const XmlElement& font, std::string_view name) {
  const auto value = attr_i64(font, name);
  if (!value) return std::nullopt;
  // Any value that clamps to 256 or more, such as 300, is rejected rather than wrapped into a
  // byte.
  const auto clamped = core::saturating_int_cast<std::uint32_t>(*value);
  if (clamped >= kByteValues) return std::nullopt;
  return static_cast<std::uint8_t>(clamped);
}

std::optional<model::EmbeddedFont> read_embedded_font(ReadContext& ctx, const PartContext& part,
                                                      const XmlElement& embedded_font) {
  const XmlElement* font = child(embedded_font, "font");
  if (font == nullptr) return std::nullopt;
  const std::string_view typeface = trim(attr(*font, "typeface").value_or(""));
  if (typeface.empty()) return std::nullopt;
  model::EmbeddedFont out;
  // A long typeface is cut to kMaxEmbeddedTypefaceChars characters.
  out.typeface = truncate_chars(typeface, limits::kMaxEmbeddedTypefaceChars);
  out.regular = register_embedded_font_part(embedded_font, part, ctx, "regular");
  out.bold = register_embedded_font_part(embedded_font, part, ctx, "bold");
  out.italic = register_embedded_font_part(embedded_font, part, ctx, "italic");
  out.bold_italic = register_embedded_font_part(embedded_font, part, ctx, "boldItalic");
  // A font is dropped when none of its four faces registered.
  if (!out.regular && !out.bold && !out.italic && !out.bold_italic) return std::nullopt;
  out.panose = read_panose(*font);
  out.pitch_family = read_byte_attr(*font, "pitchFamily");
  out.charset = read_byte_attr(*font, "charset");
  return out;
}

}  // namespace

std::optional<std::uint32_t> register_embedded_font_part(const XmlElement& embedded_font, const PartContext& part,
                                                         ReadContext& ctx, std::string_view face) {
  const XmlElement* face_element = child(embedded_font, face);
  if (face_element == nullptr) return std::nullopt;
  const auto rid = attr(*face_element, "r:id");
  if (!rid) return std::nullopt;
  const Relationship* rel = find_relationship(part, *rid);
  if (rel == nullptr) return std::nullopt;
  const auto bytes = part_bytes(ctx.package, rel->target_part);
  if (!bytes) return std::nullopt;
  // An empty part, or one over kMaxEmbeddedFontBytes, is skipped with a warning. A missing face
  // element, r:id, relationship or part returns none with no warning.
  if (bytes->empty() || bytes->size() > limits::kMaxEmbeddedFontBytes) {
    core::warn(kReadLogTarget, "pptx: embedded font {} skipped ({} bytes)", rel->target_part, bytes->size());
    return std::nullopt;
  }
  return register_media_part(ctx, rel->target_part);
}

std::vector<model::EmbeddedFont> read_embedded_fonts(ReadContext& ctx, const PartContext& part,
                                                     const XmlElement& root) {
  std::vector<model::EmbeddedFont> fonts;
  const XmlElement* list = child(root, "embeddedFontLst");
  if (list == nullptr) return fonts;
  std::size_t counted = 0;
  for (const XmlElement& embedded_font : children_named(*list, "embeddedFont")) {
    // The post-increment tests the count before adding to it. So exactly kMaxEmbeddedFonts entries
    // are examined, including entries that are later rejected.
    if (counted++ == limits::kMaxEmbeddedFonts) break;
    if (auto font = read_embedded_font(ctx, part, embedded_font)) fonts.push_back(std::move(*font));
  }
  return fonts;
}

}  // namespace vantrel::pptx
