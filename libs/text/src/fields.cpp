// Field texts: the slide resolver over the slide's footer, date and number,
// the chart resolver, and the English date-time formats of date fields.
#include <array>
#include <chrono>
#include <cstdio>

#include "vantrel/core/text.hpp"
#include "vantrel/text/fields.hpp"

namespace vantrel::text {

namespace {

constexpr std::array<std::string_view, 12> MONTH_NAMES = {"January", "February", "March",     "April",
                                                           "May",     "June",     "July",      "August",
                                                           "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> WEEKDAY_NAMES = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                             "Thursday", "Friday", "Saturday"};

bool is_one_of(std::string_view value, std::initializer_list<std::string_view> list) {
  for (std::string_view item : list) {
    if (value == item) return true;
  }
  return false;
}

std::string number(long value) { return std::to_string(value); }

// Zero-pads to at least two digits, so 7 gives 07 and 2024 stays 2024. The buffer is large enough
// for any long.
std::string two_digits(long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02ld", value);
  return buffer;
}

// The short date of the language row the tag selects; the first matching
// row wins, and the rows on primary languages need a two-letter primary.
std::string short_date(std::string_view tag, long year, long month, long day) {
  // Built up front because several rows share the padded day/month/year order, for example 05/03
  // followed by the year.
  const std::string dmy_slash = two_digits(day) + "/" + two_digits(month) + "/" + number(year);
  // Whole regional tags are matched before the primary language, so en-gb gets day-first order
  // instead of the US fallback.
  if (is_one_of(tag, {"en-gb", "en-au", "en-nz", "en-ie", "en-in"})) return dmy_slash;
  if (is_one_of(tag, {"en-ca", "fr-ca", "en-za"})) return number(year) + "-" + two_digits(month) + "-" + two_digits(day);
  // The primary subtag ends at the first hyphen or underscore. With neither, find_first_of gives
  // npos and substr takes the whole tag.
  const std::size_t cut = tag.find_first_of("-_");
  const std::string_view primary = tag.substr(0, cut);
  // Primaries of any other length, such as three-letter codes, skip these rows and get the US
  // order.
  if (primary.size() == 2) {
    if (is_one_of(primary, {"fr", "es", "it", "pt", "el", "ca", "vi"})) return dmy_slash;
    if (is_one_of(primary, {"de", "ru", "pl", "cs", "sk", "tr", "fi", "nb", "nn", "no", "da", "uk", "ro"})) {
      return two_digits(day) + "." + two_digits(month) + "." + number(year);
    }
    if (primary == "nl") return number(day) + "-" + number(month) + "-" + number(year);
    if (is_one_of(primary, {"ja", "zh"})) return number(year) + "/" + number(month) + "/" + number(day);
    if (is_one_of(primary, {"ko", "sv", "lt"})) return number(year) + "-" + two_digits(month) + "-" + two_digits(day);
  }
  // The US order, month/day/year, with no padding: month 3, day 5 gives 3/5/ and the year.
  return number(month) + "/" + number(day) + "/" + number(year);
}

}  // namespace

std::optional<std::string> format_datetime_field(std::string_view type, std::optional<std::string_view> language,
                                                 const LocalDateTime& value) {
  // The hour, minute and second ranges are checked here, with second 60 allowed. The year is
  // limited to 1..9999.
  if (value.year < 1 || value.year > 9999 || value.hour >= 24 || value.minute >= 60 || value.second >= 61) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{value.year}, std::chrono::month{value.month},
                                         std::chrono::day{value.day}};
  // ok() rejects an out-of-range month or day, such as month 0 or day 31 in April. This check
  // comes before value.month indexes MONTH_NAMES.
  if (!date.ok()) return std::nullopt;

  std::string_view trimmed = language ? core::trim_unicode_white_space(*language) : std::string_view{};
  // Tags are compared trimmed and in lower case. A missing or blank language becomes en-us, which
  // falls to the US short date.
  const std::string tag = core::ascii_lower(trimmed.empty() ? std::string_view{"en-US"} : trimmed);
  const bool english = tag == "en" || tag.starts_with("en-");
  const bool british = is_one_of(tag, {"en-gb", "en-au", "en-nz", "en-ie", "en-in"});

  const long year = value.year;
  const long month = value.month;
  const long day = value.day;
  // c_encoding counts from 0 for Sunday, which matches the order of WEEKDAY_NAMES.
  const std::string weekday{WEEKDAY_NAMES[std::chrono::weekday{std::chrono::sys_days{date}}.c_encoding()]};
  const std::string month_name{MONTH_NAMES[value.month - 1]};
  const std::string abbreviation = month_name.substr(0, 3);
  const std::string short_year = two_digits(year % 100);
  // Hours 0 and 12 both show as 12: hour 0 gives 12 AM and hour 12 gives 12 PM.
  const long hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
  const std::string period = value.hour < 12 ? "AM" : "PM";
  const std::string minute = two_digits(value.minute);
  const std::string second = two_digits(value.second);
  const std::string date_text = short_date(tag, year, month, day);

