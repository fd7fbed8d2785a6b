// The prompt texts of empty placeholders.
#include "placeholder/placeholder_prompt.hpp"

#include <optional>
#include <string_view>

#include "vantrel/model/inheritance.hpp"

namespace vantrel::render {
namespace {

// Size of an icon prompt's text in points.
constexpr double ICON_PROMPT_SIZE = 14.0;

struct BuiltInPrompt {
  std::string_view text;
  bool icon = false;  // sits under the placeholder's icon
};

// Date, footer, slide number, header and slide image placeholders get no built-in prompt.
std::optional<BuiltInPrompt> built_in_prompt(model::PlaceholderType type) {
  using model::PlaceholderType;
  switch (type) {
    case PlaceholderType::title:
    case PlaceholderType::ctrTitle: return BuiltInPrompt{"Click to add title"};
    case PlaceholderType::subTitle: return BuiltInPrompt{"Click to add subtitle"};
    case PlaceholderType::body:
    case PlaceholderType::obj: return BuiltInPrompt{"Click to add text"};
    case PlaceholderType::chart: return BuiltInPrompt{"Click icon to add chart", true};
    case PlaceholderType::tbl: return BuiltInPrompt{"Click icon to add table", true};
    case PlaceholderType::clipArt:
    case PlaceholderType::pic: return BuiltInPrompt{"Click icon to add picture", true};
    case PlaceholderType::dgm: return BuiltInPrompt{"Click icon to add SmartArt graphic", true};
    case PlaceholderType::media: return BuiltInPrompt{"Click icon to add media", true};
    case PlaceholderType::dt:
    case PlaceholderType::ftr:
    case PlaceholderType::sldNum:
    case PlaceholderType::hdr:
    case PlaceholderType::sldImg: return std::nullopt;
  }
  // Reached only for a value not named in the switch, which also gets no prompt.
  return std::nullopt;
}

// Bottom-anchored under the icon, centred without bullet, margin or indent, 14 pt.
void style_as_icon_prompt(model::TextBody& body) {
  // The anchor is set before the empty check, so even a body without paragraphs is
  // bottom-anchored.
  body.body.anchor = model::TextAnchor::b;
  if (body.paragraphs.empty()) return;
  model::Paragraph& first = body.paragraphs.front();
  // Only the first paragraph and its runs are restyled. Its properties and each run's properties
  // are dereferenced, so they must be present.
  model::ParagraphProperties centred = *first.properties;
  centred.align = model::TextAlign::ctr;
  centred.margin_left = 0.0;
  centred.indent = 0.0;
  centred.bullet = model::NoBullet{};
  first.properties = std::move(centred);
  for (model::TextRun& run : first.runs) {
    model::RunProperties sized = *run.properties;
    sized.size = ICON_PROMPT_SIZE;
    run.properties = std::move(sized);
  }
}

const model::TextBody* custom_prompt(const model::StyleContext& style, const model::Shape& shape) {
  // A custom prompt is looked for only on the layout placeholder of the inheritance chain.
  const model::Shape* layout = model::placeholder_chain(style, shape).layout_placeholder;
  // A null result makes the caller fall back to the built-in prompt. This happens when there is no
  // layout placeholder, the flag is unset, there is no text, or all of its paragraphs are empty.
  if (layout == nullptr || !layout->placeholder || !layout->placeholder->has_custom_prompt || !layout->text ||
      model::paragraphs_are_empty(*layout->text))
    return nullptr;
  return &*layout->text;
}

}  // namespace

model::TextBody placeholder_prompt_text_body(const model::StyleContext& style, const model::Shape& shape,
                                             model::PlaceholderType placeholder_type) {
  // A custom prompt is returned as a copy and wins at any style level. The level check below
  // applies only to built-in prompts.
  if (const model::TextBody* custom = custom_prompt(style, shape)) return *custom;
  // Only at level 0 (a slide) is a built-in prompt used; any other level ends with an empty body.
  const std::optional<BuiltInPrompt> prompt = style.level == 0 ? built_in_prompt(placeholder_type) : std::nullopt;
  if (!prompt) return model::TextBody{};
  model::TextBody body = model::text_body_from_plain_text(prompt->text);
  if (prompt->icon) style_as_icon_prompt(body);
  return body;
}

}  // namespace vantrel::render
