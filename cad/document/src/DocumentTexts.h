// The document's texts in the program's string table.
#pragma once

#include "cadmodel/VelderMessages.h"

namespace velder {

// Adds the document's texts to the program's table; once per process.
void RegisterDocumentTexts();

}  // namespace velder
