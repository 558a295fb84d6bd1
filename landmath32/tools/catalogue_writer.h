// Writes LandmathBn.bin from checked tables: version 14.06, 19 sections, packed records.
#pragma once

#include "catalogue_tables.h"

#include <string>

namespace lmcatc {

// The complete file; the same tables always give the same bytes.
std::string buildCatalogueFile(const Catalogue& catalogue);

}  // namespace lmcatc
