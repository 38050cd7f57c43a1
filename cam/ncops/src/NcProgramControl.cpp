/*
 * Implements the operations that steer a program rather than cut: dwell, stop, skip, inserted
 * text, PPFun calls and axis indexing. Edit copies the members into a dialog structure and,
 * through EditFields, takes them back only on OK. Execute needs a machine tool to be set
 * beforehand; it gives up quietly when there is none or when BeginExecute declines, and otherwise
 * passes the members on to the machine tool. The text methods format the same members for display.
 */
#include "ncops/NcProgramControl.h"

#include "core/CArchive.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "norvat/StringUtils.h"
#include "quadrel/GeomHelpers.h"

IMPLEMENT_SERIAL(CNC_Delay, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Stop, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Skip, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Remark, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Ppfun, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Index, CNC_Data, 1)

namespace {

// The common Edit of these operations: the dialog over its fields; on OK
// take(fields) takes them back and 1 is returned, anything else changes
// nothing and gives 2.
template <class Fields, class Take>
int EditFields(CNcDocument* pDoc, Fields& fields, Take take) {
  // The expression document is set before the dialog opens, so it is already in place while the
  // fields are being edited.
  SetExpressionDocument(pDoc);
  if (RunNcDialog(pDoc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  take(fields);
  return NC_DIALOG_OK;
}

// The machine tool's index modes.
constexpr int kIndexAbsolute = 1;
constexpr int kIndexIncremental = 2;

}  // namespace

// ---------------------------------------------------------------------------
// CNC_Delay

std::span<const NcField> CNC_Delay::Fields() {
  static constexpr NcField kFields[] = {FieldOf<&CNC_Delay::dTime>()};
  return kFields;
}

int CNC_Delay::Edit(CNcDocument* pDoc, int& /*pickRequest*/, int& /*pickOption*/, BOOL /*bNew*/) {
  CDwellFields fields;
  // The dialog works on this copy, so a cancelled edit leaves dTime as it was.
  fields.dTime = dTime;
  return EditFields(pDoc, fields, [&](const CDwellFields& f) { dTime = f.dTime; });
}

void CNC_Delay::Execute(CNcDocument* pDoc) {
  // BeginExecute is asked only when a machine tool is present. The other Execute methods here open
  // with the same test.
  if (!pMcn || !BeginExecute(pDoc)) return;
  pMcn->Dwell(dTime);
}

void CNC_Delay::GetOpParameters(CString& text) { text.Format("%.2f seconds", dTime); }

// ---------------------------------------------------------------------------
// CNC_Stop

CNC_Stop::CNC_Stop(const CNcLegacyRecord& record) : nStopKind(record.Word(0) != 0) {}

std::span<const NcField> CNC_Stop::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Stop::nStopKind>(),
      FieldOf<&CNC_Stop::bSpindleOff>(),
      FieldOf<&CNC_Stop::bCoolantOff>(),
  };
  return kFields;
}

int CNC_Stop::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  CStopFields fields;
  fields.nStopKind = nStopKind;
  fields.bSpindleOff = bSpindleOff;
  fields.bCoolantOff = bCoolantOff;
  return EditFields(pDoc, fields, [&](const CStopFields& f) {
    nStopKind = f.nStopKind;
    bSpindleOff = f.bSpindleOff;
    bCoolantOff = f.bCoolantOff;
    // The pick request is cleared only on OK; after a cancel the caller's value is still there.
    pickRequest = 0;
  });
}

void CNC_Stop::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // Spindle and coolant are switched off before the stop is issued, so those commands come ahead
  // of it in the output. Reversing the order would place them after the halt.
  if (bSpindleOff) pMcn->SpindleCommand(0);
  if (bCoolantOff) pMcn->SetCoolant(0);
  pMcn->Stop(nStopKind);
}

// A zero nStopKind is the optional stop. Any other value shows a single blank instead of a label.
void CNC_Stop::GetOpParameters(CString& text) { text = nStopKind ? " " : "(Optional)"; }

// ---------------------------------------------------------------------------
// CNC_Skip

CNC_Skip::CNC_Skip(const CNcLegacyRecord& record) : bSkip(!record.HoldsWord(5)) {}

std::span<const NcField> CNC_Skip::Fields() {
  static constexpr NcField kFields[] = {FieldOf<&CNC_Skip::bSkip>()};
  return kFields;
}

int CNC_Skip::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  CSkipFields fields;
  fields.bSkip = bSkip;
  return EditFields(pDoc, fields, [&](const CSkipFields& f) {
    bSkip = f.bSkip;
    pickRequest = 0;
  });
}

void CNC_Skip::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  pMcn->SetSkip(bSkip);
}

void CNC_Skip::GetOpParameters(CString& text) { text = bSkip ? "ON" : "OFF"; }

// ---------------------------------------------------------------------------
// CNC_Remark

CNC_Remark::CNC_Remark(const CNcLegacyRecord& record) : strText(record.pText ? record.pText : "") {}

std::span<const NcField> CNC_Remark::Fields() {
  static constexpr NcField kFields[] = {FieldOf<&CNC_Remark::strText>()};
  return kFields;
}

int CNC_Remark::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  CInsertFields fields;
  fields.strText = strText;
  return EditFields(pDoc, fields, [&](const CInsertFields& f) {
    strText = f.strText;
    pickRequest = 0;
  });
}

void CNC_Remark::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  CString line;
  // Each line of the text becomes an Insert of its own, trimmed at both ends. The loop ends at the
  // first index for which GetLine reports no line.
  for (int i = 0; CStringUtils::GetLine(strText.GetString(), i, line); ++i) {
    line.Trim();
    pMcn->Insert(line.GetString());
  }
}

