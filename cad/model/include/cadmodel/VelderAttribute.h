// CVelderAttribute: a named, placed value of the drawing shown as text. It
// keeps a tag (its name), a prompt (the question asked for the value), the
// value, flags, the width of the entry field and the kind of the value. The
// text part (its CVelderText base) holds placement and style and the text
// drawn, which every draw rebuilds from the attribute's fields and which the
// archive and the DXF writer then take as last drawn.
//
// A prompt "<TAG>" links the value to the attribute of that tag; a tag
// "{NAME}" makes the attribute a user variable of the drawing.
//
// Archive record: the text's record, then value, prompt and tag (strings),
// flags, field width and value kind (int32; a kind 2 read becomes 1).
#pragma once

#include <cstdint>

#include "cadmodel/VelderText.h"

class CVelderSettings;
class IVelderDocument;

namespace velder {

enum AttributeFlags : int {
  kAttributeHidden = 0x0001,
  kAttributeConstant = 0x0002,
  kAttributePreset = 0x0008,
  kAttributeDefinition = 0x0010,
  kAttributeShowPrompt = 0x0020,
  kAttributeEmbeddedScript = 0x0040,
  kAttributeScript = 0x0080,
  kAttributeFixed = 0x0200,
};

// Value kinds: 0 plain text, else a unit value kind of UnitValues.h.
inline constexpr int kAttributeText = 0;

// Links are followed through at most this many further attributes.
inline constexpr int kMostLinkDepth = 16;

// Asks the user for the drawing's title, the text holding the preset; false
// when the question was cancelled. With none installed (headless) a
// "$DRAWINGTITLE" value stays as it is. Returns the prompt installed before.
using DrawingTitlePrompt = bool (*)(CString& title);
DrawingTitlePrompt SetDrawingTitlePrompt(DrawingTitlePrompt prompt);

}  // namespace velder

class CVelderAttribute : public CVelderText {
  DECLARE_SERIAL(CVelderAttribute)

 public:
  // The text's defaults, empty strings, every number 0.
  CVelderAttribute();
  // The text part as the text's constructor makes it; its text, split at
  // each '|' and each piece trimmed, gives tag, prompt and value. Field
  // width 0.
  CVelderAttribute(const C3dPoint& point, const char* text, int angle, int packed, int flags, int valueKind);
  // An XML "Attribute" element. The text takes the document's current
  // attribute style and layer; an alignment outside 1-11 becomes 4 and an
  // angle outside 1-3599 becomes 0; an empty text takes the prompt. The
  // import transform is not applied.
  CVelderAttribute(XML* doc, XMLElement* element, const CAffine* transform, IVelderDocument* document);
  // The copy's colour is -1.
  CVelderAttribute(const CVelderAttribute& other);
  CVelderAttribute& operator=(const CVelderAttribute&) = delete;
  ~CVelderAttribute() override;

  // ---- Entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeAttribute; }
  // Rebuilds the display text, then draws it unless hidden. Nothing at all
  // without a device.
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  // Null, after the memory message, when memory runs out.
  CVelderData* CreateCopy() const override;
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  // "ATTDEF"/"ATTRIB" with style, angle and point and "<tag|prompt|value>",
  // or "EMBEDDED VBscript" with the script's lines.
  void ExportAscii(CStdioFile& file, int indent) const override;
  // The text as last drawn; nothing for an embedded script.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

  // ---- Operations of the attribute ----
  const CString& GetTag() const { return m_strTag; }
  const CString& GetPrompt() const { return m_strPrompt; }
  const CString& GetDefault() const { return m_strValue; }
  void SetTag(const char* tag) { m_strTag = tag ? tag : ""; }
  void SetPrompt(const char* prompt) { m_strPrompt = prompt ? prompt : ""; }
  void SetDefault(const char* value) { m_strValue = value ? value : ""; }
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int flags) { m_nFlags = flags; }
  int GetFieldWidth() const { return m_nFieldWidth; }
  void SetFieldWidth(int width) { m_nFieldWidth = width; }
  int GetValueKind() const { return m_nValueKind; }
  void SetValueKind(int kind) { m_nValueKind = kind; }

  int IsScript() const { return (m_nFlags & (velder::kAttributeEmbeddedScript | velder::kAttributeScript)) ? 1 : 0; }
  int IsVBScript() const { return (m_nFlags & velder::kAttributeScript) ? 1 : 0; }
  int IsFixed() const { return (m_nFlags & velder::kAttributeFixed) ? 1 : 0; }
  int IsHidden() const { return (m_nFlags & velder::kAttributeHidden) ? 1 : 0; }

  // 1 for a user-variable attribute (a tag "{NAME}", not a script). With a
  // document its value is stored as that user variable when the value kind
  // is a unit kind; a plain-text kind shows message 34462 and stores
  // nothing.
  int ApplyUserVariable(IVelderDocument* document);
  // Takes the value from a linked attribute (resolving that one first, at
  // most kMostLinkDepth deep), or from a variable name: "$DRAWINGTITLE",
  // "$USERNAME", "$COMPANYNAME" (any case) and "$date", "$DATE", "$time",
  // "$TIME" (exactly so). A missing, definition-only or too deep link leaves
  // message 34422 or 34423 as the value. Callers start with depth 0.
  void ResolveValue(IVelderDocument* document, CVelderSettings* application, int depth);
  // The same at a given time.
  void ResolveValueAt(IVelderDocument* document, CVelderSettings* application, int depth, const CTime& now);

  // The text the next draw shows: the tag for definitions and embedded
  // scripts, else the value (formatted by its kind) after "prompt = " when
  // the prompt is to be shown. Written into the text part.
  void UpdateDisplayText();

 private:
  CString m_strValue;
  CString m_strPrompt;
  CString m_strTag;
  int32_t m_nFlags = 0;
  int32_t m_nFieldWidth = 0;
  int32_t m_nValueKind = 0;
};
