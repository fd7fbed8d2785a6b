/*
 * Checks format_datetime_field across field types, language tags and edge-case times, then the
 * slide and chart resolvers as read through resolve_field_text. The slide resolver is built from a
 * SlideFields value that the test keeps editing afterwards, so the later expectations rely on the
 * resolver seeing those edits. Each row names its type, language, time and expected text, and a
 * missing expectation means no text at all.
 */
#include <gtest/gtest.h>

#include "vantrel/text/fields.hpp"

namespace vantrel::text {
namespace {

// A fixed Saturday afternoon, 14:05:09, shared by both tests so every expected string can be
// checked by hand.
constexpr LocalDateTime SATURDAY{2026, 3, 7, 14, 5, 9};

TEST(FormatDatetimeField, TypesAndLanguages) {
  struct Case {
    const char* type;
    std::optional<std::string_view> language;
    LocalDateTime when;
    // The expected result, or nullopt where the type, language or time must produce no text.
    std::optional<std::string> text;
  };
  const LocalDateTime midnight{2026, 3, 7, 0, 0, 0};
  const LocalDateTime noon{2026, 3, 7, 12, 0, 0};
  // The rows show how languages are read. "deu" is not matched and falls back to the US short
  // date. Surrounding spaces are trimmed. "EN_GB" counts as neither English nor British, so its
  // long format gives nothing. A seconds value of 60 is still accepted, while 30 February, hour 24
  // and year 0 are rejected.
  const Case cases[] = {
      {"datetime", "en-US", SATURDAY, "3/7/2026"},
      {"datetime1", std::nullopt, SATURDAY, "3/7/2026"},
      {"datetimeFigureOut", "en-US", SATURDAY, "3/7/2026"},
      {"datetime2", "en-ie", SATURDAY, "Saturday 7 March 2026"},
      {"datetime2", "en-gb", SATURDAY, "Saturday, 7 March 2026"},
      {"datetime2", "en-za", SATURDAY, "Saturday, 7 March 2026"},
      {"datetime2", "en-US", SATURDAY, "Saturday, March 7, 2026"},
      {"datetime3", "en-gb", SATURDAY, "7 March, 2026"},
      {"datetime3", "en-US", SATURDAY, "7 March 2026"},
      {"datetime4", "en-gb", SATURDAY, "7 March 2026"},
      {"datetime4", "en-US", SATURDAY, "March 7, 2026"},
      {"datetime5", "en-US", SATURDAY, "7-Mar-26"},
      {"datetime6", "en-US", SATURDAY, "March 26"},
      {"datetime7", "en-US", SATURDAY, "Mar-26"},
      {"datetime8", "en-US", SATURDAY, "3/7/2026 2:05 PM"},
      {"datetime9", "en-US", SATURDAY, "3/7/2026 2:05:09 PM"},
      {"datetime10", "en-US", SATURDAY, "14:05"},
      {"datetime11", "en-US", SATURDAY, "14:05:09"},
      {"datetime12", "en-US", SATURDAY, "2:05 PM"},
      {"datetime13", "en-US", SATURDAY, "2:05:09 PM"},
      // Short-date rows.
      {"datetime1", "en-gb", SATURDAY, "07/03/2026"},
      {"datetime1", "en-ca", SATURDAY, "2026-03-07"},
      {"datetime1", "fr-FR", SATURDAY, "07/03/2026"},
      {"datetime1", "de-DE", SATURDAY, "07.03.2026"},
      {"datetime1", "nl-NL", SATURDAY, "7-3-2026"},
      {"datetime1", "ja-JP", SATURDAY, "2026/3/7"},
      {"datetime1", "sv-SE", SATURDAY, "2026-03-07"},
      {"datetime1", "deu", SATURDAY, "3/7/2026"},
      {"datetime1", "  de-DE ", SATURDAY, "07.03.2026"},
      // Long formats only in English; EN_GB is neither English nor British.
      {"datetime2", "de-DE", SATURDAY, std::nullopt},
      {"datetime10", "de-DE", SATURDAY, "14:05"},
      {"datetime1", "EN_GB", SATURDAY, "3/7/2026"},
      {"datetime2", "EN_GB", SATURDAY, std::nullopt},
      // Midnight, noon, a two-digit year with a zero.
      {"datetime12", "en-US", midnight, "12:00 AM"},
      {"datetime10", "en-US", midnight, "0:00"},
      {"datetime12", "en-US", noon, "12:00 PM"},
      {"datetime7", "en-US", LocalDateTime{2005, 3, 7, 0, 0, 0}, "Mar-05"},
      // Unknown types and invalid dates give nothing.
      {"datetime14", "en-US", SATURDAY, std::nullopt},
      {"datetimefigureout", "en-US", SATURDAY, std::nullopt},
      {"datetime1", "en-US", LocalDateTime{2026, 2, 30, 0, 0, 0}, std::nullopt},
      {"datetime1", "en-US", LocalDateTime{2026, 3, 7, 24, 0, 0}, std::nullopt},
      {"datetime1", "en-US", LocalDateTime{0, 3, 7, 0, 0, 0}, std::nullopt},
      {"datetime1", "en-US", LocalDateTime{2024, 2, 29, 23, 59, 60}, "2/29/2024"},
  };
  for (const Case& c : cases) {
    // The streamed type and language name the failing row, with "-" standing for a missing
    // language.
    EXPECT_EQ(format_datetime_field(c.type, c.language, c.when), c.text) << c.type << " " << c.language.value_or("-");
  }
}

TEST(SlideFieldResolver, SlideNumberFooterAndDates) {
  SlideFields fields;
  fields.slide_number = 12;
  fields.date_time = SATURDAY;
  const FieldResolver slide = slide_field_resolver(fields);
  // "footer" with no footer text set yields an empty string. The upper-case "FOOTER" is not a
  // known type, so type matching is case-sensitive.
  EXPECT_EQ(resolve_field_text(slide, "slidenum", std::nullopt), "12");
  EXPECT_EQ(resolve_field_text(slide, "footer", std::nullopt), "");
  EXPECT_EQ(resolve_field_text(slide, "FOOTER", std::nullopt), std::nullopt);
  // A time of day comes out the same for German as for US English.
  EXPECT_EQ(resolve_field_text(slide, "datetime10", "de-DE"), "14:05");
  // slide_field_text takes no language and gives the US long form.
  EXPECT_EQ(slide_field_text(fields, "datetime2"), "Saturday, March 7, 2026");

  // An empty date_text answers every date type, even the unknown "datetime99", so it wins over
  // date_time and over the check on the type.
  fields.date_text = "";
  for (const char* type : {"datetime", "datetime2", "datetime99"}) {
    EXPECT_EQ(resolve_field_text(slide, type, "en-US"), "") << type;
  }
  fields.date_text = std::nullopt;
  fields.date_time = std::nullopt;
  // With neither a date text nor a date time there is nothing to format.
  EXPECT_EQ(resolve_field_text(slide, "datetime1", std::nullopt), std::nullopt);

  const FieldResolver chart = chart_field_resolver();
  // The chart resolver answers "1" for the slide number whatever the language and has no footer. A
  // default FieldResolver answers nothing.
  EXPECT_EQ(resolve_field_text(chart, "slidenum", "fr-FR"), "1");
  EXPECT_EQ(resolve_field_text(chart, "footer", std::nullopt), std::nullopt);
  EXPECT_EQ(resolve_field_text(FieldResolver{}, "slidenum", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace vantrel::text
