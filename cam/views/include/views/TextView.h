// CTextView: the pane that shows the NC program the post-processor wrote
// for the document, as editable text: loaded again after every post-
// processor run, saved safely, saved under another name or replaced by
// another NC file through the file dialogs, shown in a font of the user's
// choice. The file side is CNcTextPane's; this class is its window.
#pragma once

#include "core/Document.h"
#include "gui/EditView.h"
#include "views/NcTextPane.h"

class COmbrixDoc;
class IOmbrixViewFrame;

// The font of the program's text editors: bold, 16 pixels, a fixed-pitch
// face, as the user last chose it ("Common"/"EditView").
LOGFONT EditViewFont();
// The font dialog (screen fonts) over font; on OK the choice replaces font
// and is stored for every editor. TRUE on OK.
BOOL ChooseEditViewFont(CWnd* parent, LOGFONT& font);

class CTextView : public CEditView {
 public:
  enum : UINT {
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_CHOOSE_FONT = 33177,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
  };

  CTextView();
  ~CTextView() override;

  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetDocument(COmbrixDoc* pDoc);
  void SetFrame(IOmbrixViewFrame* pFrame) { m_pFrame = pFrame; }
  CNcTextPane* GetPane() { return m_pPane.get(); }

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  void SetPathFromDocument();
  BOOL LoadFile();
  BOOL SaveFile();
  BOOL SaveFileAs();
  void OnFileOpen();
  void AskSave();
  void OnChooseFont();
  void ShowTip();
  const LOGFONT& GetLogFont() const { return m_logFont; }

 protected:
  CString GetPrintTitle() const override;
  void OnEditChange() override;
  void OnEditMouseMove(POINT point) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // The file dialog of Open (bOpen) and Save As: the path chosen, empty
  // when cancelled.
  virtual CString ChooseFile(BOOL bOpen);

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CTextView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }
    void RefreshTip() override { m_owner.ShowTip(); }

   private:
    CTextView& m_owner;
  };

  // The pane's text into the editor, and the editor's into the pane when
  // the user changed it.
  void ShowPaneText();
  void TakeEditText();
  CString FileExtension() const;

  COmbrixDoc* m_pDoc = nullptr;
  IOmbrixViewFrame* m_pFrame = nullptr;
  CObserver m_observer{*this};
  std::unique_ptr<CNcTextPane> m_pPane;
  bool m_bEditNewer = false;
  LOGFONT m_logFont;
  POINT m_ptMouse{-1, -1};
};
