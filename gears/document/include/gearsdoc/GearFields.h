// The gear designer's number fields: one program-wide set of unit settings,
// formatters from a stored value to text with its unit, readers from the
// text of an edit field back to a stored value, the dialogs' data exchange
// and range checks, and the re-formatting of a field after an edit.
//
// Stored values are millimetres (lengths) and degrees (angles); inches
// convert with 25.4. Text always uses '.' as the decimal point.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CDataExchange;
class CDialogItems;

namespace zovor {

enum GearValueKind : int {
  kGearLength = 0,
  kGearDiameter = 1,
  kGearUnscaledLength = 2,
  kGearAngle = 3,
  kGearPitch = 4,
  kGearModule = 5,
  kGearPlain = 6,
};

// Messages of the number fields.
enum : UINT { IDS_GEAR_VALUE_RANGE = 32881, IDS_GEAR_BAD_LENGTH = 32882 };

void SetGearUnitSettings(double scale, bool radiusMode, int units, int lengthDecimals, const char* lengthText,
                         int angleDecimals, const char* angleText, int pitchDecimals, const char* pitchText,
                         int moduleDecimals, const char* moduleText);
// The program's display format for the working units (1 mm, 2 inches):
// lengths 5 decimals "mm" or 6 "IN", angles 3 "Deg", diametral pitch 4
// "tpi", module 4 "Mod", scale 1, diameter mode.
void SetGearDisplayFormat(int units);
// The length decimals and unit text in force.
int GearLengthDecimals();
CString GearLengthText();

// The value with that many decimals -- more, up to 9, while a value that
// is not zero would read as zero -- trailing zeros dropped, then a blank
// and the unit text; above 1e6 in magnitude the exponent form.
CString FormatValue(int decimals, double value, const char* unitText);
CString FormatLength(double value);
CString FormatDiameter(double value);
CString FormatUnscaledLength(double value);
CString FormatAngle(double value);
CString FormatPitch(double value);
CString FormatModule(double value);
// "%#.6e" and the length text.
CString FormatFitError(double value);
// Kinds 0 to 5 by their formatter; 6 with 6 decimals and no unit.
CString FormatGearValue(int kind, double value);

// The number of an edit field's text (at most 30 characters): empty reads
// as 0; trailing characters other than digits, '.' and ',' (the unit
// text) are cut; false, value untouched, when nothing is left. The
// number is converted by the kind's rule.
bool ReadGearValue(int kind, const char* text, double& value);
// Plain conversions of a length (kind 0 rule) and an unscaled length.
double ReadLengthText(const char* text);
double ReadUnscaledLengthText(const char* text);

void DDX_Length(CDataExchange* pDX, int nIDC, double& value);
void DDX_Angle(CDataExchange* pDX, int nIDC, double& value);
void DDX_Pitch(CDataExchange* pDX, int nIDC, double& value);
void DDX_Module(CDataExchange* pDX, int nIDC, double& value);
// Inclusive ranges, only while saving; lengths' limits are millimetres.
void DDV_Length(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_Angle(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_Module(CDataExchange* pDX, double value, double minVal, double maxVal);

// Re-formats an edited field (its modified flag set) by its kind and sets
// the flag again; kind 5 is left as typed.
void ReformatEditField(CDialogItems& dialog, int nIDC, int kind);

// Puts the messages of the number fields into the string table.
void RegisterGearFieldMessages();

}  // namespace zovor
