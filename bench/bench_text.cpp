// The paragraph builder on a paragraph of 2,000 characters of Latin, Arabic,
// CJK or mixed text, with the per-thread shaping cache emptied before every
// layout (cold) and kept from the previous layout (warm); and a text-heavy
// slide drawn at 1920 pixels wide (30 paragraphs in four bodies), laid out
// and drawn, laid out only, drawn only, its autofit body alone, and its first
// layout and drawing in the process. The fonts come from installed files,
// loaded before timing starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shaping/shape_cache.hpp"
#include "shaping/shaper_observer.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace {

namespace core = vantrel::core;
namespace model = vantrel::model;
namespace render = vantrel::render;
namespace text = vantrel::text;

constexpr std::size_t kChars = 2000;

enum Script { kLatin, kArabic, kCjk, kMixed };

// One sentence per script repeated with its words (or, in CJK, its
// characters) rotated by the repetition count, so that the shaper's pieces
// differ, and cut at kChars characters.
std::string paragraph_text(Script script) {
  static constexpr std::u32string_view kSentences[] = {
      U"The quick brown fox jumps over the lazy dog, and the office fills the slide.",
      U"\u0648\u0645\u0646 \u0627\u0644\u0648\u0627\u0636\u062D \u0623\u0646 \u0627\u0644\u0646\u0635 "
      U"\u0627\u0644\u0639\u0631\u0628\u064A \u064A\u062A\u0637\u0644\u0628 \u062A\u0634\u0643\u064A\u0644\u0627 "
      U"\u0645\u062A\u0635\u0644\u0627 \u0641\u064A \u0643\u0644 \u0633\u0637\u0631.",
      U"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u306F\u3001\u6F22\u5B57\u3068\u4EEE\u540D\u3067\u66F8\u304B"
      U"\u308C\u3066\u3044\u307E\u3059\u3002\u6587\u5B57\u306E\u5E45\u306F\u540C\u3058\u3067\u3059\u3002",
  };
  std::u32string out;
  for (std::size_t n = 0; out.size() < kChars; ++n) {
    const std::size_t which = script == kMixed ? n % 3 : static_cast<std::size_t>(script);
    std::u32string_view sentence = kSentences[which];
    if (which == kCjk) {
      const std::size_t at = n % sentence.size();
      out += sentence.substr(at);
      out += sentence.substr(0, at);
    } else {
      std::vector<std::u32string_view> words;
      for (std::size_t start = 0; start <= sentence.size();) {
        std::size_t space = std::min(sentence.find(U' ', start), sentence.size());
        words.push_back(sentence.substr(start, space - start));
        start = space + 1;
      }
      for (std::size_t w = 0; w < words.size(); ++w) {
        out += words[(w + n) % words.size()];
        out += U' ';
      }
    }
  }
  out.resize(kChars);
  return vantrel::core::utf32_to_utf8(out);
}

struct Setup {
  std::unique_ptr<vantrel::fonts::FontDb> db =
      vantrel::testsupport::font_db_with_fonts(vantrel::testsupport::installed_script_fonts());
  model::Presentation presentation = vantrel::testsupport::build_presentation({});
  model::StyleContext context = vantrel::testsupport::first_slide_context(presentation);
  model::Shape shape = vantrel::testsupport::shape_with_id(2, "Text");
  text::TextLayoutRequest request;
};

Setup& setup() {
  static Setup s;
  return s;
}

model::TextBody paragraph_body(Script script) {
  static constexpr const char* kLanguages[] = {"en-US", "ar-SA", "ja-JP", "en-US"};
  model::ParagraphProperties pp;
  if (script == kArabic) pp.rtl = true;
  return vantrel::testsupport::TextBodyBuilder()
      .paragraph(pp)
      .run(paragraph_text(script), {.latin = "Liberation Sans",
                                    .east_asian = "Noto Sans CJK JP",
                                    .complex_script = "Noto Sans Arabic",
                                    .size = 18.0,
                                    .language = kLanguages[script]})
      .build();
}

