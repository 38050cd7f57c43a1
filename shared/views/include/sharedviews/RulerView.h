// Rulers round a graphics area: a static 2 × 2 splitter whose pane (0,0)
// is an empty corner, (0,1) the horizontal ruler, (1,0) the vertical one
// and (1,1) the program's graphics area. The rulers show the world range of
// the visible window in millimetres or inches (inches optionally in binary
// fractions) and mark the mouse position with a short inverted line.
//
// What differs between programs is their CRulerStyle: the pane (1,1) they
// make, the ids of their colour and fraction messages, the label style and
// whether the rulers show tips.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/Splitter.h"
#include "sharedviews/TipRequest.h"

class QPainter;

// What the graphics view tells the rulers.
struct CRulerInfo {
  enum : int { kDrawBoth = 4, kDrawHorizontal = 2, kDrawVertical = 1, kCursorMark = 0x10 };
  int code = 0;
  int metric = 1;  // 1 millimetres, 0 inches
  int x = 0;       // the mouse in the graphics view's pixels (kCursorMark)
  int y = 0;
  double hStart = 0, hEnd = 0;
  double vStart = 0, vEnd = 0;
};

class CRulerSplitterWnd;

struct CRulerStyle {
  COLORREF background = 0xC0C0C0;
  COLORREF text = 0x000000;
  // Inch values as fractions (the fractions message switches it).
  bool fractions = false;
  // No label for a value whose size is above this.
  double labelLimit = 10000.0;
  // Messages sent to every window below the main window: colours
  // (wParam background, lParam text) and fractions (wParam on or off);
  // 0 for none.
  UINT colourMessage = 0;
  UINT fractionsMessage = 0;
  // Tips: the main window's message and the two texts' string ids.
  bool tips = false;
  UINT tipMessage = 0;
  UINT horizontalTip = 0;
  UINT verticalTip = 0;
  // Makes pane (1,1): a window with the splitter as parent and the pane's
  // id, given to the splitter (CSplitterWnd::SetPane or a nested
  // CreateStatic). FALSE fails the creation.
  std::function<BOOL(CRulerSplitterWnd& splitter, CCreateContext* pContext)> createPane;
};

// One ruler.
class CRulerView : public CWnd {
 public:
  enum : int { kNoMark = 32000 };
  // The ruler's depth and the wanted distance between labels, in pixels.
  static constexpr int kDepth = 16;
  static constexpr int kLabelDistance = 200;

  explicit CRulerView(const CRulerStyle& style);

  void SetHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
  bool IsHorizontal() const { return m_bHorizontal; }
  // Takes the range of the record (or moves the mark for kCursorMark);
  // a record whose ranges are empty or reversed changes nothing.
  void UpdateRulers(const CRulerInfo& info);
  void SetColors(COLORREF background, COLORREF text);
  void SetFractions(bool fractions);
  bool GetFractions() const { return m_bFractions; }
  int GetMetric() const { return m_nMetric; }
  double GetScale() const { return m_dScale; }
  double GetOrigin() const { return m_dOrigin; }
  double GetRangeStart() const { return m_dRangeStart; }
  double GetRangeEnd() const { return m_dRangeEnd; }
  int GetMark() const { return m_bHorizontal ? m_nMarkX : m_nMarkY; }

  // The major tick distance for a wanted one (both along the ruler), and
  // its kind: 1, 2 or 5 times a power of ten world units apart. Distance 0
  // when the scale is not a positive finite number.
  struct Spacing {
    double distance = 0;
    int kind = 0;
  };
  static Spacing TickSpacing(double wanted, double scale);
  // The label of a value: millimetres (and inches without fractions)
  // "%f" without trailing zeros, the point kept; inches with fractions
  // whole part, full stop, the fraction in 64ths reduced; empty above the
  // limit.
  static CString FormatRulerLabel(double value, bool metric, bool fractions, double limit = 10000.0);
  // The positions along a ruler of length pixels where ticks of a distance
  // go: from the origin stepped to the start, at whole distances, each
  // rounding to a pixel not before the start. None for a distance that is
  // not a positive finite number.
  static std::vector<double> TickPositions(double origin, double distance, int length);

  // Draws the ruler into the painter at the client size.
  void Draw(QPainter& painter, int width, int height) const;
  // The mark at a position of the graphics view (x for the horizontal,
  // y for the vertical ruler): the old one is inverted away first.
  void DrawCursorMark(int x, int y);

 protected:
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  void OnLButtonDown(UINT nFlags, POINT point) override;
  bool OnWidgetEvent(QEvent* event) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;

 private:
  void DrawTicks(QPainter& painter, int width, int height, double distance, int gap, bool labels) const;
  void InvertMark(int position);
  const CRulerStyle& m_style;
  COLORREF m_clrBack;
  COLORREF m_clrText;
  int m_nMetric = 1;
  bool m_bFractions;
  bool m_bHorizontal = true;
  double m_dRangeEnd = 0;
  double m_dRangeStart = 0;
  double m_dScale = 1.0;
  double m_dOrigin = 0;
  int m_nMarkX = kNoMark;
  int m_nMarkY = kNoMark;
  POINT m_mouse{-1, -1};
};

// The empty corner between the rulers.
class CRulerCornerView : public CWnd {
 public:
  explicit CRulerCornerView(const CRulerStyle& style);
  void SetColors(COLORREF background);

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, POINT point) override;
  bool OnWidgetEvent(QEvent* event) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;

 private:
  const CRulerStyle& m_style;
  COLORREF m_clrBack;
};

class CRulerSplitterWnd : public CSplitterWnd {
 public:
  // Ruler depth and gap while the rulers show.
  static constexpr int kRulerSize = 16;
  static constexpr int kShownGap = 3;

  CRulerSplitterWnd();
  ~CRulerSplitterWnd() override;

  void SetStyle(const CRulerStyle& style) { m_style = style; }
  const CRulerStyle& GetStyle() const { return m_style; }
  // The corner, the two rulers (hidden) and pane (1,1), which becomes the
  // active pane. FALSE when any of them could not be made.
  BOOL CreateRulers(CWnd* pParent, UINT nID, CCreateContext* pContext);
  // Row 0 and column 0 16 pixels with gaps of 3, or 0 with gaps of 1.
  void ShowRulers(bool show);
  bool AreRulersShown() const { return m_bShown; }
  // The record to the horizontal ruler, then the vertical one.
  void UpdateRulers(const CRulerInfo& info);
  CRulerView* GetHorizontalRuler() const { return m_pHorizontal.get(); }
  CRulerView* GetVerticalRuler() const { return m_pVertical.get(); }
  CRulerCornerView* GetCorner() const { return m_pCorner.get(); }
  // The focus back to pane (1,1).
  void ActivateGraphicsPane();

 private:
  CRulerStyle m_style;
  std::unique_ptr<CRulerCornerView> m_pCorner;
  std::unique_ptr<CRulerView> m_pHorizontal;
  std::unique_ptr<CRulerView> m_pVertical;
  bool m_bShown = false;
};
