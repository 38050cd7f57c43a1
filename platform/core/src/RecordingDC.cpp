/*
 * Keeps a list of drawing calls in the order they arrive, for later inspection. Each drawing
 * handler takes a record stamped with the current drawing state, adds its own geometry or text and
 * appends it.
 */
#include "core/RecordingDC.h"

#include "core/FixedTextMetrics.h"

#include <algorithm>
#include <cstdlib>

CRecordingDC::CRecordingDC(int width, int height, int dpi) : m_size{std::max(width, 0), std::max(height, 0)} {
  SetResolution(dpi);
}

int CRecordingDC::SetROP2(int nDrawMode) {
  // Counts each call, even one that sets the mode already in force.
  ++m_nRop2Calls;
  return CDC::SetROP2(nDrawMode);
}

std::vector<CRecordingDC::Record> CRecordingDC::Lines() const {
  std::vector<Record> lines;
  for (const Record& r : m_records) {
    if (r.op == Op::line) lines.push_back(r);
  }
  return lines;
}

int CRecordingDC::CountOf(Op op) const {
  return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
                                        [op](const Record& r) { return r.op == op; }));
}

// Copies the state at the time of the call, so later changes of pen or colour do not alter earlier
// records.
CRecordingDC::Record CRecordingDC::Stamp(Op op) const {
  Record r;
  r.op = op;
  r.pen = GetCurrentLogPen();
  r.penHandle = GetCurrentPenHandle();
  r.brush = GetCurrentBrushColor();
  r.textColor = GetTextColor();
  r.textAlign = GetTextAlign();
  r.rop = GetROP2();
  return r;
}

void CRecordingDC::OnLine(POINT from, POINT to) {
  Record r = Stamp(Op::line);
  r.from = from;
  r.to = to;
  m_records.push_back(std::move(r));
}

void CRecordingDC::OnRectangle(const RECT& rect) {
  Record r = Stamp(Op::rectangle);
  r.rect = rect;
  m_records.push_back(std::move(r));
}

void CRecordingDC::OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) {
  Record r = Stamp(Op::fill);
  r.figures = figures;
  r.fill = bFill;
  r.stroke = bStroke;
  m_records.push_back(std::move(r));
}

void CRecordingDC::OnText(POINT ref, const RECT& box, const CString& text) {
  Record r = Stamp(Op::text);
  r.from = ref;
  r.rect = box;
  r.text = text;
  m_records.push_back(std::move(r));
}

void CRecordingDC::OnInvertRect(const RECT& rect) {
  Record r = Stamp(Op::invert);
  r.rect = rect;
  m_records.push_back(std::move(r));
}

// Gives each character half the font height as width, independent of installed fonts. A height of
// -12 and the text abc give 3 * 6 = 18 by 12; a height of 0 counts as 16.
SIZE FixedTextExtent(const LOGFONT& font, const CString& text) {
  int h = std::abs(font.lfHeight);
  if (h == 0) h = 16;
  int chars = 0;
  for (char c : text.str()) {
    // Skips UTF-8 continuation bytes, so a multi-byte character counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  }
  return SIZE{chars * (h / 2), h};
}

SIZE CRecordingDC::MeasureText(const CString& text) const { return FixedTextExtent(GetCurrentLogFont(), text); }

void CRecordingDC::OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                                   DWORD dwRop) {
  Record r = Stamp(Op::bitmap);
  r.rect = destination;
  r.source = source;
  r.bitmapRop = dwRop;
  r.pictureSize = SIZE{picture.width, picture.height};
  // Only the picture's size and the presence of encoded data are recorded, not its content.
  r.encoded = picture.encoded != nullptr;
  m_records.push_back(std::move(r));
}
