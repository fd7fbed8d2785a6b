// vantrel_testsupport: fixtures built in code for tests, fuzz seeds and benchmarks.
//
//  zip_writer.hpp    ZipWriter: ZIP archives in memory, with forged headers on demand
//  deck_builder.hpp  DeckBuilder: a minimal valid .pptx with hooks on every part
//  log_capture.hpp   LogCapture: the messages logged while it lives
//  text_body_builder.hpp  TextBodyBuilder: model text bodies, a line per run
//  font_db_builder.hpp    font_db_with_fonts: font databases over chosen files
//  metafile_writer.hpp    EmfRecord, emf_file: EMF records and files with little-endian fields
//  wmf_writer.hpp         WmfRecord, wmf_file: WMF records and files, placeable or standard
//  emf_plus_writer.hpp    emf_plus_record, emf_plus_comment: EMF+ records, objects and comments
//  corpus_index.hpp       read_corpus_index: the decks of the shared corpus and their tags
//  allocation_counter.hpp allocations_so_far: the program's allocations, for tests that show none
//  xml_indent.hpp         indent_xml: markup pretty-printed, white space between its elements
//  guide_chain_shapes.hpp guide_chain_shapes: custom geometries of long guide chains
#pragma once
#include "vantrel/testsupport/allocation_counter.hpp"
#include "vantrel/testsupport/corpus_index.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/guide_chain_shapes.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/testsupport/wmf_writer.hpp"
#include "vantrel/testsupport/xml_indent.hpp"
#include "vantrel/testsupport/zip_writer.hpp"
