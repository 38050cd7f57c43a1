/*
 * Draws a horizontal and a vertical ruler beside a graphics pane, in a two-by-two splitter with a
 * plain corner. A range record enters at the splitter and goes to both rulers; each turns it into
 * a scale and an origin, and painting places ticks and labels from these. A cursor record skips
 * that path and inverts three lines in the backing image, so a full paint has to forget the mark.
 * Rulers and corner pass the focus on to the graphics pane. The splitter's style must be set
 * before its panes are created, as they are built from it.
 */
#include "sharedviews/RulerView.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstdio>

#include "core/StringTable.h"

namespace {

QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Which part of the ruler a minor tick leaves free at the outer edge.
int Gap(int parts, int share) { return (CRulerView::kDepth / parts) * share; }

// Does nothing when the pane's splitter is not a ruler splitter: the cast then gives null.
void GiveFocusBack(const CWnd& pane) {
  if (auto* rulers = dynamic_cast<CRulerSplitterWnd*>(CSplitterWnd::FromPane(&pane))) rulers->ActivateGraphicsPane();
}

}  // namespace

// ---------------------------------------------------------------------------
// Labels and ticks

CRulerView::Spacing CRulerView::TickSpacing(double wanted, double scale) {
  // Works in world units: 200 pixels wanted at scale 0.25 is 50, which reduces to 5 with exponent
  // 1. Kind 5 then gives a step of 50, or 50 / 0.25 = 200 pixels.
  double w = wanted * scale;
  // Zero, negative or infinite values would never leave the loops below; the negated test also
  // catches NaN.
  if (!(w > 0) || !std::isfinite(w)) return {};
  int exponent = 0;
  while (w >= 10) {
    w /= 10;
    ++exponent;
  }
  while (w < 1) {
    w *= 10;
    --exponent;
  }
  // The distance ends between half and about 1.43 times the wanted one: 9.9 falls to 5, 3.5 rises
  // to 5.
  const int kind = w < 1.5 ? 1 : w < 3.5 ? 2 : 5;
  return {kind * std::pow(10.0, exponent) / scale, kind};
}

// A value past the limit gives an empty text; one equal to it is still labelled. Inch fractions
// are rounded to the nearest 64th and then reduced.
CString CRulerView::FormatRulerLabel(double value, bool metric, bool fractions, double limit) {
  if (!std::isfinite(value) || std::fabs(value) > limit) return CString();
  char text[64];
  if (!metric && fractions) {
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    int numerator = static_cast<int>(std::lround((magnitude - whole) * 64));
    // A remainder that rounds up to 64/64 carries into the whole: for 1.995, 0.995 * 64 = 63.68
    // rounds to 64 and the label reads 2.
    if (numerator == 64) {
      whole += 1;
      numerator = 0;
    }
    int denominator = 64;
    while (numerator != 0 && numerator % 2 == 0) {
      numerator /= 2;
      denominator /= 2;
    }
    CString label = negative ? "-" : "";
    // A whole part of 0 is left out before a fraction, but 0 itself still needs its digit.
    if (whole > 0 || numerator == 0) {
      std::snprintf(text, sizeof text, "%.0f", whole);
      label += text;
    }
    if (numerator != 0) {
      std::snprintf(text, sizeof text, whole > 0 ? ".%d/%d" : "%d/%d", numerator, denominator);
      label += text;
    }
    return label;
  }
  // The point stops the stripping of zeros below: 5.000000 becomes "5." and 10.000000 keeps the
  // zero of its 10.
  std::snprintf(text, sizeof text, "%f", value);
  CString label = text;
  while (label.GetLength() > 0 && label[label.GetLength() - 1] == '0') label = label.Left(label.GetLength() - 1);
  return label;
}

std::vector<double> CRulerView::TickPositions(double origin, double distance, int length) {
  std::vector<double> positions;
  if (!(distance > 0) || !std::isfinite(distance) || !std::isfinite(origin) || length <= 0) return positions;
  // The first position at or before the start, within one distance.
  double position = std::fmod(origin, distance);
  // fmod keeps the sign of the origin, so only a positive remainder needs the step back: 130 with
  // distance 50 gives 30, then -20.
  if (position > 0) position -= distance;
  for (; position <= length; position += distance) {
    if (std::lround(position) >= 0) positions.push_back(position);
  }
  return positions;
}

// ---------------------------------------------------------------------------
// CRulerView

