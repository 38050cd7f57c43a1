// CGearsView: the gear drawing of a gear document window -- the tooth
// profile or the entire gear through the view's own drawing device, the
// dash-dot-dot axes, zoom (window, dynamic, in, out, fit) and pan with the
// mouse, printing inside a frame, Edit Copy as an enhanced metafile, and
// the visible range handed to the rulers round it.
//
// Nothing is drawn before the first update. The window paints into its
// backing image; OnDraw takes any context, so printing, pictures and tests
// use the same path.
#pragma once

#include <memory>
#include <vector>

#include "core/Document.h"
#include "gui/ViewPrint.h"
#include "gui/Wnd.h"

class C3dView;
class CDC;
struct CRulerInfo;

namespace zovor {

class CGearsDoc;

// What the view asks of the window round it; nothing until one is set.
class IGearsViewFrame {
 public:
  virtual ~IGearsViewFrame() = default;
  virtual void UpdateRulers(const CRulerInfo& /*info*/) {}
  // The rulers shown or hidden, the setting remembered.
  virtual void ShowRulers(bool /*show*/, bool /*remember*/) {}
};

class CGearsView : public CWnd, public CPrintableView {
 public:
  // Commands of the view.
  enum : UINT {
    ID_REDRAW = 32821,
    ID_ZOOM_CURSOR = 32848,
    ID_ZOOM_IN_OR_OUT = 32849,
    ID_ZOOM_DYNAMIC = 32850,
    ID_ENTIRE_GEAR = 32851,
    ID_ZOOM_IN = 32852,
    ID_ZOOM_OUT = 32853,
    ID_PAN = 32854,
    ID_SHOW_ONE_TOOTH = 32855,
    ID_SINGLE_TOOTH = 32824,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
  };
  // Mouse states and the modes "Zoom In or Out" resumes.
  enum : int { kStateZoomWindow = 0, kStateDynamic = 1, kStatePan = 2 };
  enum : int { kLastDynamic = 4, kLastWindow = 8 };
  // The cursors (CGearsApp::LoadViewCursor).
  enum : UINT { IDC_PAN = 133, IDC_ZOOM_WINDOW = 134, IDC_DYNAMIC = 139 };
  // "Cannot open the Clipboard".
  enum : UINT { IDS_CLIPBOARD = 32880 };
  // The axes' colour.
  static constexpr COLORREF kAxisColour = 0x00C8C8;  // RGB(200, 200, 0)

  CGearsView();
  ~CGearsView() override;

  void SetDocument(CGearsDoc* pDoc);
  CGearsDoc* GetDocument() const { return m_pDoc; }
  void SetFrame(IGearsViewFrame* pFrame) { m_pFrame = pFrame; }
  // The gear view behind a document's view entry; null for another view.
  static CGearsView* FromDocumentView(CView* view);

  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

  // Framework.
  void OnInitialUpdate();
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  void OnDraw(CDC* pDC);
  bool IsInitialised() const { return m_bInitialised; }
  // The view's drawing device (world to window).
  const C3dView& GetDevice() const { return *m_pView; }

  // The commands (also routed from the main frame).
  void RunCommand(UINT nID);
  void GetCommandState(UINT nID, BOOL& enabled, BOOL& checked) const;

  // The world window the view shows; false before it was fitted.
  bool GetWorldWindow(double& x0, double& y0, double& x1, double& y1) const;
  void ZoomAbout(int percent);
  void PanBy(int dx, int dy);
  void ZoomToRect(POINT first, POINT second);
  // The window fitted to the document's extents (the mouse mode off).
  void Fit();
  bool IsMouseModeActive() const { return m_bMouseMode; }
  int GetMouseState() const { return m_nMouseState; }
  int GetLastMouseMode() const { return m_nLastMouseMode; }
  // The cursor over the client area in the current mode.
  UINT CursorId() const;

  // The drawing as an enhanced metafile (the file's bytes); empty before
  // the first update. The world window is the one shown while the user has
  // zoomed, otherwise the design's extents.
  std::vector<BYTE> RenderMetafile(const char* title);
  // Edit Copy: the metafile and a picture of it on the clipboard; 32880
  // when the clipboard cannot be opened.
  BOOL CopyDrawing();

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnLButtonUp(UINT nFlags, POINT point) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // One page: the drawing fitted inside a frame.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  CString GetPrintTitle() const override;
  CWnd* GetPrintParent() const override { return const_cast<CGearsView*>(this); }

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CGearsView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }
    CGearsView& Owner() const { return m_owner; }

   private:
    CGearsView& m_owner;
  };
  // A client context lent to the device for one operation.
  class CDeviceContext;

  bool HasDesign() const;
  bool SingleTooth() const;
  void SetSingleTooth(int value);
  // Recomputes the window from the document's extents (unless busy).
  void RecomputeWindow(bool repaint);
  RECT ClientLogical() const;
  void Repaint();
  void SendRulerUpdate();
  void DrawRubberBand(POINT corner, const POINT* previous);

  CGearsDoc* m_pDoc = nullptr;
  IGearsViewFrame* m_pFrame = nullptr;
  CObserver m_observer{*this};
  std::unique_ptr<C3dView> m_pView;
  int m_nViewType = 1;
  int m_nMapMode = 2;  // 0.1 mm, y up
  int m_nRubberBand = 0;
  bool m_bMouseMode = false;
  int m_nMouseState = kStateZoomWindow;
  bool m_bBusy = false;
  bool m_bInitialised = false;
  bool m_bRulersVisible = true;
  int m_nLastMouseMode = kLastWindow;
  POINT m_lastMouse{-1, -1};
  // The press point and the band's current corner.
  POINT m_press{0, 0};
  POINT m_corner{0, 0};
  // The user zoomed or panned since the last fit.
  bool m_bUserWindow = false;
};

}  // namespace zovor
