// The document half of the document/view framework, without windows: a
// document (title, path, modified flag, the views that observe it and the
// overridable new/open/save/close steps), the view as an observer of one
// document, and the document template that makes documents of one kind and
// keeps those it made. The window layer puts frames and real views over
// these; headless programs and tests use them as they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/CmdTarget.h"
#include "core/CString.h"
#include "core/Types.h"

// Message parameters (the window layer declares the same).
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

class CArchive;
class CDocTemplate;
class CDocument;

// A view observes one document: the document calls OnUpdate on every view
// it holds whenever it changes, with a hint code and an optional object.
class CView : public CCmdTarget {
 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // Called by the document; the base does nothing.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {}
  // The document's prompt changed: views that show a tip refresh it.
  virtual void RefreshTip() {}
  // The view's frame, which the window layer gives (0 headless).
  virtual void* GetParentFrame() const { return nullptr; }

 private:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const char* title);
  const CString& GetPathName() const { return m_strPathName; }
  // The title becomes the file name; the path joins the application's
  // recent list when asked.
  virtual void SetPathName(const char* path, BOOL bAddToMRU = TRUE);

  virtual BOOL IsModified() { return m_bModified; }
  BOOL GetModifiedFlag() const { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // ---- Views ----
  // The document does not own its views; a view leaves when destroyed.
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_views; }
  bool HasViews() const { return !m_views.empty(); }
  // Every view but the sender gets OnUpdate.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // ---- Overridables ----
  // Empties the document: DeleteContents, modified flag cleared.
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize. A file that cannot be opened leaves
  // the document as it was; a damaged one is reported and leaves it empty.
  virtual BOOL OnOpenDocument(const char* path);
  // Writes through Serialize into a temporary file renamed over the target;
  // a failure is reported and leaves the old file.
  virtual BOOL OnSaveDocument(const char* path);
  // Empties the document and leaves its template.
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Saves under path, or under the document's own path when none is given;
  // without either the save-as name is asked for (PromptSaveName). With
  // bReplace the document takes the new path.
  virtual BOOL DoSave(const char* path, BOOL bReplace = TRUE);
  // A modified document asks the user (through the message service) whether
  // to save: Yes saves, No goes on, Cancel stops (FALSE).
  virtual BOOL SaveModified();
  // The save-as file name; headless there is none (FALSE).
  virtual BOOL PromptSaveName(CString& path) { return FALSE; }

  void Serialize(CArchive& ar) override {}

 protected:
  // Documents are owned by their template or their creator, not by the
  // references of automation clients.
  void OnFinalRelease() override {}

 private:
  friend class CDocTemplate;
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;
  CDocTemplate* m_pDocTemplate = nullptr;
};

// Makes the documents of one kind and keeps those it made (it owns them).
// The document string holds newline-separated fields: window title,
// document name, new-file name, filter name, filter extension, file type
// id and file type name.
class CDocTemplate {
 public:
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
  };
  using Factory = std::function<std::unique_ptr<CDocument>()>;

  CDocTemplate(UINT nIDResource, const char* docString, Factory factory);
  virtual ~CDocTemplate();
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  UINT GetResourceId() const { return m_nIDResource; }
  // FALSE and an empty text when the field is missing.
  BOOL GetDocString(CString& text, DocStringIndex index) const;

  // A new document (path null: OnNewDocument) or the file opened in one;
  // null when the document refused, which is then destroyed.
  virtual CDocument* OpenDocumentFile(const char* path);
  // Takes over a document made elsewhere, or gives it up (not destroyed).
  void AddDocument(CDocument* pDoc);
  void RemoveDocument(CDocument* pDoc);
  const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
  // Each document asked SaveModified; FALSE as soon as one refuses.
  BOOL SaveAllModified();
  // Closes and destroys every document.
  virtual void CloseAllDocuments();

 private:
  UINT m_nIDResource;
  CString m_strDocStrings;
  Factory m_factory;
  std::vector<CDocument*> m_documents;  // owned
};
