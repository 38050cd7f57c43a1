// Posting a CL list in the program's own process: load a compiled
// definition, start a run on a context, walk the records through their
// post hooks, finish the run.
#pragma once

#include <memory>

#include "core/CString.h"
#include "model/CLdata.h"
#include "postrun/PostProcessor.h"

class CPPRdata;

// Loads the compiled definition (".ppx"); null after a reported failure
// (an empty file, which holds no definition, is reported as cut short).
std::unique_ptr<CPPRdata> LoadPostDefinition(const char* path);

// The compiled definition that belongs to a definition source: the ".ppx"
// beside the ".ppr" (a path without extension counts as the source's).
CString PostDefinitionPathFor(const char* pprPath);

// Posts every record of the list (until the abort flag is set) with the
// definition into settings.outputFile, then finishes the run. True when
// the run was not aborted and its output is complete.
bool PostClList(CPostProcessor& pp, std::unique_ptr<CPPRdata> definition, const CCLdataList& list,
                const PostRunSettings& settings);
