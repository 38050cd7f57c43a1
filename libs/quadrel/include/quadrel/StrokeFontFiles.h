// Making and shipping the suite's stroke fonts.
//
// ReadHersheyFont turns a glyph file of the Hershey set (".jhf": per glyph a
// five-character number, a three-digit pair count, then that many pairs of
// characters, each coordinate its character minus 'R'; the first pair holds
// the left and right bounds, " R" lifts the pen; a glyph may go on over
// several lines) into a stroke font. The glyphs are taken as the codes 32
// to 126 in file order (any later glyph is left out); y is turned to point
// up with the baseline at 0 and each glyph is moved so that its ink starts
// at x 0.
//
// InstallStrokeFonts copies the shipped ".strk" files into the user's font
// folder when that folder holds none.
#pragma once

#include <string>

#include "core/CString.h"
#include "quadrel/TessalyFont.h"

namespace quadrel {

// False with a message in error when the file cannot be read or a glyph is
// damaged; the font is then left as it was.
bool ReadHersheyFont(const char* path, CTessalyFont& font, std::string& error);

// Writes the font as a ".strk" file (a temporary file renamed into place).
bool WriteStrokeFont(CTessalyFont& font, const char* path, std::string& error);

// Copies every ".strk" file of shippedFolder into userFontsFolder (created
// when missing) unless that folder already holds a ".strk" file. Nothing is
// overwritten; each file is written under a temporary name and renamed, so a
// failure leaves no partial font. Returns the number of files copied, or -1
// with a message in error.
int InstallStrokeFonts(const CString& userFontsFolder, const CString& shippedFolder, std::string& error);

// The programs' start-up call: the installation's "fonts" folder into the
// user's "Fonts" folder, as above.
int InstallShippedStrokeFonts(std::string& error);

}  // namespace quadrel
