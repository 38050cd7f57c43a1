/*
 * Switches dialog controls on or off and steps integer fields, skipping an id the dialog does not
 * have, so callers can share code between dialogs. The three spin functions differ only in the
 * limits they pass to StepField.
 */
#include "forms/DialogHelpers.h"

#include <climits>

#include "core/CString.h"
#include "core/DialogItems.h"

namespace {

// Steps the field's integer within [minVal, maxVal]; the sum is taken wide
// so that no step wraps round.
void StepField(CDialogItems& dialog, int id, int step, long long minVal, long long maxVal) {
  if (!dialog.HasItem(id)) return;
  const long long value = static_cast<long long>(textnum::ToInt(dialog.GetItemText(id).str())) + step;
  // A step beyond the limits is refused, not clamped: with limits 1 to 98, 98 plus 1 beeps and the
  // field still reads 98.
  if (value < minVal || value > maxVal) {
    dialog.Beep(MB_ICONASTERISK);
    return;
  }
  dialog.SetItemText(id, CString::Formatted("%lld", value));
}

}  // namespace

void EnableDlgItem(CDialogItems& dialog, int id, BOOL bEnable) {
  if (dialog.HasItem(id)) dialog.EnableItem(id, bEnable != FALSE);
}

void EnableAndShowDlgItem(CDialogItems& dialog, int id, BOOL bEnable) {
  if (!dialog.HasItem(id)) return;
  dialog.EnableItem(id, bEnable != FALSE);
  dialog.ShowItem(id, bEnable != FALSE);
}

void SpinIntegerField(CDialogItems& dialog, int id, int step, int minVal, int maxVal) {
  StepField(dialog, id, step, minVal, maxVal);
}

void IncrementEditInt(CDialogItems& dialog, int id, int step) { StepField(dialog, id, step, 1, INT_MAX); }

void IncrementEditIntFromZero(CDialogItems& dialog, int id, int step) { StepField(dialog, id, step, 0, INT_MAX); }
