// Fuzz target for the paragraph builder: turns its bytes into a text body of
// one paragraph (runs, line breaks, fields and math runs with their text bytes
// as given, run and paragraph properties chosen by the bytes) and lays the
// paragraph out over a font database that holds the compiled-in face and a
// few installed faces, so that no input starts a catalogue search (the fields
// show their stored text). The same
// paragraph laid out with the shaping cache off, cold and warm must give the
// same records.
//
// Input: a paragraph header of 8 bytes, then runs (see read_run); a byte
// missing at the end reads as 0.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shaping/shape_cache.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace {

namespace model = vantrel::model;
namespace text = vantrel::text;
using vantrel::testsupport::TextBodyBuilder;

constexpr std::size_t kMaxRuns = 64;

constexpr const char* kTypefaces[] = {
    "Liberation Sans", "Carlito",   "Noto Sans Arabic", "Noto Sans Hebrew",
    "Noto Sans CJK JP", "+mn-lt",   "+mj-ea",           "Missing Face",
    "Noto Sans Devanagari", "Symbol", "Wingdings",      "+mn-cs",
};
constexpr const char* kLanguages[] = {"en-US", "ar-SA", "he-IL", "hi-IN", "ja-JP", "zh-CN",
                                      "ko-KR", "",      "IW",    "ar_EG", "-ar",   "EN_us"};
constexpr const char* kFields[] = {"slidenum", "datetime", "datetime1", "datetime13", "footer", "unknown"};
constexpr const char* kBulletTexts[] = {"\u2022", "-", "\u00A7", "", "\uF041", "\u05D0.", "\u0628"};
constexpr const char* kSchemes[] = {"arabicPeriod", "romanUcPeriod", "alphaLcParenR", "arabicDbPlain", "bogus"};

// Values within the bounds the document reader keeps them in.
double font_size(std::uint8_t b) { return b == 0xFF ? 4000.0 : 1.0 + b / 2.0; }

template <std::size_t N>
const char* pick(const char* const (&list)[N], std::uint8_t b) {
  return list[b % N];
}

// Reads the input from the front; past its end every byte is 0.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t u8() { return at < size ? data[at++] : 0; }
  std::string take(std::size_t n) {
    n = std::min(n, size - std::min(at, size));
    std::string out(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return out;
  }
};

// One run: a kind byte, two property-presence bytes, the values they ask
// for, a length byte and that many text bytes.
void read_run(Bytes& in, TextBodyBuilder& builder) {
  std::uint8_t kind = in.u8();
  std::uint8_t p = in.u8();
  std::uint8_t q = in.u8();
  model::RunProperties rp;
  if (kind & 0x04) rp.bold = (kind & 0x08) != 0;
  if (kind & 0x10) rp.italic = (kind & 0x20) != 0;
  if (kind & 0x40) rp.caps = static_cast<model::TextCaps>(in.u8() % 3);
  if (kind & 0x80) rp.spacing = static_cast<std::int8_t>(in.u8()) / 4.0;
  if (p & 0x01) rp.size = font_size(in.u8());
  if (p & 0x02) rp.kerning = in.u8() / 4.0;
  if (p & 0x04) {
    static constexpr double kBaselines[] = {0.3, -0.25, 0.0, 5.0, -10.0, 10.0};
    rp.baseline = kBaselines[in.u8() % 6];
  }
  if (p & 0x08) rp.language = pick(kLanguages, in.u8());
  if (p & 0x10) rp.latin = pick(kTypefaces, in.u8());
  if (p & 0x20) rp.east_asian = pick(kTypefaces, in.u8());
  if (p & 0x40) rp.complex_script = pick(kTypefaces, in.u8());
  if (p & 0x80) rp.symbol = pick(kTypefaces, in.u8());
  std::string field_type = pick(kFields, q);
  std::string body = in.take(in.u8());
  switch (kind & 0x03) {
    case 0: builder.run(std::move(body), std::move(rp)); break;
    case 1: builder.line_break(std::move(rp)); break;
    case 2: builder.field(std::move(field_type), std::move(body), std::move(rp)); break;
    default: builder.math("<m:oMath/>", std::move(body), std::move(rp)); break;
  }
}

