// The definition source (".ppr"): a post-processor definition as readable
// text, one entry a line, from which the compiled definition (".ppx") is
// made. Blank lines and lines starting with '#' are skipped; a text is
// written in double or single quotes, a backslash escaping the quote, the
// backslash itself and \n, \r, \t.
//
//   title "m_standard" "ISO milling controller"
//   scale 1 1 1                      X, Y and Z scale
//   origin-xy 0 | origin-z 0         ORIGINX/ORIGINY, ORIGINZ taken off
//   output-units 0                   0 as the program, 1 mm, 2 inches
//   lathe-offsets 0                  1 TDIM2/TDIM3, 2 XSET/YSET
//   subroutines 3                    2 before the main program, 3 after
//   tool-file 0                      1 after the output, 2 before
//   setting-a 900 | setting-b 0
//   cycle 0 2                        cycle index 0..25, its mode
//   word X '"X"DDDD.ddd' '"X"DDD.dddd'    metric and inch formats
//   group MOTION "G00 G01 G02 G03"
//   macro FEED                       the text follows, ended by a line
//   IF ( $FPM GT 0 ) ( $FPM :F )     holding a single '.'; a text line
//   .                                that starts with '.' gets one more
//   rule GOTO ... .                  the same for a rule
//
// Writing a definition and reading the text back gives the same definition.
#pragma once

#include <string>

#include "core/CString.h"

class CPPRdata;

// Where and why a source could not be read.
struct PPRSourceError {
  int line = 0;  // 1-based; 0 when the file itself could not be read
  CString message;
};

// Reads the source text into `definition`, which is reset first. False at
// the first fault, with its line and message; the definition is then left
// as the lines before it made it.
bool ReadPostDefinitionSource(const std::string& text, CPPRdata& definition, PPRSourceError& error);

// The source text of a definition.
std::string WritePostDefinitionSource(const CPPRdata& definition);

// Checks that every rule of the definition, with the macros it includes,
// parses in the rule language (nothing is run); false at the first that
// does not, with the parser's message (the line is 0: the definition keeps
// no source lines; CompilePostDefinitionSource gives them).
bool CheckPostDefinitionRules(const CPPRdata& definition, PPRSourceError& error);

// Compiles a definition source: reads it, checks its rules and saves the
// compiled definition beside it (same name, extension "ppx"). False with
// "<file>(<line>): <message>" in `error`; a failure leaves an older
// compiled definition as it was.
bool CompilePostDefinitionSource(const char* pprPath, CString& error);
