// The script editor: .vbs files as a second kind of document of the CAM
// program (template 135), each in a window of its own holding a plain-text
// editor. The file is read and written raw, byte for byte; the text lives
// in the view. Scripts never enter the program's recent-file list.
#pragma once

#include <memory>

#include "core/Document.h"
#include "gui/DocTemplateWnd.h"
#include "gui/EditView.h"
#include "gui/FrameWnd.h"

class CArchive;
class CScriptView;

class CScriptDoc : public CDocument {
 public:
  enum : UINT { IDR_SCRIPT = 135 };
  // The view hints: an archive to read or write (the object is a
  // CScriptArchiveHint), and an emptied editor.
  enum : LPARAM { HINT_SCRIPT_ARCHIVE = 151, HINT_SCRIPT_EMPTY = 152 };
  static constexpr const char* kDocString = "\nScript\n\nVB Script files (*.vbs)\n.vbs\n\n";

  void SetPathName(const char* path, BOOL bAddToMRU = TRUE) override;
  void Serialize(CArchive& ar) override;
  // A file the editor could not hold is never written over by the empty
  // editor: that save is refused with the editor's message.
  BOOL OnSaveDocument(const char* path) override;
  // The file chosen in the save dialog.
  BOOL PromptSaveName(CString& path) override;

  CScriptView* GetScriptView() const;

  // The program's script template (its windows go into the main frame it
  // is given); fills the main frame's script hook (edit a script, ask to
  // save before a run).
  static std::unique_ptr<CMultiDocTemplate> MakeTemplate();
  // The open script document of the template, null when none.
  static CScriptDoc* FindOpen(const CDocTemplate& docTemplate);
};

// What hint 151 carries.
class CScriptArchiveHint : public CObject {
 public:
  explicit CScriptArchiveHint(CArchive& archive) : ar(archive) {}
  CArchive& ar;
};

class CScriptView : public CEditView {
 public:
  enum : UINT {
    ID_CHOOSE_FONT = 32866,
    ID_SCRIPT_MANUAL = 32933,
    ID_SCRIPT_CLOSE = 33058,
    ID_SCRIPT_PRINT = 33064,
    ID_SCRIPT_SAVE = 33065,
    ID_SCRIPT_SAVE_AS = 33066,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_WINDOW_NEW = 57648,
    IDS_FILE_NOT_FOUND = 33564,
  };
  static constexpr const char* kTooBigNotepad = "The file is too big for the editor\r\nUse Notepad";
  static constexpr const char* kTooBigEditMenu = "The file is too big for the editor\r\nUse Edit menu";

  CScriptView();
  ~CScriptView() override;

  void SetDocument(CScriptDoc* pDoc);
  CScriptDoc* GetDocument() const { return m_pDoc; }
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  void OnChooseFont();
  // The manual "VBScript.chm" of the program's folder, opened by the
  // desktop; message 33564 when it is missing.
  void OnScriptManual();
  const LOGFONT& GetLogFont() const { return m_logFont; }
  // The document's file was too big to load: the editor does not hold it.
  bool IsFileWithheld() const { return m_bWithheld; }

 protected:
  CString GetPrintTitle() const override;
  void OnEditChange() override;

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CScriptView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }

   private:
    CScriptView& m_owner;
  };
  // The file read raw into the editor; FALSE (nothing read) when it is
  // larger than the editor holds.
  BOOL ReadFile(CArchive* ar, const char* path);

  CScriptDoc* m_pDoc = nullptr;
  CObserver m_observer{*this};
  LOGFONT m_logFont;
  bool m_bWithheld = false;
};

class CScriptFrame : public CMDIChildWnd {
 public:
  CScriptFrame();
  ~CScriptFrame() override;
  static std::unique_ptr<CMDIChildWnd> CreateFor(CDocument& doc, CMDIFrameWnd& main);
  CScriptView* GetView() const { return m_pView.get(); }
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnClose() override;

 private:
  CScriptDoc* m_pDoc = nullptr;
  std::unique_ptr<CScriptView> m_pView;
};