// The header: paragraph flags (rtl set and its value, bullet kind, bullet
// font, bullet size, bullet font follows text, end-of-paragraph size set),
// level, font scale, vertical mode, automatic number, alignment, bullet
// choice and end-of-paragraph size; then the runs.
model::TextBody read_body(Bytes& in, std::optional<std::uint32_t>& number, double& font_scale,
                          text::VerticalMode& vertical) {
  std::uint8_t flags = in.u8();
  std::uint8_t level = in.u8() % 9;
  font_scale = (in.u8() % 100 + 1) / 100.0;
  vertical = static_cast<text::VerticalMode>(in.u8() % 3);
  std::uint8_t n = in.u8();
  if (n != 0) number = n == 0xFF ? 0xFFFF'FFFFu : n;
  std::uint8_t align = in.u8();
  std::uint8_t bullet = in.u8();
  std::uint8_t end_size = in.u8();

  model::ParagraphProperties pp;
  if (flags & 0x01) pp.rtl = (flags & 0x02) != 0;
  switch ((flags >> 2) & 0x03) {
    case 1: pp.bullet = model::CharBullet{pick(kBulletTexts, bullet)}; break;
    case 2: pp.bullet = model::AutoNumber{pick(kSchemes, bullet), bullet}; break;
    case 3: pp.bullet = model::NoBullet{}; break;
    default: break;
  }
  if (flags & 0x10) pp.bullet_font = pick(kTypefaces, bullet);
  if (flags & 0x20) pp.bullet_size = std::min(0.25 + bullet / 64.0, 4.0);
  if (flags & 0x40) pp.bullet_font_follows_text = true;
  if (align % 7 != 6) pp.align = static_cast<model::TextAlign>(align % 7);

  TextBodyBuilder builder;
  builder.paragraph(std::move(pp), level);
  if (flags & 0x80) builder.end_paragraph_props({.size = font_size(end_size)});
  for (std::size_t i = 0; i < kMaxRuns && !in.done(); ++i) read_run(in, builder);
  return builder.build();
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same_chars(const text::ParagraphLayout& a, const text::ParagraphLayout& b) {
  if (a.chars.size() != b.chars.size() || a.faces != b.faces) return false;
  for (std::size_t i = 0; i < a.chars.size(); ++i) {
    const text::ShapedChar& x = a.chars[i];
    const text::ShapedChar& y = b.chars[i];
    if (x.run != y.run || x.face != y.face || !same(x.advance, y.advance) || x.cluster != y.cluster ||
        x.code != y.code || x.grapheme_start != y.grapheme_start || x.upright != y.upright ||
        x.level != y.level || x.glyphs.size() != y.glyphs.size()) {
      return false;
    }
    for (std::size_t g = 0; g < x.glyphs.size(); ++g) {
      if (x.glyphs[g].glyph_id != y.glyphs[g].glyph_id || !same(x.glyphs[g].x, y.glyphs[g].x) ||
          !same(x.glyphs[g].y, y.glyphs[g].y)) {
        return false;
      }
    }
  }
  return true;
}

struct Fixture {
  std::unique_ptr<vantrel::fonts::FontDb> db =
      vantrel::testsupport::font_db_with_fonts(vantrel::testsupport::installed_script_fonts());
  model::Presentation presentation = vantrel::testsupport::build_presentation({});
  model::StyleContext context = vantrel::testsupport::first_slide_context(presentation);
  model::Shape shape = vantrel::testsupport::shape_with_id(2, "Text");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  Bytes in{data, size};
  std::optional<std::uint32_t> number;
  double font_scale = 1.0;
  text::VerticalMode vertical = text::VerticalMode::Horizontal;
  model::TextBody body = read_body(in, number, font_scale, vertical);

  text::TextLayoutRequest request;
  request.box = {0, 0, 400, 300};
  auto lay_out = [&](std::size_t index) {
    return text::build_paragraph_layout(*fixture.db, fixture.context, fixture.shape, body, index, font_scale,
                                        request, number, vertical);
  };
  // Switching the cache empties it: the first call fills it, the second hits it.
  text::set_shape_cache_enabled(false);
  text::ParagraphLayout uncached = lay_out(0);
  text::set_shape_cache_enabled(true);
  text::ParagraphLayout cold = lay_out(0);
  text::ParagraphLayout warm = lay_out(0);
  if (!same_chars(uncached, cold) || !same_chars(uncached, warm)) std::abort();
  (void)lay_out(1);  // the empty layout past the last paragraph
  return 0;
}
