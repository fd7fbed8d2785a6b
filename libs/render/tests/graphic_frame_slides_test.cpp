// Graphic frames read from a deck and drawn on a slide: a SmartArt frame
// draws its drawing's shapes in place, and an embedded object draws the
// preview its VML shape names, stretched over the frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/image_encoders.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::render {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// Reads the deck and renders its first slide at one pixel per point.
RenderedSlide render_deck(const testsupport::DeckBuilder& deck) {
  auto read = pptx::read_presentation(deck.build());
  EXPECT_TRUE(read.ok());
  if (!read.ok()) return {};
  RenderOptions options;
  options.scale = 1;
  return render_slide_guarded(read.value().presentation, 0, options);
}

Pixel pixel_at(const RenderedSlide& slide, std::uint32_t x, std::uint32_t y) {
  if (x >= slide.width || y >= slide.height) return {};
  const std::size_t at = (std::size_t{y} * slide.width + x) * 4;
  return {slide.pixels[at], slide.pixels[at + 1], slide.pixels[at + 2], slide.pixels[at + 3]};
}

// A frame of 50 x 50 points at (20, 20) whose drawing holds one red square
// of 20 points at (10, 10) of the frame's own space.
TEST(GraphicFrameSlides, SmartArtFrameDrawsItsDrawingShapesInPlace) {
  testsupport::DeckBuilder deck;
  deck.slide_size(1270000, 1270000);
  deck.add_slide(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="D"/></p:nvGraphicFramePr>)"
      R"(<p:xfrm><a:off x="254000" y="254000"/><a:ext cx="635000" cy="635000"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/diagram">)"
      R"(<dgm:relIds r:dm="rId2" r:lo="rId3" r:qs="rId4" r:cs="rId5"/></a:graphicData></a:graphic></p:graphicFrame>)",
      {{"rId2", "diagramData", "../diagrams/data1.xml"},
       {"rId3", "diagramLayout", "../diagrams/layout1.xml"},
       {"rId4", "diagramQuickStyle", "../diagrams/quickStyle1.xml"},
       {"rId5", "diagramColors", "../diagrams/colors1.xml"},
       {"rId6", "diagramDrawing", "../diagrams/drawing1.xml"}});
  deck.set_part("ppt/diagrams/data1.xml",
                R"(<dgm:dataModel xmlns:dgm="http://schemas.openxmlformats.org/drawingml/2006/diagram" )"
                R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                R"(xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram">)"
                R"(<dgm:ptLst><dgm:pt modelId="d" type="doc"/></dgm:ptLst><dgm:cxnLst/>)"
                R"(<dgm:extLst><a:ext uri="x"><dsp:dataModelExt relId="rId6"/></a:ext></dgm:extLst></dgm:dataModel>)");
  deck.set_part("ppt/diagrams/layout1.xml", "<dgm:layoutDef xmlns:dgm=\"urn:d\"/>");
  deck.set_part("ppt/diagrams/quickStyle1.xml", "<qs/>");
  deck.set_part("ppt/diagrams/colors1.xml", "<cs/>");
  deck.set_part("ppt/diagrams/drawing1.xml",
                R"(<dsp:drawing xmlns:dsp="http://schemas.microsoft.com/office/drawing/2008/diagram" )"
                R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><dsp:spTree>)"
                R"(<dsp:sp><dsp:nvSpPr><dsp:cNvPr id="1" name=""/><dsp:cNvSpPr/></dsp:nvSpPr><dsp:spPr>)"
                R"(<a:xfrm><a:off x="127000" y="127000"/><a:ext cx="254000" cy="254000"/></a:xfrm>)"
                R"(<a:prstGeom prst="rect"/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></dsp:spPr></dsp:sp>)"
                R"(</dsp:spTree></dsp:drawing>)");
  const RenderedSlide slide = render_deck(deck);
  ASSERT_EQ(slide.width, 100u);
  EXPECT_EQ(pixel_at(slide, 31, 31), kRed);
  EXPECT_EQ(pixel_at(slide, 40, 40), kRed);
  EXPECT_EQ(pixel_at(slide, 49, 49), kRed);
  // Outside the square, inside the frame, and outside the frame.
  EXPECT_NE(pixel_at(slide, 25, 25), kRed);
  EXPECT_NE(pixel_at(slide, 55, 40), kRed);
  EXPECT_NE(pixel_at(slide, 10, 10), kRed);
}

// An embedded object of 60 x 30 points at (20, 20) whose VML shape shows a
// 2 x 2 blue picture.
TEST(GraphicFrameSlides, OleFrameDrawsItsVmlPreviewStretchedOverTheFrame) {
  testsupport::DeckBuilder deck;
  deck.slide_size(1270000, 1270000);
  deck.add_slide(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Object 3"/></p:nvGraphicFramePr>)"
      R"(<p:xfrm><a:off x="254000" y="254000"/><a:ext cx="762000" cy="381000"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/presentationml/2006/ole">)"
      R"(<p:oleObj spid="_x0000_s1025" progId="Excel.Sheet.12" r:id="rId3"/></a:graphicData></a:graphic>)"
      R"(</p:graphicFrame>)",
      {{"rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing",
        "../drawings/vmlDrawing1.vml"},
       {"rId3", "oleObject", "../embeddings/oleObject1.bin"}});
  deck.set_part("ppt/drawings/vmlDrawing1.vml",
                R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office">)"
                R"(<v:shape id="_x0000_s1025"><v:imagedata o:relid="rId1"/></v:shape></xml>)");
  deck.set_part("ppt/drawings/_rels/vmlDrawing1.vml.rels",
                testsupport::relationships_xml(std::vector<testsupport::DeckRelationship>{
                    {"rId1", "image", "../media/image1.png"}}));
  deck.set_part("ppt/media/image1.png", testsupport::encode_png(testsupport::solid_image(2, 2, 0xFFFF0000u)));
  deck.set_part("ppt/embeddings/oleObject1.bin", "ole bytes");
  const RenderedSlide slide = render_deck(deck);
  ASSERT_EQ(slide.width, 100u);
  for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{21, 21}, {50, 35}, {78, 48}})
    EXPECT_EQ(pixel_at(slide, x, y), kBlue) << x << "," << y;
  for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{15, 35}, {85, 35}, {50, 55}})
    EXPECT_NE(pixel_at(slide, x, y), kBlue) << x << "," << y;
}

}  // namespace
}  // namespace vantrel::render
