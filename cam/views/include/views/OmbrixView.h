// COmbrixView: the graphics view of a CAM document. It paints the drawing
// (geometries, lathe stock, chuck and tailstock, the axes) through its own
// drawing layer, reacts to the document's update hints, and keeps the
// world window the user zooms and pans. Toolpaths are not kept: they appear
// while the document runs the program with this view's layer as target.
//
// The window paints into its backing image; OnDraw takes any context, so
// printing and tests use the same path.
#pragma once

#include <memory>
#include <vector>

#include "core/Document.h"
#include "gui/Cursor.h"
#include "gui/ViewPrint.h"
#include "gui/Wnd.h"
#include "quadrel/C3dPoint.h"

class C3dView;
class CDC;
class CGeometry;
class CNC_Digitise;
class COmbrixDoc;
class COmbrixView;
struct CRulerInfo;

// What the view asks of the frame round it. Every call does nothing until
// a frame installs itself.
class IOmbrixViewFrame {
 public:
  virtual ~IOmbrixViewFrame() = default;
  // Removes every tip the main frame shows.
  virtual void RemoveTips() {}
  // Shows or hides the rulers round the graphics area.
  virtual void ShowRulers(bool /*show*/) {}
  // The rulers follow the visible window (code 4: the window changed).
  virtual void UpdateRulers(int /*code*/) {}
  // The ranges and mouse position a view sends the rulers.
  virtual void UpdateRulerInfo(const COmbrixView& /*sender*/, const CRulerInfo& /*info*/) {}
  // Shows a tip at a point of the view (client pixels).
  virtual void ShowTip(const CString& /*text*/, POINT /*point*/, UINT /*flags*/) {}
  // The tool tips of the main frame see the mouse messages first.
  virtual void RelayToolTipEvent(UINT /*message*/, POINT /*point*/) {}

  // The four-way splitter of the graphics area: its split flag, the pane
  // that gets the next command, and a command sent to the frame (which
  // routes it to the active pane's view).
  virtual bool IsSplit() const { return false; }
  virtual void SetSplit(bool /*split*/) {}
  virtual void SetActivePane(int /*row*/, int /*column*/) {}
  virtual void SendCommand(UINT /*nID*/) {}

  // The add-in list of the main frame: the file name of add-in n, FALSE
  // when n is outside the list; running one hands its name to the main
  // window, which inserts its external command.
  virtual bool GetAddinName(int /*index*/, CString& /*name*/) const { return false; }
  virtual void RunAddin(const CString& /*name*/) {}
};

class COmbrixView : public CWnd, public CPrintableView {
  DECLARE_DYNCREATE(COmbrixView)

 public:
  // Mouse tools the zoom commands arm.
  enum : int { kToolZoomWindow = 0, kToolDynamicZoom = 1, kToolPan = 2 };
  // Command ids of the view.
  enum : UINT {
    ID_ZOOM_OUT = 33223,
    ID_ZOOM_IN = 33224,
    ID_ZOOM_WINDOW = 33225,
    ID_ZOOM_TOOL = 33226,
    ID_ZOOM_TOOLPATH = 33227,
    ID_ZOOM_DYNAMIC = 33228,
    ID_ZOOM_DRAWING = 33229,
    ID_PAN = 33231,
    ID_ZOOM_PREVIOUS = 33232,
    ID_ZOOM_SELECTION = 33233,
    ID_VIEW_PLAN = 33222,
    ID_VIEW_FRONT = 33234,
    ID_VIEW_END = 33235,
    ID_VIEW_ISO = 33189,
    ID_VIEW_FOUR = 33206,
    ID_TOOL_ANIMATION = 33169,
    ID_TOOL_CENTRE_LINE = 33170,
    ID_TOOL_ENVELOPE = 33190,
    ID_CYCLE_TIMES = 33172,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_DISPLAY_OPTIONS = 33196,
    ID_ADDIN_FIRST = 31745,
    ID_ADDIN_LAST = 31794,
  };
  // Cursors of the view by resource id.
  enum : UINT {
    IDC_PAN = 176,
    IDC_ARROW_POINTER = 177,
    IDC_PICK_CIRCLE = 178,
    IDC_PICK_DIAMOND = 179,
    IDC_CROSS_HAIR = 180,
    IDC_ISO_CROSS_HAIR = 181,
    IDC_MAGNIFIER = 182,
  };
  // The window-class icon.
  static constexpr UINT IDI_VIEW = 352;
  // The geometry list asks every view to show one geometry (a name or null
  // in the first parameter).
  static constexpr UINT WM_ZOOM_TO_GEOMETRY = 0x7824;
  // Update hint codes the view knows.
  enum : LPARAM { kHintForgetWindow = 10, kHintRunRange = 30, kHintDrawObject = 33 };
  // Display option bits whose change needs a repaint.
  static constexpr UINT kRepaintOptions = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x800;
  static constexpr UINT kToolAnimation = 0x80;
  static constexpr UINT kToolCentreLine = 0x20;
  static constexpr UINT kToolEnvelope = 0x40;

