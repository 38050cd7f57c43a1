// CToolView: the list of the document's tool definitions in the middle
// pane on the left of a CAM document window, one row per operation of the
// set-up list (its parameter text; the row's data is its list position).
// From it the user adds, edits and deletes tool definitions, mirrors a
// tool's outline and edits a tool through an XML file in Notepad or the
// CAD program. Nothing of it runs while the program is being run.
#pragma once

#include <utility>
#include <vector>

#include "core/Collections.h"
#include "core/Document.h"
#include "views/ListViewEx.h"

class CCmdUI;
class CNC_Data;
class CNC_DefineTool;
class COmbrixDoc;
class CTool;
class IOmbrixViewFrame;

class CToolView : public CListViewEx {
  DECLARE_DYNCREATE(CToolView)

 public:
  enum : UINT {
    ID_TOOL_ADD = 33123,
    ID_TOOL_DELETE = 33124,
    ID_TOOL_EDIT = 33125,
    ID_TOOL_REMOVE_UNUSED = 33126,
    ID_TOOL_EDIT_XML = 33127,
    ID_TOOL_IMPORT_XML = 33128,
    ID_TOOL_MIRROR_Y = 33129,
    ID_TOOL_MIRROR_X = 33130,
    ID_TOOL_UNLOCK = 33131,
    ID_EDIT_DELETE_OPERATION = 32864,
    ID_FILE_PRINT = 57607,
  };
  enum : UINT {
    IDS_TOOL_COLUMN = 34001,      // "Definicje narzędzi"
    IDS_NOTHING_SELECTED = 33491,
    IDS_DELETE_OPERATION = 34434,  // "OK to delete Operation : \"%1\""
    IDS_XML_FILTER = 33777,
    IDS_TOOL_LIST_TIP = 34626,
  };
  // The edit-tool-data dialog's answers.
  enum : int { kEditInCad = 4, kEditInNotepad = 6 };
  static constexpr int kColumnWidth = 1024;

  CToolView();
  ~CToolView() override;

  void SetDocument(COmbrixDoc* pDoc);
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  // ---- Commands (each does nothing while a run is going on) ----
  void RunCommand(UINT nID);
  bool IsCommandEnabled(UINT nID) const;
  void EditRow(int nRow);
  // The Delete key and the frame's delete command: every selected row.
  void DeleteSelection();
  void EditToolDrawing();
  void ImportToolXml();
  void OnFilePrint();
  void ShowContextMenu(POINT point);
  void ShowTip();

  // The name a tool's files take: its drawing name, else its description
  // without a bracketed size; reduced to a bare file name (no folder, no
  // "..").
  static CString ToolFileName(const CTool& tool);
  // Reads the tool file into a copy of the definition's tool; a copy that
  // differs replaces the tool (TRUE), else the "NOT modified" message.
  BOOL ReadToolBack(CNC_DefineTool& definition, const CString& path);
  void SetPrintFile(const char* path) { m_strPrintFile = path ? path : ""; }

 protected:
  bool OnWidgetEvent(QEvent* event) override;
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;
  void OnSize(UINT nType, int cx, int cy) override;

  // The seams of the dialogs and programs, answered by tests.
  virtual int TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT screenPoint);
  virtual int AskYesNoAll(const CString& text);
  virtual int AskYesNo(const CString& text);
  // The XML file dialog (save or open) over the proposed path; false when
  // cancelled.
  virtual bool AskXmlPath(bool save, CString& path);
  // The edit-tool-data question: kEditInNotepad, kEditInCad or cancel.
  virtual int AskEditToolData();
  // Starts a program and waits for it: Notepad (program empty) or the CAD
  // program with the arguments.
  virtual void RunAndWait(const CString& program, const std::vector<CString>& arguments);

 private:
  bool IsBusy() const;
  void FillRows();
  void RefreshRows();
  void AppendRow(POSITION pos, CNC_Data* operation);
  void SelectRowOf(POSITION pos, bool makeVisible);
  int FirstSelectedRow() const;
  CNC_DefineTool* DefinitionAt(int row) const;
  void DeleteFirstSelected();
  void MirrorSelected(bool inX);
  void UnlockSelected();
  void ToolChanged(const char* message);
  // Starts the CAD program on the tool file and the tool's drawing in the
  // "Drawings" folder, so that the drawing follows the edited tool.
  void RebuildToolDrawing(const CNC_DefineTool& definition, const CString& name, const CString& path);
  void PrintList(int nMode, const RECT* pMargins);
  CString ProgramPath(const char* program) const;

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CListViewObserver<CToolView> m_observer{*this};
  POINT m_ptMouse{-1, -1};
  CString m_strPrintFile;
};
