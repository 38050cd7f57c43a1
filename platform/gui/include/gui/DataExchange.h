// Dialog data exchange of a window: the exchange itself works on the
// dialog's controls through the core's control seam (core/DataExchange.h);
// binding a window object to a control needs the window layer.
#pragma once

#include "core/DataExchange.h"

class CWnd;

// Binds a CWnd object to the control once (its events reach the object).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
