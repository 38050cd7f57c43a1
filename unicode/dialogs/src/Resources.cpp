/*
 * Fills the program's string table and registers its dialog templates and bitmaps, once per run.
 * Dialog constructors call RegisterGlypheryResources, so whichever dialog comes first does the
 * work and later calls find it done. The strings have a function of their own, so they can be had
 * without the templates.
 */
#include "glyphery/Resources.h"

#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "glyphery/CharsetDlg.h"
#include "glyphery/EngraveDlg.h"
#include "glyphery/GlypheryDlg.h"
#include "glyphery/NcEngraveSheet.h"
#include "glyphery/PrecisionTextDlg.h"
#include "glyphery/WelcomeDlg.h"
#include "gui/Bitmap.h"

namespace glyphery {

void RegisterGlypheryStrings() {
  // A local static is initialised on the first call and just once, even if several threads arrive
  // together, so the strings are not added twice.
  static const bool done = [] {
    // Each entry is an id, a quoted text and a line end. The doubled backslash in the long
    // messages keeps \n as two characters inside the entry, so it does not break the line; %1 and
    // %2 mark places for values.
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "101 \"&About Glyphery...\"\n"
        "106 \"Failed to get Clipboard data!\"\n"
        "107 \"Failed to open Clipboard!\"\n"
        "139 \"18,700\"\n"
        "140 \"ANSI_CHARSET\"\n"
        "141 \"Arial\"\n"
        "142 \"16,300\"\n"
        "143 \"60, 600\"\n"
        "33200 \"ANSI\"\n"
        "33201 \"Baltic\"\n"
        "33202 \"Chinese Big 5\"\n"
        "33203 \"Default\"\n"
        "33204 \"Eastern Europe\"\n"
        "33205 \"GB2312\"\n"
        "33206 \"Greek\"\n"
        "33207 \"Hangul\"\n"
        "33208 \"MAC\"\n"
        "33209 \"OEM\"\n"
        "33210 \"Russian\"\n"
        "33211 \"Shift JIS\"\n"
        "33212 \"Symbol\"\n"
        "33213 \"Turkish\"\n"
        "33214 \"Korean Johab\"\n"
        "33215 \"Hebrew\"\n"
        "33216 \"Arabic\"\n"
        "33217 \"Thai\"\n"
        "33952 \"The value entered is outside of the acceptable range.\\nEnter a value between %1 and %2\"\n"
        "33953 \"Invalid Length / Distance / Width value\"\n"
        "34213 \"You have not entered any text.\"\n"
        "34215 \"You must specify an origin by clicking one of the radio buttons.\"\n"
        "34216 \"Either the width or the height may be zero, but not both.\\nIf either value is zero it will be "
        "calculated based on the aspect ratio of the text,\"\n"
        "34217 \"You must specify a contour name\"\n"
        "34218 \"%1 : Is not a valid contour name\"\n"
        "34224 \"Enter the text to engraved here\"\n"
        "34462 \"Do not show this dialog in future\\nIt can be switched on again from\\nthe view menu\"\n");
    return true;
  }();
  (void)done;
}

void RegisterGlypheryResources() {
  // Stands outside the static below, which is fine to repeat because that function has its own
  // guard.
  RegisterGlypheryStrings();
  static const bool done = [] {
    RegisterDialogTemplate(CAboutDlg::Template());
    RegisterDialogTemplate(CGlypheryDlg::Template());
    RegisterDialogTemplate(CCharsetDlg::Template());
    RegisterDialogTemplate(CEngraveDlg::Template());
    RegisterDialogTemplate(CPrecisionTextDlg::Template());
    RegisterDialogTemplate(CPrecisionTextAdvDlg::Template());
    RegisterDialogTemplate(CNCengravePage1::Template());
    RegisterDialogTemplate(CNCengravePage2::Template());
    RegisterDialogTemplate(CNCengravePage3::Template());
    RegisterDialogTemplate(CWelcomeDlgCAD::Template());
    RegisterDialogTemplate(CWelcomeDlgCAM::Template());
    RegisterBitmapResource(IDB_PICK, ":/glyphery/pick143.png");
    RegisterBitmapResource(IDB_WELCOME, ":/glyphery/welcome130.png");
    return true;
  }();
  (void)done;
}

}  // namespace glyphery