// The remark is quoted in full, line breaks included, whereas Execute splits it into lines.
void CNC_Remark::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text.Format("%s \"%s\"", name.GetString(), strText.GetString());
}

// ---------------------------------------------------------------------------
// CNC_Ppfun

CNC_Ppfun::CNC_Ppfun(const CNcLegacyRecord& record, int machineType) {
  // Lathe records keep the pair four floats further on than the others: floats 8 and 9 instead of
  // 4 and 5. Only the first pair is read from a legacy record; the remaining pairs are not touched
  // here.
  const int first = machineType == MACHINE_LATHE ? 8 : 4;
  // The function number is stored as a float in the record, so it is rounded rather than cut off:
  // 6.9999 becomes 7, not 6.
  nFunction[0] = RoundToInt(record.Float(first));
  dValue[0] = record.Float(first + 1);
}

std::span<const NcField> CNC_Ppfun::Fields() {
  // All function numbers come first and all values after them, not pair by pair. Entry 0 is the
  // first number and entry 5 its value.
  static constexpr NcField kFields[] = {
      FieldElem<&CNC_Ppfun::nFunction, 0>(), FieldElem<&CNC_Ppfun::nFunction, 1>(),
      FieldElem<&CNC_Ppfun::nFunction, 2>(), FieldElem<&CNC_Ppfun::nFunction, 3>(),
      FieldElem<&CNC_Ppfun::nFunction, 4>(), FieldElem<&CNC_Ppfun::dValue, 0>(),
      FieldElem<&CNC_Ppfun::dValue, 1>(),    FieldElem<&CNC_Ppfun::dValue, 2>(),
      FieldElem<&CNC_Ppfun::dValue, 3>(),    FieldElem<&CNC_Ppfun::dValue, 4>(),
  };
  return kFields;
}

int CNC_Ppfun::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  CPpfunFields fields;
  for (int i = 0; i < kPairs; ++i) {
    fields.nFunction[i] = nFunction[i];
    fields.dValue[i] = dValue[i];
  }
  return EditFields(pDoc, fields, [&](const CPpfunFields& f) {
    for (int i = 0; i < kPairs; ++i) {
      nFunction[i] = f.nFunction[i];
      dValue[i] = f.dValue[i];
    }
    pickRequest = 0;
  });
}

void CNC_Ppfun::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // A function number of 0 marks an unused pair. It is skipped without ending the loop, so gaps
  // are allowed: numbers 5, 0, 7 give two calls, for 5 and 7.
  for (int i = 0; i < kPairs; ++i)
    if (nFunction[i] != 0) pMcn->PPFun(nFunction[i], dValue[i]);
}

void CNC_Ppfun::GetOpParameters(CString& text) {
  // Only the first pair is shown. If its number is 0 the text is empty, even when later pairs are
  // in use and will be executed.
  if (nFunction[0] == 0)
    text.Empty();
  else
    text.Format("Fn%d = %10.4f", nFunction[0], dValue[0]);
}

void CNC_Ppfun::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text.Format("%s No %d = %10.4f", name.GetString(), nFunction[0], dValue[0]);
}

// ---------------------------------------------------------------------------
// CNC_Index

std::span<const NcField> CNC_Index::Fields() {
  // The leading entry names no member of CNC_Index, so the angle is the second entry of the table,
  // not the first.
  static constexpr NcField kFields[] = {
      FieldZero<CNC_Data>(),
      FieldOf<&CNC_Index::dAngle>(),
      FieldOf<&CNC_Index::nCoordinates>(),
      FieldOf<&CNC_Index::nDirection>(),
      FieldOf<&CNC_Index::nAxis>(),
  };
  return kFields;
}

int CNC_Index::Edit(CNcDocument* pDoc, int& /*pickRequest*/, int& /*pickOption*/, BOOL /*bNew*/) {
  CIndexFields fields;
  fields.dAngle = dAngle;
  fields.nCoordinates = nCoordinates;
  fields.nDirection = nDirection;
  fields.nAxis = nAxis;
  return EditFields(pDoc, fields, [&](const CIndexFields& f) {
    dAngle = f.dAngle;
    nCoordinates = f.nCoordinates;
    nDirection = f.nDirection;
    nAxis = f.nAxis;
  });
}

void CNC_Index::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // The operation counts 0 absolute and 1 incremental, the machine tool and
  // the INDEX record 1 and 2: handing the value over unchanged would post an
  // incremental index as an absolute one.
  const int mode = nCoordinates == 0 ? kIndexAbsolute : nCoordinates == 1 ? kIndexIncremental : nCoordinates;
  // Values other than 0 and 1 go through as they are, so a stored 2 also arrives as incremental.
  pMcn->Index(nAxis, dAngle, mode, nDirection);
}

void CNC_Index::GetOpParameters(CString& text) { text = FormatAngle(dAngle); }

// Returns the message id of the first field that fails, or 0 when all pass. The axis is held as a
// character code from 'A' to 'C', so lower-case letters are refused. The direction must be exactly
// 1 or 2.
UINT CIndexFields::Check() const {
  if (nAxis < 'A' || nAxis > 'C') return IDS_OP_INDEX_AXIS;
  if (nCoordinates < 0) return IDS_OP_INDEX_COORDINATES;
  if (nDirection != 1 && nDirection != 2) return IDS_OP_INDEX_DIRECTION;
  return 0;
}
