// zovor-batch: writes a gear's outputs without windows.
//
//   zovor-batch [options] OUTPUT...
//
// The design comes from the wizard's values or from --open FILE.gear; the
// design commands follow in the order given; every OUTPUT is written in the
// format of its extension (.dxf .xml .vbs .txt, and .gear by the save).
// Lengths are millimetres, angles degrees.
//
// Exit status: 0 written; 1 an output failed or a message was reported
// (the reason on stderr); 2 wrong arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"

namespace {

// Usage prints this whole text after its reason. The defaults named here repeat starting values
// held elsewhere, such as millimetres and 20 degrees in main, so change both together.
constexpr const char* kUsage =
    "usage: zovor-batch [options] OUTPUT...\n"
    "design (the new-gear wizard's values):\n"
    "  --units mm|inch        working units (mm)\n"
    "  --code N               the given pair: 5 module+PCD, 6 DP+PCD, 9 module+teeth (default),\n"
    "                         10 DP+teeth, 12 PCD+teeth, 20 CP+PCD, 24 CP+teeth\n"
    "  --module M --dp P --cp C --pcd D --teeth Z\n"
    "  --pressure-angle A     degrees (20)\n"
    "  --rack | --internal | --gap\n"
    "  --open FILE.gear       start from a saved design instead\n"
    "design commands, applied in order:\n"
    "  --addendum V  --dedendum V  --nominal ADD,DED  --over-pins M,PIN  --over-teeth K,W\n"
    "  --thickness S,R  --root-fillet R  --tip-fillet R  --tip-relief R,DIST  --segments N\n"
    "  --first-angle DEG\n"
    "display and outputs:\n"
    "  --whole                the whole gear (one tooth by default)\n"
    "  --flags N              display flags (0x806)\n"
    "  --block                DXF as a BLOCK (a complete drawing by default)\n"
    "  --elements             VBS drawn element by element (one contour by default)\n"
    "  --note TEXT            the document's note\n";

// Reports every message on stderr and remembers that one came.
struct BatchShell : zovor::CGearsShell {
  // Counts messages from ShowError, ShowInfo and Report. Any count above zero makes main return 1,
  // even when the outputs were written.
  int reported = 0;
  // A null insert becomes an empty string. When the id yields no text, its number is printed
  // instead, as "error 12" for id 12. The temporary string holding that lives until fprintf
  // returns, so its pointer stays valid.
  void ShowError(UINT id, const char* insert) override {
    CString text;
    AfxFormatString1(text, id, insert ? insert : "");
    std::fprintf(stderr, "zovor-batch: %s\n", text.IsEmpty() ? CString::Formatted("error %u", id).GetString()
                                                              : text.GetString());
    ++reported;
  }
  void ShowInfo(const char* text) override {
    std::fprintf(stderr, "zovor-batch: %s\n", text);
    ++reported;
  }
};

// Accepts the text only if strtod consumed something and stopped at its end: "2.5" passes, "" and
// "12mm" fail. The value is written even on failure ("12mm" leaves 12), so callers must look at
// the result first.
bool ParseNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Splits at the first comma, and both halves must be whole numbers. "2,7.5" gives 2 and 7.5;
// "1,2,3" fails because the second half is "2,3". When the first half fails, b is left as it was.
bool ParsePair(const char* text, double& a, double& b) {
  const std::string s(text);
  const size_t comma = s.find(',');
  return comma != std::string::npos && ParseNumber(s.substr(0, comma).c_str(), a) &&
         ParseNumber(s.substr(comma + 1).c_str(), b);
}

// Returns the exit status for wrong arguments, so main can print the reason and leave in one
// statement.
int Usage(const char* why) {
  std::fprintf(stderr, "zovor-batch: %s\n%s", why, kUsage);
  return 2;
}

// Turns an engine status into a yes or no for main, printing the reason for a refusal. A status
// without a message id gets a general sentence, so no failure passes silently.
bool Report(const CEngineStatus& status, BatchShell& shell) {
  if (status.Succeeded()) return true;
  if (status.GetMessageId() != 0) {
    CString text;
    AfxFormatString2(text, status.GetMessageId(), status.GetInsert1().GetString(), status.GetInsert2().GetString());
    std::fprintf(stderr, "zovor-batch: %s\n", text.GetString());
  } else {
    std::fprintf(stderr, "zovor-batch: the design was refused\n");
  }
  ++shell.reported;
  return false;
}

}  // namespace