  // These types and the two 24-hour times below are produced for any language. Every later type
  // needs an English tag and otherwise has no text.
  if (type == "datetime" || type == "datetime1" || type == "datetimeFigureOut") return date_text;
  // The hour is not padded but the minute is, so 9 and 5 give 9:05.
  if (type == "datetime10") return number(value.hour) + ":" + minute;
  if (type == "datetime11") return number(value.hour) + ":" + minute + ":" + second;
  if (!english) return std::nullopt;
  if (type == "datetime2") {
    // The weekday comes first, and only the separators and the day/month order differ by region:
    // en-ie has no comma, the other British tags and en-za use a comma after the weekday, and all
    // other English tags put the month before the day.
    if (tag == "en-ie") return weekday + " " + number(day) + " " + month_name + " " + number(year);
    if (british || tag == "en-za") return weekday + ", " + number(day) + " " + month_name + " " + number(year);
    return weekday + ", " + month_name + " " + number(day) + ", " + number(year);
  }
  if (type == "datetime3") {
    if (tag == "en-gb" || tag == "en-au") return number(day) + " " + month_name + ", " + number(year);
    return number(day) + " " + month_name + " " + number(year);
  }
  if (type == "datetime4") {
    if (british) return number(day) + " " + month_name + " " + number(year);
    return month_name + " " + number(day) + ", " + number(year);
  }
  // Day, first three letters of the English month name, and the year's last two digits, joined by
  // hyphens.
  if (type == "datetime5") return number(day) + "-" + abbreviation + "-" + short_year;
  if (type == "datetime6") return month_name + " " + short_year;
  if (type == "datetime7") return abbreviation + "-" + short_year;
  if (type == "datetime8") return date_text + " " + number(hour12) + ":" + minute + " " + period;
  if (type == "datetime9") return date_text + " " + number(hour12) + ":" + minute + ":" + second + " " + period;
  if (type == "datetime12") return number(hour12) + ":" + minute + " " + period;
  if (type == "datetime13") return number(hour12) + ":" + minute + ":" + second + " " + period;
  return std::nullopt;
}

std::optional<std::string> slide_field_text(const SlideFields& fields, std::string_view type) {
  return slide_field_text_for_language(fields, type, std::nullopt);
}

std::optional<std::string> slide_field_text_for_language(const SlideFields& fields, std::string_view type,
                                                         std::optional<std::string_view> language) {
  // The slide number and footer are returned for any language. A footer without text yields no
  // text.
  if (type == "slidenum") return std::to_string(fields.slide_number);
  if (type == "footer") return fields.footer_text;
  // Any type starting with datetime is a date field. A fixed date text wins over a date-time, and
  // with neither the field has no text.
  if (type.starts_with("datetime")) {
    if (fields.date_text) return *fields.date_text;
    if (fields.date_time) return format_datetime_field(type, language, *fields.date_time);
  }
  return std::nullopt;
}

std::optional<std::string> chart_field_text(std::string_view type) {
  return chart_field_text_for_language(type, std::nullopt);
}

// The language is ignored, and the only chart field with text is the slide number, which is always
// 1.
std::optional<std::string> chart_field_text_for_language(std::string_view type, std::optional<std::string_view>) {
  if (type == "slidenum") return std::string{"1"};
  return std::nullopt;
}

FieldResolver slide_field_resolver(const SlideFields& fields) {
  // The resolver stores the address of fields, so fields must outlive the resolver. Both callbacks
  // cast the environment back to SlideFields.
  return FieldResolver{
      &fields,
      [](const void* env, std::string_view type) {
        return slide_field_text(*static_cast<const SlideFields*>(env), type);
      },
      [](const void* env, std::string_view type, std::optional<std::string_view> language) {
        return slide_field_text_for_language(*static_cast<const SlideFields*>(env), type, language);
      }};
}

FieldResolver chart_field_resolver() {
  // Chart fields need no environment, so it is null.
  return FieldResolver{nullptr, [](const void*, std::string_view type) { return chart_field_text(type); },
                       [](const void*, std::string_view type, std::optional<std::string_view> language) {
                         return chart_field_text_for_language(type, language);
                       }};
}

std::optional<std::string> resolve_field_text(const FieldResolver& resolver, std::string_view type,
                                              std::optional<std::string_view> language) {
  // The language-aware callback is preferred and the plain one is the fallback. A resolver with
  // neither callback yields no text.
  if (resolver.field_text_for_language) return resolver.field_text_for_language(resolver.environment, type, language);
  if (resolver.field_text) return resolver.field_text(resolver.environment, type);
  return std::nullopt;
}

}  // namespace vantrel::text
