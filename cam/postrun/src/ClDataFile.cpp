/*
 * Moves a CL list between memory and an archive file, turning exceptions into a reported message
 * and FALSE. Reading fills a local list first and hands its records to the caller's list only once
 * the archive has closed without error.
 */
#include "postrun/ClDataFile.h"

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"

BOOL WriteClDataFile(const char* path, CCLdataList& list) {
  try {
    SafeSaveArchive(path, [&](CArchive& ar) { list.Serialize(ar); });
    return TRUE;
  } catch (CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
  } catch (CException& e) {
    ErrorMessageBox(e.GetErrorMessage());
  }
  return FALSE;
}

BOOL ReadClDataFile(const char* path, CCLdataList& list) {
  RegisterClRecordClasses();
  CCLdataList read;
  try {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load);
    try {
      read.Serialize(ar);
      ar.Close();
    } catch (...) {
      // The archive is given up before the error goes on to the outer handlers, which can still
      // reach the partly filled list.
      ar.Abort();
      throw;
    }
  } catch (CFileException& e) {
    // Records read before the failure belong to no other list yet, so they are deleted here.
    DeleteClList(read);
    ReportFileException(e.m_cause, path, TRUE);
    return FALSE;
  } catch (CArchiveException& e) {
    DeleteClList(read);
    ReportArchiveException(e.m_cause, path, TRUE);
    return FALSE;
  } catch (CException& e) {
    DeleteClList(read);
    ErrorMessageBox(e.GetErrorMessage());
    return FALSE;
  }
  while (!read.IsEmpty()) list.AddTail(read.RemoveHead());
  return TRUE;
}
