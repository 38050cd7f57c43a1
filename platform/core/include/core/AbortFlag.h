// The program-wide abort flag. A failing operation or post-processor rule
// sets it; the operations, CL records and scanners that follow test it and
// stop; it is cleared when a run starts. One thread uses it.
#pragma once

extern bool g_AbortFlag;
