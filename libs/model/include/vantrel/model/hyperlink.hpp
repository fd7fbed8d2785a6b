// Hyperlink actions: what a click on (or the hover over) a shape or a text run
// does. The shape reader decides the kind; the renderer and the text engine
// only read the record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vantrel::model {

namespace hyperlink {

// A link to an external URL or a part that is not a slide of this presentation.
struct Target {
  std::string target;
  friend bool operator==(const Target&, const Target&) = default;
};
// A jump to a slide of this presentation, by its `Slide::id`.
struct Slide {
  std::uint32_t slide_id = 0;
  friend bool operator==(const Slide&, const Slide&) = default;
};
struct NextSlide {
  friend bool operator==(const NextSlide&, const NextSlide&) = default;
};
struct PreviousSlide {
  friend bool operator==(const PreviousSlide&, const PreviousSlide&) = default;
};
struct FirstSlide {
  friend bool operator==(const FirstSlide&, const FirstSlide&) = default;
};
struct LastSlide {
  friend bool operator==(const LastSlide&, const LastSlide&) = default;
};
struct EndShow {
  friend bool operator==(const EndShow&, const EndShow&) = default;
};
struct LastSlideViewed {
  friend bool operator==(const LastSlideViewed&, const LastSlideViewed&) = default;
};
struct CustomShow {
  std::string name;
  bool return_to_slide = true;
  friend bool operator==(const CustomShow&, const CustomShow&) = default;
};
struct Program {
  std::string target;
  friend bool operator==(const Program&, const Program&) = default;
};
struct Media {
  friend bool operator==(const Media&, const Media&) = default;
};

}  // namespace hyperlink

using HyperlinkKind =
    std::variant<hyperlink::Target, hyperlink::Slide, hyperlink::NextSlide, hyperlink::PreviousSlide,
                 hyperlink::FirstSlide, hyperlink::LastSlide, hyperlink::EndShow,
                 hyperlink::LastSlideViewed, hyperlink::CustomShow, hyperlink::Program,
                 hyperlink::Media>;

struct HyperlinkAction {
  std::string tooltip;
  HyperlinkKind action;
  std::optional<std::uint32_t> sound;  // media id of the `snd` sound
  bool highlight_click = false;
  bool end_sound = false;
  friend bool operator==(const HyperlinkAction&, const HyperlinkAction&) = default;
};

}  // namespace vantrel::model
