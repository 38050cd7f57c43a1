#include "operations/Barfeed.h"

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "operations/LatheMoves.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationSupport.h"

IMPLEMENT_SERIAL(CNC_Barfeed, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_BarfeedExpr, CNC_Barfeed, 1)
IMPLEMENT_SERIAL(CNC_Chuck, CNC_Data, 1)

void RegisterBarfeedMessages() {
  static const bool done = [] {
    RegisterLatheOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33411 \"Close\"\n"
        "33419 \"Otwórz\"\n"
        "33691 \"The delay time must be greter than zero\"\n"
        "34112 \"Barfeed\"\n"
        "34129 \"Otwórz/Zamknij uchwyt\"\n");
    return true;
  }();
  (void)done;
}

UINT CBarfeedFields::Check() const { return bPause && dwellMs == 0 ? UINT{IDS_BARFEED_DELAY_ZERO} : UINT{0}; }

// ---------------------------------------------------------------------------
// Bar feeder

CNC_Barfeed::CNC_Barfeed(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale)
    : m_dBarLength(static_cast<double>(record.Float(24 / 4)) * scale) {}

void CNC_Barfeed::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dBarLength << m_nDwellMs << m_nBarfeedFlags;
    return;
  }
  CNC_Barfeed loaded(*this);
  ar >> loaded.m_dBarLength >> loaded.m_nDwellMs >> loaded.m_nBarfeedFlags;
  *this = loaded;
}

void CNC_Barfeed::GetOpName(CString& name) {
  RegisterBarfeedMessages();
  name = LoadResString(IDS_BARFEED_NAME);
}

void CNC_Barfeed::GetOpParameters(CString& text) { text = FormatLength(m_dBarLength); }
void CNC_Barfeed::GetOpDescription(CString& text) { text = NcNameAndParameters(*this); }
CNC_Data* CNC_Barfeed::Clone() { return CloneOperation(*this); }

void CNC_Barfeed::ToFields(CBarfeedFields& f) const {
  f.length = m_dBarLength;
  f.bSpindle = (m_nBarfeedFlags & BARFEED_SPINDLE) != 0;
  f.bPause = (m_nBarfeedFlags & BARFEED_PAUSE) != 0;
  f.bChuck = (m_nBarfeedFlags & BARFEED_CHUCK) != 0;
  f.dwellMs = m_nDwellMs;
}

void CNC_Barfeed::FromFields(const CBarfeedFields& f) {
  m_dBarLength = f.length;
  m_nBarfeedFlags = (f.bSpindle ? BARFEED_SPINDLE : 0) | (f.bPause ? BARFEED_PAUSE : 0) | (f.bChuck ? BARFEED_CHUCK : 0);
  m_nDwellMs = static_cast<int16_t>(f.dwellMs < 0 ? 0 : f.dwellMs > CBarfeedFields::kMaxDwellMs ? CBarfeedFields::kMaxDwellMs : f.dwellMs);
}

int CNC_Barfeed::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  CBarfeedFields f;
  ToFields(f);
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  FromFields(f);
  return NC_DIALOG_OK;
}

void CNC_Barfeed::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  const bool spindle = pMcn->nSpindleDir != SPINDLE_STOPPED && (m_nBarfeedFlags & BARFEED_SPINDLE);
  if (spindle) pMcn->SpindleCommand(SPINDLE_STOP);
  if (m_nBarfeedFlags & BARFEED_CHUCK) pMcn->SetChuck(1);
  pMcn->Barfeed(m_dBarLength);
  if (m_nBarfeedFlags & BARFEED_PAUSE) pMcn->Dwell(m_nDwellMs / 1000.0);
  if (m_nBarfeedFlags & BARFEED_CHUCK) pMcn->SetChuck(0);
  if (spindle) pMcn->SpindleCommand(SPINDLE_RESTART);
}

// ---------------------------------------------------------------------------
// Bar feeder with a length expression

void CNC_BarfeedExpr::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CNC_Barfeed::Serialize(ar);
    ar << int32_t{0};
    m_exBarLength.Serialize(ar);
    return;
  }
  CNC_BarfeedExpr loaded(*this);
  loaded.CNC_Barfeed::Serialize(ar);
  int32_t unused = 0;
  ar >> unused;
  loaded.m_exBarLength.Serialize(ar);
  *this = loaded;
}

void CNC_BarfeedExpr::GetOpParameters(CString& text) { text = FormatExprLength(m_exBarLength); }
CNC_Data* CNC_BarfeedExpr::Clone() { return CloneOperation(*this); }
void CNC_BarfeedExpr::Evaluate(CNcDocument* pDoc) { m_exBarLength.Evaluate(pDoc); }

bool CNC_BarfeedExpr::EvaluateLength(CNcDocument* pDoc) { return EvaluatePendingExpressions(pDoc, {&m_exBarLength}); }

CNC_Data* CNC_BarfeedExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  more = 0;
  if (!EvaluateLength(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  ApplyLengthValue();
  return CloneOperation(static_cast<const CNC_Barfeed&>(*this));
}

int CNC_BarfeedExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  CBarfeedFields f;
  ToFields(f);
  f.bExpression = true;
  f.exLength = m_exBarLength;
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  FromFields(f);
  m_exBarLength = f.exLength;
  return NC_DIALOG_OK;
}

void CNC_BarfeedExpr::Execute(CNcDocument* pDoc) {
  if (!EvaluateLength(pDoc)) {
    RegisterBarfeedMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  ApplyLengthValue();
  CNC_Barfeed::Execute(pDoc);
}

// ---------------------------------------------------------------------------
// Chuck

CNC_Chuck::CNC_Chuck(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double /*scale*/)
    : m_nChuckState(record.HoldsWord(9) ? 1 : 0) {}

CNC_Chuck* CNC_Chuck::CreateToggle(const CMachineTool& machine) {
  CNC_Chuck* op = nullptr;
  ReportOutOfMemory([&] { op = new CNC_Chuck(machine.nChuck != 0 ? 0 : 1); });
  return op;
}

void SerializeStateWord(CArchive& ar, int32_t& state) {
  if (ar.IsStoring()) {
    ar << state;
  } else {
    int32_t read = 0;
    ar >> read;
    state = read;
  }
}

CString OpenCloseText(int state) {
  RegisterBarfeedMessages();
  return LoadResString(state != 0 ? IDS_CHUCK_OPEN : IDS_CHUCK_CLOSE);
}

void CNC_Chuck::Serialize(CArchive& ar) { SerializeStateWord(ar, m_nChuckState); }

void CNC_Chuck::GetOpName(CString& name) {
  RegisterBarfeedMessages();
  name = LoadResString(IDS_CHUCK_NAME);
}

void CNC_Chuck::GetOpParameters(CString& text) { text = OpenCloseText(m_nChuckState); }

void CNC_Chuck::GetOpDescription(CString& text) { text = NcNameAndParameters(*this); }
CNC_Data* CNC_Chuck::Clone() { return CloneOperation(*this); }

int CNC_Chuck::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  CChuckFields f;
  f.state = m_nChuckState;
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  m_nChuckState = f.state != 0 ? 1 : 0;
  return NC_DIALOG_OK;
}

void CNC_Chuck::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  pMcn->SetChuck(m_nChuckState);
}
