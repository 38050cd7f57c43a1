// Pictures of the graphics view's drawing: enhanced metafiles for the
// program export and the clipboard copy, drawn by the view's ordinary
// paint through a drawing layer of their own.
#include <algorithm>
#include <memory>
#include <string>

#include "camapp/OmbrixDoc.h"
#include "core/EnhMetaFileDC.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "display/C3dView.h"
#include "forms/DrawingCopy.h"
#include "gui/ScreenDC.h"
#include "views/OmbrixView.h"

namespace {

enum : UINT { IDS_METAFILE_NOT_CREATED = 33661 };

// The reference surface when the view has no window.
constexpr int kDefaultSurface = 1000;
constexpr int kDefaultDpi = 96;

void RegisterMetafileMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33661 \"The Windows meta file\\n%1\\nCannot be created, it may be in use by another program.\"\n"));
  (void)registered;
}

// The document's EMF export: the given graphics view, else the first one
// the document has.
BOOL WriteDocumentMetafile(COmbrixDoc& doc, CView* view, const char* title, const char* path) {
  COmbrixView* target = COmbrixView::FromDocumentView(view);
  for (CView* v : doc.GetViews()) {
    if (target) break;
    target = COmbrixView::FromDocumentView(v);
  }
  return target && target->SaveMetafile(title, path);
}

}  // namespace

void COmbrixView::InstallMetafileHook() {
  static const bool installed = [] {
    COmbrixDoc::SetMetafileHook(WriteDocumentMetafile);
    return true;
  }();
  (void)installed;
}

COmbrixView* COmbrixView::FromDocumentView(CView* view) {
  auto* observer = dynamic_cast<CObserver*>(view);
  return observer ? &observer->Owner() : nullptr;
}

std::vector<BYTE> COmbrixView::RenderEnhMetafile(const char* title) {
  if (!m_bReady) return {};
  // The reference surface: the view's client area at the screen's
  // resolution.
  RECT client{0, 0, kDefaultSurface, kDefaultSurface};
  int dpi = kDefaultDpi;
  if (IsWindow()) {
    GetClientRect(&client);
    CClientDC screen(this);
    dpi = screen.GetDeviceCaps(LOGPIXELSX);
  }
  CEnhMetaFileDC metafile(client.right - client.left, client.bottom - client.top, dpi);
  RECT frame = client;
  RectToHimetric(metafile, frame);
  std::string description = std::string("Velder.exe") + '\0' + (title ? title : "") + '\0';
  metafile.Begin(frame, description);

  // A layer of its own over the metafile: hundredths of a millimetre, the
  // view's plane, the client area as viewport, the document's extents.
  metafile.SetMapMode(MM_HIMETRIC);
  RECT viewport = client;
  metafile.DPtoLP(&viewport);
  C3dRect extents(C3dPoint(-50, -50, 0), C3dPoint(50, 50, 0));
  if (m_pDoc) extents = m_pDoc->GetViewExtents(FALSE);
  auto layer = std::make_unique<C3dView>(this);
  layer->SetDC(&metafile);
  layer->SetViewport(viewport.left, viewport.bottom, viewport.right, viewport.top);
  layer->SetWorldExtents(extents.low.x, extents.low.y, 0.0, extents.high.x, extents.high.y, 0.0);
  layer->SetViewPlane(m_pView->GetViewPlane());
  double window[4];
  if (m_bUserZoomed && m_pView->GetWorldWindow(window[0], window[1], window[2], window[3]))
    layer->SetWorldWindow(window[0], window[1], window[2], window[3]);
  layer->m_bMetafile = 1;

  std::swap(m_pView, layer);
  try {
    OnDraw(&metafile);
  } catch (...) {
    std::swap(m_pView, layer);
    throw;
  }
  std::swap(m_pView, layer);
  return metafile.Close();
}

std::vector<BYTE> COmbrixView::CreateMetafile(const char* title, const char* path) {
  std::vector<BYTE> picture = RenderEnhMetafile(title);
  if (picture.empty() || !path || !*path) return {};
  try {
    SafeSave(path, [&picture](CFile& file) { file.Write(picture.data(), static_cast<UINT>(picture.size())); });
  } catch (const CException&) {
    return {};
  }
  return picture;
}

BOOL COmbrixView::SaveMetafile(const char* title, const char* path) {
  if (!CreateMetafile(title, path).empty()) return TRUE;
  RegisterMetafileMessages();
  ShowErrorMessage(IDS_METAFILE_NOT_CREATED, path ? path : "");
  return FALSE;
}

BOOL COmbrixView::CopyDrawing() {
  const std::vector<BYTE> picture = RenderEnhMetafile(m_pDoc ? m_pDoc->GetTitle().GetString() : "");
  std::vector<BYTE> png;
  if (IsWindow()) {
    CClientDC screen(this);
    png = screen.EncodePng();
  }
  return CopyDrawingToClipboard(std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()),
                                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))
             ? TRUE
             : FALSE;
}
