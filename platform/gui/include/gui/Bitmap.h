// Bitmaps: pictures loaded from files or from a program's bitmap resources
// and handed around by handle. A handle is owned by whoever holds it last;
// DeleteBitmap releases it.
//
// Bitmap resources are pictures registered under a numeric id at start-up
// by the module that carries them (a file path or a Qt resource path such
// as ":/fennic/7010.png"); loading by id finds the picture registered last
// under that id.
#pragma once

#include "core/Types.h"

class QImage;

struct BitmapObject;
using HBITMAP = BitmapObject*;

// The largest picture accepted from a file or resource, per side.
constexpr int kMaxBitmapSide = 16384;

// A copy of the image; null for an empty image.
HBITMAP CreateBitmapFromImage(const QImage& image);
// A picture file in any format Qt reads (BMP, PNG, ...); null when it
// cannot be read or is larger than kMaxBitmapSide on a side.
HBITMAP LoadBitmapFile(const char* path);
// The resource registered under the id; null when there is none or it
// cannot be read.
HBITMAP LoadBitmapResource(UINT id);
void RegisterBitmapResource(UINT id, const char* path);

// Releases the bitmap; FALSE for null.
BOOL DeleteBitmap(HBITMAP bitmap);
// Width and height; FALSE (and size untouched) for null.
BOOL GetBitmapSize(HBITMAP bitmap, SIZE& size);
// The pixels; null for null.
const QImage* GetBitmapImage(HBITMAP bitmap);

// Owns one bitmap handle.
class CBitmap {
 public:
  CBitmap() = default;
  ~CBitmap() { DeleteObject(); }
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  BOOL LoadBitmap(UINT nIDResource) { return Attach(LoadBitmapResource(nIDResource)); }
  BOOL LoadBitmapFromFile(const char* path) { return Attach(LoadBitmapFile(path)); }
  // Takes the handle, releasing the one held; FALSE for null.
  BOOL Attach(HBITMAP bitmap);
  HBITMAP Detach();
  // Releases the held bitmap and owns the new one: 0 when its size cannot
  // be read (it is released too and nothing is held), else 1; null only
  // releases.
  DWORD Replace(HBITMAP bitmap);
  // As Replace with a bitmap just loaded: 0 also when loading failed.
  DWORD ReplaceLoaded(HBITMAP loaded) { return Replace(loaded) && loaded ? 1 : 0; }
  BOOL DeleteObject();
  HBITMAP GetSafeHandle() const { return m_hBitmap; }
  SIZE GetSize() const;

 private:
  HBITMAP m_hBitmap = nullptr;
};
