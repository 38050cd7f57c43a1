// The attribute: fields from "tag|prompt|value", the display text rebuilt
// at every draw, user variables, linked values and variable names, the
// archive record and the XML, DXF and listing forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "StubDocument.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/UnitState.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/MessageService.h"
#include "core/Settings.h"

using enttest::RecordedView;

namespace {

// A drawing that finds its attributes by tag (without case) and keeps the
// user variables stored.
struct AttributeDoc : cadtest::CStubDocument {
  // Each attribute has its own allocation, so pointers returned by Add stay valid while the vector
  // grows.
  std::vector<std::unique_ptr<CVelderAttribute>> attributes;
  std::vector<std::pair<std::string, double>> stored;
  CTextStyle* attributeStyle = nullptr;
  CVelderLayer* current = nullptr;

  CVelderAttribute* Add(const char* text, int flags = 0) {
    attributes.push_back(std::make_unique<CVelderAttribute>(C3dPoint(), text, 0, 7, flags, 0));
    return attributes.back().get();
  }
  CVelderAttribute* FindAttribute(const char* tag) const override {
    // Definitions are returned like any other attribute, and the first match wins; telling a
    // definition apart is left to the code that follows the link.
    for (const auto& a : attributes)
      if (a->GetTag().CompareNoCase(tag) == 0) return a.get();
    return nullptr;
  }
  BOOL StoreUserVariable(const char* name, double value) override {
    stored.emplace_back(name, value);
    return TRUE;
  }
  CTextStyle* GetTextStyle(int) const override { return attributeStyle; }
  CVelderLayer* GetCurrentLayer() const override { return current; }
};

// The program's unit state for one test, put back afterwards.
struct UnitsScope {
  double scale;
  int units, lengthPlaces, anglePlaces, densityPlaces;
  CString lengthText, angleText, densityText;
  UnitsScope(double newScale, int newUnits, const char* newLengthText) {
    // Saved before the new state is set; the destructor puts it back even when a failed ASSERT
    // leaves the test early.
    GetUnitSettings(scale, units, lengthPlaces, lengthText, anglePlaces, angleText, densityPlaces, densityText);
    SetUnitSettings(newScale, newUnits, 3, newLengthText, 2, "deg", 3, "");
  }
  ~UnitsScope() {
    SetUnitSettings(scale, units, lengthPlaces, lengthText, anglePlaces, angleText, densityPlaces, densityText);
  }
};

// The text the attribute shows after a draw on a device.
std::string Drawn(CVelderAttribute& a) {
  // The draw is what rebuilds the text, and it needs a view, so the recorded output is thrown away
  // and only the text is returned.
  RecordedView v(10.0, -50, -50);
  a.Draw(&v.view, nullptr, 0, 0, -1);
  return a.GetText().GetString();
}

TEST(Attribute, FieldsComeFromTagPromptAndValue) {
  // Blanks around each part are trimmed from the fields but stay in the raw text, which still
  // holds the whole string.
  CVelderAttribute a(C3dPoint(1, 2, 0), " T | P |V ", 0, 7, 0, 0);
  EXPECT_STREQ(a.GetTag(), "T");
  EXPECT_STREQ(a.GetPrompt(), "P");
  EXPECT_STREQ(a.GetDefault(), "V");
  EXPECT_STREQ(a.GetTextPtr(), " T | P |V ");  // until the first draw
  EXPECT_EQ(a.GetFieldWidth(), 0);
  EXPECT_EQ(a.Identify(), velder::kTypeAttribute);
  EXPECT_EQ(Drawn(a), "V");
  a.SetFlags(velder::kAttributeDefinition);
  EXPECT_EQ(Drawn(a), "T");

  CVelderAttribute tagOnly(C3dPoint(), "NR", 0, 7, 0, 0);
  EXPECT_STREQ(tagOnly.GetTag(), "NR");
  EXPECT_TRUE(tagOnly.GetPrompt().IsEmpty());
  EXPECT_TRUE(tagOnly.GetDefault().IsEmpty());
}

TEST(Attribute, DisplayTextIsRebuiltAtEveryDraw) {
  const UnitsScope units(1.0, 0, "mm");
  struct Case {
    int flags;
    int kind;
    const char* value;
    const char* shown;
  } cases[] = {
      {velder::kAttributeShowPrompt, 0, "2", "Scale = 2"},
      {0, 0, "12.50 x", "12.50 x"},
      {0, 1, "12.50 x", "12.5 mm"},
      {velder::kAttributeShowPrompt, 3, "45", "Scale = 45.0 deg"},
      {0, 5, "1500", "0.0 rpm"},  // speeds are never read back from text
      {velder::kAttributeEmbeddedScript, 0, "MsgBox 1", "TAG"},
  };
  // Kind 0 shows the value as typed. Kinds 1 and 3 read a number from it and format it with its
  // unit: "12.50 x" as a length gives 12.5 mm, and 45 as an angle gives 45.0 deg, though two
  // places are set. The prompt flag puts "Scale = " in front, and an embedded script shows its tag
  // instead of its code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    CVelderAttribute a(C3dPoint(), "TAG|Scale|x", 0, 7, c.flags, c.kind);
    a.SetDefault(c.value);
    EXPECT_EQ(Drawn(a), c.shown);
  }
  // Without a device nothing changes.
  CVelderAttribute a(C3dPoint(), "TAG|Scale|2", 0, 7, 0, 0);
  a.Draw(nullptr, nullptr, 0, 0, -1);
  EXPECT_STREQ(a.GetTextPtr(), "TAG|Scale|2");
}

