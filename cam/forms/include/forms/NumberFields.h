// Number fields of the CAM dialogs over the control seam: a field is read
// into a stored value and written from one by its value kind (the unit
// rules of model/UnitFormat.h), reformatted into display form when it
// loses the focus, and copied into a companion field.
//
// The readers never fail: a field without a number reads as 0, text past
// 126 characters is ignored. They return true.
#pragma once

#include "core/Types.h"

class CDialogItems;
class CExprString;

// Kind 0 length (also the reader of feeds, kinds 4 and 5).
BOOL GetLengthField(const CDialogItems& dialog, int id, double& value);
void SetLengthField(CDialogItems& dialog, int id, double value);
// Kind 1 X value, shown as a radius or a diameter by the X factor.
BOOL GetDiameterField(const CDialogItems& dialog, int id, double& value);
void SetDiameterField(CDialogItems& dialog, int id, double value);
// Kind 2 length not scaled by the document's scale.
BOOL GetUnscaledLengthField(const CDialogItems& dialog, int id, double& value);
void SetUnscaledLengthField(CDialogItems& dialog, int id, double value);
// Kind 3 angle (also the reader of spindle speeds, kind 6).
BOOL GetAngleField(const CDialogItems& dialog, int id, double& value);
void SetAngleField(CDialogItems& dialog, int id, double value);
void SetFeedPerMinField(CDialogItems& dialog, int id, double value);
void SetFeedPerRevField(CDialogItems& dialog, int id, double value);
void SetSpindleField(CDialogItems& dialog, int id, double value);
// Kind 7, stored in metres per minute, shown in feet per minute in inch.
BOOL GetSurfaceSpeedField(const CDialogItems& dialog, int id, double& value);
void SetSurfaceSpeedField(CDialogItems& dialog, int id, double value);

// Expression fields: the parameter takes the field's text evaluated against
// the expression document; a plain number is read as a length, or as an X
// value when the parameter is marked as one, and the mark stays.
BOOL GetExprLengthField(const CDialogItems& dialog, int id, CExprString& expr);
// The value, "%s %s" for an expression with the length unit text, or
// "<error> %s" for one that failed.
void SetExprLengthField(CDialogItems& dialog, int id, const CExprString& expr);
inline BOOL GetLengthExprField(const CDialogItems& dialog, int id, CExprString& expr) {
  return GetExprLengthField(dialog, id, expr);
}
inline void SetLengthExprField(CDialogItems& dialog, int id, const CExprString& expr) {
  SetExprLengthField(dialog, id, expr);
}

// Rewrites a field the user changed in the display form of its kind (0 to
// 11; 10 and others leave it). While it converts, expressions in plain
// fields are evaluated. The field's modify flag is set again afterwards, so
// a following CopyEditField sees it changed. No such control: nothing.
void ReformatEditField(CDialogItems& dialog, int id, int kind);
// When the source field was changed, its value of the kind goes into the
// target field; modify flags are left alone.
void CopyEditField(CDialogItems& dialog, int sourceId, int targetId, int kind);