  COmbrixView();
  ~COmbrixView() override;

  // Joins the document's views (and leaves the one before).
  void SetDocument(COmbrixDoc* pDoc);
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }
  C3dView& GetDrawingLayer() { return *m_pView; }
  // The view as its document knows it (the document's operations take it).
  CView* GetDocumentView() { return &m_observer; }
  // The world ranges of the client area along the rulers (inches in an
  // inch document), with the code and the mouse position, to the frame's
  // rulers; nothing in the isometric plane. FALSE when nothing was sent.
  BOOL UpdateRulers(int code, int x, int y);

  // ---- Framework overridables ----
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // Paints into any context: a window's, a printer's or a test's.
  virtual void OnDraw(CDC* pDC);
  // The view became active (or inactive): the document becomes the one
  // of the expression fields and refreshes its machine-dependent bars.
  virtual void OnActivateView(BOOL bActivate);

  // ---- Viewing ----
  void FitView(bool bRepaint);
  void ZoomDrawing();
  void ZoomToolpath();
  void ZoomToWindow(const C3dPoint& first, const C3dPoint& second);
  void ZoomAbout(const C3dPoint& centre, int percent);
  void PanBy(SIZE offset);
  void ZoomPrevious();
  void ToggleFitSelection();
  // The zoom-to-geometry request: null zooms to the drawing. Answers 0.
  LRESULT ZoomToGeometry(const char* name);
  void ZoomOut();
  void ZoomIn();
  void StartZoomWindowTool();
  void StartDynamicZoomTool();
  void StartPanTool();
  void OnZoomTool(int choice);
  void SetViewPlane(int plane);
  void UpdateAnimationScale();
  // The display options dialog over the document's options and the plane.
  void OnDisplayOptions();

  // ---- Marks on the screen ----
  // A geometry drawn in a colour over what is there (copy mode), in the
  // geometry thickness, without direction arrows.
  void DrawHighlight(const CGeometry& geometry, COLORREF colour, int flags);
  // The same in exclusive-or mode with the colour inverted and the
  // direction arrows on: drawn twice, the screen is as it was.
  void DrawXorHighlight(const CGeometry& geometry, COLORREF colour, int flags);
  // The document's snap marker in exclusive-or mode, 3 pixels wide, the
  // colour inverted; show only says which state is meant.
  void DrawSnapMarker(COLORREF colour, bool show);
  bool IsSnapMarkerShown() const { return m_bSnapMarkerShown; }
  void SetSnapMarkerShown(bool shown) { m_bSnapMarkerShown = shown; }
  // A tip through the frame, when the user wants tips.
  void ShowTip(const CString& text, POINT point, UINT flags);
  // The tip that explains the view: its plane, then how to use it.
  CString GetViewTipText() const;
  void ShowViewTip();
  void SetLastMousePosition(POINT point) { m_lastMouse = point; }

  // ---- Mouse ----
  // The cursor the armed mouse tool shows: pan 176, dynamic zoom 182, the
  // zoom window or no tool 177.
  UINT GetToolCursorId() const;
  // The cursor of an id as the window layer shows it (hot spot included);
  // null for an id the view has no picture for.
  static HCURSOR GetCursor(UINT nID);

  // ---- Picking on screen (OmbrixViewPick.cpp) ----
  // Pick modes of the document and their commands and messages.
  enum : int {
    kPickNone = 0,
    kPickDigitise = 1,
    kPickOrigin = 2,
    kPickPoint = 16,
    kPickContours = 32,
    kPickPatterns = 64,
    kPickProfiles = 128,
    kPickSpan = 256,
    kPickEdit = 4096,
  };
  enum : UINT {
    IDR_PICK_MENU = 358,
    ID_PICK_CURRENT = 33008,
    ID_PICK_CLOSE = 33009,
    WM_CONTINUE_EDIT = 0x7805,
    WM_CONTINUE_SETUP = 0x7807,
    WM_SET_EDIT_OPTION = 0x7825,
  };
  // What every graphics view shares while one of them has the mouse: the
  // rubber band's corners (client pixels), the two pick points, the
  // geometry under the mouse and whether Shift is down.
  struct PickState {
    POINT anchor{0, 0};
    POINT corner{0, 0};
    C3dPoint first;
    C3dPoint second;
    COmbrixView* pHoverView = nullptr;
    CGeometry* pHover = nullptr;
    bool bHoverXorDrawn = false;
    int nHoverColour = 0;
    bool bShift = false;
  };
  static const PickState& GetPickState();
  int GetRubberBandState() const { return m_nRubberBand; }
  // The rubber band drawn with the layer's drag rectangle (inverted, so
  // the same rectangle drawn twice is gone).
  void BeginRubberBand(POINT point);
  void DragRubberBand(POINT point);
  void EndRubberBand(POINT point);
  // The live feedback of the pick mode at a point: snap tracking or the
  // geometry under the mouse.
  void TrackMouse(POINT point);
  void TrackSnap(POINT point, bool show);
  void HoverGeometry(POINT point, bool show);
  void ClearHover();
  CString GetPickPrompt(int mode) const;
  // The pick menu (358) with the prompt, the snap mode and the plane.
  void ShowPickMenu(POINT point, int mode);
  // The cursor of a pick mode; 0 when the armed tool chooses.
  static UINT GetPickCursorId(int mode, int plane, bool shift);
  // The snap commands (33088 to 33099) and 33009.
  void OnSnapCommand(UINT nID);
  void OnClosePick();

  // ---- Digitising (OmbrixViewDigitise.cpp) ----
  enum : UINT {
    ID_DIGITISE_AREA_CLEAR = 32848,
    ID_DIGITISE_DRILL = 32849,
    ID_DIGITISE_ERASE = 32850,
    ID_DIGITISE_MILL = 32851,
    ID_DIGITISE_XY = 32852,
    ID_DIGITISE_QUIT = 32853,
    ID_DIGITISE_REPLAY = 32854,
    ID_DIGITISE_X = 32855,
    ID_DIGITISE_Y = 32856,
    ID_DIGITISE_Z = 32857,
  };
  // Axis codes of a digitise move.
  enum : int { kDigitiseXY = 1, kDigitiseX = 2, kDigitiseY = 4, kDigitiseZ = 8 };
  // The next point from the tool position and a world point, appended to
  // the current digitise operation and machined at once.
  void DigitiseMove(const C3dPoint& point, int axis);
  void DigitiseAtMouse(int axis);
  void RedrawDigitise();
  void SetDigitiseMode(int mode);
  void EraseLastDigitisePoint();
  void ReplayDigitise();
  void QuitDigitise();
  bool IsDigitising() const;

  // ---- Commands ----
  // The cycle-time table of the last run (saves the backup copy first).
  void ShowCycleTimes();
  // Runs a view command; FALSE for an id the view does not handle.
  BOOL RunCommand(UINT nID);
  // Whether a view command is enabled and checked now; FALSE for an id the
  // view does not know.
  BOOL GetCommandState(UINT nID, BOOL& bEnabled, BOOL& bChecked) const;

  // The document's tool-drawing switches: at most one of the three is on.
  static UINT ToggleToolAnimation(UINT options);
  static UINT ToggleToolCentreLine(UINT options);
  static UINT ToggleToolEnvelope(UINT options);
  // The display options after the options dialog: whether the change
  // needs a repaint.
  static bool OptionsNeedRepaint(UINT before, UINT after, bool planeChanged);

  // ---- State the other parts of the program read ----
  int GetViewPlane() const { return m_nViewPlane; }
  bool IsReady() const { return m_bReady; }
  bool IsUserZoomed() const { return m_bUserZoomed; }
  bool IsPreviousValid() const { return m_bPreviousValid; }
  bool IsToolArmed() const { return m_bToolArmed; }
  int GetMouseTool() const { return m_nMouseTool; }
  bool GetFitAllGeometry() const { return m_bFitAll; }
  void SetPrintToolpaths(bool bOn) { m_bPrintToolpaths = bOn; }

  // ---- Pictures of the drawing (OmbrixViewMetafile.cpp) ----
  // The drawing as an enhanced metafile: the file's bytes, framed by the
  // client area and described as "Velder.exe", NUL, title, NUL; a layer of
  // its own in hundredths of a millimetre over the document's view extents
  // (the zoomed window when the user zoomed) draws it. Empty when the view
  // has not had its first update.
  std::vector<BYTE> RenderEnhMetafile(const char* title);
  // The same picture written to path (a file there is replaced only by a
  // complete one); empty when it could not be written.
  std::vector<BYTE> CreateMetafile(const char* title, const char* path);
  // CreateMetafile; message 33661 with the path and FALSE when it failed.
  BOOL SaveMetafile(const char* title, const char* path);
  // Edit Copy: the picture, with a PNG of the window, to the clipboard.
  BOOL CopyDrawing();
  // The graphics view behind one of a document's views; null for another
  // kind of view.
  static COmbrixView* FromDocumentView(CView* view);

  // ---- Printing (views/OmbrixPrint.h) ----
  // 57607 prints through the print dialog, 57608 on the default printer,
  // 57609 opens the preview. FALSE when nothing was printed; a failed
  // output is shown to the user.
  BOOL OnFilePrintCommand(UINT nID);
  // The PDF file the print dialog offers when printing into a file.
  void SetPrintFile(const char* path) { m_strPrintFile = path ? path : ""; }
  bool GetPrintToolpaths() const { return m_bPrintToolpaths; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The main frame's tool tips see the mouse messages before the view.
  virtual BOOL PreTranslateMessage(UINT message, WPARAM wParam, LPARAM lParam);
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  // Mouse and keys (OmbrixViewInput.cpp): nothing while a program runs,
  // but Escape, which stops it.
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnLButtonUp(UINT nFlags, POINT point) override;
  void OnMButtonDown(UINT nFlags, POINT point) override;
  void OnMButtonUp(UINT nFlags, POINT point) override;
  void OnRButtonDown(UINT nFlags, POINT point) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

  // The print loop's hooks: the record and the dialog, the world window,
  // one page, the geometry page under the data block.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  CString GetPrintTitle() const override;
  CWnd* GetPrintParent() const override;

 private:
  // The document's view list holds this observer in the view's stead.
  class CObserver : public CView {
   public:
    explicit CObserver(COmbrixView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
      m_owner.OnUpdate(pSender, lHint, pHint);
    }
    COmbrixView& Owner() const { return m_owner; }

   private:
    COmbrixView& m_owner;
  };

  // The document's EMF export draws through the graphics views (once).
  static void InstallMetafileHook();
  // The end of every window change: tips away, repaint, animation scale.
  void FinishWindowChange();
  void RememberWindow();
  bool HasGeometry() const;
  // The client area in the layer's logical units.
  RECT ClientLogical() const;
  bool IsRunning() const;
  // Both highlights: the geometry under a pen of its own in a mode.
  void DrawGeometryInPen(const CGeometry& geometry, COLORREF colour, int rop, int flags);
  void SplitFourViews();
  void FitToBox(double x1, double y1, double z1, double x2, double y2, double z2);
  // A client context is given to the layer for one operation.
  class CLayerContext;
  // The pick and digitise commands and messages (once, by the constructor).
  void MapPickCommands();
  void MapDigitiseCommands();
  static PickState& SharedPickState();
  static RECT NormalisedRect(POINT a, POINT b);
  // The band in client pixels; erase is the band drawn before, or null.
  void DrawRubberBand(const RECT& rect, const RECT* erase);
  // The selection, point or digitise move a click or a window makes.
  void FinishPick(UINT nFlags, POINT point, int mode);
  // The display option that draws direction arrows.
  static constexpr UINT kDirectionArrowOption = 0x4;
  int GetPickMode() const;
  C3dPoint GetWindowCentre() const;
  // The world point under the last mouse position at the tool's height.
  C3dPoint MouseAtToolHeight();
  void RunDigitiseHotKey(DWORD action);
  // The view repainted at once and the operation's path drawn again (its
  // final retract left out unless asked for).
  void RepaintDigitisePath(CNC_Digitise& operation, bool retract);

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CObserver m_observer{*this};
  int m_nViewPlane = 1;
  int m_nMapMode = 2;  // MM_LOMETRIC
  bool m_bToolArmed = false;
  int m_nMouseTool = 0;
  bool m_bZoomBusy = false;
  bool m_bPreviousValid = false;
  bool m_bUserZoomed = false;
  bool m_bReady = false;
  bool m_bPrintToolpaths = false;
  bool m_bFitAll = true;
  double m_previous[4] = {0, 0, 0, 0};
  int m_nZoomChoice = 2;
  POINT m_lastMouse{0, 0};
  bool m_bSnapMarkerShown = false;
  int m_nRubberBand = 0;
  // "The 3dView world is invalid" was shown and the scale has not been
  // valid since.
  bool m_bWorldInvalidShown = false;
  std::unique_ptr<C3dView> m_pView;
  CString m_strPrintFile;
};
