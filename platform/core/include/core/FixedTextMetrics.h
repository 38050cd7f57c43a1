// The fixed text metrics of the contexts that have no font engine (the
// recording and the metafile contexts), so that what they measure can be
// computed: with h the font's height in logical units (|lfHeight|, 16 for
// the default height 0), every character is h / 2 wide (rounded down) and
// h high. Characters are counted, not bytes.
#pragma once

#include "core/DeviceContext.h"

SIZE FixedTextExtent(const LOGFONT& font, const CString& text);
