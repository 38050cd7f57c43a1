#include "StandardDefinitions.h"

#include <utility>

#include "post/PPRdata.h"

namespace {

struct Entry {
  const char* name;
  const char* text;
};

// Rules shared by both controllers: program texts, spindle, coolant,
// stops, dwell and subroutines.
const Entry kCommonRules[] = {
    {"PARTNO", "\"(\" $jobtext\n\")\" EOB"},
    {"PPRINT", "\"(\" $jobtext\n\")\" EOB"},
    {"STOP", "$BLOCK :N \"M00\" EOB"},
    {"OPSTOP", "$BLOCK :N \"M01\" EOB"},
    {"DWELL", "$BLOCK :N \"G04\" $DELAY :DW EOB"},
    {"UNITS", "IF ( [UNITS] EQ 2 ) THEN $BLOCK :N\n\"G20\" EOB\nELSE $BLOCK :N\n\"G21\" EOB\nENDIF"},
    {"COOLANT", "$BLOCK :N [COOLANT ? (M09) / (M08) / (M07)] EOB"},
    {"SUBROUTINE", "\"O\" $SUBID :PN EOB"},
    {"END", "$BLOCK :N \"M99\" EOB"},
    {"WORK", "$BLOCK :N \"M98P\" $SUBID :PN EOB"},
};

void AddRules(CPPRdata& d, const Entry* rules, size_t count) {
  for (size_t i = 0; i < count; ++i) d.m_Rules.push_back(std::make_unique<CPPRrule>(rules[i].name, rules[i].text));
}

template <size_t N>
void AddRules(CPPRdata& d, const Entry (&rules)[N]) {
  AddRules(d, rules, N);
}

void AddWord(CPPRdata& d, const char* name, const char* metric, const char* inch) {
  d.m_Words.push_back(std::make_unique<CPPRword>(name, metric, inch));
}

// Words of both controllers; the inch formats carry one decimal more.
void AddCommonWords(CPPRdata& d) {
  AddWord(d, "N", "\"N\"DDDD", "\"N\"DDDD");
  AddWord(d, "S", "\"S\"DDDDD", "\"S\"DDDDD");
  AddWord(d, "T", "\"T\"ZDD", "\"T\"ZDD");
  AddWord(d, "DW", "\"X\"DDD.ddd", "\"X\"DDD.ddd");
  AddWord(d, "PN", "ZDDDD", "ZDDDD");
}

void AddCommonGroups(CPPRdata& d) {
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("MOTION", "G00 G01 G02 G03 G80 G81 G82 G83 G84 G85"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("SPINDLE", "M03 M04 M05"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("COOLANT", "M07 M08 M09"));
}

// The modal feed of a circular move, and of a linear move unless rapid.
void AddFeedMacros(CPPRdata& d) {
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("FEED", "IF ( $FPM GT 0 ) ( $FPM :F )"));
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("FEEDMOVE", "IF ( [RAPID] EQ 1 AND $FPM GT 0 ) ( $FPM :F )"));
}

}  // namespace

