// The CAM program's work without windows, as a build or a script runs it:
//
//   ombrix-batch [--post NAME] [--save] PROGRAM.cnc
//
// The program file is opened with the document's own open routine (no
// question about backups is asked), regenerated as for post-processing,
// its CL data written beside it ("cldata") and posted in this process with
// the program's post-processor, or the one named by --post. The NC file is
// named as the post-process command names it: the NC file name kept in the
// program (else the program's title) with the post-processor's NC
// extension, in the "Output Files" folder when that exists, else beside
// the program; it replaces an older one only once it is complete. --save
// then stores the program (which now remembers the NC file) through a
// temporary file renamed over it.
//
// A post-processor NAME is looked for as NAME.ppr/.ppx in the program's
// folder, then in the "PostProcessors" data folder; a NAME holding a "/" is
// the post-processor's own path. The compiled definition (".ppx") is the
// one loaded.
#pragma once

#include <vector>

#include "core/CString.h"

struct OmbrixBatchOptions {
  CString program;        // the .cnc file
  CString postProcessor;  // --post; empty: the program's own
  bool save = false;      // --save
};

enum OmbrixBatchResult : int {
  kOmbrixBatchDone = 0,
  kOmbrixBatchFailed = 1,  // reported on stderr
  kOmbrixBatchUsage = 2,
};

// Parses the arguments (without the program name); false with the reason.
bool ParseOmbrixBatchArguments(const std::vector<CString>& args, OmbrixBatchOptions& options, CString& error);

// Runs the job; the NC file's path in `ncFile` when it was written.
OmbrixBatchResult RunOmbrixBatch(const OmbrixBatchOptions& options, CString* ncFile = nullptr);

int OmbrixBatchMain(int argc, char** argv);
