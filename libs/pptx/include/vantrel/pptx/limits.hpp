// Limits of the package reader and the XML element tree: each bounds the
// memory or work one hostile input can cause.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::pptx::limits {

// --- XML element tree ---
// Elements one tree may hold (start tags and empty-element tags together).
inline constexpr std::size_t kMaxXmlElements = 4'000'000;
// Start tags open at once; also the depth below which every tree walk stops.
inline constexpr std::size_t kMaxXmlDepth = 256;
// --- end of XML element tree ---

// --- package layer: ZIP package, compound-file test, markup compatibility, part loading ---
// Entries the ZIP central directory may list; one more refuses the package.
inline constexpr std::uint64_t kMaxPackageEntries = 50'000;
// Decompressed bytes of one part; a larger declared size is skipped unread.
inline constexpr std::uint64_t kMaxPartBytes = 536'870'912;
// Part bytes kept in the package altogether.
inline constexpr std::uint64_t kMaxRetainedPartBytes = 2'147'483'648;
// Bytes decompressed from all entries together, kept or not.
inline constexpr std::uint64_t kMaxDecompressedBytes = 4'294'967'296;
// Bytes reserved ahead for a part whose declared size may be false.
inline constexpr std::uint64_t kMaxPartInitialCapacity = 16'777'216;
// Size of an XML part the element-tree builder is started on.
inline constexpr std::uint64_t kMaxXmlPartBytes = 0x6000000;
// Sectors of the compound-file DIFAT chain followed.
inline constexpr std::uint32_t kMaxCfbDifatSectors = 1'024;
// Sectors of the compound-file directory chain read.
inline constexpr std::uint32_t kMaxCfbDirectorySectors = 1'024;
// Element depth below which markup-compatibility resolution stops.
inline constexpr std::size_t kMaxAlternateContentDepth = 256;
// Depth of the search for a 3-D model content part inside a Choice.
inline constexpr std::size_t kMaxModel3dSearchDepth = 16;
// Element depth below which data-model extensions are no longer removed.
inline constexpr std::size_t kMaxDataModelExtDepth = 256;
// Prefixed namespace declarations collected below a part's root.
inline constexpr std::size_t kMaxNestedNamespaces = 1'000;
// Element depth below which nested namespace declarations are not collected.
inline constexpr std::size_t kMaxNamespaceWalkDepth = 256;
// Shape ids at or above this value do not seed the id counter.
inline constexpr std::int64_t kMaxSeedShapeId = 0x40000000;
// --- end of package layer ---

// --- DrawingML property readers ---
// Child elements of one colour looked at for colour transforms.
inline constexpr std::size_t kMaxColorTransformChildren = 32;
// gs elements of one gradient's stop list read.
inline constexpr std::size_t kMaxGradientStops = 256;
// ds elements of one custom dash read.
inline constexpr std::size_t kMaxDashStops = 64;
// Characters kept of a run's typeface name.
inline constexpr std::size_t kMaxTypefaceChars = 256;
// Characters kept of a bullet character.
inline constexpr std::size_t kMaxBulletChars = 4;
// tab elements of one tab list read.
inline constexpr std::size_t kMaxTabStops = 64;
// --- end of DrawingML property readers ---

// --- presentation reader: presentation part, masters, themes, table styles, slides, fonts ---
// sldId elements of the slide list considered.
inline constexpr std::size_t kMaxSlideIds = 10'000;
// Layout candidates of one master examined.
inline constexpr std::size_t kMaxLayoutCandidates = 1'000;
// Ids the default master may take from the id counter.
inline constexpr std::uint32_t kDefaultMasterIdRange = 200;
// Shortest and longest slide or notes side kept, in points.
inline constexpr double kMinSlideSide = 1.0;
inline constexpr double kMaxSlideSide = 20'000.0;
// Largest first slide number.
inline constexpr std::int64_t kMaxFirstSlideNumber = 9'999;
// tblStyle elements of the table-styles part considered.
inline constexpr std::size_t kMaxTableStyles = 256;
// Element children of one theme style list read.
inline constexpr std::size_t kMaxThemeStyleEntries = 16;
// Entries a short theme style list is filled up to.
inline constexpr std::size_t kThemeStyleFillUp = 3;
// Script fonts of one theme font collection kept.
inline constexpr std::size_t kMaxScriptFonts = 256;
// embeddedFont elements considered.
inline constexpr std::size_t kMaxEmbeddedFonts = 64;
// Characters kept of an embedded font's typeface.
inline constexpr std::size_t kMaxEmbeddedTypefaceChars = 255;
// Bytes of one embedded font part registered.
inline constexpr std::size_t kMaxEmbeddedFontBytes = 33'554'432;
// --- end of presentation reader ---

