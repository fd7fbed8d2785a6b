/*
 * Tests the finishing pass that runs after a deck is read, using decks built from XML snippets. It
 * covers geometry that a slide placeholder takes from the matching layout placeholder, body anchor
 * normalisation, and gathering header and footer text from slide placeholders. It also covers
 * reading the presentation's embedded font list with its limits, and the pre-order of
 * walk_shapes_mut. Placeholder inheritance and header and footer gathering look only at top-level
 * shapes; shapes inside groups are left alone.
 */
#include <gtest/gtest.h>

#include "read/finishing/finishing.hpp"
#include "read_presentation_test_util.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testing::reader_namespaces;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Builds one p:sp named s<id>. ph goes inside nvPr, sp_pr inside spPr, body_pr as raw attributes
// of a:bodyPr, and paragraphs inside a single a:p. c_nv_sp_pr defaults to an empty cNvSpPr, and
// passing a txBox one makes a text box.
std::string sp(int id, std::string_view ph, std::string_view sp_pr, std::string_view body_pr, std::string_view paragraphs,
               std::string_view c_nv_sp_pr = "<p:cNvSpPr/>") {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"s" + std::to_string(id) + "\"/>" +
         std::string(c_nv_sp_pr) + "<p:nvPr>" + std::string(ph) + "</p:nvPr></p:nvSpPr><p:spPr>" + std::string(sp_pr) +
         "</p:spPr><p:txBody><a:bodyPr " + std::string(body_pr) + "/><a:p>" + std::string(paragraphs) +
         "</a:p></p:txBody></p:sp>";
}

std::string run(std::string_view text) { return "<a:r><a:t>" + std::string(text) + "</a:t></a:r>"; }

// Returns null when the geometry is not a preset, so callers check before dereferencing.
const model::PresetGeometry* preset_of(const model::Shape& shape) {
  return std::get_if<model::PresetGeometry>(&shape.geometry);
}

TEST(Finishing, GeometryFromPlaceholdersAndRect) {
  DeckBuilder deck;
  // The slide has a title, a body with idx 1 and a group holding a second title. The layout gives
  // the title a roundRect with adj 30000 and gives the body no geometry.
  deck.add_slide(sp(2, "<p:ph type=\"title\"/>", "", "", run("T")) + sp(3, "<p:ph type=\"body\" idx=\"1\"/>", "", "", "") +
                 "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
                 sp(5, "<p:ph type=\"title\"/>", "", "", "") + "</p:grpSp>");
  deck.set_part("ppt/slideLayouts/slideLayout1.xml",
                "<p:sldLayout " + reader_namespaces() + "><p:cSld><p:spTree>" +
                    sp(2, "<p:ph type=\"title\"/>", "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 30000\"/></a:avLst></a:prstGeom>", "", "") +
                    sp(3, "<p:ph type=\"body\" idx=\"1\"/>", "", "", "") + "</p:spTree></p:cSld></p:sldLayout>");
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  const auto& shapes = p.slides[0]->shapes;
  ASSERT_EQ(shapes.size(), 3u);
  const model::PresetGeometry* title = preset_of(shapes[0]);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->name, "roundRect");
  EXPECT_EQ(title->adjust_values, std::vector<double>{30000});
  const model::PresetGeometry* body = preset_of(shapes[1]);
  ASSERT_NE(body, nullptr);
  // A placeholder with nothing to inherit falls back to rect.
  EXPECT_EQ(body->name, "rect") << "layout placeholder without geometry (and no master placeholder)";
  const auto* children = model::group_children(shapes[2]);
  ASSERT_TRUE(children && children->size() == 1);
  ASSERT_NE(preset_of((*children)[0]), nullptr);
  EXPECT_EQ(preset_of((*children)[0])->name, "rect") << "a grouped placeholder does not inherit";
  // The layout's own shapes get the same treatment: the title keeps its adjust value and the body
  // gets rect.
  const auto& layout_shapes = p.masters[0]->layouts[0].shapes;
  ASSERT_EQ(layout_shapes.size(), 2u);
  EXPECT_EQ(preset_of(layout_shapes[0])->adjust_values, std::vector<double>{30000});
  EXPECT_EQ(preset_of(layout_shapes[1])->name, "rect");
}