TEST(Attribute, HiddenAttributeUpdatesItsTextButDrawsNothing) {
  CVelderLayer layer = enttest::MakeLayer();
  CVelderAttribute a(C3dPoint(), "T|P|V", 0, 7, velder::kAttributeHidden, 0);
  a.SetLayer(&layer);
  RecordedView v(10.0, -50, -50);
  a.Draw(&v.view, nullptr, 0, 0, -1);
  a.DrawGrips(&v.view, nullptr);
  EXPECT_TRUE(v.dc.Records().empty());
  EXPECT_STREQ(a.GetTextPtr(), "V");
  // Same layer, view and text as before: only the flag has changed, so it alone held the drawing
  // back.
  a.SetFlags(0);
  a.Draw(&v.view, nullptr, 0, 0, -1);
  EXPECT_FALSE(v.dc.Records().empty());
}

TEST(Attribute, ArchiveKeepsTheTextAsLastDrawnAndReadsKind2As1) {
  RegisterCadModelClasses();
  for (int kind : {0, 1, 2, 3}) {
    CVelderAttribute a(C3dPoint(3, 4, 0), "T|P|V", 0, 7, 0x28, kind);
    a.SetFieldWidth(12);
    // A text unlike any field shows that the record stores the display text itself and that
    // loading does not rebuild it.
    a.SetText("as drawn");
    const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { a.Serialize(ar); });
    CVelderAttribute back;
    cadtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetValueKind(), kind == 2 ? 1 : kind);
    EXPECT_STREQ(back.GetTextPtr(), "as drawn");
    EXPECT_STREQ(back.GetTag(), "T");
    EXPECT_STREQ(back.GetPrompt(), "P");
    EXPECT_STREQ(back.GetDefault(), "V");
    EXPECT_EQ(back.GetFlags(), 0x28);
    EXPECT_EQ(back.GetFieldWidth(), 12);
  }
}

