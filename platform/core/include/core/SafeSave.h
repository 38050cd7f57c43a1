// Whole-file saves. The new content goes to a temporary file in the target's
// folder (unique name, created exclusively); it is flushed to the disk and
// renamed over the target only when the writer has finished. Any failure --
// the writer throws, the disk is full, the rename is refused -- leaves the
// old file as it was, removes the temporary file and throws (the writer's
// own exception, or CFileException with the cause and the target's path).
// A target that is a symbolic link is replaced at the file it points to.
#pragma once

#include <type_traits>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CString.h"

namespace safesave_detail {
using WriterFn = void (*)(CFile& file, void* context);
// nStdioFlags 0: the writer gets a CFile; else a CStdioFile opened with
// those flags (typeText or typeBinary). nNewFileMode: the permission bits of
// a file that does not exist yet (0: the usual mode under the umask); an
// existing file keeps its own.
void SaveFile(const char* lpszPath, WriterFn fn, void* context, UINT nStdioFlags = 0,
              unsigned nNewFileMode = 0);
}  // namespace safesave_detail

// Output that its own writer makes over a longer time (an NC program, block
// by block): BeginPendingSave creates the temporary file beside the target as
// SafeSave does and returns its path, for the writer to open by that path;
// CommitPendingSave syncs it and renames it over the target. A pending file
// that is not wanted is simply removed. Both throw CFileException naming the
// target; a failed commit removes the temporary file and keeps the target.
CString BeginPendingSave(const char* lpszPath, unsigned nNewFileMode = 0);
void CommitPendingSave(const char* lpszTempPath, const char* lpszPath);

// writer(CFile&) writes the whole content and leaves the file open; the
// file's path reads as the target's, so messages name the file the user
// chose.
// nNewFileMode gives a file that is created by the save other permission
// bits than the usual ones (0600 for private files such as settings).
template <class Writer>
void SafeSave(const char* lpszPath, Writer&& writer, unsigned nNewFileMode = 0) {
  using W = std::remove_reference_t<Writer>;
  safesave_detail::SaveFile(
      lpszPath, [](CFile& file, void* context) { (*static_cast<W*>(context))(file); },
      const_cast<void*>(static_cast<const void*>(&writer)), 0, nNewFileMode);
}

// writer(CStdioFile&) writes text lines (CR LF line ends with typeText).
template <class Writer>
void SafeSaveText(const char* lpszPath, Writer&& writer, UINT nFlags = CFile::typeText) {
  using W = std::remove_reference_t<Writer>;
  safesave_detail::SaveFile(
      lpszPath,
      [](CFile& file, void* context) { (*static_cast<W*>(context))(static_cast<CStdioFile&>(file)); },
      const_cast<void*>(static_cast<const void*>(&writer)), nFlags | CFile::modeWrite);
}

// writer(CArchive&) stores into an archive over the temporary file; the
// archive carries pDocument and is closed before the rename.
template <class Writer>
void SafeSaveArchive(const char* lpszPath, Writer&& writer, CObject* pDocument = nullptr) {
  SafeSave(lpszPath, [&](CFile& file) {
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = pDocument;
    try {
      writer(ar);
      ar.Close();
    } catch (...) {
      ar.Abort();
      throw;
    }
  });
}