// --- presentation reader periphery: custom data, sections, shows, comments, carried parts ---
// tags entries of one custDataLst looked at.
inline constexpr std::size_t kMaxTagsEntries = 100;
// tag elements of one tags part read.
inline constexpr std::size_t kMaxTagsPerPart = 10'000;
// Bytes of tags copied into the model over one reading.
inline constexpr std::uint64_t kTagBudgetBytes = 67'108'864;
// Bytes each copied tag is charged beyond its name and value.
inline constexpr std::uint64_t kTagOverheadBytes = 48;
// section elements of the section list read.
inline constexpr std::size_t kMaxSections = 10'000;
// guide elements of the view properties read.
inline constexpr std::size_t kMaxGuides = 1'000;
// Parts carried from the relationships of the package root and the
// presentation part together (parts they relate to are not counted).
inline constexpr std::size_t kMaxCarriedParts = 400;
// cm elements of one comments part read.
inline constexpr std::size_t kMaxCommentsPerPart = 10'000;
// reply elements of one reply list read.
inline constexpr std::size_t kMaxRepliesPerComment = 1'000;
// Deepest reply level read below a top-level comment.
inline constexpr std::uint32_t kMaxReplyDepth = 4;
// --- end of presentation reader periphery ---

// --- shape reader: shape trees, custom geometry, text bodies ---
// Shapes produced under one shape-reading state before reading stops.
inline constexpr std::uint64_t kShapeReadBudget = 20'000;
// Deepest group level at which a shape tree is still read; a part's own tree is level 0.
inline constexpr std::uint32_t kMaxGroupDepth = 32;
// gd elements of a preset geometry's avLst looked at.
inline constexpr std::size_t kMaxPresetAdjustGuides = 16;
// Largest N of a preset adjust name "adjN".
inline constexpr std::uint64_t kMaxPresetAdjustNumber = 16;
// Highest index a shape style reference may carry.
inline constexpr std::uint32_t kMaxStyleRefIndex = 1'003;
// path elements of one custom geometry read.
inline constexpr std::size_t kMaxCustomGeometryPaths = 1'000;
// Child elements of one custom geometry path looked at as commands.
inline constexpr std::size_t kMaxPathCommands = 100'000;
// gd elements of one avLst or gdLst evaluated.
inline constexpr std::size_t kMaxGuidesPerList = 5'000;
// Operands read from one guide formula.
inline constexpr std::size_t kMaxGuideOperands = 3;
// Named values one custom-geometry path may hold, built-in guides included.
inline constexpr std::size_t kMaxGuideValues = 10'000;
// Magnitude of every guide value, operand and path-data number.
inline constexpr double kMaxGuideMagnitude = 1e15;
// Cubic curves one arcTo becomes.
inline constexpr int kMaxArcCurves = 16;
// Guide formulas all custom geometries of one reading may evaluate.
inline constexpr std::uint64_t kGuideEvaluationBudget = 2'000'000;
// bmk elements of one media element read.
inline constexpr std::size_t kMaxMediaBookmarks = 1'000;
// Paragraphs of one text body read.
inline constexpr std::size_t kMaxParagraphsPerBody = 100'000;
// Runs of one paragraph (text, breaks, fields and math zones together).
inline constexpr std::size_t kMaxRunsPerParagraph = 10'000;
// Bytes of paragraphs, runs, their texts and unshared property records that
// all text bodies of one reading may keep; later paragraphs are read empty.
inline constexpr std::uint64_t kTextReadingBudget = 1'073'741'824;
// Paragraphs all text bodies of one reading may keep empty once that budget
// is spent; the paragraphs after them are left out.
inline constexpr std::uint64_t kEmptyParagraphsPastTextBudget = 1'000'000;
// Bytes each property record kept as a copy of its own is charged beyond its size.
inline constexpr std::uint64_t kTextRecordOverheadBytes = 64;
// Kept property records with the same source hash compared with a new one
// before it is kept as a copy of its own.
inline constexpr std::size_t kMaxSharedPropertyCandidates = 8;
// Distinct run languages (lang values) one reading keeps; a run naming
// another is read without a language. The text shaper keeps what it learns
// of each language for the life of the process and searches it linearly.
inline constexpr std::size_t kMaxRunLanguages = 256;
// Text columns of one body; more are taken as this many.
inline constexpr std::int64_t kMaxTextColumns = 16;
// gd elements of one text warp's avLst looked at.
inline constexpr std::size_t kMaxWarpGuides = 16;
// Largest N of a text-warp adjust name "adjN".
inline constexpr std::uint64_t kMaxWarpAdjustNumber = 8;
// Magnitude of a text-warp adjust value.
inline constexpr double kMaxWarpAdjustMagnitude = 1e9;
// Columns of one table grid, rows of one table and cells of one row read.
inline constexpr std::size_t kMaxTableColumns = 1'000;
inline constexpr std::size_t kMaxTableRows = 1'000;
inline constexpr std::size_t kMaxTableRowCells = 1'000;
// Largest gridSpan or rowSpan kept.
inline constexpr std::int64_t kMaxTableSpan = 1'000;
// Widest table column and tallest table row, in points.
inline constexpr double kMaxTableLength = 20'000.0;
// Table cells all tables of one reading may hold after grid repair.
inline constexpr std::uint64_t kTableCellBudget = 2'000'000;
// Shapes all diagram expansion of one reading may make, at any nesting.
inline constexpr std::uint64_t kDiagramShapeBudget = 20'000;
// Part bytes of diagram data and drawing parts kept parsed in the reading's cache.
inline constexpr std::uint64_t kDiagramCacheBytes = 134'217'728;
// Parse work of all diagram data and drawing parts in one reading: each parse
// charges its element count plus its bytes divided by kDiagramParseBytesPerUnit,
// so that parts padded with text cost what parsing them costs.
inline constexpr std::uint64_t kDiagramParseBudget = 8'000'000;
// Part bytes that count as one unit of diagram parse work.
inline constexpr std::uint64_t kDiagramParseBytesPerUnit = 16;
// Deepest frame level at which a diagram is still expanded.
inline constexpr std::uint32_t kMaxDiagramFrameDepth = 8;
// pt and cxn elements of a diagram data model read.
inline constexpr std::size_t kMaxDiagramPoints = 8'000;
inline constexpr std::size_t kMaxDiagramConnections = 8'000;
// pt elements of a data model examined for pictures.
inline constexpr std::size_t kMaxDiagramPicturePoints = 16'000;
// Nodes of one diagram listed.
inline constexpr std::size_t kMaxDiagramNodes = 2'000;
// Deepest node level kept, and the depth at which counting stops.
inline constexpr std::uint8_t kMaxDiagramLevel = 8;
inline constexpr std::uint32_t kMaxDiagramWalkDepth = 255;
// Bytes of a diagram layout, quick-style or colours part kept as text.
inline constexpr std::size_t kMaxDiagramPartBytes = 4'194'304;
// --- end of shape reader ---

