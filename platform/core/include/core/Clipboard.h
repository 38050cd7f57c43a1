// The clipboard of the suite: plain text and the suite's registered private
// formats (each program's copy-and-paste data, the Unicode text exchange,
// the drilling point list).
//
// Every format is kept in a file of its own in a per-user folder (private to
// the user, each file replaced atomically), so data put there by a program
// that has ended can still be pasted by another. When the GUI layer is
// present it installs a text hook and plain text goes to the desktop
// clipboard instead.
//
// As on the suite's original platform, the clipboard is opened before it
// is read or written and closed afterwards; while one holder has it open,
// Open fails for everyone else (the callers ask the user to retry).
#pragma once

#include <string>
#include <string_view>

#include "core/CString.h"
#include "core/Types.h"

enum : UINT {
  CF_TEXT = 1,          // plain text, UTF-8 in memory
  CF_ENHMETAFILE = 14,  // a drawing as an enhanced metafile
};

// The desktop clipboard's plain text, supplied by the GUI layer.
class CClipboardTextHook {
 public:
  virtual ~CClipboardTextHook() = default;
  virtual bool HasText() = 0;
  virtual bool GetText(CString& text) = 0;
  virtual bool SetText(const CString& text) = 0;
  virtual void Clear() = 0;
};

// The desktop clipboard's pictures, supplied by the GUI layer: a drawing as
// an enhanced metafile together with a PNG of the same drawing.
class CClipboardPictureHook {
 public:
  virtual ~CClipboardPictureHook() = default;
  virtual bool SetPicture(std::string_view metafile, std::string_view png) = 0;
};

class CClipboard {
 public:
  CClipboard() = default;
  ~CClipboard() { Close(); }
  CClipboard(const CClipboard&) = delete;
  CClipboard& operator=(const CClipboard&) = delete;

  // False while another holder has the clipboard open or its folder cannot
  // be made.
  bool Open();
  void Close();
  bool IsOpen() const { return m_lockFd >= 0; }

  // These need the clipboard open; they fail (false) otherwise.
  bool Empty();
  bool GetData(UINT format, std::string& data) const;
  bool SetData(UINT format, std::string_view data);
  // Removes the data of one format and leaves the others; true when none
  // is left.
  bool Remove(UINT format);
  bool GetText(CString& text) const { return GetData(CF_TEXT, text.str()); }
  bool SetText(const CString& text) { return SetData(CF_TEXT, text.str()); }
  // A drawing: the metafile in CF_ENHMETAFILE for the suite's programs and,
  // through the GUI layer's hook, on the desktop clipboard with its PNG.
  bool SetPicture(std::string_view metafile, std::string_view png);

  // Whether data of a format is there; needs no opening.
  static bool IsFormatAvailable(UINT format);

  // The id of a private format, the same for the same name (ignoring case)
  // for the life of the process; 0 for an empty name.
  static UINT RegisterFormat(std::string_view name);
  // The name of a registered format, empty for any other id.
  static CString GetFormatName(UINT format);

  // The folder of the formats' files: $XDG_RUNTIME_DIR/tessaly-clipboard,
  // else the XDG data folder's tessaly-clipboard. SetFolder replaces it
  // (nullptr: back to the default), as tests do.
  static CString Folder();
  static void SetFolder(const char* folder);

  // The GUI layer's desktop text (nullptr: text is kept in the folder too).
  static void SetTextHook(CClipboardTextHook* hook);
  // The GUI layer's desktop pictures (nullptr: the metafile file only).
  static void SetPictureHook(CClipboardPictureHook* hook);

  // The largest block the clipboard reads back; a bigger file is refused.
  static constexpr size_t kMaxDataSize = 64u << 20;

 private:
  int m_lockFd = -1;
};
