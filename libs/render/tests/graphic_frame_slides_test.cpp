// Graphic frames read from a deck and drawn on a slide: a SmartArt frame
// draws its drawing's shapes in place, an embedded object draws the preview
// its VML shape names, stretched over the frame, and a right-to-left table is
// laid out mirrored, its first column at the right, each cell's borders and
// margins moving to the other side with it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "deck_render.hpp"
#include "fixtures/image_encoders.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::render {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kYellow{255, 255, 0, 255};
constexpr Pixel kCyan{0, 255, 255, 255};
constexpr Pixel kMagenta{255, 0, 255, 255};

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
  const RenderedSlide slide = deck_render::render_first_slide(deck);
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
  const RenderedSlide slide = deck_render::render_first_slide(deck);
  ASSERT_EQ(slide.width, 100u);
  for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{21, 21}, {50, 35}, {78, 48}})
    EXPECT_EQ(pixel_at(slide, x, y), kBlue) << x << "," << y;
  for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{15, 35}, {85, 35}, {50, 55}})
    EXPECT_NE(pixel_at(slide, x, y), kBlue) << x << "," << y;
}

std::string solid(std::string_view rgb) {
  return R"(<a:solidFill><a:srgbClr val=")" + std::string(rgb) + R"("/></a:solidFill>)";
}

std::string line(std::string_view name, std::string_view rgb) {
  return "<a:" + std::string(name) + R"( w="50800">)" + solid(rgb) + "</a:" + std::string(name) + ">";
}

// A table of two columns, 100 and 60 points wide, at (20, 20) on a slide of
// 200 x 100 points, without a style. The first cell: yellow, a blue lnL, no
// left margin and a right one of 40 points, left-aligned black text; the
// second: cyan with a magenta lnR.
testsupport::DeckBuilder two_column_deck(std::string_view table_properties) {
  const std::string first_cell =
      R"(<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:pPr algn="l"/><a:r><a:rPr lang="he-IL" sz="1200">)" +
      solid("000000") + R"(</a:rPr><a:t>WW</a:t></a:r></a:p></a:txBody><a:tcPr marL="0" marR="508000">)" +
      line("lnL", "0000FF") + solid("FFFF00") + "</a:tcPr></a:tc>";
  const std::string second_cell = R"(<a:tc><a:tcPr>)" + line("lnR", "FF00FF") + solid("00FFFF") + "</a:tcPr></a:tc>";
  testsupport::DeckBuilder deck;
  deck.slide_size(2540000, 1270000);
  deck.add_slide(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="T"/></p:nvGraphicFramePr>)"
      R"(<p:xfrm><a:off x="254000" y="254000"/><a:ext cx="2032000" cy="508000"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl>)"
      "<a:tblPr " +
      std::string(table_properties) +
      R"(><a:tableStyleId/></a:tblPr><a:tblGrid><a:gridCol w="1270000"/><a:gridCol w="762000"/></a:tblGrid>)"
      R"(<a:tr h="508000">)" +
      first_cell + second_cell + "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
  return deck;
}

// The leftmost column holding dark text pixels between x0 and x1 (rows 20
// to 60), or x1 when there is none.
std::uint32_t first_ink_column(const RenderedSlide& slide, std::uint32_t x0, std::uint32_t x1) {
  for (std::uint32_t x = x0; x < x1; ++x)
    for (std::uint32_t y = 20; y < 60; ++y) {
      const Pixel p = pixel_at(slide, x, y);
      if (p[0] < 100 && p[1] < 100 && p[2] < 100) return x;
    }
  return x1;
}

TEST(GraphicFrameSlides, RightToLeftTableHasItsFirstColumnAtTheRight) {
  const RenderedSlide rtl = deck_render::render_first_slide(two_column_deck(R"(rtl="1")"));
  ASSERT_EQ(rtl.width, 200u);
  // The first column spans 80..180, the second 20..80.
  EXPECT_EQ(pixel_at(rtl, 170, 50), kYellow);
  EXPECT_EQ(pixel_at(rtl, 50, 50), kCyan);
  // lnL on the first cell's right edge, lnR on the second's left edge.
  EXPECT_EQ(pixel_at(rtl, 179, 40), kBlue);
  EXPECT_EQ(pixel_at(rtl, 21, 40), kMagenta);
  EXPECT_NE(pixel_at(rtl, 81, 40), kBlue);
  EXPECT_NE(pixel_at(rtl, 79, 40), kMagenta);
  // marR (40 points) lies at the cell's left: the left-aligned text starts there.
  const std::uint32_t ink = first_ink_column(rtl, 82, 180);
  EXPECT_GE(ink, 120u);
  EXPECT_LT(ink, 140u);

  for (const std::string_view ltr : {R"(rtl="0")", ""}) {
    const RenderedSlide slide = deck_render::render_first_slide(two_column_deck(ltr));
    EXPECT_EQ(pixel_at(slide, 50, 50), kYellow) << ltr;
    EXPECT_EQ(pixel_at(slide, 170, 50), kCyan) << ltr;
    EXPECT_EQ(pixel_at(slide, 21, 40), kBlue) << ltr;
    EXPECT_EQ(pixel_at(slide, 179, 40), kMagenta) << ltr;
    const std::uint32_t ltr_ink = first_ink_column(slide, 20, 120);
    EXPECT_GE(ltr_ink, 20u) << ltr;
    EXPECT_LT(ltr_ink, 30u) << ltr;
  }
}

}  // namespace
}  // namespace vantrel::render
