// vantrel_pptx: package access (ZIP, relationships, media, compound files), the XML element tree, and the readers that turn a .pptx into the document model.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
//  read_presentation.hpp  read_presentation: input bytes to the document model, or ConvertError
//  error.hpp              ConvertError, the one error value the library returns
//  limits.hpp             every limit of the package layer and the readers, one constant each
//  cfb.hpp                is_encrypted_package, the password-protected-file test
//  package.hpp            read_package, parts by name, content types, parse_xml_part
//  relationships.hpp      a part's relationships with resolved targets
//  xml.hpp                XmlElement, build_element_tree, the queries and the writer
//  markup_compat.hpp      AlternateContent resolved to the branch the readers take
//  media_registry.hpp     pictures, media, fonts and kept parts registered once by id
//  read_context.hpp       load_part_tree, PartContext, ReadContext, ParsedParts
//  drawingml.hpp          the DrawingML property readers (colours, fills, lines, effects, text properties)
//  shape_reader.hpp       shape trees and text bodies
//  table_styles.hpp       table styles and the built-in catalogue
#pragma once
#include "vantrel/pptx/cfb.hpp"
#include "vantrel/pptx/error.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/read_presentation.hpp"
