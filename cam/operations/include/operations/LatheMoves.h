// What the lathe operations with expression parameters share: the one
// evaluator of their expressions, and the optional moves to a From point
// before the operation and to a Goto point after it (CLatheMoves), which
// the extended turning cycle and the extended profile turning both carry.
//
// Lathe points: x holds the Z coordinate, y the X coordinate (a radius).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "core/CArchive.h"
#include "model/ExprString.h"

class CNC_Data;
class CMachineTool;
class CNC_Goto;
class CNcDocument;

// Evaluates, in order, each expression that was not evaluated yet; false
// as soon as one holds an error (failed or a further error of the
// evaluator), the rest then left as they are.
bool EvaluatePendingExpressions(CNcDocument* pDoc, std::initializer_list<CExprString*> expressions);

// The three steps of an operation that expands into up to three plain
// operations over successive calls of CreateExecutable: state 0 gives the
// From move (the move expressions evaluated first), 1 the operation itself,
// 2 the Goto move; any other state gives nothing. After each call state
// names the next step, 0 once the expansion is complete.
class CLatheMoves {
 public:
  CExprString m_exFromZ{0};
  CExprString m_exFromX{1};
  CExprString m_exGotoZ{0};
  CExprString m_exGotoX{1};
  int32_t m_bUseFromPoint = 0;
  int32_t m_bFromRapid = 1;
  int32_t m_bFromIncremental = 0;
  int32_t m_nFromMoveKind = 1;   // the CNC_Goto move kind, 1 a move to a point
  int32_t m_nFromFirstAxis = 0;  // 0 both axes, 6 Z first, 4 X first
  int32_t m_bUseGotoPoint = 0;
  int32_t m_bGotoRapid = 1;
  int32_t m_bGotoIncremental = 0;
  int32_t m_nGotoMoveKind = 1;
  int32_t m_nGotoFirstAxis = 0;

  void SetMoveDefaults();
  bool UsesMoves() const { return m_bUseFromPoint != 0 || m_bUseGotoPoint != 0; }
  // From Z, From X, Goto Z, Goto X.
  bool EvaluateMoveExpressions(CNcDocument* pDoc);
  // All four, whatever their status.
  void EvaluateMoves(CNcDocument* pDoc);
  // A new move to the From (or Goto) point (Z value, X value, 0) with that
  // move's settings; null when the move is not used or memory runs out.
  CNC_Goto* MakeMoveOperation(bool bFrom) const;
  // Executes the move with the machine tool, when it is used.
  void ExecuteMove(bool bFrom, CNcDocument* pDoc, CMachineTool* machine) const;
  // One step of the expansion; operation makes the plain operation.
  CNC_Data* ExpandStep(CNcDocument* pDoc, int& state, const std::function<CNC_Data*()>& operation);

  // The eight words (first axis in the high and move kind in the low half
  // of the fourth and eighth) and the four expressions. Reading fills
  // the fields as read; the caller reads into a copy.
  void SerializeMoves(CArchive& ar);
  static uint32_t PackAxisAndKind(int32_t firstAxis, int32_t moveKind);
  static void UnpackAxisAndKind(uint32_t word, int32_t& firstAxis, int32_t& moveKind);

 protected:
  CLatheMoves() { SetMoveDefaults(); }
  ~CLatheMoves() = default;
  CLatheMoves(const CLatheMoves&) = default;
  CLatheMoves& operator=(const CLatheMoves&) = default;
};

// The Serialize of an operation with moves: Base's record, then the moves.
// Reading goes into a copy, taken whole once both were read.
template <class Base, class Op>
void SerializeWithMoves(Op& op, CArchive& ar) {
  if (ar.IsStoring()) {
    op.Base::Serialize(ar);
    op.SerializeMoves(ar);
    return;
  }
  Op loaded(op);
  loaded.Base::Serialize(ar);
  loaded.SerializeMoves(ar);
  op = loaded;
}
