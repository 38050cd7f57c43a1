/*
 * Edits a script file in an MDI child window made of a document, a text view and a frame. The text
 * lives in the view: Serialize passes the archive to it as an update hint, and the view reads or
 * writes there. A file longer than the view's text limit is not loaded; the view marks it as
 * withheld, and the document then refuses to save over it. MakeTemplate also installs the hooks
 * that open a script for editing and ask to save it. The frame creates the view, sizes it and
 * sends commands to it first.
 */
#include "views/ScriptView.h"

#include <QMainWindow>

#include <algorithm>
#include <string>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "camapp/ScriptDocumentHook.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/FileDialog.h"
#include "norvat/Folder.h"
#include "views/TextView.h"

namespace {

void RegisterScriptViewStrings() {
  static const bool registered =
      static_cast<bool>(AppStringTable().AddResource("33564 \"Cannot find file\\n\\\"%1\\\"\"\n"));
  (void)registered;
}

COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The size of the file, -1 when it is no file.
long long FileSize(const char* path) {
  CFileStatus status;
  if (!path || !*path || !CFile::GetStatus(path, status)) return -1;
  return static_cast<long long>(status.m_size);
}

}  // namespace

// ---------------------------------------------------------------------------
// The document

void CScriptDoc::SetPathName(const char* path, BOOL) { CDocument::SetPathName(path, FALSE); }

CScriptView* CScriptDoc::GetScriptView() const {
  // The way leads from the template to the frame and on to its view. A missing link gives null,
  // which the callers have to test.
  if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(GetDocTemplate()))
    if (auto* frame = dynamic_cast<CScriptFrame*>(docTemplate->GetFrameOf(this))) return frame->GetView();
  return nullptr;
}

void CScriptDoc::Serialize(CArchive& ar) {
  // The hint lives on the stack for this one update, so a view must use it during the call and not
  // keep it.
  CScriptArchiveHint hint(ar);
  UpdateAllViews(nullptr, HINT_SCRIPT_ARCHIVE, &hint);
}

