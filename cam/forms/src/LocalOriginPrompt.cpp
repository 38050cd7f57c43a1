/*
 * Asks for an origin by dialog, taking the document from the untyped context pointer; origin stays
 * untouched unless OK ends the dialog.
 */
#include "forms/LocalOriginPrompt.h"

#include "forms/WorkGroupForms.h"
#include "model/NcEditor.h"

bool AskLocalOriginByDialog(const CString& prompt, C3dPoint& origin, void* context) {
  CLocalOriginDlgFields fields;
  fields.strName = prompt;
  if (RunNcDialog(static_cast<INcEditDocument*>(context), fields) != NC_DIALOG_OK) return false;
  origin = C3dPoint(fields.x, fields.y, fields.z);
  return true;
}
