// The symbol records' message texts, added once to the program's table.
#pragma once

namespace velder {

void RegisterSymbolTexts();

}  // namespace velder