CRulerView::CRulerView(const CRulerStyle& style)
    : m_style(style), m_clrBack(style.background), m_clrText(style.text), m_bFractions(style.fractions) {
  SetOwnPainting(true);
  if (style.colourMessage) {
    MapMessage(style.colourMessage, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      SetColors(static_cast<COLORREF>(wParam), static_cast<COLORREF>(lParam));
      return 0;
    });
  }
  if (style.fractionsMessage) {
    MapMessage(style.fractionsMessage, [this](WPARAM wParam, LPARAM) -> LRESULT {
      SetFractions(wParam != 0);
      return 0;
    });
  }
}

int CRulerView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Without tracking, Qt reports moves only while a button is held, and the tip depends on plain
  // moves.
  GetSafeHwnd()->setMouseTracking(true);
  return 0;
}

void CRulerView::SetColors(COLORREF background, COLORREF text) {
  m_clrBack = background;
  m_clrText = text;
  if (IsWindow()) Invalidate(TRUE);
}

void CRulerView::SetFractions(bool fractions) {
  m_bFractions = fractions;
  if (IsWindow()) Invalidate(TRUE);
}

void CRulerView::UpdateRulers(const CRulerInfo& info) {
  m_nMetric = info.metric;
  if (info.code == CRulerInfo::kCursorMark) {
    DrawCursorMark(info.x, info.y);
    return;
  }
  // Each ruler checks both ranges, whichever it uses, so one bad range leaves the pair on their
  // old values together. The negation also rejects NaN.
  if (!(info.hEnd > info.hStart) || !(info.vEnd > info.vStart)) return;
  RECT client{0, 0, 0, 0};
  if (IsWindow()) GetClientRect(&client);
  if (m_bHorizontal) {
    m_dRangeEnd = info.hEnd;
    m_dRangeStart = info.hStart;
    const int width = client.Width();
    // A width of 0 keeps the old scale and origin; the division needs a real width.
    if (width != 0) {
      m_dScale = (m_dRangeEnd - m_dRangeStart) / width;
      // The origin is the pixel where world 0 falls: for -10 to 371 over 381 pixels the scale is 1
      // and the origin 381 - 371 = 10.
      m_dOrigin = width - m_dRangeEnd / m_dScale;
    }
  } else {
    // Along the vertical ruler the positions count down from the top.
    m_dRangeEnd = info.vEnd;
    m_dRangeStart = info.vStart;
    const int height = client.Height();
    if (height != 0) {
      m_dScale = (m_dRangeEnd - m_dRangeStart) / height;
      // Pixel 0 stands for the range end, so 0 to 281 over 281 pixels puts world 0 at 281.
      m_dOrigin = m_dRangeEnd / m_dScale;
    }
  }
  if (!IsWindow()) return;
  const bool now = info.code == CRulerInfo::kDrawBoth || (info.code == CRulerInfo::kDrawHorizontal && m_bHorizontal) ||
                   (info.code == CRulerInfo::kDrawVertical && !m_bHorizontal);
  Invalidate(TRUE);
  if (now) UpdateWindow();
}

void CRulerView::OnPaint() {
  QImage& image = GetBackingImage();
  // The repaint wipes the inverted mark. Were its position kept, the next cursor record would
  // invert plain lines there and leave a false mark.
  m_nMarkX = m_nMarkY = kNoMark;
  QPainter painter(&image);
  Draw(painter, image.width(), image.height());
}

void CRulerView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Invalidate(TRUE);
}

void CRulerView::Draw(QPainter& painter, int width, int height) const {
  painter.fillRect(0, 0, width, height, ToQColor(m_clrBack));
  if (!(m_dRangeEnd > m_dRangeStart)) return;
  const Spacing major = TickSpacing(kLabelDistance, m_dScale);
  if (major.distance <= 0) return;
  DrawTicks(painter, width, height, major.distance, 0, true);
  const bool inchFractions = m_nMetric == 0 && m_bFractions;
  // A major distance wider than wanted has room for one more level: with 200 wanted at scale 0.2,
  // 40 becomes a step of 50, so 250 pixels, and the twentieths stand 12.5 apart.
  const bool fine = major.distance > kLabelDistance;
  if (inchFractions) {
    DrawTicks(painter, width, height, major.distance / 2, Gap(6, 2), false);
    DrawTicks(painter, width, height, major.distance / 4, Gap(6, 3), false);
    DrawTicks(painter, width, height, major.distance / 8, Gap(6, 4), false);
    if (fine) DrawTicks(painter, width, height, major.distance / 16, Gap(6, 5), false);
  } else {
    // Kind 5 splits into fifths and the others into halves, so steps stay round: 50 gives 10 then
    // 5, 20 gives 10 then 2.
    DrawTicks(painter, width, height, major.distance / (major.kind == 5 ? 5 : 2), Gap(5, 2), false);
    DrawTicks(painter, width, height, major.distance / 10, Gap(5, 3), false);
    if (fine) DrawTicks(painter, width, height, major.distance / 20, Gap(5, 4), false);
  }
}

