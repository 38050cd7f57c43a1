/*
 * Gives the gear documents real windows: it owns the main frame, keeps a plain pointer to the
 * template made last, and answers requests for dialogs, exports, cursors, colours and posted
 * commands. Frame and template may be made in either order, because whichever comes second is
 * joined to the one already there. Teardown closes the document windows first and destroys the
 * frame after them. Code that needs the frame asks GetMainFrame and must cope with null.
 */
#include "gearsui/GearsWindowShell.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/SafeSave.h"
#include "core/WinApp.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SplashWnd.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/GearDialogs.h"
#include "gearsui/GearsFrames.h"
#include "gui/Cursor.h"
#include "gui/DocTemplateWnd.h"
#include "gui/FileDialog.h"
#include "services/Cv32Exports.h"

namespace zovor {

namespace {

// A COLORREF holds red in the lowest byte, the reverse of the usual RRGGBB order: red 255, green
// 128, blue 0 gives 0x0080FF.
COLORREF ToColorRef(const QColor& c) { return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16)); }

}  // namespace

CGearsWindowShell::CGearsWindowShell() = default;

CGearsWindowShell::~CGearsWindowShell() { DestroyMainWindow(); }

// The frame object can outlive its window, so both are tested and a frame without a window counts
// as none.
CMainFrame* CGearsWindowShell::GetMainFrame() const {
  return m_pFrame && m_pFrame->IsWindow() ? m_pFrame.get() : nullptr;
}

bool CGearsWindowShell::CreateMainFrame() {
  if (GetMainFrame()) return true;
  auto frame = std::make_unique<CMainFrame>();
  // The frame stays in the local pointer until its window exists; a failed load deletes it and
  // leaves m_pFrame and the main window as they were.
  if (!frame->LoadFrame()) return false;
  m_pFrame = std::move(frame);
  AfxSetMainWnd(m_pFrame.get());
  if (m_pTemplate) m_pTemplate->SetMainFrame(m_pFrame.get(), CMainFrame::IDR_MAINFRAME);
  return true;
}

CDocTemplate* CGearsWindowShell::MakeDocTemplate(UINT nIDResource, const char* docString,
                                                 CDocTemplate::Factory factory) {
  auto* docTemplate = new CMultiDocTemplate(nIDResource, docString, std::move(factory), &CChildFrame::CreateFor);
  if (CMainFrame* frame = GetMainFrame()) docTemplate->SetMainFrame(frame, CMainFrame::IDR_MAINFRAME);
  // Only observed, never deleted here. CloseDocumentWindows has to find the pointer in the
  // program's list before using it.
  m_pTemplate = docTemplate;
  return docTemplate;
}

void CGearsWindowShell::CloseDocumentWindows() {
  if (!m_pTemplate) return;
  // The program owns the template: once it has gone there is nothing left.
  const CWinApp* app = AfxGetApp();
  // The search compares addresses only, so a template that is already deleted is not touched.
  // Without a program object nothing is found and the pointer is dropped.
  bool alive = false;
  if (app)
    for (const auto& t : app->GetDocTemplates()) alive = alive || t.get() == m_pTemplate;
  if (!alive) {
    m_pTemplate = nullptr;
    return;
  }
  if (m_pTemplate->GetFrameCount() > 0) m_pTemplate->CloseAllDocuments();
  // The template can outlive the frame, so it must let go of it here. m_pTemplate itself is kept,
  // and a later CreateMainFrame joins it to the new frame.
  m_pTemplate->SetMainFrame(nullptr, 0);
}

void CGearsWindowShell::DestroyMainWindow() {
  // Comes before the test for a frame, since a template may exist when no frame was ever made.
  CloseDocumentWindows();
  if (!m_pFrame) return;
  // Cleared while m_pFrame is still valid, so that the program's main window never points at a
  // deleted frame.
  if (AfxGetMainWnd() == m_pFrame.get()) AfxSetMainWnd(nullptr);
  if (m_pFrame->IsWindow()) m_pFrame->DestroyWindow();
  m_pFrame.reset();
}

void CGearsWindowShell::ShowMainWindow() {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  CSplashWnd::ShowSplashScreen(frame);
}

void CGearsWindowShell::RegisterShellFileTypes(const char* programPath) {
  const CString data = folders::DataHome();
  if (data.IsEmpty() || !programPath || !*programPath) return;
  const CString applications = folders::JoinPath(data.GetString(), "applications");
  const CString packages = folders::JoinPath(folders::JoinPath(data.GetString(), "mime").GetString(), "packages");
  // The quotes keep a program path with spaces as one argument, and %%f comes out as %f, the
  // desktop entry's code for a single file to open.
  const CString entry = CString::Formatted(
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Zovor\n"
      "Comment=Involute gear designer\n"
      "Exec=\"%s\" %%f\n"
      "Icon=zovor\n"
      "MimeType=application/x-zovor-gear;\n"
      "Categories=Graphics;Engineering;\n",
      programPath);
  const char* mime =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-zovor-gear\">\n"
      "    <comment>Zovor Document</comment>\n"
      "    <glob pattern=\"*.gear\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // The desktop's files are a convenience: a folder that cannot be
  // written leaves the program as it is.
  try {
    if (folders::CreateFolderPath(applications.GetString()) && folders::CreateFolderPath(packages.GetString())) {
      SafeSaveText(folders::JoinPath(applications.GetString(), "zovor.desktop").GetString(),
                   [&entry](CStdioFile& file) { file.WriteString(entry); });
      SafeSaveText(folders::JoinPath(packages.GetString(), "zovor-gear.xml").GetString(),
                   [mime](CStdioFile& file) { file.WriteString(mime); });
    }
  } catch (const CException&) {
  }
}

