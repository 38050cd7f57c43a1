// The window half of a document template: every document it makes or
// opens gets a document window (a CMDIChildWnd the program's factory makes,
// with its views) in the main window's document area, and the main window
// shows the template's menu while any of them is open. Closing a document
// window asks the document whether to save first; the document goes with
// its window.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/Document.h"
#include "gui/FrameWnd.h"

class CMultiDocTemplate : public CDocTemplate {
 public:
  // Makes the window of a document inside the main window; null when it
  // could not be made.
  using FrameFactory = std::function<std::unique_ptr<CMDIChildWnd>(CDocument& doc, CMDIFrameWnd& main)>;

  CMultiDocTemplate(UINT nIDResource, const char* docString, Factory factory, FrameFactory frameFactory);
  ~CMultiDocTemplate() override;

  // The main window the documents open in, and its own menu, shown again
  // once the last document window has closed.
  void SetMainFrame(CMDIFrameWnd* pMain, UINT nMainMenu) {
    m_pMain = pMain;
    m_nMainMenu = nMainMenu;
  }
  // A new document (path null) or the file opened, in a window of its
  // own; null when the document refused or its window could not be made
  // (the document is then closed).
  CDocument* OpenDocumentWindow(const char* path);
  // While a main window is set every document made or opened gets its
  // window; without one the template works as the plain one.
  CDocument* OpenDocumentFile(const char* path) override;
  // The windows go first (nothing asked), then their documents.
  void CloseAllDocuments() override;
  // Asks the document (SaveModified); FALSE when it refuses. Otherwise the
  // window goes, and the document with it.
  BOOL CloseDocumentWindow(CMDIChildWnd* pFrame);
  CMDIChildWnd* GetFrameOf(const CDocument* pDoc) const;
  size_t GetFrameCount() const { return m_frames.size(); }

 private:
  struct Window {
    CDocument* doc;
    std::unique_ptr<CMDIChildWnd> frame;
  };
  void CloseDocument(CDocument* pDoc);
  FrameFactory m_frameFactory;
  CMDIFrameWnd* m_pMain = nullptr;
  std::vector<Window> m_frames;
  UINT m_nMainMenu = 0;
};
