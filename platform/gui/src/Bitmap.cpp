/*
 * Keeps pictures as heap objects around a QImage, which callers hold by handle and give back with
 * DeleteBitmap. Files and registered resource ids both end in LoadBitmapFile, which passes the
 * decoded image to CreateBitmapFromImage, so handles made here share one 32-bit format. CBitmap
 * owns at most one handle and deletes it when another takes its place. The id table is shared by
 * the process and guarded by one mutex.
 */
#include "gui/Bitmap.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <map>
#include <mutex>
#include <string>

#include "core/Module.h"

struct BitmapObject {
  QImage image;
};

namespace {

std::map<UINT, std::string>& ResourceTable() {
  static std::map<UINT, std::string> table;
  return table;
}
std::mutex g_resourceMutex;

}  // namespace

HBITMAP CreateBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return new BitmapObject{image.convertToFormat(QImage::Format_RGB32)};
}

HBITMAP LoadBitmapFile(const char* path) {
  if (!path || !*path) return nullptr;
  QImageReader reader(QString::fromUtf8(path));
  const QSize size = reader.size();
  // A damaged header may claim any size: refuse it before decoding.
  if (size.isValid() && (size.width() > kMaxBitmapSide || size.height() > kMaxBitmapSide)) return nullptr;
  QImage image;
  if (!reader.read(&image)) return nullptr;
  // Some formats give no size before decoding and so pass the first test; the decoded size is
  // tested as well.
  if (image.width() > kMaxBitmapSide || image.height() > kMaxBitmapSide) return nullptr;
  return CreateBitmapFromImage(image);
}

void RegisterBitmapResource(UINT id, const char* path) {
  std::lock_guard<std::mutex> lock(g_resourceMutex);
  // A null path is kept as an empty one, which LoadBitmapFile answers with null. Registering an id
  // again replaces its path.
  ResourceTable()[id] = path ? path : "";
}

HBITMAP LoadBitmapResource(UINT id) {
  // While a plug-in's export runs, its own pictures come first.
  const CString own = FindModuleResource(kResourceBitmap, id);
  if (!own.IsEmpty()) return LoadBitmapFile(own.c_str());
  std::string path;
  {
    // The path is copied out under the lock, so that the slow decoding runs without holding it.
    std::lock_guard<std::mutex> lock(g_resourceMutex);
    auto it = ResourceTable().find(id);
    if (it == ResourceTable().end()) return nullptr;
    path = it->second;
  }
  return LoadBitmapFile(path.c_str());
}

BOOL DeleteBitmap(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  delete bitmap;
  return TRUE;
}

BOOL GetBitmapSize(HBITMAP bitmap, SIZE& size) {
  if (!bitmap) return FALSE;
  size = SIZE{bitmap->image.width(), bitmap->image.height()};
  return TRUE;
}

const QImage* GetBitmapImage(HBITMAP bitmap) { return bitmap ? &bitmap->image : nullptr; }

BOOL CBitmap::Attach(HBITMAP bitmap) {
  // A null handle is refused before the old bitmap goes, so attaching the result of a failed load
  // changes nothing.
  if (!bitmap) return FALSE;
  DeleteObject();
  m_hBitmap = bitmap;
  return TRUE;
}

DWORD CBitmap::Replace(HBITMAP bitmap) {
  DeleteObject();
  SIZE size;
  if (bitmap && !GetBitmapSize(bitmap, size)) {
    DeleteBitmap(bitmap);
    return 0;
  }
  m_hBitmap = bitmap;
  return 1;
}

HBITMAP CBitmap::Detach() {
  HBITMAP h = m_hBitmap;
  m_hBitmap = nullptr;
  return h;
}

BOOL CBitmap::DeleteObject() {
  const BOOL had = DeleteBitmap(m_hBitmap);
  m_hBitmap = nullptr;
  return had;
}

SIZE CBitmap::GetSize() const {
  SIZE size;
  GetBitmapSize(m_hBitmap, size);
  return size;
}
