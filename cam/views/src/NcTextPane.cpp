#include "views/NcTextPane.h"

#include <string>

#include "camapp/OmbrixDoc.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "norvat/Folder.h"

namespace {

void RegisterTextPaneMessages() {
  static const bool registered = [] {
    [[maybe_unused]] const StringTableResult added =
        AppStringTable().AddResource("34441 \"Zapisz zmiany w: \\\"%1\\\"\"\n");
    return true;
  }();
  (void)registered;
}

}  // namespace

void CNcTextPane::SetPathFromDocument() {
  m_strPath = m_doc.m_strNcFile;
  if (m_doc.m_nNcFileCount > 0 && !m_strPath.IsEmpty()) CFolder::SetIndex(m_strPath, m_doc.m_nNcFileIndex);
}

BOOL CNcTextPane::LoadFile() {
  if (m_strPath.IsEmpty() || CFolder::Exists(m_strPath.GetString()) != CFolder::IsFile) {
    Tell(0);
    return FALSE;
  }
  m_strText.Empty();
  try {
    CFile file(m_strPath.GetString(), CFile::modeRead | CFile::shareDenyWrite);
    const ULONGLONG size = file.GetLength();
    if (size > m_nTextLimit || size >= (ULONGLONG{1} << 32)) {
      m_strText = kTooBigText;
      Tell(0);
      return FALSE;
    }
    if (size == 0) {
      Tell(0);
      return FALSE;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<UINT>(size)));
    file.Close();
    m_strText = CString(codepage::FromAnsi(bytes));
  } catch (const CFileException& e) {
    m_strText.Empty();
    ReportFileException(e.m_cause, m_strPath.GetString(), TRUE);
    Tell(0);
    return FALSE;
  }
  m_bModified = FALSE;
  Tell(1);
  return TRUE;
}

BOOL CNcTextPane::SaveFile() {
  if (m_strPath.IsEmpty()) m_strPath = m_doc.m_strNcFile;
  if (m_strPath.IsEmpty()) return FALSE;
  try {
    const std::string bytes = codepage::ToAnsi(m_strText.str());
    SafeSave(m_strPath.GetString(), [&](CFile& file) { file.Write(bytes.data(), static_cast<UINT>(bytes.size())); });
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, m_strPath.GetString(), TRUE);
    return FALSE;
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, m_strPath.GetString(), TRUE);
    return FALSE;
  }
  m_bModified = FALSE;
  return TRUE;
}

BOOL CNcTextPane::SaveFileAs(const char* chosen) {
  m_strPath = chosen;
  if (m_doc.m_nNcFileCount <= 0) m_doc.m_strNcFile = chosen;
  return SaveFile();
}

void CNcTextPane::AskSave() {
  if (m_strText.IsEmpty() || !m_bModified) return;
  RegisterTextPaneMessages();
  const CString name = CFolder::GetNameEx(m_strPath.GetString());
  if (AskQuestionArgs(IDS_TEXT_SAVE_CHANGES, name.GetString(), nullptr, MB_YESNO) == IDYES) SaveFile();
}

void CNcTextPane::OnEdit(const CString& text) {
  m_strText = text;
  m_bModified = TRUE;
  m_doc.SetModifiedFlag();
}

bool CNcTextPane::OnUpdate(LPARAM hint) {
  switch (hint) {
    case HINT_DOC_DELETE_CONTENTS:
      AskSave();
      m_strText.Empty();
      return true;
    case HINT_TEXT_POSTPROCESSED:
      m_strText.Empty();
      m_bModified = FALSE;
      SetPathFromDocument();
      LoadFile();
      return true;
    case HINT_TEXT_DOC_SAVED:
      AskSave();
      return true;
    default:
      return false;
  }
}
