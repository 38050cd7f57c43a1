// The command line of the post-processor program and the run it makes:
//   Harnel /CLD=<CL data file> /PUN=<NC file> /PPR=<post-processor>
//          /machine=<mill|lathe|edm> [/DEBUG]
//   Harnel /Compile <definition source>
// The compiled definition (".ppx") beside the named post-processor source
// is loaded; /DEBUG writes the CL listing lines into the NC file as well,
// as comments. /Compile makes the compiled definition from the source
// (".ppr") and writes it beside it; a fault is written to stderr as
// "<file>(<line>): <message>".
// After every post run (a refused one too) the place of an error the rule
// language recorded (PPErrorPlace) is written into the post-processor's
// settings (profile "PPR"), flag 0 when there was none.
// Option names are matched without regard to case. File names are used as
// given and never passed through a shell.
#pragma once

#include <vector>

#include "core/CString.h"

struct HarnelOptions {
  CString clDataFile;
  CString ncFile;
  CString postProcessor;
  int machineKind = 0;  // 1 mill, 2 lathe, 3 edm
  bool debug = false;
  CString compileSource;  // /Compile: the source to compile, nothing posted
};

enum HarnelResult : int {
  kHarnelDone = 0,
  kHarnelFailed = 1,  // a file could not be read or written, or the run aborted
  kHarnelUsage = 2,   // the command line is incomplete or wrong
};

// Parses the arguments (without the program name); false with the reason
// in `error`.
bool ParseHarnelArguments(const std::vector<CString>& args, HarnelOptions& options, CString& error);

// Posts the CL data file into the NC file; failures are shown through the
// message service.
HarnelResult RunHarnel(const HarnelOptions& options);

// Parse and run; usage errors are written to stderr.
int HarnelMain(int argc, char** argv);
