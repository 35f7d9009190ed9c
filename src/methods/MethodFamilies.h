// Method families: the groups of named methods that actions call. A family
// is an integer: 0 to 71 is the TObjectType of a placed object, -1 to -17 a
// system object (App, Form, Font, ...). Only families with a name can be
// written between square brackets in a script ("[String].Part(...)"); the
// others are reached through placed objects.
#pragma once
#include <vector>

#include "base/Strings.h"

namespace kv {

enum TMethodFamily : int {
  mfApp = -1, mfForm = -2, mfFont = -3, mfDialogs = -4, mfDateTime = -5, mfMenuItem = -6,
  mfStatusBarPanel = -7, mfString = -8, mfFileAndDir = -9, mfColor = -10, mfRandom = -11,
  mfStrings = -12, mfShell = -13, mfListItem = -14, mfTreeNode = -15, mfSystem = -16,
  mfRegistry = -17
};
constexpr int kFirstSystemFamily = -17;  // lowest system family
constexpr int kSystemFamilyCount = 17;
constexpr int kNoMethodFamily = -10000;  // FindMethodFamily: no family of that name

// True for -17..-1 and 0..71.
bool IsMethodFamily(int family);
bool IsSystemFamily(int family);

// The family's name: the system object's name, the display name of the
// object types that have a family name, "" for everything else.
String MethodFamilyName(int family);

// Searches -1000..1000 in ascending order for the first family whose name
// equals name (without letter case, or exactly with exactCase: the designer's
// category list); kNoMethodFamily when none.
int FindMethodFamily(StringView name, bool exactCase = false);

// The families the designer offers for a family call ("Categories:"), in
// order; a web project gets the shorter list.
std::vector<int> MethodCategories(bool isWeb);

// The display name of an object type ("Button" for otStandardButton,
// "RepSUM" for otRepExpr); "Unknow" outside 0..71.
String MethodObjectTypeName(int objectType);

}  // namespace kv