TEST(Finishing, AnchorNormalisation) {
  const std::string tx_box = "<p:cNvSpPr txBox=\"1\"/>";
  DeckBuilder deck;
  // Shapes in order: plain shapes with no anchor, with ctr and with b, then a text box with no
  // anchor, and a body placeholder with ctr.
  deck.add_slide(sp(2, "", "", "", run("a")) + sp(3, "", "", "anchor=\"ctr\"", run("b")) +
                 sp(4, "", "", "anchor=\"b\"", run("c")) + sp(5, "", "", "", run("d"), tx_box) +
                 sp(6, "<p:ph type=\"body\" idx=\"1\"/>", "", "anchor=\"ctr\"", run("e")));
  const model::Presentation p = load_deck(deck).presentation;
  ASSERT_EQ(p.slides.size(), 1u);
  const auto& shapes = p.slides[0]->shapes;
  ASSERT_EQ(shapes.size(), 5u);
  // A plain shape without an anchor gets t, a plain shape's ctr is cleared, and b is kept. The
  // text box stays unset and the placeholder keeps ctr.
  const std::vector<std::optional<model::TextAnchor>> expected = {
      model::TextAnchor::t, std::nullopt, model::TextAnchor::b, std::nullopt, model::TextAnchor::ctr};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(shapes[i].text.has_value()) << i;
    EXPECT_EQ(shapes[i].text->body.anchor, expected[i]) << i;
  }
}

TEST(Finishing, HeaderAndFooterGathering) {
  const std::string field = "<a:fld id=\"{1}\" type=\"datetime1\"><a:t>1/1/2024</a:t></a:fld>";
  DeckBuilder deck;
  // Slide one has an empty footer and a date made only of a field. Slide two has the footer text
  // and a slide number inside a group. Slide three has date text and a second footer text.
  deck.add_slide(sp(2, "<p:ph type=\"ftr\" idx=\"11\"/>", "", "", "") + sp(3, "<p:ph type=\"dt\" idx=\"10\"/>", "", "", field));
  deck.add_slide(sp(2, "<p:ph type=\"ftr\" idx=\"11\"/>", "", "", run("Footer")) +
                 "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"4\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
                 sp(5, "<p:ph type=\"sldNum\" idx=\"12\"/>", "", "", "") + "</p:grpSp>");
  deck.add_slide(sp(2, "<p:ph type=\"dt\" idx=\"10\"/>", "", "", run("May")) +
                 sp(3, "<p:ph type=\"ftr\" idx=\"11\"/>", "", "", run("Other")));
  const model::HeaderFooter hf = load_deck(deck).presentation.header_footer;
  // The first non-empty footer, from slide two, is kept over slide three's Other.
  EXPECT_EQ(hf.footer_text, "Footer");
  EXPECT_TRUE(hf.has_footer);
  EXPECT_TRUE(hf.has_date);
  EXPECT_EQ(hf.date_text, "May") << "a date field does not count as date text";
  EXPECT_FALSE(hf.has_slide_number) << "shapes inside groups are not looked at";
}