TEST(Attribute, UserVariableAttributesStoreTheirValue) {
  CHeadlessMessageService messages;
  CScopedMessageService scoped(messages);
  AttributeDoc doc;
  CVelderAttribute length(C3dPoint(), "{L}||12.5", 0, 7, 0, 1);
  // The result tells that the attribute is a user variable, not that a value was stored: without a
  // document it is still 1 and nothing is kept.
  EXPECT_EQ(length.ApplyUserVariable(nullptr), 1);
  EXPECT_EQ(length.ApplyUserVariable(&doc), 1);
  EXPECT_EQ(doc.stored, (std::vector<std::pair<std::string, double>>{{"{L}", 12.5}}));

  CVelderAttribute text(C3dPoint(), "{L}||12.5", 0, 7, 0, 0);
  // Kind 0 is plain text, not a number to store, so the user gets message 34462 naming the tag;
  // the result is 1 again while stored stays at one entry.
  EXPECT_EQ(text.ApplyUserVariable(&doc), 1);
  EXPECT_EQ(doc.stored.size(), 1u);
  ASSERT_EQ(messages.Ids(), std::vector<UINT>{34462});
  EXPECT_NE(messages.Calls()[0].text.Find("\"{L}\""), -1);

  // Both braces are required; a tag with only one, or none, is refused with 0.
  for (const char* tag : {"L", "{L", "L}", ""}) {
    CVelderAttribute plain(C3dPoint(), tag, 0, 7, 0, 1);
    EXPECT_EQ(plain.ApplyUserVariable(&doc), 0) << tag;
  }
  CVelderAttribute script(C3dPoint(), "{L}||1", 0, 7, velder::kAttributeScript, 1);
  EXPECT_EQ(script.ApplyUserVariable(&doc), 0);
  EXPECT_EQ(doc.stored.size(), 1u);
}

TEST(Attribute, LinksThatCannotBeFollowedLeaveAMessageAsTheValue) {
  AttributeDoc doc;
  // The document does find B, so the message in the first case comes from B being a definition,
  // which cannot supply a value.
  CVelderAttribute* definition = doc.Add("B||from definition", velder::kAttributeDefinition);
  (void)definition;
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"A|<B>|old", "Znacznik atrybutu <A> wymaga brakującego atrybutu <B>"},
      {"A|<MISSING>|old", "Znacznik atrybutu <A> wymaga brakującego atrybutu <MISSING>"},
  };
  for (const Case& c : cases) {
    CVelderAttribute a(C3dPoint(), c.text, 0, 7, 0, 0);
    // The link stands in the prompt, in angle brackets. Its result, value or message, replaces the
    // default, and the preset flag is set either way.
    a.ResolveValue(&doc, nullptr, 0);
    EXPECT_STREQ(a.GetDefault(), c.value);
    EXPECT_TRUE(a.GetFlags() & velder::kAttributePreset);
  }
  // An empty link is no link: the value goes on to the variable names.
  CVelderAttribute empty(C3dPoint(), "A|<>|$time", 0, 7, 0, 0);
  // The time is passed in so that the result is fixed; an ignored link also leaves the preset flag
  // clear.
  empty.ResolveValueAt(&doc, nullptr, 0, CTime(2026, 3, 2, 14, 5, 9));
  EXPECT_STREQ(empty.GetDefault(), "14:05:09");
  EXPECT_FALSE(empty.GetFlags() & velder::kAttributePreset);

  // A followed link takes the target's value, matched without case.
  doc.Add("c||shared");
  CVelderAttribute linked(C3dPoint(), "A|<C>|old", 0, 7, 0, 0);
  linked.ResolveValue(&doc, nullptr, 0);
  EXPECT_STREQ(linked.GetDefault(), "shared");
  EXPECT_TRUE(linked.GetFlags() & velder::kAttributePreset);
}

TEST(Attribute, ChainsStopAfterSixteenFurtherAttributes) {
  AttributeDoc doc;
  for (int k = 0; k < 18; ++k) {
    const std::string text = "T" + std::to_string(k) + "|<T" + std::to_string(k + 1) + ">|v" + std::to_string(k);
    doc.Add(text.c_str());
  }
  // T17 would link on to T18, which does not exist; clearing its prompt makes it a plain attribute
  // holding v17.
  doc.attributes[17]->SetPrompt("");
  // From T0 the sixteen further attributes are T1 to T16. T16 still wants T17, so it takes the
  // message, and each caller back to T0 copies it as its value. T17 is one step too far and keeps
  // v17.
  doc.attributes[0]->ResolveValue(&doc, nullptr, 0);
  for (int k = 0; k <= 16; ++k)
    EXPECT_STREQ(doc.attributes[k]->GetDefault(), "Attribute tag <T16> cannot be resolved.") << k;
  EXPECT_STREQ(doc.attributes[17]->GetDefault(), "v17");

  // A loop ends the same way instead of recursing for ever.
  AttributeDoc loop;
  loop.Add("A|<B>|a");
  loop.Add("B|<A>|b");
  loop.attributes[0]->ResolveValue(&loop, nullptr, 0);
  EXPECT_NE(loop.attributes[0]->GetDefault().Find("cannot be resolved"), -1);
  EXPECT_STREQ(loop.attributes[0]->GetDefault(), loop.attributes[1]->GetDefault());
}

