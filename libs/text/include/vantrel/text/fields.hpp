// Text fields: the FieldResolver interface through which layout asks for the
// texts of slide-number, date-time and footer fields, the per-slide values
// the slide resolver reads (SlideFields), and the chart resolver.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::text {

// A local date and time as the date fields format it.
struct LocalDateTime {
  std::int32_t year = 1970;
  std::uint8_t month = 1;   // 1..12
  std::uint8_t day = 1;     // 1..31
  std::uint8_t hour = 0;    // 0..23
  std::uint8_t minute = 0;  // 0..59
  std::uint8_t second = 0;  // 0..60
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// Two operations over an opaque environment; a field the resolver gives no
// text for shows the text stored in the file.
struct FieldResolver {
  const void* environment = nullptr;
  std::optional<std::string> (*field_text)(const void* environment, std::string_view type) = nullptr;
  std::optional<std::string> (*field_text_for_language)(const void* environment, std::string_view type,
                                                        std::optional<std::string_view> language) = nullptr;
};

// The per-slide values behind the slide resolver.
struct SlideFields {
  std::string footer_text;
  std::optional<std::string> date_text;  // overrides every date-time field
  std::optional<LocalDateTime> date_time;
  // The presentation's first slide number plus the 0-based index; the
  // largest u32 when that does not fit.
  std::uint32_t slide_number = 1;
};

std::optional<std::string> slide_field_text(const SlideFields& fields, std::string_view type);
std::optional<std::string> slide_field_text_for_language(const SlideFields& fields, std::string_view type,
                                                         std::optional<std::string_view> language);
std::optional<std::string> chart_field_text(std::string_view type);
std::optional<std::string> chart_field_text_for_language(std::string_view type,
                                                         std::optional<std::string_view> language);

// The text of a date-time field type for a language ("en-US" when none) in
// English formats; none for an unknown type, an invalid date or time, or a
// long format asked for in a language other than English.
std::optional<std::string> format_datetime_field(std::string_view type, std::optional<std::string_view> language,
                                                 const LocalDateTime& value);

// Resolvers over the functions above; the slide resolver borrows `fields`,
// which must outlive it.
FieldResolver slide_field_resolver(const SlideFields& fields);
FieldResolver chart_field_resolver();

// The text of a field through a resolver: field_text_for_language when the
// resolver has it, else field_text; none when it has neither.
std::optional<std::string> resolve_field_text(const FieldResolver& resolver, std::string_view type,
                                              std::optional<std::string_view> language);

}  // namespace vantrel::text
