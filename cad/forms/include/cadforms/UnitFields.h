// The drawing program's unit-aware edit fields: lengths and angles read
// from and written to a dialog's edit controls in the display units of the
// program's unit state (cadmodel/UnitState.h), their data exchange and
// range checks, and the re-formatting of a field the focus leaves.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CDataExchange;
class CDialogItems;

namespace velder {

enum FieldString : UINT {
  kIdsValueOutOfRange = 34208,  // %1 lower, %2 upper limit
  kIdsInvalidLength = 34209,
};

// Adds the texts of the drawing program's dialogs to its string table
// (later calls do nothing).
void RegisterFormStrings();

// An edit text as the readers take it: at most 46 characters, empty read
// as "0.0", trailing characters stripped back to a digit, ')', ',' or '.'.
// While ReformatUnitEdit reads, the text is evaluated as an expression
// (libs/kintor: arithmetic, functions, the user variables of the unit
// state's drawing), as typed or else stripped, and its value taken as "%f". False when nothing is left
// or the expression cannot be evaluated.
bool ReadEditText(const char* text, CString& out);
// The text read as an internal value of the kind (1 to 4).
bool ReadUnitValue(const char* text, int kind, double& value);

// Kind 1 (scaled length) and kind 3 (angle) fields. A text that cannot be
// read shows 34209 and fails the exchange on the field.
void DDX_Length(CDataExchange* pDX, int nIDC, double& value);
void DDX_Angle(CDataExchange* pDX, int nIDC, double& value);
// While saving: a value outside the bounds shows 34208 with the bounds in
// the angle format and fails the exchange.
void DDV_MinMaxAngle(CDataExchange* pDX, double value, double minimum, double maximum);

// A field of the kind whose text the user changed is read with its
// expression evaluated, and written back converted and formatted; TRUE when
// it was. A text that cannot be evaluated is left as the user typed it.
BOOL ReformatUnitEdit(CDialogItems& items, int nIDC, int kind);

}  // namespace velder
