#include "forms/NumberFields.h"

#include "core/CString.h"
#include "core/DialogItems.h"
#include "model/ExprString.h"
#include "model/UnitFormat.h"

namespace {

double ReadKind(const CDialogItems& dialog, int id, int kind) {
  return StoredValueFromText(kind, dialog.GetItemText(id));
}

void WriteKind(CDialogItems& dialog, int id, int kind, double value) {
  dialog.SetItemText(id, TextFromStoredValue(kind, value));
}

// The reader and writer kinds of kinds 0 to 7: feeds read as lengths,
// spindle speeds as angles.
int ReaderKind(int kind) {
  if (kind == kKindFeedPerMin || kind == kKindFeedPerRev) return kKindLength;
  if (kind == kKindSpindleSpeed) return kKindAngle;
  return kind;
}

// The leading number of the field's whole text, unevaluated.
double LeadingNumberOf(const CDialogItems& dialog, int id, int kind) {
  const bool active = IsReformatActive();
  SetReformatActive(false);
  const double value = ReadKind(dialog, id, kind);
  SetReformatActive(active);
  return value;
}

// Raises the reformat flag for one conversion; lowered however it ends.
class CReformatScope {
 public:
  CReformatScope() { SetReformatActive(true); }
  ~CReformatScope() { SetReformatActive(false); }
  CReformatScope(const CReformatScope&) = delete;
  CReformatScope& operator=(const CReformatScope&) = delete;
};

}  // namespace

BOOL GetLengthField(const CDialogItems& dialog, int id, double& value) {
  value = ReadKind(dialog, id, kKindLength);
  return TRUE;
}
void SetLengthField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindLength, value); }

BOOL GetDiameterField(const CDialogItems& dialog, int id, double& value) {
  value = ReadKind(dialog, id, kKindXValue);
  return TRUE;
}
void SetDiameterField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindXValue, value); }

BOOL GetUnscaledLengthField(const CDialogItems& dialog, int id, double& value) {
  value = ReadKind(dialog, id, kKindUnscaledLength);
  return TRUE;
}
void SetUnscaledLengthField(CDialogItems& dialog, int id, double value) {
  WriteKind(dialog, id, kKindUnscaledLength, value);
}

BOOL GetAngleField(const CDialogItems& dialog, int id, double& value) {
  value = ReadKind(dialog, id, kKindAngle);
  return TRUE;
}
void SetAngleField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindAngle, value); }
void SetFeedPerMinField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindFeedPerMin, value); }
void SetFeedPerRevField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindFeedPerRev, value); }
void SetSpindleField(CDialogItems& dialog, int id, double value) { WriteKind(dialog, id, kKindSpindleSpeed, value); }

BOOL GetSurfaceSpeedField(const CDialogItems& dialog, int id, double& value) {
  value = ReadKind(dialog, id, kKindSurfaceSpeed);
  return TRUE;
}
void SetSurfaceSpeedField(CDialogItems& dialog, int id, double value) {
  WriteKind(dialog, id, kKindSurfaceSpeed, value);
}

BOOL GetExprLengthField(const CDialogItems& dialog, int id, CExprString& expr) {
  return ReadExprLengthText(dialog.GetItemText(id), expr) ? TRUE : FALSE;
}

void SetExprLengthField(CDialogItems& dialog, int id, const CExprString& expr) {
  dialog.SetItemText(id, ExprLengthFieldText(expr));
}

void ReformatEditField(CDialogItems& dialog, int id, int kind) {
  if (!dialog.HasItem(id) || !dialog.GetItemModify(id)) return;
  if (kind >= kKindLength && kind <= kKindSurfaceSpeed) {
    double value = 0.0;
    {
      CReformatScope reformatting;
      value = ReadKind(dialog, id, ReaderKind(kind));
    }
    WriteKind(dialog, id, kind, value);
  } else if (kind == kKindReal || kind == kKindInteger) {
    WriteKind(dialog, id, kind, LeadingNumberOf(dialog, id, kind));
  } else if (kind == kKindLengthExpression) {
    CString text = dialog.GetItemText(id);
    text.Trim();
    dialog.SetItemText(id, TextForLengthExpression(text));
  } else {
    return;
  }
  // Writing the text cleared the flag; every later focus loss reformats
  // the field again.
  dialog.SetItemModify(id, true);
}

void CopyEditField(CDialogItems& dialog, int sourceId, int targetId, int kind) {
  if (!dialog.GetItemModify(sourceId) || !dialog.HasItem(targetId)) return;
  if (kind >= kKindLength && kind <= kKindSurfaceSpeed) {
    WriteKind(dialog, targetId, kind, ReadKind(dialog, sourceId, ReaderKind(kind)));
  } else if (kind == kKindReal || kind == kKindInteger) {
    WriteKind(dialog, targetId, kind, LeadingNumberOf(dialog, sourceId, kind));
  } else if (kind == kKindLengthExpression) {
    dialog.SetItemText(targetId, dialog.GetItemText(sourceId));
  }
}
