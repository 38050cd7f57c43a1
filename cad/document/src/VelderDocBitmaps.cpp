// The drawing's bitmaps: adding, finding by name and by path, the current
// bitmap, and importing a .bmp file fitted to the drawing's limits.
#include <memory>

#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderMessages.h"
#include "core/OutOfMemory.h"
#include "display/Dib.h"

BOOL CVelderDoc::AddBitmap(CDib* dib) {
  if (!dib) return FALSE;
  if (!CatchOutOfMemory([&] { m_Bitmaps.AddTail(dib); })) return FALSE;
  m_pBitmap = dib;
  SetModifiedFlag();
  return TRUE;
}

CDib* CVelderDoc::GetCurrentBitmap() {
  if (!m_pBitmap && !m_Bitmaps.IsEmpty()) m_pBitmap = m_Bitmaps.GetHead();
  return m_pBitmap;
}

CDib* CVelderDoc::FindBitmap(const char* name) const {
  if (!name) return nullptr;
  for (CDib* dib : m_Bitmaps)
    if (dib->GetName() == CString(name)) return dib;
  return nullptr;
}

CDib* CVelderDoc::FindBitmapByPath(const char* path) const {
  if (!path || !*path) return nullptr;
  for (CDib* dib : m_Bitmaps)
    if (dib->GetPath().CompareNoCase(path) == 0) return dib;
  return nullptr;
}

void CVelderDoc::DeleteAllBitmaps() {
  while (!m_Bitmaps.IsEmpty()) delete m_Bitmaps.RemoveHead();
  m_pBitmap = nullptr;
}

int CVelderDoc::ImportBitmapFile(const char* path) {
  std::unique_ptr<CDib> dib;
  if (!CatchOutOfMemory([&] { dib = std::make_unique<CDib>(); })) {
    velder::ErrorMessage(velder::kIdsImportBitmapNoMemory);
    return 0;
  }
  if (!dib->LoadFile(path)) return 0;
  if (!AddBitmap(dib.get())) {
    velder::ErrorMessage(velder::kIdsImportBitmapNoMemory);
    return 0;
  }
  CDib* added = dib.release();
  const double xPels = added->GetXPelsPerMeter(), yPels = added->GetYPelsPerMeter();
  if (xPels > 0 && yPels > 0) {
    const double width = added->GetWidth() * 1000.0 / xPels, height = added->GetHeight() * 1000.0 / yPels;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    GetExtents(xmin, ymin, xmax, ymax);
    const double extentWidth = xmax - xmin, extentHeight = ymax - ymin;
    if (extentWidth > 0 && extentHeight > 0 && (width > extentWidth || height > extentHeight)) {
      const double factor =
          extentWidth / extentHeight < width / height ? width / extentWidth : height / extentHeight;
      added->SetPelsPerMeter(xPels * factor, yPels * factor);
    }
  }
  return 1;
}
