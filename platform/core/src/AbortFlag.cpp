/*
 * Defines two process-wide switches with their start values, false and 1.
 */
#include "core/AbortFlag.h"
#include "core/MergeSpans.h"

bool g_AbortFlag = false;
int g_bMergeSpans = 1;
