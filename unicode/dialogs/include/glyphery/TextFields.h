// Pieces the text dialogs share: the lines of a text field and of a
// record, the font preview button, the font and character-set combo boxes.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"

class CComboWnd;
class CEnumFontFamily;
struct DRAWITEMSTRUCT;

namespace glyphery {

// Justifications of a text.
enum : int { kJustifyLeft = 10, kJustifyCentre = 11, kJustifyRight = 12 };

// The records keep lines apart with CR LF, the edit fields with LF.
CString ToField(const CString& text);
CString ToRecord(const CString& text);

// A text into a record's array, cut to its size - 1 units; the units kept.
int StoreRecordText(char16_t* text, size_t capacity, const char* value);
template <size_t N>
int StoreRecordText(char16_t (&text)[N], const char* value) {
  return StoreRecordText(text, N, value);
}

// The preview font of a face: height 24, normal weight, TrueType output.
LOGFONT PreviewFont(const CString& face, BYTE charset, bool italic);

// The font preview button: a black frame 2 pixels inside the button, white
// inside it, and the face name in the preview font on one line, centred
// vertically, placed by the justification and cut with "..." when it is
// too long. Nothing is written without a face.
void DrawFacePreview(const DRAWITEMSTRUCT& dis, const LOGFONT& font, const CString& face, int justify);

// Empties the combo box, lists the font families of the character set and
// selects the face (nothing when it is not listed).
void FillFaceCombo(CEnumFontFamily& fonts, CComboWnd& combo, BYTE charset, const CString& face);
// The eighteen character-set names, the one of the code selected.
void FillCharsetCombo(CComboWnd& combo, BYTE charset);
// The code of the combo box's selected name; 255 for a name not known.
BYTE SelectedCharset(const CComboWnd& combo);

}  // namespace glyphery
