// Whether the output stage joins collinear and co-circular spans of a pass
// chain (1 at start). The profile and area-clearance operations set it from
// their own field for the time of their run; the pass chaining reads it.
// Defined beside the abort flag.
#pragma once

extern int g_bMergeSpans;
