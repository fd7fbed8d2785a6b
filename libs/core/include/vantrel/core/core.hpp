// vantrel_core: the ground every other library stands on.
//
//  log.hpp          logging facade (level, target, message; silent unless a sink is installed)
//  fault.hpp        InternalFault, the one exception the two guards catch
//  result.hpp       Result<T, E> for operations that return a value or an error
//  numbers.hpp      saturating casts, total order of floats, number parsing and formatting
//  format.hpp       "{}" message templates
//  utf.hpp          UTF-8 and UTF-16 helpers
//  text.hpp         ASCII case folding, Unicode white space
//  byte_reader.hpp  bounds-checked reading of binary formats
//  path.hpp         the 2-D path library (paths, affine transforms, arcs, flattening, lengths)
//  work_budget.hpp  WorkBudget, a count of work units shared by the steps of one slide
#pragma once
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/format.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/core/result.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/core/work_budget.hpp"