// The title arrives filled with a default and is changed in place; true accepts it, while false,
// as in Cancel, leaves the variable name as the value.
bool AnswerPlan(CString& title) {
  EXPECT_STREQ(title, "Un-titled");
  title = "Plan";
  return true;
}
bool Cancel(CString&) { return false; }

TEST(Attribute, VariableNamesAreReplaced) {
  // A folder of the test's own keeps these writes out of the user's settings.
  SetSettingsFolder((testing::TempDir() + "attribute_settings").c_str());
  CVelderSettings application;
  application.Profile().WriteProfileString("User", "Name", "Ala Nowak");
  application.Profile().WriteProfileString("User", "Company", "Corvane");
  const CTime when(2026, 3, 2, 14, 5, 9);
  struct Case {
    const char* value;
    const char* resolved;
  } cases[] = {
      {"$username", "Ala Nowak"},
      {"$CompanyName", "Corvane"},
      {"$date", "03/02/26"},
      {"$DATE", "Monday, March 02, 2026"},
      {"$Date", "$Date"},  // the date and time names keep their case
      {"$TIME", "14:05:09"},
      {"$Time", "$Time"},
      {"$DRAWINGTITLE", "$DRAWINGTITLE"},  // no prompt: headless keeps it
      {"x $date", "x $date"},              // only the whole value
  };
  for (const Case& c : cases) {
    CVelderAttribute a(C3dPoint(), "T||x", 0, 7, 0, 0);
    a.SetDefault(c.value);
    // No document is needed, since user and company come from the settings and the date from the
    // argument. Case selects the form: $date gives 03/02/26, month first, $DATE the long form, and
    // $Date matches neither.
    a.ResolveValueAt(nullptr, &application, 0, when);
    EXPECT_STREQ(a.GetDefault(), c.resolved) << c.value;
  }
  // The prompt is shared by the whole program, so the previous one is kept and put back below.
  const velder::DrawingTitlePrompt before = velder::SetDrawingTitlePrompt(&AnswerPlan);
  CVelderAttribute title(C3dPoint(), "T||$drawingtitle", 0, 7, 0, 0);
  title.ResolveValue(nullptr, nullptr, 0);
  EXPECT_STREQ(title.GetDefault(), "Plan");
  velder::SetDrawingTitlePrompt(&Cancel);
  CVelderAttribute cancelled(C3dPoint(), "T||$DrawingTitle", 0, 7, 0, 0);
  cancelled.ResolveValue(nullptr, nullptr, 0);
  EXPECT_STREQ(cancelled.GetDefault(), "$DrawingTitle");
  velder::SetDrawingTitlePrompt(before);
  // Must come before the folder is reset, so that the key is deleted from the test's own settings.
  CSettingsStore().DeleteKey("Software");
  SetSettingsFolder(nullptr);
}

