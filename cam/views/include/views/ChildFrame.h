// CChildFrame: the window of one CAM document inside the main window. Three
// nested splitters divide it: on the left the geometry list, the tool list
// and the operation list (or program tree); on the right the graphics area
// with its rulers, split into four views on demand, over the hidden NC
// program pane. The pane sizes are kept between runs ("Settings" /
// "PanePos"); the document's commands reach the document through the
// frame's command table (views/FrameCommands.h); the frame owns the
// document's notes window and answers the private messages of the
// document, the main frame and the start dialog.
#pragma once

#include <array>
#include <memory>

#include "gui/FrameWnd.h"
#include "gui/Splitter.h"
#include "sharedviews/RulerView.h"
#include "views/OmbrixView.h"

class CNotexDlg;
class COmbrixDoc;
class CTextView;

// The graphics area: four graphics views in a 2 × 2 splitter of which only
// pane (1,1) shows until the area is split.
class C4WaySplitterWnd : public CSplitterWnd {
 public:
  C4WaySplitterWnd();
  // The four panes get a view of the context's class, then the area is
  // single.
  BOOL Create(CWnd* pParent, UINT nID, CCreateContext* pContext);
  // Split: halves, bars and gaps of 5, pane (0,0) active; single: row 0
  // and column 0 of size 0, bars 0 and gaps 1, pane (1,1) active.
  void SetSplit(bool split);
  bool IsSplit() const { return m_bSplit; }

 protected:
  // The mouse reaches the bars only while split.
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnMouseMove(UINT nFlags, POINT point) override;

 private:
  bool m_bSplit = false;
};

// The right side: the ruler splitter over the NC program pane.
class CEditSplitterWnd : public CSplitterWnd {
 public:
  CEditSplitterWnd();
  CRulerSplitterWnd& GetRulers() { return m_wndRulers; }
  // Shown: row 0 gets h × 4 ÷ 5 and the NC pane the rest, bars of 5; a
  // second show keeps the user's divider. Hidden: row 0 gets all, bars 0.
  void ShowNcPane(bool show);
  bool IsNcPaneShown() const { return m_bNcShown; }
  // While the NC pane is hidden the ruler splitter takes the whole height.
  void RecalcLayout() override;

 protected:
  // While the NC pane is hidden its bar cannot be dragged.
  void OnLButtonDown(UINT nFlags, POINT point) override;
  void OnMouseMove(UINT nFlags, POINT point) override;

 private:
  CRulerSplitterWnd m_wndRulers;
  bool m_bNcShown = false;
};

// The pane sizes: 32, the main splitter's two columns, the list
// splitter's three rows, the editor splitter's two rows.
using CPanePositions = std::array<int, 8>;

class CChildFrame : public CMDIChildWnd, public IOmbrixViewFrame {
 public:
  // Private messages the frame answers.
  enum : UINT {
    WM_TEXT_LOADED = 0x7810,
    WM_SHOW_NOTES = 0x7819,
    WM_TITLE_CHANGE = 0x781A,
    WM_INSERT_EXTERNAL_COMMAND = 0x781B,
    WM_OLD_VERSION_LOADED = 0x7821,
    WM_HAS_NO_GEOMETRY = 0x7823,
    WM_RULER_COLOURS = 0x7815,
    WM_RULER_FRACTIONS = 0x7816,
    WM_SHOW_TIP = 0x781C,
  };
  // Commands the frame handles itself.
  enum : UINT {
    ID_SHOW_NC_PANE = 33194,
    ID_SHOW_RULERS = 33203,
    ID_RULER_FRACTIONS = 33204,
    ID_STATUS_MENU = 33174,
    ID_VARIABLES_MENU = 33175,
    ID_VISUAL_MENU = 33176,
    ID_NOTES = 32871,
    ID_EXTERNAL_MILLING = 32984,
    ID_EXTERNAL_TURNING = 33143,
  };
  enum : UINT {
    IDS_NEXT_START = 34042,
    IDS_OLD_LATHE_FILE = 34753,
    IDS_HORIZONTAL_RULER_TIP = 34620,
    IDS_VERTICAL_RULER_TIP = 34625,
    IDR_OMBRIXTYPE = 130,
  };
  // The ids of the splitters' panes.
  enum : UINT { kProgramTreeBit = 256 };
  static constexpr CPanePositions kDefaultPanePositions{32, 200, 200, 59, 200, 200, 550, 0};

