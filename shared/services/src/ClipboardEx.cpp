#include "services/ClipboardEx.h"

#include "core/Clipboard.h"
#include "core/CodePage.h"
#include "core/MessageService.h"
#include "services/Corvane32.h"

IMPLEMENT_DYNCREATE(CClipboardEx, CCmdTarget)

const COleClassInfo CClipboardEx::classInfo = {"Corvane32.Clipboardx", "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}",
                                               RUNTIME_CLASS(CClipboardEx)};

// The library stays loaded while a script holds an object.
CClipboardEx::CClipboardEx() { AfxOleLockApp(); }

CClipboardEx::~CClipboardEx() { AfxOleUnlockApp(); }

DispatchMap CClipboardEx::GetDispatchMap() const {
  static const CDispatchEntry kMap[] = {
      DispMethod<&CClipboardEx::ClipboardVBSGetCount>("ClipboardVBSGetCount", VT_I2, VTS_NONE),
      DispMethod<&CClipboardEx::ClipboardVBSGetString>("ClipboardVBSGetString", VT_BSTR, VTS_I2),
      DispMethod<&CClipboardEx::ClipboardVBSSetCount>("ClipboardVBSSetCount", VT_I2, VTS_I2),
      DispMethod<&CClipboardEx::ClipboardVBSSetString>("ClipboardVBSSetString", VT_I2, VTS_BSTR),
  };
  return kMap;
}

SHORT CClipboardEx::ClipboardVBSGetCount() {
  if (m_count == -1) {
    m_lines.RemoveAll();
    m_count = ReadLines();
  }
  return static_cast<SHORT>(m_count);
}

CString CClipboardEx::ClipboardVBSGetString(SHORT index) {
  ClipboardVBSGetCount();
  if (index < 1 || index > m_count || index > m_lines.GetSize()) return {};
  return m_lines[index - 1];
}

SHORT CClipboardEx::ClipboardVBSSetCount(SHORT) {
  if (m_count != 0) {
    m_lines.RemoveAll();
    m_count = -1;
  }
  return static_cast<SHORT>(m_count + 1);
}

SHORT CClipboardEx::ClipboardVBSSetString(const char* text) {
  m_lines.Add(CString(text));
  m_count = static_cast<int>(m_lines.GetSize());
  WriteLines();
  return static_cast<SHORT>(m_count);
}

void CClipboardEx::SplitLines(const CString& text, CStringArray& lines) {
  int start = 0;
  for (int pair = text.Find("\r\n"); pair >= 0; pair = text.Find("\r\n", start)) {
    lines.Add(text.Mid(start, pair - start));
    start = pair + 2;
  }
}

int CClipboardEx::ReadLines() {
  const CString text = GetClipboardText();
  if (!text.IsEmpty()) SplitLines(text, m_lines);
  return static_cast<int>(m_lines.GetSize());
}

BOOL CClipboardEx::WriteLines() {
  CString text;
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) text += m_lines[i] + "\r\n";
  return PutClipboardText(text);
}

namespace {

// The first count characters (not bytes) of UTF-8 text.
CString FirstCharacters(const CString& text, int count) {
  const std::string_view s = text.str();
  size_t pos = 0;
  for (int n = 0; n < count && pos < s.size(); ++n) codepage::DecodeUtf8(s, pos);
  return CString(s.substr(0, pos));
}

}  // namespace

CString CClipboardEx::GetClipboardText() {
  if (!CClipboard::IsFormatAvailable(CF_TEXT)) return {};
  CClipboard clipboard;
  while (!clipboard.Open()) {
    if (!AskRetry()) return {};
  }
  CString text;
  if (!clipboard.GetText(text)) return {};
  return FirstCharacters(text, kMaxTextLength);
}

BOOL CClipboardEx::PutClipboardText(const CString& text) {
  CClipboard clipboard;
  while (!clipboard.Open()) {
    if (!AskRetry()) return FALSE;
  }
  clipboard.Empty();
  return clipboard.SetText(text) ? TRUE : FALSE;
}

BOOL CClipboardEx::AskRetry() {
  CString text;
  CCorvane32App::Get().Strings().Lookup(IDS_CV32_CLIPBOARD_BUSY, text);
  MessageBoxRequest request;
  request.id = IDS_CV32_CLIPBOARD_BUSY;
  request.text = text;
  request.style = MB_RETRYCANCEL | MB_ICONQUESTION;
  request.helpContext = IDS_CV32_CLIPBOARD_BUSY;
  return ShowMessageBox(request) == IDRETRY ? TRUE : FALSE;
}
