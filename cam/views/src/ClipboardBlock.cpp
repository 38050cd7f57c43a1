/*
 * Turns a list of objects into a string of bytes and back through an in-memory archive. Both
 * directions rely on CObList::Serialize and give the archive the document, so they must stay in
 * step.
 */
#include "views/ClipboardBlock.h"

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Collections.h"
#include "core/Document.h"
#include "core/Exceptions.h"

namespace {
constexpr const char* kBlockName = "Clipboard_data";
}

std::string StoreObjectBlock(const std::vector<CObject*>& objects, CDocument* pDoc) {
  CMemFile file(4096);
  CArchive ar(&file, CArchive::store, 4096);
  ar.SetFileName(kBlockName);
  ar.m_pDocument = pDoc;
  CObList list;
  for (CObject* object : objects) list.AddTail(object);
  list.Serialize(ar);
  // Closing flushes the archive's buffer into the file, so it has to come before Detach.
  ar.Close();
  const std::vector<BYTE> bytes = file.Detach();
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::unique_ptr<CObject>> LoadObjectBlock(std::string_view block, CDocument* pDoc,
                                                      const std::function<bool(const CObject&)>& accepts) {
  CMemFile file(std::vector<BYTE>(block.begin(), block.end()), 0);
  CArchive ar(&file, CArchive::load, 4096);
  ar.SetFileName(kBlockName);
  ar.m_pDocument = pDoc;
  CObList read;
  std::vector<std::unique_ptr<CObject>> objects;
  bool foreign = false;
  auto take = [&] {
    while (!read.IsEmpty()) {
      std::unique_ptr<CObject> object(read.RemoveHead());
      // One null or rejected object is enough to make the whole load throw badClass, even if the
      // others were accepted.
      if (object && accepts(*object)) objects.push_back(std::move(object));
      else foreign = true;
    }
  };
  try {
    read.Serialize(ar);
  } catch (...) {
    // Moves the objects read before the failure into unique_ptrs, which delete them as the
    // exception leaves.
    take();
    throw;
  }
  take();
  if (foreign) throw CArchiveException(CArchiveException::badClass, ar.GetFileName());
  return objects;
}