std::unique_ptr<CPPRdata> BuildMillingDefinition() {
  auto d = std::make_unique<CPPRdata>();
  d->m_Titles.push_back(std::make_unique<CPPRtitle>("m_standard", "ISO milling controller, three axes"));
  AddCommonWords(*d);
  AddWord(*d, "X", "\"X\"DDDD.ddd", "\"X\"DDD.dddd");
  AddWord(*d, "Y", "\"Y\"DDDD.ddd", "\"Y\"DDD.dddd");
  AddWord(*d, "Z", "\"Z\"DDDD.ddd", "\"Z\"DDD.dddd");
  AddWord(*d, "I", "\"I\"DDDD.ddd", "\"I\"DDD.dddd");
  AddWord(*d, "J", "\"J\"DDDD.ddd", "\"J\"DDD.dddd");
  AddWord(*d, "R", "\"R\"DDDD.ddd", "\"R\"DDD.dddd");
  AddWord(*d, "F", "\"F\"DDDDI.d", "\"F\"DDDI.dd");
  AddCommonGroups(*d);
  AddFeedMacros(*d);
  d->m_Macros.push_back(std::make_unique<CPPRmacro>("XYZ", "( $X :X ) ( $Y :Y ) ( $Z :Z )"));
  AddRules(*d, kCommonRules);
  static const Entry kRules[] = {
      {"GOTO", "$BLOCK :N [RAPID ? (G01) / (G00)] #XYZ\n#FEEDMOVE\nEOB"},
      {"GOCLW", "$BLOCK :N (G02) #XYZ\n$XCEN - $OLDX :I $YCEN - $OLDY :J #FEED\nEOB"},
      {"GOACLW", "$BLOCK :N (G03) #XYZ\n$XCEN - $OLDX :I $YCEN - $OLDY :J #FEED\nEOB"},
      {"GOHOME", "$BLOCK :N \"G91G28Z0\" EOB\n$BLOCK :N \"G90\" EOB UNSETALL"},
      {"SELCTL", "$BLOCK :N $TOOLNO :T \"M06\" EOB"},
      {"SPINDLE", "$BLOCK :N $SPINDLE :S [SPIN ? (M05) / (M03) / (M04)] EOB"},
      {"DRILL", "$BLOCK :N (G81) ( $X :X ) ( $Y :Y ) $CDEPTH :Z $CCLDIST :R #FEED\nEOB"},
      {"DRILLDWELL", "$BLOCK :N (G82) ( $X :X ) ( $Y :Y ) $CDEPTH :Z $CCLDIST :R $CDELAY :DW #FEED\nEOB"},
      {"NDEEP", "$BLOCK :N (G83) ( $X :X ) ( $Y :Y ) $CDEPTH :Z $CCLDIST :R #FEED\nEOB"},
      {"TAP", "$BLOCK :N (G84) ( $X :X ) ( $Y :Y ) $CDEPTH :Z $CCLDIST :R #FEED\nEOB"},
      {"BORE", "$BLOCK :N (G85) ( $X :X ) ( $Y :Y ) $CDEPTH :Z $CCLDIST :R #FEED\nEOB"},
      {"CYCLEOFF", "$BLOCK :N (G80) EOB"},
  };
  AddRules(*d, kRules);
  // Drilling cycles are called at each hole; arcs go out whole.
  for (int index : {0, 1, 3, 6, 7, 8, 9, 10, 11}) d->m_nCycleModes[index] = 2;
  d->m_nSubroutinePlacement = 3;
  return d;
}

std::unique_ptr<CPPRdata> BuildTurningDefinition() {
  auto d = std::make_unique<CPPRdata>();
  d->m_Titles.push_back(std::make_unique<CPPRtitle>("t_standard", "ISO lathe controller, diameter programming"));
  AddCommonWords(*d);
  // The program's x runs along the spindle (machine Z), its y across it
  // (machine X, written as a diameter).
  AddWord(*d, "X", "\"X\"DDDD.ddd", "\"X\"DDD.dddd");
  AddWord(*d, "Z", "\"Z\"DDDD.ddd", "\"Z\"DDD.dddd");
  AddWord(*d, "I", "\"I\"DDDD.ddd", "\"I\"DDD.dddd");
  AddWord(*d, "K", "\"K\"DDDD.ddd", "\"K\"DDD.dddd");
  AddWord(*d, "F", "\"F\"DDDDI.d", "\"F\"DDDI.dd");
  AddCommonGroups(*d);
  AddFeedMacros(*d);
  d->m_Macros.push_back(std::make_unique<CPPRmacro>("XZ", "( $Y * 2 :X ) ( $X :Z )"));
  AddRules(*d, kCommonRules);
  static const Entry kRules[] = {
      {"GOTO", "$BLOCK :N [RAPID ? (G01) / (G00)] #XZ\n#FEEDMOVE\nEOB"},
      {"GOCLW", "$BLOCK :N (G02) #XZ\n$YCEN - $OLDY :I $XCEN - $OLDX :K #FEED\nEOB"},
      {"GOACLW", "$BLOCK :N (G03) #XZ\n$YCEN - $OLDY :I $XCEN - $OLDX :K #FEED\nEOB"},
      {"GOHOME", "$BLOCK :N \"G28U0W0\" EOB UNSETALL"},
      {"SELCTL", "$BLOCK :N $TOOLNO :T $TOOLNO :PT EOB"},
      {"SPINDLE", "$BLOCK :N $SPINDLE :S [SPIN ? (M05) / (M03) / (M04)] EOB"},
  };
  AddWord(*d, "PT", "ZDD", "ZDD");
  AddRules(*d, kRules);
  d->m_nSubroutinePlacement = 3;
  return d;
}