  CChildFrame();
  ~CChildFrame() override;

  // Makes the frame for the document in the main window's document area:
  // maximised, captioned with the document's title, its panes made.
  // FALSE (nothing left behind) when a pane could not be made.
  BOOL LoadFrame(COmbrixDoc* pDoc, CMDIFrameWnd* pMainFrame);

  // The window of a CAM document made for a document template
  // (CMultiDocTemplate's factory); null for another kind of document or
  // when the window could not be made.
  static std::unique_ptr<CMDIChildWnd> CreateFor(CDocument& doc, CMDIFrameWnd& main);
  // The document window of a document in the main window; null when none.
  static CChildFrame* FindFrame(const CMDIFrameWnd& main, const CDocument* pDoc);

  // The active pane of the graphics area, or its pane (1,1).
  COmbrixView* GetGraphicsView() const;
  COmbrixDoc* GetFrameDocument() const;
  CWnd* GetListPane(int row) const;
  CTextView* GetNcPane() const;
  CEditSplitterWnd& GetEditSplitter() { return m_wndEdit; }
  CSplitterWnd& GetMainSplitter() { return m_wndMain; }
  CSplitterWnd& GetListSplitter() { return m_wndList; }
  C4WaySplitterWnd& GetFourWaySplitter() { return m_wndFourWay; }
  CNotexDlg* GetNotesWindow() const { return m_pNotes; }

  // The stored record; FALSE unless all eight numbers were read.
  static bool LoadPanePositions(CPanePositions& record);
  CPanePositions GetPanePositions() const;
  static void SavePanePositions(const CPanePositions& record);

  // The notes window: opened, or given the focus when open.
  void OpenNotes();
  // The notes window forgets its frame as it goes.
  void NotesClosed() { m_pNotes = nullptr; }

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  BOOL DestroyWindow() override;

  // ---- What the graphics views ask of their frame ----
  void ShowRulers(bool show) override;
  // Only the graphics view's own ranges reach the rulers.
  void UpdateRulerInfo(const COmbrixView& sender, const CRulerInfo& info) override;
  bool IsSplit() const override { return m_wndFourWay.IsSplit(); }
  void SetSplit(bool split) override { m_wndFourWay.SetSplit(split); }
  void SetActivePane(int row, int column) override { m_wndFourWay.SetActivePane(row, column); }
  void SendCommand(UINT nID) override { SendMessage(WM_COMMAND, nID, 0); }
  // The main frame's add-in list; running one sends its name to the main
  // window, which hands it to the active document window.
  bool GetAddinName(int index, CString& name) const override;
  void RunAddin(const CString& name) override;
  // Tips of the graphics view go to the main frame's tip window.
  void ShowTip(const CString& text, POINT point, UINT flags) override;
  void RemoveTips() override;
  void RelayToolTipEvent(UINT message, POINT point) override;

 protected:
  // The three splitters and their panes.
  virtual BOOL OnCreateClient(CCreateContext* pContext);
  // The plug-in file of an external command, chosen in the open-file
  // dialog of the external-commands folder; FALSE when cancelled.
  virtual BOOL ChooseExternalCommand(CString& name);
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  void MapFrameCommands();
  void MapFrameMessages();
  // The row of the external command of the document's machine kind; 0 for
  // a kind without one.
  UINT ExternalCommandOfKind() const;
  void InsertExternalCommand(UINT id, const CString& name);

  COmbrixDoc* m_pDoc = nullptr;
  CSplitterWnd m_wndMain;
  CSplitterWnd m_wndList;
  CEditSplitterWnd m_wndEdit;
  C4WaySplitterWnd m_wndFourWay;
  std::unique_ptr<CWnd> m_pListPanes[3];
  std::unique_ptr<CTextView> m_pNcPane;
  CNotexDlg* m_pNotes = nullptr;
  bool m_bClientMade = false;
};
