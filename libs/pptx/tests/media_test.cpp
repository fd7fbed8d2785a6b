/*
 * Registers package parts, linked targets and XML parts as media items in a ReadContext and checks
 * the resulting items. Ids come from `ctx.last_id`, one map keyed by part name serves package
 * parts and XML parts alike, and a repeated registration returns the existing id. Content types
 * come from the package's Override entries, else from `content_type_for_extension`. XML parts are
 * rewritten without their dataModelExt extensions. The last tests cover the extension table and
 * how a 3D model relationship is recognized.
 */
#include <gtest/gtest.h>

#include "package_fixture.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/read_context.hpp"

namespace vantrel::pptx {
namespace {

using testing::package_of;

// The empty Overrides test the fallback rules. No Default entry exists for png or dat, so those
// types come from elsewhere or not at all.
constexpr const char* kContentTypes = R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
  <Default Extension="xml" ContentType="application/xml"/>
  <Override PartName="/ppt/media/empty.png" ContentType=""/>
  <Override PartName="/ppt/diagrams/empty.xml" ContentType=""/>
  <Override PartName="/ppt/media/clip.bin" ContentType="video/x-custom"/>
</Types>)";

Package media_package() {
  return package_of({
      {"[Content_Types].xml", kContentTypes},
      {"ppt/media/image1.png", "PNG1"},
      {"ppt/media/Image2.PNG", "PNG2"},
      {"ppt/media/empty.png", "E"},
      {"ppt/media/clip.bin", "CLIP"},
      {"ppt/diagrams/data1.xml",
       R"(<dgm:dataModel xmlns:dgm="urn:d"><dgm:ptLst/><dgm:extLst>)"
       R"(<a:ext uri="{1}"><dsp:dataModelExt relId="rId6"/></a:ext>)"
       R"(<a:ext uri="{2}"><other/></a:ext>)"
       R"(<a:ext uri="{3}"><deep><dsp:dataModelExt/></deep></a:ext>)"
       R"(</dgm:extLst></dgm:dataModel>)"},
      {"ppt/diagrams/empty.xml", "<root/>"},
      {"ppt/diagrams/untyped.dat", "<root/>"},
      {"ppt/diagrams/broken.xml", "no markup"},
  });
}

// The first id is last_id + 1 (10 becomes 11). The lookup ignores case and a leading slash, so the
// second call returns the same id without adding an item.
TEST(MediaTest, PackagePartIsRegisteredOnce) {
  const Package package = media_package();
  ReadContext ctx{package};
  ctx.last_id = 10;
  const auto first = register_media_part(ctx, resolve_relationship_target("ppt/slides", "../media/image1.png"));
  const auto second = register_media_part(ctx, "/ppt/media/IMAGE1.PNG");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, 11u);
  EXPECT_EQ(second, first);
  ASSERT_EQ(ctx.media.items.size(), 1u);
  const model::MediaItem& item = ctx.media.items[0];
  EXPECT_EQ(item.file_name, "image1.png");
  EXPECT_EQ(item.content_type, "image/png");
  EXPECT_EQ(std::string(item.data->begin(), item.data->end()), "PNG1");
  EXPECT_FALSE(item.link);
  EXPECT_EQ(ctx.last_id, 11u);

  // A part missing from the package yields no id and leaves last_id untouched.
  EXPECT_FALSE(register_media_part(ctx, "ppt/media/missing.png"));
  EXPECT_EQ(ctx.last_id, 11u) << "no id is taken for a missing part";
}

TEST(MediaTest, ContentTypeOfARegisteredPart) {
  const Package package = media_package();
  ReadContext ctx{package};
  const struct {
    const char* name;
    const char* file_name;
    const char* type;
  } cases[] = {
      {"ppt/media/image2.png", "Image2.PNG", "image/png"},  // no Override, no Default: by extension
      {"ppt/media/empty.png", "empty.png", "image/png"},    // an empty type falls back to the extension
      {"ppt/media/clip.bin", "clip.bin", "video/x-custom"},
  };
  for (const auto& c : cases) {
    const auto id = register_media_part(ctx, c.name);
    ASSERT_TRUE(id) << c.name;
    const model::MediaItem& item = ctx.media.items.back();
    EXPECT_EQ(item.id, *id);
    EXPECT_EQ(item.file_name, c.file_name);
    EXPECT_EQ(item.content_type, c.type);
  }
}

// A linked target is keyed by its exact text, so a difference in case makes a new item. file_name
// is the text after the last slash, query included. The item gets an empty data buffer, not a null
// one.
TEST(MediaTest, LinkedMedia) {
  const Package package = media_package();
  ReadContext ctx{package};
  const std::uint32_t a = register_linked_media(ctx, "https://example.com/v/Clip.MP4?x=1.2");
  EXPECT_EQ(register_linked_media(ctx, "https://example.com/v/Clip.MP4?x=1.2"), a);
  const std::uint32_t b = register_linked_media(ctx, "https://example.com/v/clip.mp4?x=1.2");
  EXPECT_NE(b, a);
  const std::uint32_t c = register_linked_media(ctx, "C:/media/movie");
  ASSERT_EQ(ctx.media.items.size(), 3u);
  EXPECT_EQ(ctx.media.items[0].file_name, "Clip.MP4?x=1.2");
  EXPECT_EQ(ctx.media.items[0].content_type, "application/octet-stream");
  EXPECT_EQ(ctx.media.items[0].link, "https://example.com/v/Clip.MP4?x=1.2");
  ASSERT_TRUE(ctx.media.items[0].data);
  EXPECT_TRUE(ctx.media.items[0].data->empty());
  EXPECT_EQ(ctx.media.items[2].id, c);
  EXPECT_EQ(ctx.media.items[2].file_name, "movie");
  EXPECT_EQ(ctx.media.items[2].content_type, "application/octet-stream");
  // Only here does the extension give a known type: JPG maps to image/jpeg, and the id follows the
  // previous one directly.
  EXPECT_EQ(register_linked_media(ctx, "a/b/photo.JPG"), c + 1);
  EXPECT_EQ(ctx.media.items[3].content_type, "image/jpeg");
}

