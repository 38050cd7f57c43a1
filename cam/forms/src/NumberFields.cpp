/*
 * Moves numbers between dialog fields and stored values, with a kind saying how a value is scaled
 * and written. The setters keep the exact value beside the text, and the getters return it while
 * the text still stands for it, so opening and closing a dialog does not round values.
 * ReformatEditField tidies a field the user has left, and CopyEditField carries an edited one into
 * another; both write text alone.
 */
#include "forms/NumberFields.h"

#include "core/CString.h"
#include "core/DialogItems.h"
#include "model/ExprString.h"
#include "model/UnitFormat.h"

namespace {

// The reader and writer kinds of kinds 0 to 7: feeds read as lengths,
// spindle speeds as angles.
int ReaderKind(int kind) {
  // Needed for writing too: a value written as a feed is compared under the kind it is read by.
  if (kind == kKindFeedPerMin || kind == kKindFeedPerRev) return kKindLength;
  if (kind == kKindSpindleSpeed) return kKindAngle;
  return kind;
}

double ReadKind(const CDialogItems& dialog, int id, int kind) {
  return StoredValueFromText(kind, dialog.GetItemText(id));
}

void WriteKind(CDialogItems& dialog, int id, int kind, double value) {
  dialog.SetItemText(id, TextFromStoredValue(kind, value));
}

// A field's value as a dialog's exchange takes it: the exact value a field
// writer gave it while the field shows the same text and the units would
// still show that value so, else the text read by the kind.
double ReadField(const CDialogItems& dialog, int id, int kind) {
  double exact = 0.0;
  int written = 0;
  // The first call finds out which kind wrote the value, and the second tests the shown text with
  // a formatter of that kind. A value written as kKindFeedPerMin passes for a length read, one
  // written as kKindXValue does not. If 1/3 is shown as 0.333 and left alone, 1/3 comes back
  // instead of 0.333.
  if (dialog.GetItemNumber(id, exact, written) && ReaderKind(written) == kind &&
      dialog.GetItemNumber(id, written, exact, [written](double v) { return TextFromStoredValue(written, v); })) {
    return exact;
  }
  return ReadKind(dialog, id, kind);
}

void WriteField(CDialogItems& dialog, int id, int kind, double value) {
  // Unlike WriteKind, hands over the value and its kind along with the text, which is what
  // ReadField later relies on.
  dialog.SetItemNumber(id, TextFromStoredValue(kind, value), value, kind);
}

// The leading number of the field's whole text, unevaluated.
double LeadingNumberOf(const CDialogItems& dialog, int id, int kind) {
  // The flag's earlier state is put back afterwards, so the call leaves an outer reformat as it
  // was.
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
  // Lowers the flag outright instead of restoring it, so scopes must not be nested.
  ~CReformatScope() { SetReformatActive(false); }
  CReformatScope(const CReformatScope&) = delete;
  CReformatScope& operator=(const CReformatScope&) = delete;
};

}  // namespace

// The result is TRUE whatever the text holds, here and in the other number getters; it is no sign
// that the text was a valid number.
BOOL GetLengthField(const CDialogItems& dialog, int id, double& value) {
  value = ReadField(dialog, id, kKindLength);
  return TRUE;
}
void SetLengthField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindLength, value); }

BOOL GetDiameterField(const CDialogItems& dialog, int id, double& value) {
  value = ReadField(dialog, id, kKindXValue);
  return TRUE;
}
void SetDiameterField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindXValue, value); }

BOOL GetUnscaledLengthField(const CDialogItems& dialog, int id, double& value) {
  value = ReadField(dialog, id, kKindUnscaledLength);
  return TRUE;
}
void SetUnscaledLengthField(CDialogItems& dialog, int id, double value) {
  WriteField(dialog, id, kKindUnscaledLength, value);
}

BOOL GetAngleField(const CDialogItems& dialog, int id, double& value) {
  value = ReadField(dialog, id, kKindAngle);
  return TRUE;
}
void SetAngleField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindAngle, value); }
void SetFeedPerMinField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindFeedPerMin, value); }
void SetFeedPerRevField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindFeedPerRev, value); }
void SetSpindleField(CDialogItems& dialog, int id, double value) { WriteField(dialog, id, kKindSpindleSpeed, value); }

BOOL GetSurfaceSpeedField(const CDialogItems& dialog, int id, double& value) {
  value = ReadField(dialog, id, kKindSurfaceSpeed);
  return TRUE;
}
void SetSurfaceSpeedField(CDialogItems& dialog, int id, double value) {
  WriteField(dialog, id, kKindSurfaceSpeed, value);
}

BOOL GetExprLengthField(const CDialogItems& dialog, int id, CExprString& expr) {
  // The one getter whose result can be FALSE, so its callers have to test it.
  return ReadExprLengthText(dialog.GetItemText(id), expr) ? TRUE : FALSE;
}

void SetExprLengthField(CDialogItems& dialog, int id, const CExprString& expr) {
  dialog.SetItemText(id, ExprLengthFieldText(expr));
}

// Fields the user has not changed are skipped, which keeps their exact values from being replaced
// by rounded text. Kinds outside the three groups leave both text and flag alone.
void ReformatEditField(CDialogItems& dialog, int id, int kind) {
  if (!dialog.HasItem(id) || !dialog.GetItemModify(id)) return;
  if (kind >= kKindLength && kind <= kKindSurfaceSpeed) {
    double value = 0.0;
    {
      // The braces end the scope before WriteKind, so the flag is raised for the reading alone.
      CReformatScope reformatting;
      // Reads by the reader kind but writes by the kind itself: a feed per minute is read as a
      // length and written back as a feed.
      value = ReadKind(dialog, id, ReaderKind(kind));
    }
    WriteKind(dialog, id, kind, value);
  } else if (kind == kKindReal || kind == kKindInteger) {
    // Reals and integers are read with the flag lowered, so that just the leading number counts.
    WriteKind(dialog, id, kind, LeadingNumberOf(dialog, id, kind));
  } else if (kind == kKindLengthExpression) {
    CString text = dialog.GetItemText(id);
    // Trimmed first so that blanks around the expression do not reach the formatter.
    text.Trim();
    dialog.SetItemText(id, TextForLengthExpression(text));
  } else {
    return;
  }
  // Writing the text cleared the flag; every later focus loss reformats
  // the field again.
  dialog.SetItemModify(id, true);
}

// An unedited source leaves the target as it is. The text is read without raising the reformat
// flag, and the source keeps both its text and its modify flag.
void CopyEditField(CDialogItems& dialog, int sourceId, int targetId, int kind) {
  if (!dialog.GetItemModify(sourceId) || !dialog.HasItem(targetId)) return;
  if (kind >= kKindLength && kind <= kKindSurfaceSpeed) {
    WriteKind(dialog, targetId, kind, ReadKind(dialog, sourceId, ReaderKind(kind)));
  } else if (kind == kKindReal || kind == kKindInteger) {
    WriteKind(dialog, targetId, kind, LeadingNumberOf(dialog, sourceId, kind));
  } else if (kind == kKindLengthExpression) {
    // An expression is copied as typed, neither trimmed nor rewritten.
    dialog.SetItemText(targetId, dialog.GetItemText(sourceId));
  }
}
