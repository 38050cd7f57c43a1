// Small helpers of the operation classes: packing the flags of a record
// into its option word and back by a table of OptionBit rows
// (operations/Goround.h) -- each flag one bit, an inverted flag stored as
// its negation so that a zero word reads back with it on, rows without a
// member left to the record's own code --, fields restored on leaving a
// scope, and the copy an operation's Clone makes.
#pragma once

#include <cstdint>
#include <span>

#include "core/OutOfMemory.h"
#include "model/NcData.h"
#include "model/NcEditor.h"
#include "operations/Goround.h"

template <class T>
uint32_t PackOptionBits(const T& record, std::span<const OptionBit<T>> bits) {
  uint32_t word = 0;
  for (const OptionBit<T>& b : bits)
    if (b.flag && (record.*b.flag != 0) != b.inverted) word |= 1u << b.bit;
  return word;
}

// Every member of the table becomes its bit (0 or 1), negated when inverted.
template <class T>
void UnpackOptionBits(T& record, std::span<const OptionBit<T>> bits, uint32_t word) {
  for (const OptionBit<T>& b : bits)
    if (b.flag) record.*b.flag = (((word >> b.bit) & 1u) != 0) != b.inverted ? 1 : 0;
}

// Restores a field when the scope ends, on every way out.
template <class V>
class CRestoreOnExit {
 public:
  explicit CRestoreOnExit(V& value) : m_ref(value), m_saved(value) {}
  ~CRestoreOnExit() { m_ref = m_saved; }
  CRestoreOnExit(const CRestoreOnExit&) = delete;
  CRestoreOnExit& operator=(const CRestoreOnExit&) = delete;
  const V& Saved() const { return m_saved; }

 private:
  V& m_ref;
  V m_saved;
};

// A copy of the operation; null, with the memory message shown, when
// memory runs out.
template <class T>
CNC_Data* CloneOperation(const T& operation) {
  CNC_Data* copy = nullptr;
  ReportOutOfMemory([&] { copy = new T(operation); });
  return copy;
}

// A record and its sheet exchange fields through one list of
// sync(member, field) calls: kToSheet copies the member into the field
// before the sheet runs, kFromSheet takes the field back after it.
inline constexpr auto kToSheet = [](const auto& member, auto& field) { field = member; };
inline constexpr auto kFromSheet = [](auto& member, const auto& field) { member = field; };

// The feed-change plane, work surface and depth a milling sheet shows.
template <class Op, class Fields, class Sync>
void SyncLevels(Op& op, Fields& f, Sync sync) {
  sync(op.m_dFeedPlane, f.feedPlane);
  sync(op.m_dWorkSurface, f.workSurface);
  sync(op.m_dDepth, f.depth);
}

// The From point (taken back on Z 0) and the clear-plane box, the inverse
// of traversing at the feed-change plane.
template <class Op, class Fields>
void FromPointToSheet(const Op& op, Fields& f) {
  f.fromX = op.m_ptFrom.x;
  f.fromY = op.m_ptFrom.y;
  f.traverseAtClearPlane = op.m_bTraverseAtFeedPlane ? 0 : 1;
}
template <class Op, class Fields>
void FromPointFromSheet(Op& op, const Fields& f) {
  op.m_ptFrom = C3dPoint(f.fromX, f.fromY, 0.0);
  op.m_bTraverseAtFeedPlane = f.traverseAtClearPlane ? 0 : 1;
}

// Fills the sheet from the record, runs it and, unless it was cancelled,
// takes the fields back: syncAll(sync) makes the one list of
// sync(member, field) calls that serves both ways.
template <class Doc, class Fields, class SyncAll>
int RunSyncedSheet(Doc* pDoc, Fields& f, SyncAll syncAll) {
  syncAll(kToSheet);
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) syncAll(kFromSheet);
  return result;
}

// The sheet fields every contour-following operation (profile, chamfer)
// keeps under the same names; the From point and the clear-plane box are
// the caller's (FromPointToSheet, FromPointFromSheet).
template <class Op, class Fields, class Sync>
void SyncContourSheet(Op& op, Fields& f, Sync sync) {
  sync(op.m_strContour, f.contour);
  SyncLevels(op, f, sync);
  sync(op.m_dFinishXY, f.finishXY);
  sync(op.m_bFinishPasses, f.finishPasses);
  sync(op.m_bFinishReverse, f.finishReverse);
  sync(op.m_nSide, f.side);
  sync(op.m_nDirection, f.direction);
  sync(op.m_bUseFromPoint, f.useFromPoint);
  sync(op.m_dLeadInDist, f.leadInDist);
  sync(op.m_dLeadOutDist, f.leadOutDist);
  sync(op.m_nLeadInType, f.leadInType);
  sync(op.m_nLeadOutType, f.leadOutType);
  sync(op.m_bLeadInZAfter, f.leadInZAfter);
  sync(op.m_bRetract, f.retract);
  sync(op.m_bPartSurface, f.partSurface);
  sync(op.m_bRollCorners, f.rollCorners);
  sync(op.m_bSameGroup, f.sameGroup);
  sync(op.m_nStartSpan, f.startSpan);
  sync(op.m_nEndSpan, f.endSpan);
  sync(op.m_dStartPos, f.startPos);
  sync(op.m_dStartDist, f.startDist);
  sync(op.m_dEndPos, f.endPos);
  sync(op.m_dEndDist, f.endDist);
  sync(op.m_bJoinContours, f.joinContours);
}
