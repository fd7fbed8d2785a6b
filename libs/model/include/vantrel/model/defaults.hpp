// The built-in defaults: a complete presentation without any file (one
// master with its theme, placeholders, text styles and eleven layouts), laid
// out for 960 x 540 points and scaled to the actual slide size.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::model {

// Maps a rectangle of the 960 x 540 design onto the actual slide size.
struct SlideScale {
  double sx = 1.0;
  double sy = 1.0;
};

struct DesignRect {
  double x = 0.0;
  double y = 0.0;
  double cx = 0.0;
  double cy = 0.0;
};

Presentation default_presentation(double width, double height, Theme theme);
// The master and its id plus one. Every shape and layout takes the next id
// from `counter` (counter + 1), in build order.
std::pair<SlideMaster, std::uint32_t> default_slide_master(double width, double height, Theme theme,
                                                           std::uint32_t counter);
MasterTextStyles default_master_text_styles();
ListStyle default_text_style_levels();

Shape new_placeholder_shape(std::uint32_t& counter, std::string_view name, PlaceholderType type,
                            std::uint32_t index, DesignRect rect, SlideScale scale);
Shape title_placeholder_shape(std::uint32_t& counter, SlideScale scale);
// A body (type body) or content (type obj) placeholder.
Shape body_placeholder_shape(std::uint32_t& counter, std::string_view name, PlaceholderType type,
                             std::uint32_t index, DesignRect rect, SlideScale scale);
// A heading text placeholder of the comparison layout.
Shape text_placeholder_shape(std::uint32_t& counter, std::string_view name, std::uint32_t index,
                             double x, SlideScale scale);
std::vector<Shape> footer_placeholder_shapes(std::uint32_t& counter, SlideScale scale);

}  // namespace vantrel::model
