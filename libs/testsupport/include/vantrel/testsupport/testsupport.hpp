// vantrel_testsupport: fixtures built in code for tests, fuzz seeds and benchmarks.
//
//  zip_writer.hpp    ZipWriter: ZIP archives in memory, with forged headers on demand
//  deck_builder.hpp  DeckBuilder: a minimal valid .pptx with hooks on every part
//  log_capture.hpp   LogCapture: the messages logged while it lives
#pragma once
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/zip_writer.hpp"
