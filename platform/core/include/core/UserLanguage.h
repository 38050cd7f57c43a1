// The user's language as the older platform's language identifier.
#pragma once

#include "core/Types.h"

// From the locale settings of the environment (LC_ALL, LC_MESSAGES, LANG);
// English (0x0409) when none is known.
WORD GetUserDefaultLangID();
