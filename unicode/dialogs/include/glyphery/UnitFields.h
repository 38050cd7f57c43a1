// The number fields of Glyphery's dialogs: the unit state the request
// installs, the formatting of values into field texts and the reading of
// field texts, the data exchange of length, angle and speed fields with
// their range checks, and the re-formatting of a field the focus leaves.
//
// Lengths are kept in model units and shown times the drawing scale, in
// inches divided by 25.4. Field texts are UTF-8 in memory; numbers are
// written and read without regard to the locale.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CDataExchange;
class CDialogItems;

namespace glyphery {

enum : UINT {
  IDS_VALUE_OUT_OF_RANGE = 33952,  // %1 lower, %2 upper limit
  IDS_INVALID_VALUE = 33953,
};

// Kinds of field for ReformatField.
enum : int { kFieldLength = 1, kFieldAngle = 3, kFieldFeed = 4, kFieldSpeed = 5 };

// The room of a shown text, terminator included.
inline constexpr int kFieldRoom = 64;

struct UnitSettings {
  double scale = 1.0;
  int units = 0;  // 1 inches, anything else millimetres
  int lengthDecimals = 3;
  CString lengthText = "mm";
  int angleDecimals = 2;
  CString angleText = "Deg";
  int densityDecimals = 0;
  CString densityText;
};

// The process's unit state, in the order of the request's unit record.
// Each text keeps at most 63 characters.
void SetUnitSettings(double scale, int units, int lengthDecimals, const char* lengthText, int angleDecimals,
                     const char* angleText, int densityDecimals, const char* densityText);
const UnitSettings& GetUnitSettings();

// A value with at least `decimals` decimals (more while a value that is
// not zero would show as zero), the unit text after a blank; in exponent
// form when the fixed form does not fit the room, "***.***" when neither
// does.
CString FormatNumber(double value, int decimals, const char* unitText);

// A field's text as a number: the unit text behind it is dropped, an empty
// text is 0, the number is taken as far as it goes. False when nothing is
// left once the unit is dropped, or the number is not finite.
bool ParseNumber(const char* text, double& value);

// Model values to field texts and back.
CString FormatLength(double model);
CString FormatAngle(double degrees);
CString FormatSpeed(double speed);
// A length per minute: converted as a length, the length text plus "/min".
CString FormatFeed(double model);
bool ParseLength(const char* text, double& model);
bool ParseAngle(const char* text, double& degrees);
bool ParseSpeed(const char* text, double& speed);

// The program's error box: a string with up to two inserts, stop icon, OK.
int ErrorBox(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr);

// Data exchange of an edit field. Reading a text that cannot be read shows
// message 33953 and fails the exchange on the field.
void DDX_Length(CDataExchange* pDX, int nIDC, double& model);
void DDX_Angle(CDataExchange* pDX, int nIDC, double& degrees);
void DDX_Speed(CDataExchange* pDX, int nIDC, double& speed);
void DDX_Feed(CDataExchange* pDX, int nIDC, double& model);
// Range checks while reading (the limits pass): message 33952 with the
// limits, then the exchange fails on the field prepared last.
void DDV_Length(CDataExchange* pDX, double model, double minimum, double maximum);
void DDV_Angle(CDataExchange* pDX, double degrees, double minimum, double maximum);

// Re-formats a field of the kind whose text was modified, when it reads;
// otherwise the text stays.
void ReformatField(CDialogItems& items, int nIDC, int kind);
// With the flag the control is enabled and shown, else hidden and disabled.
void ShowAndEnable(CDialogItems& items, int nIDC, bool show);

}  // namespace glyphery
