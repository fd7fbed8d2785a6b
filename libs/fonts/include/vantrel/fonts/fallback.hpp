// Fallback faces: the preference orders among candidate faces, and the
// searches that find a face for text its own faces lack (emoji, symbols,
// scripts, single characters), remembering characters no file covers.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::fonts {

inline constexpr std::array<std::string_view, 25> FALLBACK_FAMILIES = {
    "Helvetica Neue", "Arial", "Segoe UI", "Noto Sans", "DejaVu Sans", "PingFang SC", "Hiragino Sans",
    "Hiragino Kaku Gothic ProN", "Apple SD Gothic Neo", "Heiti SC", "STHeiti", "Microsoft YaHei", "Yu Gothic",
    "Malgun Gothic", "Noto Sans CJK SC", "Noto Sans CJK JP", "Arial Unicode MS", "Apple Symbols",
    "Segoe UI Symbol", "Noto Sans Symbols", "Noto Sans Symbols2", "Noto Emoji", "Segoe UI Emoji",
    "Apple Color Emoji", "Noto Color Emoji"};

// Preference orders, compared ascending.
std::tuple<bool, std::int32_t> style_distance_key(const FontFace& face);
std::tuple<std::uint64_t, bool, std::int32_t> fallback_family_key(const FontFace& face);
bool face_preference_less(const FontFace& a, const FontFace& b);

// A four-letter script tag ("Arab"), as the text engine's script table gives it.
using ScriptTag = std::array<char, 4>;
// The text engine's script of a character; none for script-neutral characters.
using ScriptOfChar = std::function<std::optional<ScriptTag>(char32_t)>;

// A face for the text, trying colour faces, the given faces, symbols, script
// families and a search of every catalogued file; never null.
FaceHandle fallback_face_for_text(FontDb& db, std::span<const char32_t> text, std::span<const FaceHandle> faces,
                                  std::string_view style, const ScriptOfChar& script_of_char);
// A plain face for the text around character c, loading symbol families and files.
FaceHandle fallback_face_for_char(FontDb& db, char32_t c, std::span<const char32_t> text);
bool wants_emoji_presentation(std::span<const char32_t> text);

FaceHandle best_face_covering_text(const FontDb& db, std::span<const std::string_view> excluded,
                                   std::span<const char32_t> text);
FaceHandle best_color_face_covering_text(const FontDb& db, std::span<const char32_t> text);
FaceHandle best_plain_face_covering_text(const FontDb& db, std::span<const char32_t> text);
FaceHandle best_other_face_for_char(const FontDb& db, char32_t c, std::uint32_t face_id);
// A plain face that covers the whole text, the closest to the style (italic
// flag, then weight) among the loaded faces, or loaded for it from the
// catalogued file that the coverage index finds closest; null when no such
// face improves on `current` (a face covering the text is improved on only
// by one closer to the style).
FaceHandle face_covering_text_in_style(FontDb& db, std::span<const char32_t> text, std::string_view style,
                                       const FaceHandle& current);
// Loads fallback families, then catalogue files, until a loaded face maps c.
bool load_catalog_until_covered(FontDb& db, char32_t c);
std::vector<std::string_view> families_for_script(const ScriptTag& script);

}  // namespace vantrel::fonts