void CGearsWindowShell::SetUpSplash(bool show, const char* text) {
  CSplashWnd::EnableSplashScreen(show ? TRUE : FALSE);
  CSplashWnd::SetLongTime(FALSE);
  CSplashWnd::SetTextDisplay(text);
}

void CGearsWindowShell::ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) {
  CAboutDialogEx about;
  about.SetAppName(appName);
  about.SetAppVersion(versionNumber, versionText);
  about.About();
}

// The file name goes in as the suggestion and comes back as the chosen path; on cancel the request
// is left unchanged.
bool CGearsWindowShell::ShowFileDialog(GearFileRequest& request) {
  CFileDialog dialog(request.open ? TRUE : FALSE, request.defaultExtension.GetString(), request.file.GetString(),
                     request.flags, request.filter.IsEmpty() ? nullptr : request.filter.GetString());
  if (dialog.DoModal() != IDOK) return false;
  request.file = dialog.GetPathName();
  return true;
}

bool CGearsWindowShell::PromptSavePath(CString& path, bool /*replace*/) {
  GearFileRequest request;
  request.open = false;
  request.file = path;
  request.defaultExtension = "gear";
  // Each label is followed by its pattern, split by bars, and a double bar ends the list.
  request.filter = "Zovor Files (*.gear)|*.gear|Wszystkie pliki (*.*)|*.*||";
  request.flags = CFileDialog::OFN_OVERWRITEPROMPT;
  if (!ShowFileDialog(request)) return false;
  path = request.file;
  return true;
}

bool CGearsWindowShell::AskExportFormat(int& choice) {
  CFormatDlg dialog(GetMainFrame());
  // A choice outside 0 to 4 opens on the first format, so both -1 and 7 become 0. The caller's
  // value changes only on OK.
  dialog.m_Choice = choice < 0 || choice > 4 ? 0 : choice;
  if (dialog.DoModal() != IDOK) return false;
  choice = dialog.m_Choice;
  return true;
}

bool CGearsWindowShell::ExportMetafile(CGearsDoc& document, const char* path) {
  CGearsView* view = nullptr;
  if (CMainFrame* frame = GetMainFrame()) view = frame->GetActiveGearsView();
  for (CView* v : document.GetViews()) {
    // The test at the top of each pass looks at the view found so far: the active view wins if it
    // shows this document, otherwise the document's own views are tried in turn.
    if (view && view->GetDocument() == &document) break;
    view = CGearsView::FromDocumentView(v);
  }
  if (!view || !path || !*path) return false;
  const std::vector<BYTE> picture = view->RenderMetafile(document.GetTitle().GetString());
  // Leaving before the save keeps a file already at that path untouched when there is no picture.
  if (picture.empty()) return false;
  // A metafile that cannot be written leaves no file and says nothing.
  try {
    SafeSave(path, [&picture](CFile& file) { file.Write(picture.data(), static_cast<UINT>(picture.size())); });
  } catch (const CException&) {
    return false;
  }
  return true;
}

const void* CGearsWindowShell::LoadCursor(UINT id) {
  RegisterGearsResources();
  return LoadCursorResource(id);
}

void CGearsWindowShell::NotifyLanguage(WORD languageId, const char* folder) { Cv32_SetLanguageID(languageId, folder); }

COLORREF CGearsWindowShell::GetSysColor(int index) const {
  // Read on each call, so a changed palette shows at the next request; other indexes go to the
  // base class.
  const QPalette palette = QApplication::palette();
  if (index == kButtonFace) return ToColorRef(palette.color(QPalette::Button));
  if (index == kButtonText) return ToColorRef(palette.color(QPalette::ButtonText));
  return CGearsUiShell::GetSysColor(index);
}

void CGearsWindowShell::PostCommand(UINT id) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  QPointer<QWidget> widget = frame->GetSafeHwnd();
  // A zero timer runs the command from the event loop, after the current handler has returned. The
  // widget is the timer's context, so Qt drops the call if the widget is destroyed first, and the
  // frame is looked up again because it may have closed meanwhile.
  QTimer::singleShot(0, widget, [this, id] {
    if (CMainFrame* now = GetMainFrame()) now->SendMessage(WM_COMMAND, id, 0);
  });
}

void CGearsWindowShell::ShowViewFrames(CGearsDoc& /*document*/) {
  if (CMainFrame* frame = GetMainFrame()) frame->ShowWindow(SW_SHOW);
}

}  // namespace zovor