void CRulerView::DrawTicks(QPainter& painter, int width, int height, double distance, int gap, bool labels) const {
  const int length = m_bHorizontal ? width : height;
  const std::vector<double> positions = TickPositions(m_dOrigin, distance, length);
  QFont font("Times New Roman");
  font.setPixelSize(m_bHorizontal ? 11 : 10);
  font.setWeight(QFont::Medium);
  painter.setFont(font);
  painter.setPen(ToQColor(m_clrText));
  const QFontMetrics metrics(font);
  for (double position : positions) {
    const int p = static_cast<int>(std::lround(position));
    // The tick: one pixel, from the gap to the edge next to the graphics.
    if (m_bHorizontal) painter.fillRect(p, gap, 1, height - gap, Qt::black);
    else painter.fillRect(gap, p, width - gap, 1, Qt::black);
    if (!labels) continue;
    // Undoes the mapping of UpdateRulers: with -10 to 371 at scale 1, position 10 reads 0.
    double value = m_bHorizontal ? m_dRangeStart + m_dScale * position : m_dRangeEnd - m_dScale * position;
    // The tick at world 0 reads 0, not a rounding error of either sign.
    if (std::fabs(value) < m_dScale * 1e-6) value = 0;
    const CString label = FormatRulerLabel(value, m_nMetric != 0, m_bFractions, m_style.labelLimit);
    if (label.IsEmpty()) continue;
    const QString text = QString::fromUtf8(label.GetString());
    const int textWidth = metrics.horizontalAdvance(text);
    // A label cut at the start of the ruler would read wrong (a lost sign).
    if (p - textWidth - 1 < 0) continue;
    if (m_bHorizontal) {
      // Right-aligned to the tick, its bottom 3 mm below the top edge.
      painter.drawText(p - textWidth - 1, 11 - metrics.descent(), text);
    } else {
      // Running downwards, ending at the tick.
      painter.save();
      // The text starts its own length above the tick and the quarter turn makes it run down to
      // it; restoring the painter keeps the turn from the next tick.
      painter.translate(2 + metrics.descent(), p - textWidth - 1);
      painter.rotate(90);
      painter.drawText(0, 0, text);
      painter.restore();
    }
  }
}

// Inverting is its own undo: a second call with the same position restores the pixels, provided
// the image was not repainted in between.
void CRulerView::InvertMark(int position) {
  if (position == kNoMark || !IsWindow()) return;
  QImage& image = GetBackingImage();
  const int depth = m_bHorizontal ? image.height() : image.width();
  const int along = m_bHorizontal ? image.width() : image.height();
  for (int offset = -1; offset <= 1; ++offset) {
    const int line = position + offset;
    if (line < 0 || line >= along) continue;
    // The middle line is the longest: at a depth of 16 it covers 11 pixels, its neighbours 9.
    const int extent = depth - (offset == 0 ? 5 : 7);
    for (int i = 0; i < extent; ++i) {
      const int x = m_bHorizontal ? line : i;
      const int y = m_bHorizontal ? i : line;
      image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
    }
  }
  const RECT area = m_bHorizontal ? RECT{position - 1, 0, position + 2, image.height()}
                                  : RECT{0, position - 1, image.width(), position + 2};
  ShowBacking(area);
}

void CRulerView::DrawCursorMark(int x, int y) {
  int& mark = m_bHorizontal ? m_nMarkX : m_nMarkY;
  // The old mark has to be undone before its position is overwritten; with no mark this does
  // nothing.
  InvertMark(mark);
  mark = m_bHorizontal ? x : y;
  InvertMark(mark);
}

void CRulerView::OnMouseMove(UINT nFlags, POINT point) {
  m_mouse = point;
  CWnd::OnMouseMove(nFlags, point);
  if (!m_style.tips || !m_style.tipMessage || m_mouse.x < 0) return;
  CWnd* main = AfxGetMainWnd();
  if (!main) return;
  CTipRequest tip;
  // SendMessage returns only after the handler has run, so the local record lives long enough.
  tip.point = &m_mouse;
  tip.text = LoadResString(m_bHorizontal ? m_style.horizontalTip : m_style.verticalTip);
  main->SendMessage(m_style.tipMessage, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&tip));
}

void CRulerView::OnLButtonDown(UINT nFlags, POINT point) {
  CWnd::OnLButtonDown(nFlags, point);
  GiveFocusBack(*this);
}

bool CRulerView::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::FocusIn) GiveFocusBack(*this);
  return false;
}

