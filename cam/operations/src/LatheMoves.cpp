/*
 * Puts an optional positioning move before a lathe operation and another after it. Both moves
 * share the same code: a flag picks the from or the goto members, and MakeMoveOperation turns them
 * into a CNC_Goto. A caller either runs a move at once with ExecuteMove or collects the sequence
 * piece by piece through ExpandStep. ExpandStep evaluates the coordinate expressions itself, while
 * ExecuteMove reads them as they stand, so they must be evaluated beforehand.
 */
#include "operations/LatheMoves.h"

#include <memory>
#include <new>

#include "core/CArchive.h"
#include "core/OutOfMemory.h"
#include "model/NcData.h"
#include "ncops/NcMotion.h"

// An expression that already has a status is not run again, so its value stays until something
// resets it. The first error ends the loop and leaves the later expressions untouched.
bool EvaluatePendingExpressions(CNcDocument* pDoc, std::initializer_list<CExprString*> expressions) {
  for (CExprString* expr : expressions) {
    if (expr->m_dwStatus == CExprString::kNotEvaluated) expr->Evaluate(pDoc);
    if (expr->IsError()) return false;
  }
  return true;
}

void CLatheMoves::SetMoveDefaults() {
  m_bUseFromPoint = 0;
  m_bFromRapid = 1;
  m_bFromIncremental = 0;
  m_nFromMoveKind = 1;
  m_nFromFirstAxis = 0;
  m_bUseGotoPoint = 0;
  m_bGotoRapid = 1;
  m_bGotoIncremental = 0;
  m_nGotoMoveKind = 1;
  m_nGotoFirstAxis = 0;
}

bool CLatheMoves::EvaluateMoveExpressions(CNcDocument* pDoc) {
  return EvaluatePendingExpressions(pDoc, {&m_exFromZ, &m_exFromX, &m_exGotoZ, &m_exGotoX});
}

void CLatheMoves::EvaluateMoves(CNcDocument* pDoc) {
  for (CExprString* expr : {&m_exFromZ, &m_exFromX, &m_exGotoZ, &m_exGotoX}) expr->Evaluate(pDoc);
}

// Null means either that the move is switched off or that allocation failed; otherwise the caller
// owns the result. Z goes into the point's x and X into its y.
CNC_Goto* CLatheMoves::MakeMoveOperation(bool bFrom) const {
  if (!(bFrom ? m_bUseFromPoint : m_bUseGotoPoint)) return nullptr;
  const CExprString& z = bFrom ? m_exFromZ : m_exGotoZ;
  const CExprString& x = bFrom ? m_exFromX : m_exGotoX;
  CNC_Goto* move = nullptr;
  ReportOutOfMemory([&] { move = new CNC_Goto(C3dPoint(z.GetValue(), x.GetValue(), 0.0), bFrom ? m_bFromRapid : m_bGotoRapid); });
  if (!move) return nullptr;
  move->bIncremental = bFrom ? m_bFromIncremental : m_bGotoIncremental;
  move->nMoveMode = bFrom ? m_nFromMoveKind : m_nGotoMoveKind;
  move->nAxisOrder = bFrom ? m_nFromFirstAxis : m_nGotoFirstAxis;
  return move;
}

void CLatheMoves::ExecuteMove(bool bFrom, CNcDocument* pDoc, CMachineTool* machine) const {
  std::unique_ptr<CNC_Goto> move(MakeMoveOperation(bFrom));
  if (!move) return;
  move->SetMachineTool(machine);
  move->Execute(pDoc);
}

// Call this until state is back at 0. A null result does not end the sequence, because a move that
// is switched off also gives null.
CNC_Data* CLatheMoves::ExpandStep(CNcDocument* pDoc, int& state, const std::function<CNC_Data*()>& operation) {
  switch (state) {
    case 0:
      state = 1;
      if (!EvaluateMoveExpressions(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
      return MakeMoveOperation(true);
    case 1:
      state = 2;
      return operation();
    case 2:
      state = 0;
      return MakeMoveOperation(false);
    default:
      state = 0;
      return nullptr;
  }
}

uint32_t CLatheMoves::PackAxisAndKind(int32_t firstAxis, int32_t moveKind) {
  // The mask keeps a negative kind out of the axis half: axis 1 and kind -1 pack to 0x0001FFFF,
  // and the signed 16-bit casts on reading give back 1 and -1.
  return (static_cast<uint32_t>(firstAxis) << 16) | (static_cast<uint32_t>(moveKind) & 0xFFFFu);
}

void CLatheMoves::UnpackAxisAndKind(uint32_t word, int32_t& firstAxis, int32_t& moveKind) {
  firstAxis = static_cast<int32_t>(static_cast<int16_t>(word >> 16));
  moveKind = static_cast<int32_t>(static_cast<int16_t>(word & 0xFFFFu));
}

void CLatheMoves::SerializeMoves(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bUseFromPoint << m_bFromRapid << m_bFromIncremental << PackAxisAndKind(m_nFromFirstAxis, m_nFromMoveKind)
       << m_bUseGotoPoint << m_bGotoRapid << m_bGotoIncremental << PackAxisAndKind(m_nGotoFirstAxis, m_nGotoMoveKind);
  } else {
    uint32_t fromWord = 0, gotoWord = 0;
    ar >> m_bUseFromPoint >> m_bFromRapid >> m_bFromIncremental >> fromWord >> m_bUseGotoPoint >> m_bGotoRapid >>
        m_bGotoIncremental >> gotoWord;
    UnpackAxisAndKind(fromWord, m_nFromFirstAxis, m_nFromMoveKind);
    UnpackAxisAndKind(gotoWord, m_nGotoFirstAxis, m_nGotoMoveKind);
  }
  for (CExprString* expr : {&m_exFromZ, &m_exFromX, &m_exGotoZ, &m_exGotoX}) expr->Serialize(ar);
}
