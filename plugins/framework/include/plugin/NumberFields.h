// Number fields in the CAM program's display units. A plug-in keeps
// lengths in millimetres, unscaled, and speeds in metric units; its dialogs
// show them as the program pushed its formats through SetDisplayParams:
// inches or millimetres, times the drawing scale, X as a diameter, each
// kind with its decimals and unit text. Every module keeps its own copy of
// the formats (module-wide data of the statically linked framework).
//
// The fields are reached through CDialogItems by control id, so the same
// code serves a window and a headless form. Numbers are read and written
// without regard to the locale.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CDataExchange;
class CDialogItems;

namespace tessaly_plugin {

// Messages every plug-in's table holds.
enum : UINT {
  IDS_PLUGIN_VALUE_RANGE = 17016,   // "Wpisz liczbę z przedziału od %1 do %2."
  IDS_PLUGIN_INVALID_NUMBER = 17017,
};

struct DisplayParams {
  double scale = 1.0;
  double diameterFactor = 1.0;
  int units = 0;  // 0 millimetres, 1 inches, 2 user units
  int lengthDecimals = 3;
  CString lengthUnit;
  int angleDecimals = 3;
  CString angleUnit;
  int feedPerRevDecimals = 3;
  CString feedPerRevUnit;
  int feedPerMinDecimals = 3;
  CString feedPerMinUnit;
  int spindleDecimals = 3;
  CString spindleUnit;
  int surfaceSpeedDecimals = 1;
  CString surfaceSpeedUnit;
};

// This module's formats; ResetDisplayFormats puts back the initial ones.
DisplayParams& Display();
void ResetDisplayFormats();
void StoreDisplayParams(double scale, BOOL radiusProgramming, int units, int lengthDecimals, const char* lengthUnit,
                        int angleDecimals, const char* angleUnit, int feedPerRevDecimals, const char* feedPerRevUnit,
                        int feedPerMinDecimals, const char* feedPerMinUnit, int spindleDecimals,
                        const char* spindleUnit, int surfaceSpeedDecimals, const char* surfaceSpeedUnit);
int GetDisplayUnits();

// The field's text without a trailing unit: "0.0" for an empty field;
// FALSE when nothing but the unit is left. At most 30 characters are read.
BOOL GetEditNumberText(CDialogItems& items, int id, CString& out);
// The number a field holds, converted to the internal value; FALSE (value
// untouched) when the field's text, once its unit is cut, is not wholly a
// number ("12,5" and "1a2" are refused, not read as 12 and 1).
BOOL GetLengthValue(CDialogItems& items, int id, double* value);
BOOL GetDiameterValue(CDialogItems& items, int id, double* value);
BOOL GetUnscaledLengthValue(CDialogItems& items, int id, double* value);
BOOL GetPlainValue(CDialogItems& items, int id, double* value);
BOOL GetSurfaceSpeedValue(CDialogItems& items, int id, double* value);

// The leading number of a text, 0 when none (for texts the program wrote).
double TextToLength(const char* text);
double TextToPlainValue(const char* text);
// Kind 0 a length, 3 a plain value, any other 0.
double TextToValue(const char* text, int kind);

// "12.5 mm": fixed point with the decimals (more, up to 9, while a non-zero
// value would show as zero), trailing zeros trimmed but the point kept,
// the exponent form ("2.500E+006") beyond a million, then a blank and the
// unit text. out holds at least 128 characters, the unit text at most 60.
void FormatValue(double value, const char* unitText, int decimals, char* out);
CString FormatValue(double value, const char* unitText, int decimals);
// Cuts the zeros after the last separator; FALSE when a non-zero value
// shows as "0." or "-0.".
BOOL TrimTrailingZeros(double value, char* text);

void SetLengthText(CDialogItems& items, int id, double value);
void SetDiameterText(CDialogItems& items, int id, double value);
void SetUnscaledLengthText(CDialogItems& items, int id, double value);
void SetAngleText(CDialogItems& items, int id, double value);
void SetFeedPerMinText(CDialogItems& items, int id, double value);
void SetFeedPerRevText(CDialogItems& items, int id, double value);
void SetSpindleSpeedText(CDialogItems& items, int id, double value);
void SetSurfaceSpeedText(CDialogItems& items, int id, double value);
// Kind 0 as a length, 2 unscaled, 3 an angle; other kinds empty.
CString FormatValueText(double value, int kind);

// Data exchange: saving parses (17017 and Fail on a bad number), loading
// formats.
void DDX_Length(CDataExchange* pDX, int id, double* value);
void DDX_Diameter(CDataExchange* pDX, int id, double* value);
void DDX_FeedPerRev(CDataExchange* pDX, int id, double* value);
void DDX_FeedPerMin(CDataExchange* pDX, int id, double* value);
void DDX_Angle(CDataExchange* pDX, int id, double* value);
void DDX_SpindleSpeed(CDataExchange* pDX, int id, double* value);

// Range checks while saving, limits in internal values, shown in display
// units with 17016; a limit itself passes.
void DDV_MinMaxLength(CDataExchange* pDX, double* value, double minVal, double maxVal);
void DDV_MinMaxFeedPerMin(CDataExchange* pDX, double* value, double minVal, double maxVal);
void DDV_MinMaxAngle(CDataExchange* pDX, double* value, double minVal, double maxVal);
void DDV_MinMaxValue(CDataExchange* pDX, double* value, double minVal, double maxVal);

}  // namespace tessaly_plugin
