/*
 * Builds a minimal PresentationML package in memory: one master, one blank layout, one theme and
 * the slides added so far, each with its relationships part. parts() first generates every default
 * part by name, then applies set_part overrides, and finally erases dropped names, so a test can
 * replace, add or delete any part. build() zips that map with ZipWriter, deflating each entry.
 * Relationship ids are fixed: in the presentation, rId1 is the master, rId2 the theme and rId3
 * onward the slides in order, matching the sldId list.
 */
#include "vantrel/testsupport/deck_builder.hpp"

#include <string>

#include "vantrel/testsupport/zip_writer.hpp"

namespace vantrel::testsupport {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kRelTypePrefix = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kContentTypePrefix = "application/vnd.openxmlformats-officedocument.presentationml.";

std::string namespaces() {
  return "xmlns:a=\"" + std::string(kNsA) + "\" xmlns:r=\"" + std::string(kNsR) + "\" xmlns:p=\"" +
         std::string(kNsP) + "\"";
}

// The root group's non-visual and group properties come before the body, which is pasted unescaped
// and so must be well-formed shape markup.
std::string sp_tree(std::string_view body) {
  return "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
         "<p:grpSpPr/>" +
         std::string(body) + "</p:spTree></p:cSld>";
}

// Escapes only &, < and the double quote, which covers the double-quoted attribute values built
// below; > and apostrophes pass through unchanged.
std::string xml_escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Default entries cover parts by extension (rels, xml, png, jpeg, emf); parts with any other
// extension match no entry. Overrides name each fixed part and slide1 to slide_count.
std::string content_types_xml(std::size_t slide_count) {
  std::string x(kDeclaration);
  x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
  x += "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
  x += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  x += "<Default Extension=\"png\" ContentType=\"image/png\"/>";
  x += "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>";
  x += "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>";
  const auto over = [&x](std::string_view part, std::string_view type) {
    x += "<Override PartName=\"/" + std::string(part) + "\" ContentType=\"" + std::string(type) + "\"/>";
  };
  over("ppt/presentation.xml", std::string(kContentTypePrefix) + "presentation.main+xml");
  over("ppt/slideMasters/slideMaster1.xml", std::string(kContentTypePrefix) + "slideMaster+xml");
  over("ppt/slideLayouts/slideLayout1.xml", std::string(kContentTypePrefix) + "slideLayout+xml");
  over("ppt/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
  // Slides are numbered from 1, the same numbering parts() uses for slide part names.
  for (std::size_t i = 1; i <= slide_count; ++i)
    over("ppt/slides/slide" + std::to_string(i) + ".xml", std::string(kContentTypePrefix) + "slide+xml");
  x += "</Types>";
  return x;
}

std::string presentation_xml(std::size_t slide_count, std::int64_t cx, std::int64_t cy) {
  std::string x(kDeclaration);
  x += "<p:presentation " + namespaces() + ">";
  // The master's id is 2^31 and its layout's (in master_xml) is 2^31 + 1; slide ids start at 256.
  x += "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>";
  x += "<p:sldIdLst>";
  for (std::size_t i = 0; i < slide_count; ++i)
    x += "<p:sldId id=\"" + std::to_string(256 + i) + "\" r:id=\"rId" + std::to_string(3 + i) + "\"/>";
  x += "</p:sldIdLst>";
  x += "<p:sldSz cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>";
  x += "<p:notesSz cx=\"6858000\" cy=\"9144000\"/>";
  x += "</p:presentation>";
  return x;
}

std::string master_xml() {
  std::string x(kDeclaration);
  x += "<p:sldMaster " + namespaces() + ">" + sp_tree("");
  // Maps bg1/tx1 and bg2/tx2 to the light and dark theme slots, and every accent and hyperlink
  // name to itself.
  x += "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
       "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
       "folHlink=\"folHlink\"/>";
  // rId1 here must match the layout relationship that parts() writes for the master.
  x += "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>";
  x += "</p:sldMaster>";
  return x;
}

std::string layout_xml() {
  std::string x(kDeclaration);
  // A blank layout with an empty shape tree; its colour map override keeps the master's mapping,
  // as each slide's does.
  x += "<p:sldLayout " + namespaces() + " type=\"blank\" preserve=\"1\">";
  x += "<p:cSld name=\"Blank\"><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
       "</p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>";
  x += "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
  return x;
}

std::string slide_xml(std::string_view body) {
  std::string x(kDeclaration);
  x += "<p:sld " + namespaces() + ">" + sp_tree(body);
  x += "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
  return x;
}

// dk1 and lt1 are system colours with a lastClr given; the other slots are fixed sRGB values.
// Style entries use phClr, so the referencing shape's colour fills in.
std::string theme_xml() {
  const auto srgb = [](std::string_view slot, std::string_view hex) {
    return "<a:" + std::string(slot) + "><a:srgbClr val=\"" + std::string(hex) + "\"/></a:" + std::string(slot) + ">";
  };
  const auto font = [](std::string_view which, std::string_view latin) {
    return "<a:" + std::string(which) + "><a:latin typeface=\"" + std::string(latin) +
           "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:" + std::string(which) + ">";
  };
  const std::string solid = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
  const std::string line = "<a:ln w=\"6350\">" + solid + "</a:ln>";
  const std::string effect = "<a:effectStyle><a:effectLst/></a:effectStyle>";
  std::string x(kDeclaration);
  x += "<a:theme xmlns:a=\"" + std::string(kNsA) + "\" name=\"Office Theme\"><a:themeElements>";
  x += "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
       "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>";
  x += srgb("dk2", "44546A") + srgb("lt2", "E7E6E6") + srgb("accent1", "4472C4") + srgb("accent2", "ED7D31") +
       srgb("accent3", "A5A5A5") + srgb("accent4", "FFC000") + srgb("accent5", "5B9BD5") +
       srgb("accent6", "70AD47") + srgb("hlink", "0563C1") + srgb("folHlink", "954F72");
  x += "</a:clrScheme>";
  x += "<a:fontScheme name=\"Office\">" + font("majorFont", "Calibri Light") + font("minorFont", "Calibri") +
       "</a:fontScheme>";
  // Each style list holds three identical entries, so style indexes 1 to 3 each find one.
  x += "<a:fmtScheme name=\"Office\"><a:fillStyleLst>" + solid + solid + solid + "</a:fillStyleLst>";
  x += "<a:lnStyleLst>" + line + line + line + "</a:lnStyleLst>";
  x += "<a:effectStyleLst>" + effect + effect + effect + "</a:effectStyleLst>";
  x += "<a:bgFillStyleLst>" + solid + solid + solid + "</a:bgFillStyleLst></a:fmtScheme>";
  x += "</a:themeElements></a:theme>";
  return x;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

// A type with no slash is taken as a short name and gets the standard prefix ("slide" becomes the
// prefix plus "slide"); a full URI is kept as given. External targets add TargetMode="External".
std::string relationships_xml(std::span<const DeckRelationship> relationships) {
  std::string x(kDeclaration);
  x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const DeckRelationship& r : relationships) {
    const std::string type = r.type.find('/') == std::string::npos ? std::string(kRelTypePrefix) + r.type : r.type;
    x += "<Relationship Id=\"" + xml_escape(r.id) + "\" Type=\"" + xml_escape(type) + "\" Target=\"" +
         xml_escape(r.target) + "\"" + (r.external ? " TargetMode=\"External\"" : "") + "/>";
  }
  x += "</Relationships>";
  return x;
}

DeckBuilder& DeckBuilder::slide_size(std::int64_t cx, std::int64_t cy) {
  cx_ = cx;
  cy_ = cy;
  return *this;
}

// parts() puts the layout at rId1 ahead of these relationships, so their ids should differ from
// it; a duplicate is written as given.
DeckBuilder& DeckBuilder::add_slide(std::string sp_tree_body, std::vector<DeckRelationship> relationships) {
  slides_.push_back({std::move(sp_tree_body), std::move(relationships)});
  return *this;
}

// Views the text's characters as bytes; the overload below copies them.
DeckBuilder& DeckBuilder::set_part(std::string name, std::string_view text) { return set_part(std::move(name), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())); }

// Removing the name from dropped_ means the later of set_part and drop_part wins.
DeckBuilder& DeckBuilder::set_part(std::string name, std::span<const std::uint8_t> bytes) {
  dropped_.erase(name);
  overrides_.insert_or_assign(std::move(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return *this;
}

DeckBuilder& DeckBuilder::drop_part(std::string name) {
  overrides_.erase(name);
  dropped_.insert(std::move(name));
  return *this;
}

std::map<std::string, std::vector<std::uint8_t>> DeckBuilder::parts() const {
  std::map<std::string, std::vector<std::uint8_t>> parts;
  parts["[Content_Types].xml"] = bytes_of(content_types_xml(slides_.size()));
  // The package relationships point only at the presentation part.
  const std::vector<DeckRelationship> package_rels = {{"rId1", "officeDocument", "ppt/presentation.xml"}};
  parts["_rels/.rels"] = bytes_of(relationships_xml(package_rels));
  parts["ppt/presentation.xml"] = bytes_of(presentation_xml(slides_.size(), cx_, cy_));
  std::vector<DeckRelationship> presentation_rels = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                     {"rId2", "theme", "theme/theme1.xml"}};
  for (std::size_t i = 0; i < slides_.size(); ++i)
    presentation_rels.push_back(
        {"rId" + std::to_string(3 + i), "slide", "slides/slide" + std::to_string(i + 1) + ".xml"});
  parts["ppt/_rels/presentation.xml.rels"] = bytes_of(relationships_xml(presentation_rels));
  parts["ppt/slideMasters/slideMaster1.xml"] = bytes_of(master_xml());
  // Targets are relative to the master's own folder, hence the leading "../".
  const std::vector<DeckRelationship> master_rels = {{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                                     {"rId2", "theme", "../theme/theme1.xml"}};
  parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] = bytes_of(relationships_xml(master_rels));
  parts["ppt/slideLayouts/slideLayout1.xml"] = bytes_of(layout_xml());
  const std::vector<DeckRelationship> layout_rels = {{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}};
  parts["ppt/slideLayouts/_rels/slideLayout1.xml.rels"] = bytes_of(relationships_xml(layout_rels));
  parts["ppt/theme/theme1.xml"] = bytes_of(theme_xml());
  for (std::size_t i = 0; i < slides_.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    parts["ppt/slides/slide" + n + ".xml"] = bytes_of(slide_xml(slides_[i].sp_tree));
    // Each slide links to the one layout at rId1, followed by the test's own relationships.
    std::vector<DeckRelationship> rels = {{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"}};
    rels.insert(rels.end(), slides_[i].relationships.begin(), slides_[i].relationships.end());
    parts["ppt/slides/_rels/slide" + n + ".xml.rels"] = bytes_of(relationships_xml(rels));
  }
  // Overrides are applied after generation, so they replace generated parts or add new names.
  for (const auto& [name, bytes] : overrides_) parts.insert_or_assign(name, bytes);
  // Drops are applied last, so a dropped name is absent even when it was generated or overridden.
  for (const std::string& name : dropped_) parts.erase(name);
  return parts;
}

std::vector<std::uint8_t> DeckBuilder::build() const {
  ZipWriter zip;
  // std::map visits names in byte order, so archive entries are sorted. [Content_Types].xml
  // precedes the generated names beginning with _ and p, but a set_part name beginning with an
  // uppercase letter would come before it.
  for (const auto& [name, bytes] : parts()) zip.add(name, bytes);
  return zip.finish();
}

}  // namespace vantrel::testsupport
