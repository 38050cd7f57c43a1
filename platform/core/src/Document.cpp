/*
 * Ties documents to their views and to the template that made them, and carries them through
 * opening, saving and closing. A document and its views point at each other, as do a template and
 * its documents, and each side clears the link when it goes. The template creates a document
 * through its factory, lists it, then loads it or starts it empty. Documents still listed belong
 * to the template, which deletes them when it closes them. File errors are reported to the user
 * here and come back to callers as FALSE.
 */
#include "core/Document.h"

#include <algorithm>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/SafeSave.h"
#include "core/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CView::~CView() {
  // Without this the document would go on calling a destroyed view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

CDocument::CDocument() = default;

CDocument::~CDocument() {
  // The views may outlive the document; with the pointer cleared, their destructors do not call
  // back into it.
  for (CView* view : m_views) view->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title) { m_strTitle = title ? title : ""; }

void CDocument::SetPathName(const char* path, BOOL bAddToMRU) {
  m_strPathName = path ? path : "";
  // Both separators are accepted and the later one wins. For "docs/plan.dat" slash is 4 and the
  // title becomes "plan.dat". Without a separator both searches give -1, so Mid starts at 0 and
  // takes the whole name.
  const int slash = std::max(m_strPathName.ReverseFind('/'), m_strPathName.ReverseFind('\\'));
  SetTitle(m_strPathName.Mid(slash + 1).GetString());
  if (bAddToMRU && !m_strPathName.IsEmpty())
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName.GetString());
}

void CDocument::AddView(CView* pView) {
  if (!pView || pView->m_pDocument == this) return;
  // A view belongs to one document at a time. It must leave the old one before the new pointer is
  // set, since RemoveView sets the pointer to null.
  if (pView->m_pDocument) pView->m_pDocument->RemoveView(pView);
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_views.begin(), m_views.end(), pView);
  // A view that is not in this list is left alone, so its link to another document survives.
  if (it == m_views.end()) return;
  m_views.erase(it);
  pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A view may leave while it updates: walk a copy.
  const std::vector<CView*> views = m_views;
  for (CView* view : views)
    if (view != pSender) view->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// The file is opened before the old contents are deleted, so a file that cannot be opened costs
// nothing. Once reading has begun the old contents are gone, and a failure leaves the document
// empty.
BOOL CDocument::OnOpenDocument(const char* path) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return FALSE;
  }
  DeleteContents();
  // The flag is cleared only after the whole load has succeeded, which also undoes any change to
  // it made while loading.
  SetModifiedFlag(TRUE);
  try {
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    Serialize(ar);
    ar.Close();
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, path, TRUE);
    DeleteContents();
    return FALSE;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
    DeleteContents();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path) {
  try {
    // Archive and file exceptions that leave the lambda and SafeSave are caught below; the
    // document then stays marked as modified.
    SafeSave(path, [this](CFile& file) {
      CArchive ar(&file, CArchive::store);
      ar.m_pDocument = this;
      Serialize(ar);
      ar.Close();
    });
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, path, TRUE);
    return FALSE;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  DeleteContents();
  // RemoveView erases from m_views, so the loop needs its own copy.
  const std::vector<CView*> views = m_views;
  for (CView* view : views) RemoveView(view);
  // The document leaves its template but is not freed here; CloseAllDocuments deletes it
  // afterwards.
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

// The name is the given path, else the document's own, else the one the user is asked for. The new
// path is taken over only after a successful save and only if bReplace is set.
BOOL CDocument::DoSave(const char* path, BOOL bReplace) {
  CString name = path ? path : "";
  if (name.IsEmpty()) name = m_strPathName;
  if (name.IsEmpty() && !PromptSaveName(name)) return FALSE;
  if (!OnSaveDocument(name.GetString())) return FALSE;
  if (bReplace) SetPathName(name.GetString());
  return TRUE;
}

// TRUE means the caller may go on, either because nothing needs saving, the save worked, or the
// user declined to save. Cancelling, in the question or in the name prompt, and a failed save give
// FALSE.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strTitle.IsEmpty() ? CString("Bez nazwy") : m_strTitle;
  switch (AfxMessageBox(CString::Formatted("Zapisać zmiany w %s?", name.GetString()).GetString(),
                        MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoSave(m_strPathName.GetString());
    default:
      return TRUE;
  }
}

// ---------------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, const char* docString, Factory factory)
    : m_nIDResource(nIDResource), m_strDocStrings(docString ? docString : ""), m_factory(std::move(factory)) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

// Fields are separated by line feeds. In "Plan\nSheet\nFiles" index 1 skips to position 5, finds
// the next separator at 10 and gives "Sheet". A field that is absent or empty gives FALSE and an
// empty text.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  int start = 0;
  for (int i = 0; i < index; ++i) {
    start = m_strDocStrings.Find('\n', start);
    if (start < 0) return FALSE;
    ++start;
  }
  int end = m_strDocStrings.Find('\n', start);
  if (end < 0) end = m_strDocStrings.GetLength();
  text = m_strDocStrings.Mid(start, end - start);
  return !text.IsEmpty();
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path) {
  if (!m_factory) return nullptr;
  std::unique_ptr<CDocument> doc = m_factory();
  if (!doc) return nullptr;
  // Listed before loading, so the document can already reach its template while it reads. Until
  // release the unique_ptr owns it, and after that the list does.
  AddDocument(doc.get());
  const bool ok = (path && *path) ? doc->OnOpenDocument(path) : doc->OnNewDocument();
  if (!ok) {
    RemoveDocument(doc.get());
    return nullptr;
  }
  if (path && *path) {
    doc->SetPathName(path);
  } else {
    CString name;
    if (!GetDocString(name, docName)) name = "Bez nazwy";
    // The list already holds the new document, so the first untitled one in an empty template gets
    // the number 1.
    doc->SetTitle(CString::Formatted("%s%d", name.GetString(), static_cast<int>(m_documents.size())).GetString());
  }
  return doc.release();
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (!pDoc || pDoc->m_pDocTemplate == this) return;
  if (pDoc->m_pDocTemplate) pDoc->m_pDocTemplate->RemoveDocument(pDoc);
  m_documents.push_back(pDoc);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  auto it = std::find(m_documents.begin(), m_documents.end(), pDoc);
  if (it == m_documents.end()) return;
  m_documents.erase(it);
  pDoc->m_pDocTemplate = nullptr;
}

// Stops at the first document whose saving is cancelled or fails; those after it are not asked
// about.
BOOL CDocTemplate::SaveAllModified() {
  const std::vector<CDocument*> docs = m_documents;
  for (CDocument* doc : docs)
    if (!doc->SaveModified()) return FALSE;
  return TRUE;
}

// Asks nothing about unsaved changes, so SaveAllModified has to run first if they matter.
void CDocTemplate::CloseAllDocuments() {
  while (!m_documents.empty()) {
    CDocument* doc = m_documents.back();
    doc->OnCloseDocument();  // leaves the list
    // Does nothing if OnCloseDocument has already taken the document out; it covers an override
    // that does not.
    RemoveDocument(doc);
    delete doc;
  }
}
