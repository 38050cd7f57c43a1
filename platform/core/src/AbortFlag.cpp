#include "core/AbortFlag.h"

bool g_AbortFlag = false;
