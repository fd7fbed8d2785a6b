// A slide whose theme sets every run in "Fixture Ascent" (ascent ratio 0.8,
// so a 12-point line is 14.4 points tall), a font database of the fixture
// faces, and layout calls over a shape holding the body under test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "fixture_font_db.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::text {

inline constexpr std::uint32_t TEST_SHAPE_ID = 7;

class BodyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = &text_fixture_db(); }

  BodyTest() {
    testsupport::SlideSetup setup;
    setup.theme.font_scheme.minor.latin = "Fixture Ascent";
    setup.theme.font_scheme.major.latin = "Fixture Ascent";
    presentation_ = testsupport::build_presentation(std::move(setup));
    context_ = testsupport::first_slide_context(presentation_);
  }

  model::Shape shape_with(const model::TextBody& body) const {
    model::Shape shape = testsupport::shape_with_id(TEST_SHAPE_ID);
    shape.text = body;
    return shape;
  }

  LaidOutText pass(const model::TextBody& body, core::Rect box, double scale = 1.0, double reduction = 0.0,
                   std::optional<model::PackedColor> color_override = std::nullopt) {
    TextLayoutRequest request;
    request.box = box;
    request.color_override = color_override;
    return layout_text_body_pass(*db_, context_, shape_with(body), body, body.body, request, scale, reduction,
                                 budget_);
  }

  LaidOutText autofit(const model::TextBody& body, core::Rect box, bool autofit_off = false) {
    TextLayoutRequest request;
    request.box = box;
    request.autofit_off = autofit_off;
    return layout_text_body_autofit(*db_, context_, shape_with(body), body, request, budget_);
  }

  // Characters charged to the budget so far.
  std::uint64_t charged() const { return SLIDE_TEXT_BUDGET - budget_.characters.remaining; }

  static fonts::FontDb* db_;
  model::Presentation presentation_;
  model::StyleContext context_;
  TextBudget budget_{{SLIDE_TEXT_BUDGET}};
};
inline fonts::FontDb* BodyTest::db_ = nullptr;

// Body properties with no insets.
inline model::BodyProperties no_insets(model::BodyProperties properties = {}) {
  properties.left_inset = 0.0;
  properties.top_inset = 0.0;
  properties.right_inset = 0.0;
  properties.bottom_inset = 0.0;
  return properties;
}

inline model::RunProperties sized(double size) {
  model::RunProperties run;
  run.size = size;
  return run;
}

}  // namespace vantrel::text