// --- chart readers ---
// Data points one chart part may keep, shared by all its data sources.
inline constexpr std::uint64_t kMaxChartPartPoints = 1'000'000;
// Entries of one data source's point list.
inline constexpr std::uint64_t kMaxChartSourcePoints = 100'000;
// pt elements of one data cache looked at.
inline constexpr std::size_t kMaxChartCachePoints = 100'000;
// ser elements of one plot group read.
inline constexpr std::size_t kMaxChartGroupSeries = 1'000;
// Series one chart part may keep, over all its plot groups.
inline constexpr std::size_t kMaxChartSeries = 10'000;
// Element levels searched below a text-properties element for a size or colour.
inline constexpr std::size_t kMaxChartTextSearchDepth = 9;
// trendline elements of one series examined.
inline constexpr std::size_t kMaxChartTrendlines = 16;
// Point-list entries all chart parts of one reading may keep.
inline constexpr std::uint64_t kChartPointReadingBudget = 10'000'000;
// Series all chart parts of one reading may keep.
inline constexpr std::uint64_t kChartSeriesReadingBudget = 100'000;
// data elements of one chart-extension part read.
inline constexpr std::size_t kMaxChartexDataElements = 64;
// Child elements of one chart-extension data element looked at.
inline constexpr std::size_t kMaxChartexDataChildren = 64;
// Levels of one chart-extension category dimension read after its first.
inline constexpr std::size_t kMaxChartexCategoryLevels = 16;
// pt elements of one chart-extension level looked at, and entries of its point list.
inline constexpr std::uint64_t kMaxChartexLevelPoints = 100'000;
// Point texts one chart-extension part may read from its data.
inline constexpr std::uint64_t kChartexDataPointBudget = 1'000'000;
// Values and category texts one chart-extension part may copy into its chart.
inline constexpr std::uint64_t kChartexSeriesPointBudget = 1'000'000;
// series elements of one chart-extension part looked at.
inline constexpr std::size_t kMaxChartexSeries = 1'000;
// Subtotal indices of one chart-extension series kept.
inline constexpr std::size_t kMaxChartexSubtotals = 100'000;
// Deepest relationship step from a chart part at which a related part is
// still kept with it (0 for the chart part's own targets).
inline constexpr std::uint32_t kMaxChartSidecarDepth = 8;
// Parts one chart part's sidecar list may hold before no new part is taken.
inline constexpr std::size_t kMaxChartSidecarParts = 256;
// Characters of a chart relationship's id, type or target.
inline constexpr std::size_t kMaxChartRelationshipFieldChars = 4'096;
// Part bytes copied into the sidecar parts of all charts of one reading.
inline constexpr std::uint64_t kMaxChartSidecarBytes = 33'554'432;
// --- end of chart readers ---

// --- slide transitions, timing and media nodes ---
// Longest duration, delay or advance time kept, in milliseconds.
inline constexpr double kMaxTimingMs = 86'400'000.0;
// Element levels below tnLst the time-node walks look into.
inline constexpr std::uint32_t kMaxTimeNodeDepth = 64;
// Effect nodes collected, looked at on entry of each walk step.
inline constexpr std::size_t kMaxEffectNodes = 10'000;
// Repeat count of an effect node (a repeat count read as indefinite is kept apart).
inline constexpr double kMaxRepeatCount = 10'000.0;
// Media nodes of one timing element read.
inline constexpr std::size_t kMaxMediaNodes = 10'000;
// Build steps of one text body; later paragraphs join the last step.
inline constexpr std::uint32_t kMaxBuildSteps = 1'000;
// --- end of slide transitions, timing and media nodes ---

}  // namespace vantrel::pptx::limits
