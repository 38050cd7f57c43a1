/*
 * Ties each document opened in a main window to an MDI child frame and closes the two together.
 * m_frames owns the frames, while the documents are registered with the base template and deleted
 * through CloseDocument or the base class. Frames are destroyed before their documents when
 * closing, so a frame can still reach its document while it goes down. The main window's menu
 * follows: the template's menu on opening, m_nMainMenu once the last frame has gone.
 */
#include "gui/DocTemplateWnd.h"

#include <algorithm>

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const char* docString, Factory factory,
                                     FrameFactory frameFactory)
    : CDocTemplate(nIDResource, docString, std::move(factory)), m_frameFactory(std::move(frameFactory)) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  for (Window& w : m_frames)
    if (w.frame && w.frame->IsWindow()) w.frame->DestroyWindow();
  m_frames.clear();
}

// Deletes pDoc, so the caller must not use the pointer afterwards. It is taken off the template's
// list first, so that no dangling entry stays there.
void CMultiDocTemplate::CloseDocument(CDocument* pDoc) {
  pDoc->OnCloseDocument();
  RemoveDocument(pDoc);
  delete pDoc;
}

CDocument* CMultiDocTemplate::OpenDocumentWindow(const char* path) {
  if (!m_pMain || !m_frameFactory) return nullptr;
  CDocument* doc = CDocTemplate::OpenDocumentFile(path);
  if (!doc) return nullptr;
  std::unique_ptr<CMDIChildWnd> frame = m_frameFactory(*doc, *m_pMain);
  if (!frame || !frame->IsWindow()) {
    CloseDocument(doc);
    return nullptr;
  }
  CMenu menu;
  if (menu.LoadMenu(GetResourceId())) m_pMain->SetMenu(&menu);
  frame->MDIActivate();
  m_frames.push_back(Window{doc, std::move(frame)});
  return doc;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path) {
  // Without a living main window or a frame factory, the document is opened by the base class and
  // gets no entry in m_frames.
  if (m_pMain && m_pMain->IsWindow() && m_frameFactory) return OpenDocumentWindow(path);
  return CDocTemplate::OpenDocumentFile(path);
}

void CMultiDocTemplate::CloseAllDocuments() {
  // The list is emptied before any window is destroyed, so calls that come back during
  // DestroyWindow find no half-closed entries.
  std::vector<Window> closing = std::move(m_frames);
  m_frames.clear();
  for (Window& w : closing)
    if (w.frame && w.frame->IsWindow()) w.frame->DestroyWindow();
  closing.clear();
  CDocTemplate::CloseAllDocuments();
  if (m_pMain && m_pMain->IsWindow()) {
    CMenu menu;
    m_pMain->SetMenu(menu.LoadMenu(m_nMainMenu) ? &menu : nullptr);
  }
}

BOOL CMultiDocTemplate::CloseDocumentWindow(CMDIChildWnd* pFrame) {
  auto it = std::find_if(m_frames.begin(), m_frames.end(), [pFrame](const Window& w) { return w.frame.get() == pFrame; });
  if (it == m_frames.end()) return FALSE;
  // A refusal here leaves the frame, the document and the list untouched.
  if (!it->doc->SaveModified()) return FALSE;
  // Moving the entry out keeps the frame alive past the erase, which invalidates the iterator.
  // From here on only closing may be used.
  Window closing = std::move(*it);
  m_frames.erase(it);
  if (closing.frame->IsWindow()) closing.frame->DestroyWindow();
  closing.frame.reset();
  CloseDocument(closing.doc);
  if (m_frames.empty() && m_pMain && m_pMain->IsWindow()) {
    CMenu menu;
    m_pMain->SetMenu(menu.LoadMenu(m_nMainMenu) ? &menu : nullptr);
  }
  return TRUE;
}

CMDIChildWnd* CMultiDocTemplate::GetFrameOf(const CDocument* pDoc) const {
  for (const Window& w : m_frames)
    if (w.doc == pDoc) return w.frame.get();
  return nullptr;
}
