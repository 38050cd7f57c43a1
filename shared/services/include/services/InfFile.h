// INF button files: the profile files that configure the start dialog and
// the about box (texts over the skin with their colour, font and place, and
// up to ten buttons with caption, tooltip, colour, position, size, command
// and enable value). CInfFile reads them; CButtonData is one button.
//
// Value syntaxes:
//   colour     RGB(r,g,b)  parts after '(' and then after each comma, each
//              cut to 8 bits, a missing part 0; no '(' at all: black
//   point/size x,y         packed as x in the low and y in the high 16 bits
//   alignment  Left, Right; any other word (Centre, Center, ...) centres
//   font style words such as "Bold,Italic", found case-sensitively
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"

// Alignment of a text area or button of a skinned dialog.
enum enAlign : int { alLeft = 0, alCentre = 1, alRight = 2 };

// Font weight and flags of a font style value.
struct InfFontStyle {
  int weight = 0;
  bool italic = false;
  bool underline = false;
};

// The default of one key, as the dialogs pass it when the key is missing.
struct InfDefault {
  const char* section;
  const char* key;
  const char* value;
};

class CButtonData : public CObject {
  DECLARE_DYNCREATE(CButtonData)

 public:
  CButtonData() = default;
  CButtonData(const char* text, const char* help, const char* cmnd, const char* args, const char* color,
              const char* position, const char* align, const char* size, const char* enable);

  // Turns every backslash-n pair of the tooltip into LF CR.
  void HardNewLine();

  // One member per button key, kept as read.
  CString m_strText;
  CString m_strHelp;
  CString m_strCmnd;
  CString m_strArgs;
  CString m_strColor;
  CString m_strPosition;
  CString m_strAlign;
  CString m_strSize;
  CString m_strEnable;
};

class CInfFile : public CObject {
  DECLARE_DYNCREATE(CInfFile)

 public:
  CInfFile() = default;
  ~CInfFile() override;
  CInfFile(const CInfFile&) = delete;
  CInfFile& operator=(const CInfFile&) = delete;

  // The sections "Button1" to "Button10", present ones only, in order.
  void DecodeFile(const char* file);
  // Appends a record for a present section; a missing one adds nothing.
  void DecodeSection(const char* file, const char* section);
  // A text value with backslash-n pairs turned into LF; the default as it
  // stands when the section is missing.
  CString DecodeVarious(const char* file, const char* section, const char* key, const char* defaultValue);
  // Reads the keys of an older default section and keeps none of them.
  void DecodeDefaults(const char* file, const char* section);

  static COLORREF GetColor(const char* value);
  static UINT GetXY(const char* value);
  static enAlign GetAlign(const char* value);
  // normalWeight is the area's weight without "Bold".
  static InfFontStyle GetStyle(const char* value, int normalWeight);

  int GetButtonCount() const { return static_cast<int>(m_buttons.GetSize()); }
  // Null for an index outside the list.
  CButtonData* GetButton(int index) const;
  // The file owns the record from then on.
  void AddButton(CButtonData* button);
  CButtonData* AddButton();

  // The defaults of the sections and keys the dialogs read.
  static const InfDefault kDefaults[];
  static const int kDefaultCount;
  static const char* Default(const char* section, const char* key);
  // The normal weight of a text area ("Title", "Copyright", "About",
  // "ButtonText").
  static int NormalWeight(const char* section);

  // Longest values read: texts and button values; longer ones are cut.
  static constexpr int kMaxTextLength = 1023;
  static constexpr int kMaxButtonValueLength = 254;

 private:
  CArray<CButtonData*, CButtonData*> m_buttons;
};
