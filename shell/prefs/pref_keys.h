// Every key of the program's WIN.INI section, with its kind and default.
// Most key names are string-table entries (their ids below); a few are
// literal names. The table is the one place that lists them all.
#pragma once

#include "platform/kernel/wintypes.h"

// String ids of the key names.
constexpr UINT kPrefNewApp = 21010;
constexpr UINT kPrefAppExtension = 21011;
constexpr UINT kPrefOutlineFont = 21012;
constexpr UINT kPrefSlowAnimateInterval = 21014;
constexpr UINT kPrefRunExtension = 21016;
constexpr UINT kPrefIncludeCheck = 21017;
constexpr UINT kPrefIncludeComments = 21018;
constexpr UINT kPrefIncludedEnhancement = 21019;
constexpr UINT kPrefIncludePath = 21020;
constexpr UINT kPrefBreakEnhancement = 21021;
constexpr UINT kPrefIncludedColor = 21022;
constexpr UINT kPrefBreakColor = 21023;
constexpr UINT kPrefIncludeEditor = 21025;
constexpr UINT kPrefIncExtension = 21026;
constexpr UINT kPrefIncludeDbName = 21027;
constexpr UINT kPrefIncludeDbUser = 21028;
constexpr UINT kPrefIncludeDbTable = 21029;
constexpr UINT kPrefIncludeIsFile = 21030;
constexpr UINT kPrefIncludeUsePath = 21031;
constexpr UINT kPrefGrid = 21032;
constexpr UINT kPrefGridShow = 21033;
constexpr UINT kPrefIncludeShowForms = 21034;
constexpr UINT kPrefIncludeShowTables = 21035;
constexpr UINT kPrefIncludeShowDialogs = 21036;
constexpr UINT kPrefIncludeShowConstants = 21037;
constexpr UINT kPrefIncludeShowGlobals = 21038;
constexpr UINT kPrefIncludeShowExtFunLibs = 21039;
constexpr UINT kPrefIncludeShowExtFunctions = 21040;
constexpr UINT kPrefIncludeShowIntFunctions = 21041;
constexpr UINT kPrefIncludeShowMDIWindows = 21042;
constexpr UINT kPrefShowStatusBar = 21043;
constexpr UINT kPrefExeExtension = 21050;
constexpr UINT kPrefIconExtension = 21052;
constexpr UINT kPrefShowToolBar = 21053;
constexpr UINT kPrefResourceExtension = 21056;
constexpr UINT kPrefAptExtension = 21057;
constexpr UINT kPrefIncludeShowClassDefs = 21065;
constexpr UINT kPrefIncludeShowResources = 21066;
constexpr UINT kPrefShowWindowWhenOpenView = 21075;
constexpr UINT kPrefOpenViewWhenShowWindow = 21076;
constexpr UINT kPrefCloseViewsWhenHideWindow = 21077;
constexpr UINT kPrefDesignWindowPinning = 21078;
constexpr UINT kPrefShowTextInToolBars = 21079;
constexpr UINT kPrefToolBarTools = 21080;
constexpr UINT kPrefToolBarGroups = 21081;
constexpr UINT kPrefDesignScrollBars = 21082;
constexpr UINT kPrefAutoSave = 21083;
constexpr UINT kPrefShowDesignText = 21084;
constexpr UINT kPrefWideToolPalette = 21085;
constexpr UINT kPrefOldAccelerators = 21086;
constexpr UINT kPrefGridWidth = 21087;
constexpr UINT kPrefGridHeight = 21088;
constexpr UINT kPrefOutlineOptionsDelay = 21089;
constexpr UINT kPrefLibraryExtension = 21090;
constexpr UINT kPrefCommentsEnhancement = 21092;
constexpr UINT kPrefCommentsColor = 21093;
constexpr UINT kPrefSqlDatabase = 2754;
constexpr UINT kPrefSqlUser = 2755;
constexpr UINT kPrefSqlPassword = 2756;

// The product name, which is the section's name.
constexpr UINT kPrefSectionNameId = 21001;

enum class PrefKind : BYTE {
  Text,        // text of at most size - 1 characters
  Int,         // decimal integer (the profile conversion)
  IntList,     // decimal numbers separated by commas
  Seconds,     // decimal seconds, kept as milliseconds
  FontSpec,    // a face, optionally a comma and a point size
  ColorIndex,  // an index into the preference dialogs' colour list
  Other,       // laid down by its owner
};

struct PrefKey {
  UINT keyId;          // string id of the name; 0 for a literal key
  LPCSTR name;         // the key's name (as the string table holds it)
  LPCSTR section;      // null: the program's section
  PrefKind kind;
  WORD size;           // bytes of a text value with its zero; 0 otherwise
  UINT defaultId;      // string id of a text default; 0 for none
  LPCSTR defaultText;  // the default text (the string's text when defaultId is set)
  int defaultInt;      // default of an integer key
};

// The whole table, in the order of the keys' documentation.
const PrefKey* PrefKeys(int* count);
// The key of a string id, or of a name (compared without case); null when
// there is none.
const PrefKey* PrefKeyById(UINT keyId);
const PrefKey* PrefKeyByName(LPCSTR name);
