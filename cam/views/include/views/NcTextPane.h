// The NC program text pane without its edit control: the file it shows
// (Windows-1250 on disk, UTF-8 in memory), loading, the safe save, the
// question before edits are lost, and the document's hints. The text view
// puts the text into its edit control; tests drive this directly.
#pragma once

#include <cstddef>
#include <functional>

#include "core/CString.h"
#include "core/Document.h"
#include "core/Types.h"

class COmbrixDoc;

enum : UINT {
  IDS_TEXT_SAVE_CHANGES = 34441,  // "Zapisz zmiany w: "%1""
  IDS_TEXT_TIP = 34628,
  WM_TEXT_LOADED = 0x7810,        // to the frame: wParam 1 loaded, 0 nothing shown
  WM_TEXT_POSTPROCESS_START = 0x7817,
};

enum : LPARAM {
  HINT_TEXT_POSTPROCESSED = 29,
  HINT_TEXT_DOC_SAVED = 90,
};

class CNcTextPane {
 public:
  // The notice shown in place of a file the editor cannot hold.
  static constexpr const char* kTooBigText = "The file is too big for the editor\r\nUse Edit menu";
  // The edit control's limit of the text, in bytes.
  static constexpr size_t kDefaultTextLimit = size_t{1} << 30;

  explicit CNcTextPane(COmbrixDoc& doc) : m_doc(doc) {}

  CString m_strText;
  CString m_strPath;
  BOOL m_bModified = FALSE;
  size_t m_nTextLimit = kDefaultTextLimit;
  // Told 1 when a file was loaded, 0 when nothing is shown.
  std::function<void(WPARAM)> m_tellFrame;

  // The document's NC file, with the file number of a numbered series.
  void SetPathFromDocument();
  // TRUE when text was loaded; a missing or empty file shows nothing and
  // says nothing; a read error is reported.
  BOOL LoadFile();
  // Writes the text beside the file and renames it over it, so that a
  // failed write keeps the old file; FALSE (after the message, the text
  // still marked modified) then, and FALSE with no path at all.
  BOOL SaveFile();
  // The path chosen in the Save As dialog: the view's path; the document's
  // too unless its NC files are numbered; then saves.
  BOOL SaveFileAs(const char* chosen);
  // Asks 34441 when there are unsaved edits; Yes saves.
  void AskSave();
  // An edit of the text: modified, and so is the document.
  void OnEdit(const CString& text);
  // The post-processor is about to write the file: the text goes at once.
  void OnPostProcessStart() { m_strText.Empty(); }
  // Hints 11, 29 and 90; true when the hint was one of these.
  bool OnUpdate(LPARAM hint);

 private:
  void Tell(WPARAM loaded) const {
    if (m_tellFrame) m_tellFrame(loaded);
  }
  COmbrixDoc& m_doc;
};
