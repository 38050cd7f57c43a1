#include "camapp/ScriptControl.h"

#include <new>
#include <string>

#include "camapp/OmbrixDoc.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"

namespace {

enum : DISPID {
  DISPID_LANGUAGE = 1500,
  DISPID_ALLOW_UI = 1504,
  DISPID_ERROR = 1507,
  DISPID_ADD_CODE = 2000,
  DISPID_ADD_OBJECT = 2500,
  DISPID_RESET = 2501,
  DISPID_ERROR_NUMBER = 201,
  DISPID_ERROR_SOURCE = 202,
  DISPID_ERROR_DESCRIPTION = 203,
  DISPID_ERROR_TEXT = -517,
  DISPID_ERROR_LINE = 206,
  DISPID_ERROR_COLUMN = -529,
  DISPID_ERROR_CLEAR = 208,
};

template <class T>
T Property(COleDispatchDriver& driver, DISPID id, VARTYPE vt) {
  T value{};
  driver.GetProperty(id, vt, &value);
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The error object

LONG CScriptError::GetNumber() { return Property<LONG>(*this, DISPID_ERROR_NUMBER, VT_I4); }
CString CScriptError::GetSource() { return Property<CString>(*this, DISPID_ERROR_SOURCE, VT_BSTR); }
CString CScriptError::GetDescription() { return Property<CString>(*this, DISPID_ERROR_DESCRIPTION, VT_BSTR); }
CString CScriptError::GetText() { return Property<CString>(*this, DISPID_ERROR_TEXT, VT_BSTR); }
LONG CScriptError::GetLine() { return Property<LONG>(*this, DISPID_ERROR_LINE, VT_I4); }
LONG CScriptError::GetColumn() { return Property<LONG>(*this, DISPID_ERROR_COLUMN, VT_I4); }
void CScriptError::Clear() { InvokeHelper(DISPID_ERROR_CLEAR, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

CString CScriptError::Report() {
  return CString::Formatted("Error : %d\nSource : %s\nDescription : %s\nText : %s\nLine : %d\nCol :%d\n",
                            static_cast<int>(GetNumber()), GetSource().GetString(), GetDescription().GetString(),
                            GetText().GetString(), static_cast<int>(GetLine()), static_cast<int>(GetColumn()));
}

// ---------------------------------------------------------------------------
// The control

void CScriptControl::SetLanguage(const char* language) { SetProperty(DISPID_LANGUAGE, VT_BSTR, language); }
void CScriptControl::SetAllowUI(BOOL allow) { SetProperty(DISPID_ALLOW_UI, VT_BOOL, allow); }

void CScriptControl::AddObject(const char* name, IDispatch* object, BOOL addMembers) {
  InvokeHelper(DISPID_ADD_OBJECT, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_DISPATCH VTS_BOOL, name, object,
               addMembers);
}

void CScriptControl::Reset() { InvokeHelper(DISPID_RESET, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }

void CScriptControl::AddCode(const char* code) {
  InvokeHelper(DISPID_ADD_CODE, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, code);
}

IDispatch* CScriptControl::GetError() {
  IDispatch* error = nullptr;
  GetProperty(DISPID_ERROR, VT_DISPATCH, &error);
  return error;
}

void CScriptControl::ReportError() {
  try {
    CScriptError error(GetError());
    if (!error.m_lpDispatch) return;
    if (error.GetNumber() != 0) AfxMessageBox(error.Report().GetString(), MB_OK);
    error.Clear();
  } catch (const CException&) {
  }
}

CScriptControl::RunResult CScriptControl::RunFile(CDocument* doc, const char* path) {
  if (!m_lpDispatch || !path) return kNoEngine;
  RunResult result = kScriptFailed;
  try {
    Reset();
    SetLanguage("VBScript");
    SetAllowUI(TRUE);
    if (auto* program = dynamic_cast<COmbrixDoc*>(doc))
      AddObject(program->GetTitle().GetString(), program->GetIDispatch(false), TRUE);
    // The whole file in one read; scripts are Windows-1250 text.
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
      ReportFileException(error.m_cause, path, TRUE);
      result = kFileFailed;
    } else {
      std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
      const UINT read = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
      bytes.resize(read);
      file.Close();
      try {
        AddCode(codepage::FromAnsi(bytes).c_str());
        result = kRan;
      } catch (const COleDispatchException&) {
        ReportError();
      } catch (const COleException&) {
        ReportError();
      }
    }
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
    result = kFileFailed;
  } catch (const std::bad_alloc&) {
  } catch (const CException&) {
  }
  try {
    Reset();
  } catch (const CException&) {
  }
  return result;
}
