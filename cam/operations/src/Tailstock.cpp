/*
 * Implements the operation that advances or retracts the lathe tailstock, with its position held
 * either as a number or as an expression. Both classes edit through the shared RunDialog, and
 * Execute hands the document's tailstock, the stored direction and the position to the machine
 * pMcn. The expression variant adds one step before that: it evaluates m_exPosition, copies the
 * value into the inherited m_dPosition and leaves the rest to the base class.
 */
#include "operations/Tailstock.h"

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "machine/LatheRecords.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "operations/LatheMoves.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"

IMPLEMENT_SERIAL(CNC_Tailstock, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_TailstockExpr, CNC_Tailstock, 1)

void RegisterTailstockMessages() {
  // The static initialiser runs on the first call only, so callers can register before each string
  // lookup without adding the table twice.
  static const bool done = [] {
    RegisterOperationMessages();
    RegisterLatheOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33423 \"Wycofaj\"\n"
        "33766 \"Konik nie istnieje lub nie jest zdefiniowany\"\n"
        "34304 \"Konik\"\n");
    return true;
  }();
  (void)done;
}

namespace {

CTailstock* DocumentTailstock(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  return doc ? doc->GetTailstock() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tailstock

void CNC_Tailstock::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bAdvance << m_dPosition;
    return;
  }
  // Reading into a copy leaves this operation as it was if a read throws. Fields are read in the
  // order they were written, advance then position.
  CNC_Tailstock loaded(*this);
  ar >> loaded.m_bAdvance >> loaded.m_dPosition;
  *this = loaded;
}

void CNC_Tailstock::GetOpName(CString& name) {
  RegisterTailstockMessages();
  name = LoadResString(IDS_TAILSTOCK_NAME);
}

void CNC_Tailstock::GetOpParameters(CString& text) {
  RegisterTailstockMessages();
  text = LoadResString(m_bAdvance > 0 ? IDS_TAILSTOCK_FORWARD : IDS_TAILSTOCK_RETRACT);
}

void CNC_Tailstock::GetOpDescription(CString& text) { text = NcNameAndParameters(*this); }
CNC_Data* CNC_Tailstock::Clone() { return CloneOperation(*this); }

bool CNC_Tailstock::RunDialog(CNcDocument* pDoc, CTailstockFields& f) {
  SetExpressionDocument(pDoc);
  f.advance = m_bAdvance;
  f.position = m_dPosition;
  CTailstock* tailstock = DocumentTailstock(pDoc);
  if (tailstock) f.drawingName = tailstock->GetDrawingName();
  f.bUseDrawing = !f.drawingName.IsEmpty();
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return false;
  if (tailstock) {
    // The drawing belongs to the document's tailstock, not to this operation. It is cleared first,
    // so switching bUseDrawing off leaves none.
    tailstock->SetDrawing(nullptr);
    if (f.bUseDrawing) tailstock->SetDrawing(f.drawingName.GetString());
  }
  // The position is left to the callers, since one stores a number and the other an expression.
  m_bAdvance = f.advance;
  return true;
}

int CNC_Tailstock::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  CTailstockFields f;
  if (!RunDialog(pDoc, f)) return NC_DIALOG_CANCEL;
  m_dPosition = f.position;
  pickRequest = 0;
  return NC_DIALOG_OK;
}

void CNC_Tailstock::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  CTailstock* tailstock = DocumentTailstock(pDoc);
  if (!tailstock || tailstock->m_Outline.GetCount() == 0) {
    RegisterTailstockMessages();
    RefuseOperation(IDS_TAILSTOCK_MISSING);
    return;
  }
  pMcn->SetTailstock(tailstock, m_bAdvance, m_dPosition);
}

// ---------------------------------------------------------------------------
// Tailstock with a position expression

void CNC_TailstockExpr::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CNC_Tailstock::Serialize(ar);
    m_exPosition.Serialize(ar);
    return;
  }
  CNC_TailstockExpr loaded(*this);
  // The qualified call is needed: a plain Serialize would dispatch back to this method and recurse
  // without end.
  loaded.CNC_Tailstock::Serialize(ar);
  loaded.m_exPosition.Serialize(ar);
  *this = loaded;
}

CNC_Data* CNC_TailstockExpr::Clone() { return CloneOperation(*this); }

bool CNC_TailstockExpr::EvaluatePosition(CNcDocument* pDoc) {
  return EvaluatePendingExpressions(pDoc, {&m_exPosition});
}

int CNC_TailstockExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  CTailstockFields f;
  f.bExpression = true;
  f.exPosition = m_exPosition;
  if (!RunDialog(pDoc, f)) return NC_DIALOG_CANCEL;
  m_exPosition = f.exPosition;
  pickRequest = 0;
  return NC_DIALOG_OK;
}

void CNC_TailstockExpr::Execute(CNcDocument* pDoc) {
  if (!EvaluatePosition(pDoc)) {
    RegisterTailstockMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  m_dPosition = m_exPosition.GetValue();
  CNC_Tailstock::Execute(pDoc);
}

CNC_Data* CNC_TailstockExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  more = 0;
  if (!EvaluatePosition(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  m_dPosition = m_exPosition.GetValue();
  // The cast selects the base type, so the clone is a plain CNC_Tailstock whose position is a
  // fixed number. A failed evaluation still yields one, with the document, if given, flagged.
  return CloneOperation(static_cast<const CNC_Tailstock&>(*this));
}
