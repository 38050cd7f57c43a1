// The clipboard lines object "Corvane32.Clipboardx": gives scripts the
// clipboard's plain text as a list of lines (a line is the text before a
// CR LF pair) and lets them put lines on the clipboard one at a time.
//
// Members, in dispatch order:
//   1 ClipboardVBSGetCount  ()           -> short   lines on the clipboard
//   2 ClipboardVBSGetString (short)      -> text    line n (1-based)
//   3 ClipboardVBSSetCount  (short)      -> short   forget the lines
//   4 ClipboardVBSSetString (8-bit text) -> short   append a line, rewrite
#pragma once

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/Collections.h"

class CClipboardEx : public CCmdTarget {
  DECLARE_DYNCREATE(CClipboardEx)

 public:
  CClipboardEx();
  ~CClipboardEx() override;

  static const COleClassInfo classInfo;
  static constexpr const char* kInterfaceId = "{2109ECFD-507D-4187-8F29-3844197419ED}";
  // The longest clipboard text read, in characters; the rest is cut off.
  static constexpr int kMaxTextLength = 1024;

  SHORT ClipboardVBSGetCount();
  CString ClipboardVBSGetString(SHORT index);
  SHORT ClipboardVBSSetCount(SHORT unused);
  SHORT ClipboardVBSSetString(const char* text);

  DispatchMap GetDispatchMap() const override;

  // Splits text into lines; text after the last CR LF is not a line.
  static void SplitLines(const CString& text, CStringArray& lines);

 protected:
  // Reads the clipboard into the lines; the number of lines now held.
  int ReadLines();
  // Puts every line, each followed by CR LF, on the clipboard.
  BOOL WriteLines();
  // The clipboard's text cut to kMaxTextLength characters; empty when there
  // is none or the user gave up on a busy clipboard.
  CString GetClipboardText();
  BOOL PutClipboardText(const CString& text);
  // Asks whether to try a busy clipboard again.
  BOOL AskRetry();

 private:
  CStringArray m_lines;
  int m_count = -1;  // -1: not read yet
};