// Registration reserializes the part with an XML declaration and drops the exts that contain a
// dataModelExt. DATA1 and a leading slash hit the same entry, and register_media_part shares that
// map.
TEST(MediaTest, XmlPartAsMedia) {
  const Package package = media_package();
  ReadContext ctx{package};
  const auto id = register_xml_part_as_media(ctx, "/ppt/diagrams/data1.xml");
  ASSERT_TRUE(id);
  EXPECT_EQ(register_xml_part_as_media(ctx, "ppt/diagrams/DATA1.xml"), id);
  EXPECT_EQ(register_media_part(ctx, "ppt/diagrams/data1.xml"), id) << "one map for both kinds";
  ASSERT_EQ(ctx.media.items.size(), 1u);
  const model::MediaItem& item = ctx.media.items[0];
  EXPECT_EQ(item.file_name, "data1.xml");
  EXPECT_EQ(item.content_type, "application/xml");
  EXPECT_EQ(std::string(item.data->begin(), item.data->end()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            R"(<dgm:dataModel xmlns:dgm="urn:d"><dgm:ptLst/><dgm:extLst><a:ext uri="{2}"><other/></a:ext>)"
            R"(</dgm:extLst></dgm:dataModel>)");

  const auto empty = register_xml_part_as_media(ctx, "ppt/diagrams/empty.xml");
  ASSERT_TRUE(empty);
  // Unlike register_media_part, an empty Override type is kept as empty text here.
  EXPECT_EQ(ctx.media.items.back().content_type, "") << "no fallback by extension here";

  // No content type: nothing is registered, but an id is spent.
  EXPECT_FALSE(register_xml_part_as_media(ctx, "ppt/diagrams/untyped.dat"));
  EXPECT_FALSE(register_xml_part_as_media(ctx, "ppt/diagrams/broken.xml"));
  EXPECT_FALSE(register_xml_part_as_media(ctx, "ppt/diagrams/missing.xml"));
  // Empty + 2 shows that exactly one of the three failed registrations took an id; the untyped
  // part is that one.
  EXPECT_EQ(*register_media_part(ctx, "ppt/media/image1.png"), *empty + 2);
}

// The chain puts the ext 300 levels down, while a second ext sits directly under root. Only the
// shallow one is removed, so root keeps just its chain and the deep ext survives.
TEST(MediaTest, StripDataModelExtStopsBelowItsDepth) {
  // An ext with a dataModelExt at depth 300 is removed at levels to 256 only.
  XmlElement root{"root", {}, {}};
  // The pointer is taken after each emplace_back, and that vector is never appended to again, so
  // it stays valid.
  XmlElement* cursor = &root;
  for (int depth = 0; depth < 300; ++depth) {
    cursor->children.emplace_back(XmlElement{"e", {}, {}});
    cursor = &std::get<XmlElement>(cursor->children.back());
  }
  cursor->children.emplace_back(XmlElement{"a:ext", {}, {XmlElement{"dataModelExt", {}, {}}}});
  root.children.emplace_back(XmlElement{"ext", {}, {XmlElement{"x:dataModelExt", {}, {}}}});
  strip_data_model_ext(root, 0);
  EXPECT_EQ(root.children.size(), 1u);
  EXPECT_EQ(cursor->children.size(), 1u);
}

TEST(MediaTest, ContentTypeForExtension) {
  // Matching ignores case and uses only the text after the last dot of the last path segment:
  // tar.gz, a trailing dot and a dot in a directory name all give octet-stream.
  const std::pair<const char*, const char*> cases[] = {
      {"IMAGE.JPEG", "image/jpeg"},
      {"a.jpe", "image/jpeg"},
      {"archive.tar.gz", "application/octet-stream"},
      {"font.fntdata", "application/x-fontdata"},
      {"name.", "application/octet-stream"},
      {"noextension", "application/octet-stream"},
      {"dir.old/file", "application/octet-stream"},
      {"m.GLB", "model/gltf-binary"},
      {"s.svg", "image/svg+xml"},
      {"w.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"x.emf", "image/x-emf"},
      {"x.wmf", "image/x-wmf"},
      {"x.m4v", "video/mp4"},
      {"x.flac", "audio/flac"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(content_type_for_extension(name), type) << name;
}

// A relationship counts as a 3D model when its type is exactly "model3d" or its target ends in
// .glb in any case. External targets never count, and ".glb.png" does not end in .glb.
TEST(MediaTest, Model3dRelationship) {
  const auto rel = [](std::string type_name, std::string target_part, bool external) {
    return Relationship{"rId1", std::move(type_name), "", "", std::move(target_part), external};
  };
  EXPECT_TRUE(is_model3d_relationship(rel("model3d", "ppt/media/a.bin", false)));
  EXPECT_TRUE(is_model3d_relationship(rel("image", "ppt/media/model.GLB", false)));
  EXPECT_FALSE(is_model3d_relationship(rel("Model3D", "ppt/media/a.bin", false)));
  EXPECT_FALSE(is_model3d_relationship(rel("model3d", "ppt/media/model.glb", true)));
  EXPECT_FALSE(is_model3d_relationship(rel("image", "ppt/media/model.glb.png", false)));
}

}  // namespace
}  // namespace vantrel::pptx
