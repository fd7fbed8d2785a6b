// Chart parts written with indentation, as chart-writing libraries write
// them, draw exactly as the same parts written without white space between
// their elements: titles and axis titles stay one line where they belong.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "deck_render.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/xml_indent.hpp"

namespace vantrel::render {
namespace {

// A chart title of one bold 18-point run holding the given text, with rotation 0 and no overlay.
std::string rich_title(std::string_view text) {
  return R"(<c:title><c:tx><c:rich><a:bodyPr rot="0"/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1800" b="1"/></a:pPr>)"
         R"(<a:r><a:rPr lang="en-US" sz="1800" b="1"/><a:t>)" +
         std::string(text) + R"(</a:t></a:r></a:p></c:rich></c:tx><c:overlay val="0"/></c:title>)";
}

// Wraps a number reference with three cached points, 4, 9 and 6, in an element of the given name,
// such as val.
std::string number_source(std::string_view element) {
  return "<c:" + std::string(element) +
         R"(><c:numRef><c:f>Sheet1!$B$2:$B$4</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="3"/>)"
         R"(<c:pt idx="0"><c:v>4</c:v></c:pt><c:pt idx="1"><c:v>9</c:v></c:pt><c:pt idx="2"><c:v>6</c:v></c:pt>)"
         R"(</c:numCache></c:numRef></c:)" +
         std::string(element) + ">";
}

// A column chart with a title and both axis titles, or a doughnut with a title.
std::string chart_xml(bool doughnut) {
  // One series named Sales over three categories, North, South and East, with its values from
  // number_source.
  const std::string series =
      R"(<c:ser><c:idx val="0"/><c:order val="0"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache>)"
      R"(<c:ptCount val="1"/><c:pt idx="0"><c:v>Sales</c:v></c:pt></c:strCache></c:strRef></c:tx>)"
      R"(<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$4</c:f><c:strCache><c:ptCount val="3"/>)"
      R"(<c:pt idx="0"><c:v>North</c:v></c:pt><c:pt idx="1"><c:v>South</c:v></c:pt><c:pt idx="2"><c:v>East</c:v></c:pt>)"
      R"(</c:strCache></c:strRef></c:cat>)" +
      number_source("val") + "</c:ser>";
  // The column chart lists axis ids 1 and 2, and each axis names the other in crossAx; both axes
  // carry a rich title, Region and Units. The doughnut has no axes, only the chart title.
  const std::string plot =
      doughnut ? R"(<c:doughnutChart><c:varyColors val="1"/>)" + series + R"(<c:holeSize val="50"/></c:doughnutChart>)"
               : R"(<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>)" + series +
                     R"(<c:axId val="1"/><c:axId val="2"/></c:barChart>)"
                     R"(<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
                     R"(<c:axPos val="b"/>)" +
                     rich_title("Region") +
                     R"(<c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/>)"
                     R"(</c:scaling><c:delete val="0"/><c:axPos val="l"/><c:majorGridlines/>)" +
                     rich_title("Units") + R"(<c:crossAx val="1"/></c:valAx>)";
  // Declares the c, a and r prefixes the parts use, and puts the Quarterly sales title before the
  // plot area.
  return R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
         R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><c:chart>)" +
         rich_title("Quarterly sales") + R"(<c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>)" + plot +
         R"(</c:plotArea><c:legend><c:legendPos val="r"/><c:overlay val="0"/></c:legend>)"
         R"(<c:plotVisOnly val="1"/></c:chart></c:chartSpace>)";
}

// A 400 x 300 point slide whose one frame shows the chart part, drawn at one
// pixel per point.
RenderedSlide render_chart(const std::string& part) {
  testsupport::DeckBuilder deck;
  // 5,080,000 x 3,810,000 EMU is 400 x 300 points at 12,700 EMU per point.
  deck.slide_size(5080000, 3810000);
  // The graphic frame covers the whole slide and refers to the chart through rId2.
  deck.add_slide(
      R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="Chart"/><p:cNvGraphicFramePr/><p:nvPr/>)"
      R"(</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="5080000" cy="3810000"/></p:xfrm>)"
      R"(<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
      R"(<c:chart xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId2"/>)"
      R"(</a:graphicData></a:graphic></p:graphicFrame>)",
      {{"rId2", "chart", "../charts/chart1.xml"}});
  // Stores the chart under the part name that the rId2 target must resolve to.
  deck.set_part("ppt/charts/chart1.xml", part);
  return deck_render::render_first_slide(deck);
}

// Whether some pixel of rows y0..y1 is dark, as text is.
bool has_ink(const RenderedSlide& slide, std::uint32_t y0, std::uint32_t y1) {
  // Rows y0 up to but not including y1, stopping at the slide's height if y1 lies beyond it.
  for (std::uint32_t y = y0; y < y1 && y < slide.height; ++y)
    for (std::uint32_t x = 0; x < slide.width; ++x) {
      const std::uint8_t* p = &slide.pixels[(std::size_t{y} * slide.width + x) * 4];
      // Dark means all three colour channels below 100; the first such pixel ends the search.
      if (p[0] < 100 && p[1] < 100 && p[2] < 100) return true;
    }
  return false;
}

TEST(IndentedChartSlide, IndentedPartsDrawAsCompactOnes) {
  for (bool doughnut : {false, true}) {
    SCOPED_TRACE(doughnut ? "doughnut" : "columns");
    const std::string compact = chart_xml(doughnut);
    const std::string indented = testsupport::indent_xml(compact);
    // Confirms indent_xml really put white space before the runs, so the comparison checks
    // something.
    ASSERT_NE(indented.find("  <a:r>"), std::string::npos);
    const RenderedSlide flat = render_chart(compact);
    const RenderedSlide pretty = render_chart(indented);
    // 400 pixels across the 400-point slide: one pixel per point.
    ASSERT_EQ(flat.width, 400u);
    // The title is one line at the top of the frame.
    EXPECT_TRUE(has_ink(flat, 0, 40));
    // The indented part must draw exactly the same pixels as the compact one.
    EXPECT_TRUE(pretty.pixels == flat.pixels);
  }
}

}  // namespace
}  // namespace vantrel::render
