// The CL data file (extension "cldata"): the program's CL list in the
// framework's archive form -- the record count, then each record as an
// archived object (class tag, then its own fields). No header, no version
// word. The CAM program writes it for the outside post-processor, which
// reads it back.
#pragma once

#include "core/Types.h"
#include "model/CLdata.h"

// Writes the list to the file through a temporary file renamed over it, so
// that a failed write leaves an older file as it was. A failure is reported
// (the file's or the exception's own message) and gives FALSE.
BOOL WriteClDataFile(const char* path, CCLdataList& list);

// Reads the file's records onto the end of `list`. A missing, damaged or
// truncated file is reported and gives FALSE with `list` as it was.
BOOL ReadClDataFile(const char* path, CCLdataList& list);
