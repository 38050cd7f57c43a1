// Data exchange and range checks of the CAM dialogs' number fields, by
// value kind. A DDX_ call prepares its edit field and, when saving, reads
// the field's shown text (an expression still standing in it by its
// leading number); when loading it writes the value in display form. A
// DDV_ call checks the stored value against limits in stored units (the
// scale applies to neither side) and reports the limits in the user's
// units.
#pragma once

#include "core/DataExchange.h"

class CExprString;

// Messages of the number fields.
enum : UINT {
  IDS_NUMBER_RANGE = 33768,     // "Wpisz liczbę z przedziału od%1 do%2"
  IDS_NUMBER_INVALID = 33769,   // the field could not be read as a length
  IDS_NUMBER_ABOVE = 33770,     // "Wpisz liczbę większą od %1"
};

// Puts the three messages into the process's string table once.
void EnsureNumberFieldStrings();

void DDX_Length(CDataExchange* pDX, int nIDC, double& value);
void DDX_Diameter(CDataExchange* pDX, int nIDC, double& value);
void DDX_UnscaledLength(CDataExchange* pDX, int nIDC, double& value);
void DDX_Angle(CDataExchange* pDX, int nIDC, double& value);
void DDX_FeedPerMin(CDataExchange* pDX, int nIDC, double& value);
void DDX_FeedPerRev(CDataExchange* pDX, int nIDC, double& value);
void DDX_Spindle(CDataExchange* pDX, int nIDC, double& value);
void DDX_SurfaceSpeed(CDataExchange* pDX, int nIDC, double& value);
void DDX_LengthExpr(CDataExchange* pDX, int nIDC, CExprString& value);

// Range checks fail when the value lies outside [min, max]; minimum checks
// when it is not above the limit. NaN passes.
void DDV_Length(CDataExchange* pDX, const double* value, double minVal, double maxVal);
void DDV_LengthMin(CDataExchange* pDX, const double* value, double minVal);
void DDV_Angle(CDataExchange* pDX, const double* value, double minVal, double maxVal);
void DDV_FeedPerMin(CDataExchange* pDX, const double* value, double minVal, double maxVal);
void DDV_FeedPerMinMin(CDataExchange* pDX, const double* value, double minVal);
void DDV_FeedPerRev(CDataExchange* pDX, const double* value, double minVal, double maxVal);
void DDV_FeedPerRevMin(CDataExchange* pDX, const double* value, double minVal);
void DDV_Spindle(CDataExchange* pDX, const double* value, double minVal, double maxVal);
void DDV_SpindleMin(CDataExchange* pDX, const double* value, double minVal);
void DDV_SurfaceSpeedMin(CDataExchange* pDX, const double* value, double minVal);
