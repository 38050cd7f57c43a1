// The drawing's bitmaps: adding, finding by name and by path, the current
// bitmap, importing a .bmp file fitted to the drawing's limits, the name
// combo box, and the list in the drawing file.
#include <memory>

#include "cadentities/VelderImage.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderMessages.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"
#include "core/OutOfMemory.h"
#include "display/Dib.h"

namespace {

// Stored drawings leave out the bitmaps no image uses.
constexpr DWORD kOptionDropUnusedBitmaps = 0x10000000;

CVelderImage* AsImage(CVelderData* entity) {
  return entity && entity->Identify() == velder::kTypeImage ? static_cast<CVelderImage*>(entity) : nullptr;
}

}  // namespace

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
    if (dib->GetName().CompareNoCase(name) == 0) return dib;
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

void CVelderDoc::FillBitmapComboBox(CDialogItems& items, int id) const {
  items.ResetItemStrings(id);
  int selected = -1;
  for (CDib* dib : m_Bitmaps) {
    const int index = items.AddItemString(id, dib->GetName());
    if (dib == m_pBitmap) selected = index;
  }
  items.SetItemSelection(id, selected);
}

void CVelderDoc::CheckImages() {
  POSITION pos = m_Entities.GetHeadPosition();
  while (pos) {
    const POSITION at = pos;
    CVelderImage* image = AsImage(m_Entities.GetNext(pos));
    if (!image) continue;
    CDib* dib = image->GetBitmap();
    if (!dib) {
      m_Entities.RemoveAt(at);
      delete image;
      continue;
    }
    try {
      dib->GetFormat();
    } catch (const CUserException&) {
      // Drawn as far as it can be; nothing to tell.
    }
  }
}

void CVelderDoc::SerializeBitmaps(CArchive& ar) {
  if (ar.IsStoring()) {
    if (m_bExportCopy) return;
    if (VelderSettings().GetOption(kOptionDropUnusedBitmaps)) {
      POSITION pos = m_Bitmaps.GetHeadPosition();
      while (pos) {
        const POSITION at = pos;
        CDib* dib = m_Bitmaps.GetNext(pos);
        if (dib->GetUseCount() > 0) continue;
        m_Bitmaps.RemoveAt(at);
        if (m_pBitmap == dib) m_pBitmap = nullptr;
        delete dib;
      }
    }
    if (!m_Bitmaps.IsEmpty()) m_Bitmaps.Serialize(ar);
    return;
  }
  // A drawing without bitmaps ends before the list.
  if (ar.GetBytesRemaining() > 0) {
    CTypedPtrList<CObList, CDib*> read;
    try {
      read.Serialize(ar);
    } catch (...) {
      // Give back what the damaged list brought; a bitmap an image shows
      // was read with the image and stays with it.
      auto shown = [this](const CDib* dib) {
        for (CVelderData* entity : m_Entities)
          if (const CVelderImage* image = AsImage(entity); image && image->GetBitmap() == dib) return true;
        return false;
      };
      for (CDib* dib : read)
        if (!m_Bitmaps.Find(dib) && !shown(dib)) delete dib;
      throw;
    }
    for (CDib* dib : read)
      if (!m_Bitmaps.Find(dib)) m_Bitmaps.AddTail(dib);
  }
  // The bitmaps come with the images that show them; one the list lacks (a
  // file that ends before it) is the drawing's all the same.
  for (CVelderData* entity : m_Entities)
    if (const CVelderImage* image = AsImage(entity); image && image->GetBitmap() && !m_Bitmaps.Find(image->GetBitmap()))
      m_Bitmaps.AddTail(image->GetBitmap());
  m_pBitmap = m_Bitmaps.IsEmpty() ? nullptr : m_Bitmaps.GetHead();
}