BOOL CScriptDoc::OnSaveDocument(const char* path) {
  const CScriptView* view = GetScriptView();
  // The view does not hold the text of a withheld file, so saving under the same path would
  // replace the script with something else. A different path goes on to the base class.
  if (view && view->IsFileWithheld() && path && GetPathName() == path) {
    AfxMessageBox(CScriptView::kTooBigNotepad, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return CDocument::OnSaveDocument(path);
}

BOOL CScriptDoc::PromptSaveName(CString& path) {
  CString filter;
  CString ext;
  if (const CDocTemplate* docTemplate = GetDocTemplate()) {
    docTemplate->GetDocString(filter, CDocTemplate::filterName);
    docTemplate->GetDocString(ext, CDocTemplate::filterExt);
  }
  // The dialog takes pairs of name and pattern, closed by two bars. With the extension ".vbs" the
  // filter ends in "|*.vbs||".
  filter += "|*" + ext + "||";
  // The dialog gets the extension without its dot: adding 1 turns ".vbs" into "vbs". An empty
  // extension is left alone, since the pointer would otherwise pass its end.
  CFileDialog dialog(FALSE, ext.GetString() + (ext.IsEmpty() ? 0 : 1), GetPathName().GetString(),
                     CFileDialog::OFN_PATHMUSTEXIST, filter.GetString(), nullptr);
  if (dialog.DoModal() != IDOK) return FALSE;
  path = dialog.GetPathName();
  return !path.IsEmpty();
}

CScriptDoc* CScriptDoc::FindOpen(const CDocTemplate& docTemplate) {
  for (CDocument* doc : docTemplate.GetDocuments())
    if (auto* script = dynamic_cast<CScriptDoc*>(doc)) return script;
  return nullptr;
}

std::unique_ptr<CMultiDocTemplate> CScriptDoc::MakeTemplate() {
  auto docTemplate = std::make_unique<CMultiDocTemplate>(
      IDR_SCRIPT, kDocString, [] { return std::unique_ptr<CDocument>(std::make_unique<CScriptDoc>()); },
      &CScriptFrame::CreateFor);
  // The hooks keep this plain pointer. It stays valid when the unique_ptr is handed to the caller,
  // but the hooks must not run once the template is destroyed.
  CMultiDocTemplate* scripts = docTemplate.get();
  CScriptDocumentHook& hook = ScriptDocumentHook();
  // A script that is already open has its window reused, so editing through this hook does not
  // open a second document beside it.
  hook.edit = [scripts](const char* path) {
    CScriptDoc* doc = FindOpen(*scripts);
    if (!doc) {
      scripts->OpenDocumentFile(path);
      return;
    }
    // FALSE means the old script is to stay, so nothing has been changed up to here.
    if (!doc->SaveModified()) return;
    // The order matters: the flag is cleared after the text is emptied, so a change notice from
    // that cannot leave it set, and the path is set before OnInitialUpdate, which reads the file
    // from it.
    doc->UpdateAllViews(nullptr, HINT_SCRIPT_EMPTY);
    doc->SetModifiedFlag(FALSE);
    doc->SetPathName(path);
    if (CScriptView* view = doc->GetScriptView()) view->OnInitialUpdate();
    if (CMDIChildWnd* frame = scripts->GetFrameOf(doc)) {
      frame->ShowWindow(SW_RESTORE);
      frame->MDIActivate();
    }
  };
  hook.saveModified = [scripts] {
    if (CScriptDoc* doc = FindOpen(*scripts)) doc->SaveModified();
  };
  return docTemplate;
}

// ---------------------------------------------------------------------------
// The view

CScriptView::CScriptView() : m_logFont(EditViewFont()) {
  RegisterScriptViewStrings();
  MapCommand(ID_CHOOSE_FONT, [this] { OnChooseFont(); });
  MapCommand(ID_SCRIPT_MANUAL, [this] { OnScriptManual(); });
  // The template knows which frame belongs to the document, so closing goes through it. Without a
  // document or such a template the command does nothing.
  MapCommand(ID_SCRIPT_CLOSE, [this] {
    auto* docTemplate = m_pDoc ? dynamic_cast<CMultiDocTemplate*>(m_pDoc->GetDocTemplate()) : nullptr;
    if (docTemplate) docTemplate->CloseDocumentWindow(docTemplate->GetFrameOf(m_pDoc));
  });
  MapCommand(ID_SCRIPT_SAVE, [this] {
    // A document that has no path yet passes null, which makes this the same call as Save As.
    if (m_pDoc) m_pDoc->DoSave(m_pDoc->GetPathName().IsEmpty() ? nullptr : m_pDoc->GetPathName().GetString());
  });
  MapCommand(ID_SCRIPT_SAVE_AS, [this] {
    if (m_pDoc) m_pDoc->DoSave(nullptr);
  });
  for (UINT id : {ID_SCRIPT_PRINT, ID_FILE_PRINT}) MapCommand(id, [this] { OnFilePrint(FALSE); });
  MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrint(TRUE); });
  MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  // Taking the command with an empty handler keeps it from doing anything here, and the updater
  // below greys out its menu item.
  MapCommand(ID_WINDOW_NEW, [] {});
  MapUpdateCommandUI(ID_WINDOW_NEW, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

CScriptView::~CScriptView() {
  // The document keeps a pointer to m_observer, a member of this view, so it has to be taken off
  // the list before the view goes.
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
}

void CScriptView::SetDocument(CScriptDoc* pDoc) {
  // The observer leaves the old document before it joins the new one; passing null just detaches
  // the view.
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

BOOL CScriptView::ReadFile(CArchive* ar, const char* path) {
  CFile own;
  // The archive's file is used when there is one, otherwise the path is opened. FALSE means that
  // the text is too long and nothing else; a file that cannot be opened gives TRUE and leaves the
  // text unchanged.
  CFile* file = ar ? ar->GetFile() : nullptr;
  if (!file) {
    CFileException error;
    if (!own.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) return TRUE;
    file = &own;
  }
  const long long size = static_cast<long long>(file->GetLength());
  // The length is tested before the buffer is made, so a huge file costs no memory. A file exactly
  // as long as the limit is still read.
  if (size > static_cast<long long>(GetLimitText())) return FALSE;
  std::string bytes(static_cast<size_t>(size), '\0');
  // Read may deliver fewer bytes than asked for, and the resize drops the unread rest.
  if (!bytes.empty()) bytes.resize(file->Read(bytes.data(), static_cast<UINT>(bytes.size())));
  SetText(CString(bytes.c_str()));
  return TRUE;
}

void CScriptView::OnInitialUpdate() {
  SetFont(m_logFont, FALSE);
  // This runs again when the edit hook reuses the window, so the mark left by the file before must
  // go first.
  m_bWithheld = false;
  if (!m_pDoc) return;
  const CString path = m_pDoc->GetPathName();
  const long long size = FileSize(path.GetString());
  // An empty path or a missing file gives -1, and the view then has nothing to load.
  if (size < 0) return;
  if (size > static_cast<long long>(GetLimitText())) {
    m_bWithheld = true;
    AfxMessageBox(kTooBigNotepad, MB_OK);
    return;
  }
  if (size > 0 && ReadFile(nullptr, path.GetString())) m_pDoc->SetModifiedFlag(FALSE);
}

void CScriptView::OnUpdate(CView*, LPARAM lHint, CObject* pHint) {
  if (lHint == CScriptDoc::HINT_SCRIPT_EMPTY) {
    m_bWithheld = false;
    SetText(CString());
    RedrawWindow();
    return;
  }
  // Other hint values, and hint objects of another type, end up as null and are ignored.
  auto* hint = lHint == CScriptDoc::HINT_SCRIPT_ARCHIVE ? dynamic_cast<CScriptArchiveHint*>(pHint) : nullptr;
  if (!hint) return;
  if (hint->ar.IsStoring()) {
    const CString text = GetText();
    hint->ar.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    return;
  }
  m_bWithheld = false;
  if (CFile* file = hint->ar.GetFile(); file && file->GetLength() == 0) return;
  if (!ReadFile(&hint->ar, nullptr)) {
    // The notice now stands where the script would be. The mark is what stops a save from writing
    // that notice over the file.
    m_bWithheld = true;
    SetText(kTooBigEditMenu);
  }
  RedrawWindow();
}

void CScriptView::OnEditChange() {
  if (m_pDoc) m_pDoc->SetModifiedFlag(TRUE);
}

void CScriptView::OnChooseFont() {
  if (ChooseEditViewFont(this, m_logFont)) SetFont(m_logFont, TRUE);
}

void CScriptView::OnScriptManual() {
  CString folder;
  // The manual is looked for in the folder of the program file; without the application object the
  // folder stays empty.
  if (COmbrixApp* app = OmbrixApp()) CFolder::GetParentFolder(app->m_strProgramPath.GetString(), folder);
  const CString manual = folders::JoinPath(folder.GetString(), "VBScript.chm");
  if (folders::PathKind(manual.GetString()) != 3) {
    CString text;
    AfxFormatString1(text, IDS_FILE_NOT_FOUND, manual.GetString());
    AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  GetOmbrixShell().OpenWithDesktop(manual.GetString());
}

CString CScriptView::GetPrintTitle() const { return m_pDoc ? m_pDoc->GetTitle() : CString(); }

// ---------------------------------------------------------------------------
// The frame

CScriptFrame::CScriptFrame() = default;
CScriptFrame::~CScriptFrame() = default;

std::unique_ptr<CMDIChildWnd> CScriptFrame::CreateFor(CDocument& doc, CMDIFrameWnd& main) {
  auto* script = dynamic_cast<CScriptDoc*>(&doc);
  if (!script) return nullptr;
  auto frame = std::make_unique<CScriptFrame>();
  // The document is set before Create, and the view is made after it. Messages that arrive in
  // between find m_pView null.
  frame->m_pDoc = script;
  if (!frame->Create(script->GetTitle().GetString(), WS_CHILD | WS_VISIBLE | WS_CAPTION | FWS_ADDTOTITLE, nullptr,
                     &main))
    return nullptr;
  if (QMainWindow* client = frame->GetMainWindowWidget()) client->hide();
  RECT client;
  frame->GetClientRect(&client);
  frame->m_pView = std::make_unique<CScriptView>();
  if (!frame->m_pView->Create(WS_VISIBLE, client, frame.get(), 0xE900)) {
    // The frame's window exists by now, so it is destroyed before the frame object is dropped.
    frame->DestroyWindow();
    return nullptr;
  }
  // The view needs its document before OnInitialUpdate, which otherwise sets the font and returns.
  frame->m_pView->SetDocument(script);
  frame->SetActiveDocument(script);
  frame->m_pView->OnInitialUpdate();
  return frame;
}

BOOL CScriptFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The first target that handles the command ends the search, so the view's handlers win over
  // those of the document and the base class.
  if (m_pView && m_pView->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (m_pDoc && m_pDoc->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return CMDIChildWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

void CScriptFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIChildWnd::OnSize(nType, cx, cy);
  // A size message can come while the frame is being created, before there is a view to move.
  if (m_pView && m_pView->IsWindow()) m_pView->MoveWindow(0, 0, cx, cy);
}

void CScriptFrame::OnClose() {
  auto* docTemplate = m_pDoc ? dynamic_cast<CMultiDocTemplate*>(m_pDoc->GetDocTemplate()) : nullptr;
  // The template closes the document together with its window, so it is preferred. The base class
  // handles a frame that the template does not list for this document. Nothing of the frame is
  // used after the call.
  if (docTemplate && docTemplate->GetFrameOf(m_pDoc) == this) {
    docTemplate->CloseDocumentWindow(this);
    return;
  }
  CMDIChildWnd::OnClose();
}
