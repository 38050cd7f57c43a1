// The one way the CAM program reports a file it could not read or write:
// called inside a catch handler, it shows the archive or file message with
// the path, or the memory message; any other exception goes on.
#pragma once

void ReportFileFailure(const char* path);
