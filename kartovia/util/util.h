#pragma once
// The utility function library: plain functions shared by the whole program.
//
// Conventions (every caller relies on them):
//
// * Texts are byte strings (std::string / std::string_view). Positions are 1-based byte
//   positions, lengths count bytes, comparisons are exact byte comparisons. The program's own
//   texts are UTF-8, so a character outside ASCII occupies several positions; separators,
//   qualifiers and trim sets are expected to be ASCII. Files keep their own encodings: a caller
//   that reads a file in another code page converts with the code-page functions.
// * Dynamic values: an argument or element that may be of several kinds is a `kv::Value`
//   (NIL, logical, number, text, date or array; arrays are shared by reference as `ArrayRef`,
//   a null ArrayRef being the null array). A function that returns NIL returns std::optional
//   and gives std::nullopt for NIL.
// * Optional arguments are std::optional with std::nullopt as their C++ default: leaving one
//   out, or passing std::nullopt, takes the documented default. An argument "of the wrong kind"
//   reaches a function as std::nullopt: convert a dynamic value with asInt(), asNumber(),
//   asLogical() or asText(), which give nothing for a value of another kind.
// * Results given "by reference" are reference parameters; a function leaves them as they were
//   where its description says so.
// * Nothing here shows a message or throws on ordinary failure: results are false, std::nullopt,
//   0 or the empty text, and the caller reports.

#include "kartovia/util/values.h"

#include "kartovia/util/codepages.h"
#include "kartovia/util/csv.h"
#include "kartovia/util/filesys.h"
#include "kartovia/util/inifiles.h"
#include "kartovia/util/localisation.h"
#include "kartovia/util/numtext.h"
#include "kartovia/util/services.h"
#include "kartovia/util/sysinfo.h"
#include "kartovia/util/textsearch.h"
#include "kartovia/util/tokens.h"
