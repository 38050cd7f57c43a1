// Small helpers every CAM dialog shares: enabling and showing a control
// that may be missing, and the integer steps of spin controls.
#pragma once

#include "core/Types.h"

class CDialogItems;

// Nothing when the dialog has no such control.
void EnableDlgItem(CDialogItems& dialog, int id, BOOL bEnable);
void EnableAndShowDlgItem(CDialogItems& dialog, int id, BOOL bEnable);

// The field's integer plus the step; outside [min, max] only a beep and the
// text stays, otherwise the sum is written with "%d".
void SpinIntegerField(CDialogItems& dialog, int id, int step, int minVal, int maxVal);
// The same with the lower limit 1 (IncrementEditInt) or 0 and no upper one;
// below the limit the system's asterisk beep.
void IncrementEditInt(CDialogItems& dialog, int id, int step);
void IncrementEditIntFromZero(CDialogItems& dialog, int id, int step);
// The step a spin notification asks for: +1 for the up arrow (a negative
// position change), -1 otherwise.
inline int SpinStep(int delta) { return delta < 0 ? 1 : -1; }
