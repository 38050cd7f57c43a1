/*
 * Records the path drawn into it as a list of calls instead of drawing it. Moves, lines, arcs and
 * beziers pass through Move, which logs the call, takes the end as the current point and counts
 * it. Reset, SetTool and ShowName are logged without counting as moves.
 */
#include "cadmodel/PathAnimator.h"

#include "toolpath/Affine.h"

IPathAnimator::~IPathAnimator() = default;

void IPathAnimator::SetPoint(C3dPoint& p) const {
  if (m_pTransform) m_pTransform->TransformPoint(p);
}

void CRecordingPathAnimator::Move(Call call, const C3dPoint& to) {
  m_calls.push_back(std::move(call));
  m_ptCurrent = to;
  ++m_nMoves;
  // The move that reaches the limit is still recorded; a limit of 0 or less never stops the path.
  if (m_nStopAfter > 0 && m_nMoves >= m_nStopAfter) m_nState = kStopped;
}

void CRecordingPathAnimator::MoveTo(const C3dPoint& p) { Move(Call(Op::moveTo, {p}), p); }

void CRecordingPathAnimator::LineTo(const C3dPoint& p) { Move(Call(Op::lineTo, {p}), p); }

void CRecordingPathAnimator::ArcTo(const C3dPoint& centre, const C3dPoint& end, int direction) {
  Call call(Op::arcTo, {centre, end});
  call.direction = direction;
  Move(std::move(call), end);
}

void CRecordingPathAnimator::BezierTo(const C3dPoint& second, const C3dPoint& third, const C3dPoint& fourth) {
  Move(Call(Op::bezierTo, {second, third, fourth}), fourth);
}

void CRecordingPathAnimator::Reset() {
  m_calls.push_back(Call(Op::reset));
  m_ptCurrent = C3dPoint();
}

void CRecordingPathAnimator::SetTool(double diameter, CVelderLayer* layer, int colour) {
  Call call(Op::setTool);
  call.diameter = diameter;
  call.layer = layer;
  call.colour = colour;
  m_calls.push_back(std::move(call));
  m_dToolDiameter = diameter;
}

void CRecordingPathAnimator::ShowName(const CString& text) {
  Call call(Op::showName);
  call.text = text;
  m_calls.push_back(std::move(call));
}