TEST(Attribute, XmlRoundTripAndReaderLimits) {
  CVelderLayer layer = enttest::MakeLayer("Opisy");
  CVelderLayer current = enttest::MakeLayer("Biezaca");
  CTextStyle style("Atrybuty", "Normal.strk");
  AttributeDoc doc;
  doc.layer = &layer;
  doc.current = &current;
  doc.attributeStyle = &style;

  CVelderAttribute a(C3dPoint(12.5, -3, 0), "NR|Numer?|42", 900, 7, 0x28, 1);
  a.SetFieldWidth(8);
  a.SetColour(5);
  a.SetLayer(&layer);
  enttest::XmlDoc d;
  a.ExportXML(d.doc, d.root, C3dPoint(), 1);
  const auto element = d.FirstElement();
  EXPECT_EQ(element.first, "Attribute");
  EXPECT_EQ(element.second.size(), 11u);
  EXPECT_EQ(element.second.front(), "TAG=NR");

  CVelderAttribute back(d.doc, d.First(), nullptr, &doc);
  EXPECT_STREQ(back.GetTag(), "NR");
  EXPECT_STREQ(back.GetPrompt(), "Numer?");
  EXPECT_STREQ(back.GetDefault(), "42");
  EXPECT_EQ(back.GetFlags(), 0x28);
  EXPECT_EQ(back.GetFieldWidth(), 8);
  EXPECT_EQ(back.GetValueKind(), 1);
  EXPECT_EQ(back.GetInsertionPoint(), C3dPoint(12.5, -3, 0));
  EXPECT_EQ(back.GetAngleTenths(), 900);
  EXPECT_EQ(back.GetColour(), 5);
  EXPECT_EQ(back.GetStyle(), &style);
  EXPECT_EQ(back.GetLayer(), &current);  // the current layer, as every import
  EXPECT_EQ(back.GetAlignment(), 4);
  EXPECT_STREQ(back.GetTextPtr(), "Numer?");  // an empty text takes the prompt

  // Angles from 0 to 3599 tenths are kept; others become 0 instead of being wrapped, so -5 gives 0
  // and not 3595.
  for (const auto& [angle, kept] : {std::pair{"3600", 0}, std::pair{"-5", 0}, std::pair{"3599", 3599}}) {
    const std::string text = std::string("<G><Attribute TAG=\"A\" ANGLE=\"") + angle + "\"/></G>";
    enttest::XmlDoc in(text);
    ASSERT_NE(in.First(), nullptr);
    CVelderAttribute read(in.doc, in.First(), nullptr, nullptr);
    EXPECT_EQ(read.GetAngleTenths(), kept) << angle;
  }
}

TEST(Attribute, DxfAndListingForms) {
  CVelderLayer layer = enttest::MakeLayer();
  CVelderAttribute a(C3dPoint(1, 2, 0), "NR|Numer|42", 0, 7, 0, 0);
  a.SetLayer(&layer);
  // Drawn first, because until then the text is still "NR|Numer|42" and not the value 42 sought
  // under group 1.
  Drawn(a);
  enttest::DxfCapture dxf;
  a.ExportDXF(&dxf.io);
  const auto groups = dxf.Groups();
  EXPECT_EQ(enttest::Names(groups), std::vector<std::string>{"TEXT"});
  bool holdsValue = false;
  for (const auto& g : groups) holdsValue |= g.code == 1 && g.value == "42";
  EXPECT_TRUE(holdsValue);

  std::string listing = cadtest::WriteText([&](CStdioFile& f) { a.ExportAscii(f, 2); });
  // The indent of 2 goes before both lines, the second adding four blanks of its own: six in all.
  EXPECT_EQ(listing, "  ATTRIB : Style = \"\", Angle =    0.0000 @    1.0000    2.0000\n      <NR|Numer|42>\n");
  a.SetFlags(velder::kAttributeDefinition);
  listing = cadtest::WriteText([&](CStdioFile& f) { a.ExportAscii(f, 0); });
  EXPECT_EQ(listing.substr(0, 6), "ATTDEF");

  a.SetFlags(velder::kAttributeEmbeddedScript);
  // The script is listed line by line with carriage returns dropped; its closing line break leaves
  // an empty last line that still gets the four blanks.
  a.SetDefault("Dim x\r\nx = 1\r\n");
  listing = cadtest::WriteText([&](CStdioFile& f) { a.ExportAscii(f, 0); });
  EXPECT_EQ(listing, "EMBEDDED VBscript : NR\n    Dim x\n    x = 1\n    \n");
  enttest::DxfCapture none;
  // An embedded script writes nothing to DXF, not even its tag.
  a.ExportDXF(&none.io);
  EXPECT_TRUE(none.Groups().empty());
}

}  // namespace