text::ParagraphLayout lay_out(const model::TextBody& body) {
  Setup& s = setup();
  return text::build_paragraph_layout(*s.db, s.context, s.shape, body, 0, 1.0, s.request, std::nullopt,
                                      text::VerticalMode::Horizontal);
}

void count_shaper_call(void* context, const text::ShaperCall&) { ++*static_cast<std::size_t*>(context); }

// Counters: the pieces that reached the shaper per layout; label: the faces used.
void BM_ParagraphLayout(benchmark::State& state) {
  const auto script = static_cast<Script>(state.range(0));
  const bool warm = state.range(1) != 0;
  const model::TextBody body = paragraph_body(script);
  text::set_shape_cache_enabled(true);
  const text::ParagraphLayout first = lay_out(body);  // loads the faces and fills the cache
  std::string faces;
  for (const auto& face : first.faces) faces += (faces.empty() ? "" : ", ") + face->family;
  state.SetLabel(faces);
  std::size_t shaper_calls = 0;
  text::set_shaper_observer({count_shaper_call, &shaper_calls});
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      text::clear_shape_cache();
      state.ResumeTiming();
    }
    text::ParagraphLayout layout = lay_out(body);
    benchmark::DoNotOptimize(layout.chars.data());
  }
  text::set_shaper_observer({});
  state.counters["chars"] = static_cast<double>(first.chars.size());
  state.counters["shaped_pieces"] =
      benchmark::Counter(static_cast<double>(shaper_calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParagraphLayout)
    ->ArgNames({"script", "warm"})
    ->ArgsProduct({{kLatin, kArabic, kCjk, kMixed}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// ---- A text-heavy slide ----

// The slide is 960 x 540 points, drawn at 2 pixels per point.
constexpr double kSlideScale = 2.0;
constexpr std::uint16_t kCanvasWidth = 1920;
constexpr std::uint16_t kCanvasHeight = 1080;

constexpr model::PackedColor kInk = 0xFF262626u;
constexpr model::PackedColor kBlue = 0xFFC0601Fu;
constexpr model::PackedColor kRed = 0xFF2020C0u;

model::RunProperties slide_run(double size, model::PackedColor color, bool bold = false, bool italic = false) {
  model::RunProperties rp{.latin = "Liberation Sans", .complex_script = "Noto Sans Arabic", .size = size};
  rp.bold = bold;
  rp.italic = italic;
  rp.fill = model::SolidFill{model::rgb_color(color)};
  return rp;
}

// A list item of mixed runs: plain, bold, italic, coloured and underlined.
void list_item(vantrel::testsupport::TextBodyBuilder& builder, std::size_t n, double size) {
  model::RunProperties underlined = slide_run(size, kBlue);
  underlined.underline = "sng";
  builder.run("Item " + std::to_string(n + 1) + ": the quarterly figures ", slide_run(size, kInk))
      .run("grew by twelve percent ", slide_run(size, kInk, true))
      .run("in the northern region, ", slide_run(size, kRed, false, true))
      .run("see the appendix", underlined)
      .run(" for the details.", slide_run(size, kInk));
}

struct SlideBody {
  model::Shape shape;
  text::TextLayoutRequest request;
};

SlideBody slide_body(std::uint32_t id, core::Rect box, model::TextBody body) {
  SlideBody b{vantrel::testsupport::shape_with_id(id, "Text " + std::to_string(id)), {}};
  b.shape.transform = model::Transform2D{box.x0, box.y0, box.width(), box.height()};
  b.shape.text = std::move(body);
  b.request.box = box;
  return b;
}

// A title (1 paragraph), a bulleted list (8), a numbered list with a
// right-to-left paragraph (9) and a normal-autofit body at 100 % whose 12
// paragraphs overflow its box, so that the autofit search runs.
std::vector<SlideBody> text_heavy_slide() {
  using vantrel::testsupport::TextBodyBuilder;
  std::vector<SlideBody> bodies;
  bodies.push_back(slide_body(2, {48, 24, 912, 96},
                              TextBodyBuilder()
                                  .body({.anchor = model::TextAnchor::b})
                                  .paragraph()
                                  .run("Quarterly review: ", slide_run(40, kInk, true))
                                  .run("results and outlook", slide_run(40, kBlue))
                                  .build()));
  TextBodyBuilder bullets;
  for (std::size_t i = 0; i < 8; ++i) {
    bullets.paragraph({.margin_left = 27, .indent = -27, .bullet = model::CharBullet{"\u2022"}});
    list_item(bullets, i, 14);
  }
  bodies.push_back(slide_body(3, {48, 132, 468, 420}, bullets.build()));
  TextBodyBuilder numbers;
  for (std::size_t i = 0; i < 8; ++i) {
    numbers.paragraph({.margin_left = 27, .indent = -27, .bullet = model::AutoNumber{"arabicPeriod", 1}});
    list_item(numbers, i, 12);
  }
  numbers.paragraph({.align = model::TextAlign::r, .rtl = true})
      .run("\u0627\u0644\u0646\u062a\u0627\u0626\u062c \u0627\u0644\u0641\u0635\u0644\u064a\u0629 "
           "\u062a\u0638\u0647\u0631 \u0646\u0645\u0648\u0627 \u0648\u0627\u0636\u062d\u0627 "
           "\u0641\u064a \u0643\u0644 \u0627\u0644\u0645\u0646\u0627\u0637\u0642.",
           {.complex_script = "Noto Sans Arabic", .size = 12, .language = "ar-SA"});
  bodies.push_back(slide_body(4, {492, 132, 912, 420}, numbers.build()));
  TextBodyBuilder notes;
  notes.body({.autofit = model::NormalAutofit{1.0, 0.0}});
  for (std::size_t i = 0; i < 12; ++i) {
    notes.paragraph().run("Note " + std::to_string(i + 1) + ": figures are provisional and may change ",
                          slide_run(14, kInk));
    notes.run("after the audit.", slide_run(14, kRed, false, true));
  }
  bodies.push_back(slide_body(5, {48, 432, 912, 528}, notes.build()));
  return bodies;
}

// The installed script faces plus the bold and italic Liberation Sans, as a
// system with those fonts installed would draw the slide.
std::vector<std::filesystem::path> slide_fonts() {
  std::vector<std::filesystem::path> paths = vantrel::testsupport::installed_script_fonts();
  for (const char* style : {"Bold", "Italic", "BoldItalic"})
    paths.push_back(std::string("/usr/share/fonts/truetype/liberation2/LiberationSans-") + style + ".ttf");
  return paths;
}

struct SlideSetup {
  std::unique_ptr<vantrel::fonts::FontDb> db = vantrel::testsupport::font_db_with_fonts(slide_fonts());
  std::vector<SlideBody> bodies = text_heavy_slide();
  render::RasterContext canvas{kCanvasWidth, kCanvasHeight};
  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  core::WorkBudget blur_budget{render::SLIDE_BLUR_AREA_BUDGET};
  bool warned = false;
  render::TextResources resources() { return {*db, text_budget, blur_budget, warned}; }
  // A new slide's budgets.
  void refill() {
    text_budget = text::TextBudget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
    blur_budget = core::WorkBudget{render::SLIDE_BLUR_AREA_BUDGET};
    warned = false;
  }
};

SlideSetup& slide_setup() {
  static SlideSetup s;
  return s;
}

text::LaidOutText lay_out_body(SlideSetup& s, const SlideBody& b) {
  return text::layout_text_body_autofit(*s.db, setup().context, b.shape, *b.shape.text, b.request, s.text_budget);
}

void draw_body(SlideSetup& s, const SlideBody& b, const text::LaidOutText& laid) {
  render::draw_laid_out_text(s.canvas, s.resources(), laid, b.request.box,
                             core::Affine::scale(kSlideScale, kSlideScale), {});
}

void lay_out_and_draw_slide(SlideSetup& s) {
  s.refill();
  for (const SlideBody& b : s.bodies) draw_body(s, b, lay_out_body(s, b));
}

// Counters: paragraphs, glyphs and lines of the slide.
void slide_counters(benchmark::State& state, SlideSetup& s) {
  double paragraphs = 0, glyphs = 0, lines = 0;
  s.refill();
  for (const SlideBody& b : s.bodies) {
    const text::LaidOutText laid = lay_out_body(s, b);
    paragraphs += static_cast<double>(b.shape.text->paragraphs.size());
    lines += static_cast<double>(laid.lines.size());
    for (const text::GlyphRun& run : laid.runs) glyphs += static_cast<double>(run.glyphs.size());
  }
  state.counters["paragraphs"] = paragraphs;
  state.counters["glyphs"] = glyphs;
  state.counters["lines"] = lines;
}

// Layout and drawing with the fonts loaded and the caches warm.
void BM_TextSlide(benchmark::State& state) {
  SlideSetup& s = slide_setup();
  lay_out_and_draw_slide(s);
  for (auto _ : state) lay_out_and_draw_slide(s);
  slide_counters(state, s);
}
BENCHMARK(BM_TextSlide)->Unit(benchmark::kMillisecond);

void BM_TextSlideLayout(benchmark::State& state) {
  SlideSetup& s = slide_setup();
  lay_out_and_draw_slide(s);
  for (auto _ : state) {
    s.refill();
    for (const SlideBody& b : s.bodies) {
      text::LaidOutText laid = lay_out_body(s, b);
      benchmark::DoNotOptimize(laid.runs.data());
    }
  }
}
BENCHMARK(BM_TextSlideLayout)->Unit(benchmark::kMillisecond);

void BM_TextSlideDraw(benchmark::State& state) {
  SlideSetup& s = slide_setup();
  s.refill();
  std::vector<text::LaidOutText> laid;
  for (const SlideBody& b : s.bodies) laid.push_back(lay_out_body(s, b));
  for (std::size_t i = 0; i < laid.size(); ++i) draw_body(s, s.bodies[i], laid[i]);
  for (auto _ : state) {
    s.refill();
    for (std::size_t i = 0; i < laid.size(); ++i) draw_body(s, s.bodies[i], laid[i]);
  }
}
BENCHMARK(BM_TextSlideDraw)->Unit(benchmark::kMillisecond);

// The overflowing normal-autofit body alone, laid out. Counters: the passes
// (its text budget charge over that of one pass) and the scale found.
void BM_TextSlideAutofitBody(benchmark::State& state) {
  SlideSetup& s = slide_setup();
  const SlideBody& b = s.bodies.back();
  s.refill();
  const std::uint64_t before = s.text_budget.characters.remaining;
  (void)text::layout_text_body_pass(*s.db, setup().context, b.shape, *b.shape.text, b.shape.text->body,
                                    b.request, 1.0, 0.0, s.text_budget);
  const std::uint64_t one_pass = before - s.text_budget.characters.remaining;
  s.refill();
  const text::LaidOutText laid = lay_out_body(s, b);
  const std::uint64_t all_passes = before - s.text_budget.characters.remaining;
  for (auto _ : state) {
    s.refill();
    text::LaidOutText again = lay_out_body(s, b);
    benchmark::DoNotOptimize(again.runs.data());
  }
  state.counters["passes"] = static_cast<double>(all_passes) / static_cast<double>(one_pass);
  state.counters["font_scale"] = laid.font_scale;
  state.counters["reduction"] = laid.spacing_reduction;
  state.counters["overflow"] = laid.overflow ? 1 : 0;
}
BENCHMARK(BM_TextSlideAutofitBody)->Unit(benchmark::kMillisecond);

// The slide's first layout and drawing in the process: the fonts are read
// (outside the timing) but no face has shaped or drawn a glyph yet. Its
// figure means what it says only when it is the one benchmark run, in a
// process of its own (--benchmark_filter=BM_TextSlideFirstInProcess).
void BM_TextSlideFirstInProcess(benchmark::State& state) {
  (void)setup();
  SlideSetup& s = slide_setup();
  for (auto _ : state) lay_out_and_draw_slide(s);
}
BENCHMARK(BM_TextSlideFirstInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
