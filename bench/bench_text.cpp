// The paragraph builder on a paragraph of 2,000 characters of Latin, Arabic,
// CJK or mixed text, with the per-thread shaping cache emptied before every
// layout (cold) and kept from the previous layout (warm). The fonts come
// from installed files, loaded before timing starts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shaping/shape_cache.hpp"
#include "shaping/shaper_observer.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace {

namespace model = vantrel::model;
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

}  // namespace