TEST(Finishing, EmbeddedFonts) {
  std::string list;
  // 70 filler entries, F0 to F69, each with a regular face from rFont, to run past the entry cap.
  for (int i = 0; i < 70; ++i) list += "<p:embeddedFont><p:font typeface=\"F" + std::to_string(i) + "\"/><p:regular r:id=\"rFont\"/></p:embeddedFont>";
  const auto font = [](std::string_view attributes, std::string_view faces) {
    return "<p:embeddedFont><p:font " + std::string(attributes) + "/>" + std::string(faces) + "</p:embeddedFont>";
  };
  // Five leading entries: Lato, with padded values and faces from the regular, an empty and a
  // missing part; Big, with only a bold face from the oversized part; a blank typeface; a
  // 19-character panose; and a panose with a g and pitchFamily 34.
  const std::string first =
      font("typeface=\"  Lato  \" panose=\" 020f0502020204030203 \" pitchFamily=\"-4\" charset=\"300\"",
           "<p:regular r:id=\"rFont\"/><p:bold r:id=\"rEmpty\"/><p:italic r:id=\"rMissing\"/>") +
      font("typeface=\"Big\"", "<p:bold r:id=\"rBig\"/>") +
      font("typeface=\"   \"", "<p:regular r:id=\"rFont\"/>") +
      font("typeface=\"P19\" panose=\"020F050202020403020\"", "<p:regular r:id=\"rFont\"/>") +
      font("typeface=\"Pg\" panose=\"020F050202020403020g\" pitchFamily=\"34\"", "<p:regular r:id=\"rFont\"/>");
  DeckBuilder deck;
  deck.set_part("ppt/presentation.xml", "<p:presentation " + reader_namespaces() +
                                            "><p:sldMasterIdLst><p:sldMasterId r:id=\"rId1\"/></p:sldMasterIdLst>"
                                            "<p:embeddedFontLst>" + first + list + "</p:embeddedFontLst></p:presentation>");
  // rId1 must back the sldMasterId entry above, and the four font relationships are the ones the
  // entries reference.
  deck.set_part("ppt/_rels/presentation.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                                {"rFont", "font", "fonts/font1.fntdata"},
                                                                {"rEmpty", "font", "fonts/empty.fntdata"},
                                                                {"rMissing", "font", "fonts/none.fntdata"},
                                                                {"rBig", "font", "fonts/big.fntdata"}}));
  deck.set_part("ppt/fonts/font1.fntdata", "font bytes");
  deck.set_part("ppt/fonts/empty.fntdata", "");
  // 40 << 20 is 41943040 bytes, the size quoted in the log line below.
  deck.set_part("ppt/fonts/big.fntdata", std::vector<std::uint8_t>(40u << 20, 0));
  // Set up before the load so the skip messages are captured.
  testsupport::LogCapture log;
  const model::Presentation p = load_deck(deck).presentation;
  EXPECT_TRUE(log.contains("pptx: embedded font ppt/fonts/big.fntdata skipped (41943040 bytes)"));
  EXPECT_TRUE(log.contains("pptx: embedded font ppt/fonts/empty.fntdata skipped (0 bytes)"));
  const auto& fonts = p.embedded_fonts;
  // Only 64 entries are read: the five leading ones and F0 to F58. Big gives no face and the blank
  // typeface trims to nothing, which leaves 62.
  ASSERT_EQ(fonts.size(), 62u) << "64 entries read, two of them give no font";
  // Typeface and panose are trimmed. The empty bold part was skipped and the missing italic part
  // gives nothing.
  EXPECT_EQ(fonts[0].typeface, "Lato");
  ASSERT_TRUE(fonts[0].regular.has_value());
  EXPECT_FALSE(fonts[0].bold.has_value());
  EXPECT_FALSE(fonts[0].italic.has_value());
  EXPECT_EQ(fonts[0].panose, "020f0502020204030203");
  // pitchFamily -4 is clamped to 0, and charset 300, outside a byte, gives none.
  EXPECT_EQ(fonts[0].pitch_family, 0);
  EXPECT_FALSE(fonts[0].charset.has_value());
  EXPECT_FALSE(fonts[1].panose.has_value()) << "19 characters";
  EXPECT_FALSE(fonts[2].panose.has_value()) << "a g is not hexadecimal";
  EXPECT_EQ(fonts[2].pitch_family, 34);
  // Every regular face comes from font1.fntdata, so all share one media item and the presentation
  // holds just one.
  EXPECT_EQ(fonts[3].regular, fonts[0].regular) << "one part gives one media item";
  EXPECT_EQ(fonts.back().typeface, "F58");
  EXPECT_EQ(p.media.size(), 1u);
}

TEST(Finishing, WalkIsPreOrder) {
  std::vector<model::Shape> shapes(2);
  model::Shape inner;
  inner.id = 3;
  shapes[0].id = 1;
  shapes[0].kind = model::shape_kind::Group{{inner}, std::nullopt};
  shapes[1].id = 4;
  std::vector<std::uint32_t> seen;
  walk_shapes_mut(shapes, [&](model::Shape& shape) { seen.push_back(shape.id); });
  // Each group is visited before its children, and its children before the next sibling.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 3, 4}));
}

}  // namespace
}  // namespace vantrel::pptx