// Works in two stages. The arguments are parsed completely first: wizard values go into locals,
// design changes into a list of commands, and other names into outputs. Only then is the document
// opened or designed, the commands run on it, and the files written. A wrong argument therefore
// ends the program before any file is touched.
int main(int argc, char** argv) {
  using namespace zovor;
  RegisterGearEngineClasses();
  RegisterGearMessages();
  RegisterGearFieldMessages();
  BatchShell shell;
  SetGearsShell(&shell);

  int units = 1, code = kGivenModule | kGivenTeeth, teeth = 17, gear = 1, external = 1, showTooth = 1;
  double module = 1.0, dp = 0.0, cp = 0.0, pcd = 0.0, pressureAngle = 20.0;
  bool whole = false, block = false, elements = false, haveFlags = false;
  int flags = 0x806;
  CString openPath, note;
  bool haveNote = false;
  // Design changes wait here because no document exists while the arguments are parsed. Each
  // lambda captures its numbers by value, since a and b belong to a single pass of the loop.
  std::vector<std::function<CEngineStatus(CGearsDoc&)>> commands;
  std::vector<std::string> outputs;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument and moves the loop index past it, so a value is not read again
    // as an option or output. It returns null at the end of the line. It does not look at what it
    // takes: "--note --whole" makes "--whole" the note.
    const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const auto number = [&](double& v) {
      const char* t = next();
      return t && ParseNumber(t, v);
    };
    const auto pair = [&](double& a, double& b) {
      const char* t = next();
      return t && ParsePair(t, a, b);
    };
    double a = 0, b = 0;
    if (arg == "--units") {
      const char* t = next();
      if (!t || (std::strcmp(t, "mm") != 0 && std::strcmp(t, "inch") != 0)) return Usage("--units takes mm or inch");
      units = std::strcmp(t, "inch") == 0 ? 2 : 1;
    } else if (arg == "--code") {
      if (!number(a)) return Usage("--code takes a number");
      code = static_cast<int>(a);
    } else if (arg == "--module") {
      if (!number(module)) return Usage("--module takes a number");
    } else if (arg == "--dp") {
      if (!number(dp)) return Usage("--dp takes a number");
    } else if (arg == "--cp") {
      if (!number(cp)) return Usage("--cp takes a number");
    } else if (arg == "--pcd") {
      if (!number(pcd)) return Usage("--pcd takes a number");
    } else if (arg == "--teeth") {
      // The limit is checked before the fraction is dropped: 0.9 is refused, while 17.9 becomes 17
      // teeth.
      if (!number(a) || a < 1) return Usage("--teeth takes a positive number");
      teeth = static_cast<int>(a);
    } else if (arg == "--pressure-angle") {
      if (!number(pressureAngle)) return Usage("--pressure-angle takes a number");
    } else if (arg == "--rack") {
      gear = 0;
    } else if (arg == "--internal") {
      external = 0;
    } else if (arg == "--gap") {
      showTooth = 0;
    } else if (arg == "--open") {
      const char* t = next();
      if (!t) return Usage("--open takes a file");
      openPath = t;
    } else if (arg == "--addendum" || arg == "--dedendum") {
      if (!number(a)) return Usage("a height takes a number");
      const int mode = arg == "--addendum" ? kModifyAddendum : kModifyDedendum;
      commands.push_back([mode, a](CGearsDoc& d) {
        // The dedendum is stored in the designer as well as passed to Modify; the addendum is only
        // passed.
        if (mode == kModifyDedendum) d.m_Designer.m_Dedendum = a;
        return d.m_Designer.Modify(mode, a, 0.0);
      });
    } else if (arg == "--nominal") {
      if (!pair(a, b)) return Usage("--nominal takes ADDENDUM,DEDENDUM");
      commands.push_back([a, b](CGearsDoc& d) {
        d.m_Designer.m_Addendum = a;
        d.m_Designer.m_Dedendum = b;
        return d.m_Designer.Modify(kModifyNominal, 0.0, 0.0);
      });
    } else if (arg == "--over-pins" || arg == "--over-teeth" || arg == "--thickness") {
      if (!pair(a, b)) return Usage("a measurement takes two numbers: A,B");
      const int mode = arg == "--over-pins" ? kModifyPins : arg == "--over-teeth" ? kModifySpan : kModifyThickness;
      // Over teeth: K teeth spanned then W; the others: the measurement first.
      commands.push_back([mode, a, b](CGearsDoc& d) { return d.m_Designer.Modify(mode, a, b); });
    } else if (arg == "--root-fillet" || arg == "--tip-fillet") {
      if (!number(a) || a < 0) return Usage("a fillet takes a radius");
      const bool root = arg == "--root-fillet";
      commands.push_back([root, a](CGearsDoc& d) {
        if (root) {
          d.m_Designer.m_RootFillet = a;
        } else {
          d.m_Designer.m_TipFillet = a;
          // A tip has either a fillet or a relief, and each option clears the other's fields, so
          // the later one wins. "--tip-fillet 0.3 --tip-relief 5,0.4" ends with fillet 0, relief 5
          // and distance 0.4.
          d.m_Designer.m_TipRelief = 0.0;
          d.m_Designer.m_ReliefDistance = 0.0;
        }
        return CEngineStatus();
      });
    } else if (arg == "--tip-relief") {
      if (!pair(a, b)) return Usage("--tip-relief takes RADIUS,DISTANCE");
      commands.push_back([a, b](CGearsDoc& d) {
        d.m_Designer.m_TipFillet = 0.0;
        d.m_Designer.m_TipRelief = a;
        d.m_Designer.m_ReliefDistance = b;
        return CEngineStatus();
      });
    } else if (arg == "--segments") {
      // The range is tested on the number as typed, then the fraction is dropped: 3.7 gives 3
      // segments, but 200.5 is refused.
      if (!number(a) || a < kMinArcSegments || a > kMaxArcSegments) return Usage("--segments takes 3 to 200");
      commands.push_back([a](CGearsDoc& d) {
        d.m_Designer.m_ArcSegments = static_cast<int>(a);
        return CEngineStatus();
      });
    } else if (arg == "--first-angle") {
      if (!number(a)) return Usage("--first-angle takes degrees");
      commands.push_back([a](CGearsDoc& d) {
        // The designer holds this angle in radians: 90 degrees is stored as about 1.5708.
        d.m_Designer.m_FirstAngle = a / 57.295779513082;
        return CEngineStatus();
      });
    } else if (arg == "--whole") {
      whole = true;
    } else if (arg == "--flags") {
      const char* t = next();
      char* end = nullptr;
      // Base 0 lets strtol take hexadecimal and octal too, so 0x10 and 16 mean the same. The comma
      // operator makes the conversion set end before it is tested, and a missing argument stops
      // the test before strtol is called.
      if (!t || (flags = static_cast<int>(std::strtol(t, &end, 0)), *end != '\0')) return Usage("--flags takes a number");
      haveFlags = true;
    } else if (arg == "--block") {
      block = true;
    } else if (arg == "--elements") {
      elements = true;
    } else if (arg == "--note") {
      const char* t = next();
      if (!t) return Usage("--note takes a text");
      note = t;
      haveNote = true;
    } else if (arg.rfind("--", 0) == 0) {
      // Tested after all known options, so a misspelt one is refused instead of becoming an output
      // name.
      return Usage(("unknown option " + arg).c_str());
    } else {
      outputs.push_back(arg);
    }
  }
  if (outputs.empty()) return Usage("no output named");

  CGearsDoc doc;
  doc.SetTitle("Involute");
  // With --open the design comes from the file alone: units, code, sizes, teeth, --rack,
  // --internal and --gap are still parsed but not applied.
  if (!openPath.IsEmpty()) {
    if (!doc.OnOpenDocument(openPath.GetString())) return 1;
  } else {
    SetGearDisplayFormat(units);
    doc.m_Designer.SetDefaults(units);
    doc.m_Designer.m_ShowTooth = showTooth;
    if (!Report(doc.ApplyNewDesign(code, module, dp, cp, pcd, teeth, pressureAngle, gear, external, units), shell))
      return 1;
  }
  // The profile is rebuilt after each command, so the next one starts from an up-to-date design.
  // The first refusal or empty profile ends the run with no output written.
  for (const auto& command : commands) {
    if (!Report(command(doc), shell)) return 1;
    if (!doc.RebuildProfile()) {
      std::fprintf(stderr, "zovor-batch: the design gives no profile\n");
      return 1;
    }
  }
  // The display options come after opening and all commands, so they override what a saved design
  // holds. Where an option was not given, the document's own value stays.
  if (whole) doc.m_SingleTooth = 0;
  if (haveFlags) doc.m_DisplayFlags = flags;
  if (haveNote) doc.m_NoteText = note;
  doc.m_ExportChoice = block ? 4 : 3;

  int status = 0;
  for (const std::string& out : outputs) {
    const size_t dot = out.rfind('.');
    // Only the text after the last dot counts, in any case: "a.b.Dxf" gives DXF. A dot in a folder
    // name counts as well, so "v1.2/gear" gives "2/GEAR" and is refused below.
    CString ext = dot == std::string::npos ? CString() : CString(out.substr(dot + 1).c_str());
    ext.MakeUpper();
    const bool dxfOrText = ext == "DXF" || ext == "TXT";
    // One field holds the choice for both DXF and VBS, so it is switched for the script and put
    // back after the export. With neither --block nor --elements, "a.dxf b.vbs c.dxf" uses 3, 2,
    // 3.
    if (ext == "VBS") doc.m_ExportChoice = elements ? 1 : 2;
    bool written = false;
    if (ext == "GEAR") {
      written = doc.OnSaveDocument(out.c_str()) != FALSE;
    } else if (ext == "DXF" || ext == "TXT" || ext == "XML" || ext == "VBS") {
      written = doc.ExportFile(out.c_str(), ext.GetString());
    } else {
      std::fprintf(stderr, "zovor-batch: %s: no output of that kind\n", out.c_str());
      // An unknown extension marks the run as failed but does not stop the outputs after it.
      status = 1;
      continue;
    }
    if (ext == "VBS") doc.m_ExportChoice = block ? 4 : 3;
    if ((dxfOrText || ext == "GEAR") && !written) status = 1;
  }
  if (shell.reported) status = 1;
  SetGearsShell(nullptr);
  return status;
}
