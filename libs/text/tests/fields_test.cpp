/*
 * Checks how resolve_field_text chooses between a resolver's two callbacks. It also checks that
 * slide_field_resolver reads the SlideFields it was given at call time rather than copying them.
 * The callbacks tag each answer with the environment's name and with which callback ran, so the
 * expected strings show the path taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantrel/text/fields.hpp"

namespace vantrel::text {
namespace {

// A resolver environment that names the operation that answered.
struct Env {
  std::string name;
};

// Ignores any language, so an answer tagged "plain" proves this callback was chosen.
std::optional<std::string> plain_text(const void* env, std::string_view type) {
  return static_cast<const Env*>(env)->name + " plain " + std::string(type);
}

std::optional<std::string> language_text(const void* env, std::string_view type,
                                         std::optional<std::string_view> language) {
  return static_cast<const Env*>(env)->name + " lang " + std::string(type) + " " +
         std::string(language.value_or("-"));
}

TEST(ResolveFieldText, PrefersTheLanguageOperationThenThePlainOne) {
  const Env env{"env"};
  struct Case {
    const char* name;
    FieldResolver resolver;
    std::optional<std::string_view> language;
    std::optional<std::string> text;
  };
  // The language callback wins whenever it is set, even without a language, which it receives as
  // nullopt and prints as "-". The plain one is used only when it is the only callback, and with
  // neither the result is nullopt.
  const Case cases[] = {
      {"both", FieldResolver{&env, plain_text, language_text}, "fr-FR", "env lang slidenum fr-FR"},
      {"both, no language", FieldResolver{&env, plain_text, language_text}, std::nullopt, "env lang slidenum -"},
      {"language only", FieldResolver{&env, nullptr, language_text}, "de-DE", "env lang slidenum de-DE"},
      {"plain only", FieldResolver{&env, plain_text, nullptr}, "fr-FR", "env plain slidenum"},
      {"neither", FieldResolver{&env, nullptr, nullptr}, "fr-FR", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_field_text(c.resolver, "slidenum", c.language), c.text) << c.name;
}

TEST(ResolveFieldText, SlideResolverReadsTheFieldsItBorrows) {
  SlideFields fields;
  fields.footer_text = "first";
  const FieldResolver resolver = slide_field_resolver(fields);
  EXPECT_EQ(resolve_field_text(resolver, "footer", std::nullopt), "first");
  // Editing the fields after building the resolver changes its answer, so the fields must outlive
  // the resolver.
  fields.footer_text = "second";
  EXPECT_EQ(resolve_field_text(resolver, "footer", std::nullopt), "second");
  // The plain callback can also be called directly with the stored environment and gives the same
  // answer.
  EXPECT_EQ(resolver.field_text(resolver.environment, "footer"), "second");
}

}  // namespace
}  // namespace vantrel::text