// ---------------------------------------------------------------------------
// CRulerCornerView

CRulerCornerView::CRulerCornerView(const CRulerStyle& style) : m_style(style), m_clrBack(style.background) {
  SetOwnPainting(true);
  if (style.colourMessage) {
    // The rulers read a text colour from lParam of this message; the corner uses wParam alone.
    MapMessage(style.colourMessage, [this](WPARAM wParam, LPARAM) -> LRESULT {
      SetColors(static_cast<COLORREF>(wParam));
      return 0;
    });
  }
}

int CRulerCornerView::OnCreate(CREATESTRUCT* lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

void CRulerCornerView::SetColors(COLORREF background) {
  m_clrBack = background;
  if (IsWindow()) Invalidate(TRUE);
}

void CRulerCornerView::OnPaint() { GetBackingImage().fill(ToQColor(m_clrBack)); }

void CRulerCornerView::OnLButtonDown(UINT nFlags, POINT point) {
  CWnd::OnLButtonDown(nFlags, point);
  GiveFocusBack(*this);
}

bool CRulerCornerView::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::FocusIn) GiveFocusBack(*this);
  return false;
}

// ---------------------------------------------------------------------------
// CRulerSplitterWnd

CRulerSplitterWnd::CRulerSplitterWnd() {
  // The panes touch; no bar can be dragged.
  SetSplitterBars(0, 0);
  SetSplitterGaps(1, 1);
}

CRulerSplitterWnd::~CRulerSplitterWnd() {
  // Destroys the windows while the pane objects still exist. A pane may be null or without a
  // window when creation stopped early.
  for (CWnd* pane : {static_cast<CWnd*>(m_pCorner.get()), static_cast<CWnd*>(m_pHorizontal.get()),
                     static_cast<CWnd*>(m_pVertical.get())})
    if (pane && pane->IsWindow()) pane->DestroyWindow();
}

// Row 0 holds the corner and the horizontal ruler, row 1 the vertical ruler and the graphics pane.
// After a failure, the panes made so far are kept.
BOOL CRulerSplitterWnd::CreateRulers(CWnd* pParent, UINT nID, CCreateContext* pContext) {
  if (!CreateStatic(pParent, 2, 2, WS_CHILD | WS_VISIBLE, nID)) return FALSE;
  m_pCorner = std::make_unique<CRulerCornerView>(m_style);
  m_pHorizontal = std::make_unique<CRulerView>(m_style);
  m_pVertical = std::make_unique<CRulerView>(m_style);
  const RECT none{0, 0, 0, 0};
  if (!m_pCorner->Create("", WS_CHILD | WS_VISIBLE, none, this, static_cast<UINT>(IdFromRowCol(0, 0))) ||
      !m_pHorizontal->Create("", WS_CHILD | WS_VISIBLE, none, this, static_cast<UINT>(IdFromRowCol(0, 1))) ||
      !m_pVertical->Create("", WS_CHILD | WS_VISIBLE, none, this, static_cast<UINT>(IdFromRowCol(1, 0))))
    return FALSE;
  SetPane(0, 0, m_pCorner.get());
  SetPane(0, 1, m_pHorizontal.get());
  SetPane(1, 0, m_pVertical.get());
  // The callback has to place the graphics pane at (1, 1) itself; reporting success without doing
  // so still fails.
  if (!m_style.createPane || !m_style.createPane(*this, pContext) || !GetPane(1, 1)) return FALSE;
  SetRowInfo(0, 0, 0);
  SetColumnInfo(0, 0, 0);
  m_pHorizontal->SetHorizontal(true);
  m_pVertical->SetHorizontal(false);
  m_bShown = false;
  RecalcLayout();
  SetActivePane(1, 1);
  return TRUE;
}

void CRulerSplitterWnd::ShowRulers(bool show) {
  m_bShown = show;
  const int size = show ? kRulerSize : 0;
  const int gap = show ? kShownGap : 1;
  // Sizes and gaps are set before the layout that applies them: shown, 16 + 3 puts the graphics
  // pane at 19; hidden, 0 + 1 puts it at 1.
  SetRowInfo(0, size, 0);
  SetColumnInfo(0, size, 0);
  SetSplitterGaps(gap, gap);
  RecalcLayout();
}

void CRulerSplitterWnd::UpdateRulers(const CRulerInfo& info) {
  if (m_pHorizontal) m_pHorizontal->UpdateRulers(info);
  if (m_pVertical) m_pVertical->UpdateRulers(info);
}

void CRulerSplitterWnd::ActivateGraphicsPane() { SetActivePane(1, 1); }
