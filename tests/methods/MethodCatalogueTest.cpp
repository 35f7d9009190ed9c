/*
 * Checks the catalogue of script methods: family names and lookup, the category order for desktop
 * and web projects, the per-family method counts, the name lists, the descriptor rows each method
 * yields, and how those rows parse. Names and Rows wrap the out-parameter calls
 * GetObjectMethodNames and GetObjectMethodArguments, so each case compares one returned vector.
 * Later suites cover the fixed rows of variable commands and the values offered in an argument's
 * pick list from local, form and application variables. A sweep checks every row of every family.
 * Fake shell and file system objects are installed through Platform() to check the special folder
 * row, and ScopedPlatform puts the real ones back.
 */
#include "methods/MethodCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "methods/ArgumentDescriptor.h"
#include "methods/ArgumentOffers.h"
#include "methods/MethodFamilies.h"
#include "methods/VariableCommandRows.h"
#include "model/Global.h"
#include "model/Project.h"

namespace kv {
namespace {

// The vector starts empty, so the result is only what the catalogue reports for this family and
// project kind.
std::vector<String> Names(int family, bool isWeb) {
  std::vector<String> names;
  GetObjectMethodNames(family, names, isWeb);
  return names;
}

// script defaults to true, which makes enumeration values come back as double-quoted literals
// rather than bare words.
std::vector<String> Rows(int family, StringView method, bool isWeb = false, bool script = true) {
  std::vector<String> rows;
  GetObjectMethodArguments(rows, family, method, isWeb, script);
  return rows;
}

// System families use negative ids, from -1 (App) down to -17 (Registry). Ids past either end name
// nothing, and so do object types such as otTreeView and otLabel that have no family name of their
// own.
TEST(MethodFamilies, NamesAndSearch) {
  EXPECT_EQ(MethodFamilyName(-1), u"App");
  EXPECT_EQ(MethodFamilyName(-17), u"Registry");
  EXPECT_EQ(MethodFamilyName(otStandardButton), u"Button");
  EXPECT_EQ(MethodFamilyName(otSimpleText), u"Label");
  EXPECT_EQ(MethodFamilyName(otVariableList), u"VariableList");
  EXPECT_EQ(MethodFamilyName(otTreeView), u"");  // reached through placed objects only
  EXPECT_EQ(MethodFamilyName(otLabel), u"");
  EXPECT_EQ(MethodFamilyName(-18), u"");
  EXPECT_EQ(MethodFamilyName(72), u"");

  // With exact false the name is matched ignoring case: "string" gives -8 and "STRINGS" gives -12.
  // With exact true "string" finds nothing and only "String" gives -8. otSimpleText's family is
  // found as "Label", while "TreeView" and the empty name give kNoMethodFamily.
  struct Case {
    const char16_t* name;
    bool exact;
    int family;
  } cases[] = {
      {u"string", false, -8}, {u"Edit", false, 42},       {u"TreeView", false, kNoMethodFamily},
      {u"STRINGS", false, -12}, {u"string", true, kNoMethodFamily}, {u"String", true, -8},
      {u"Label", false, 9},   {u"FadeLabel", false, kNoMethodFamily}, {u"", false, kNoMethodFamily}};
  for (const auto& c : cases)
    EXPECT_EQ(FindMethodFamily(c.name, c.exact), c.family) << ToUtf8(c.name);
}

// Web projects get six categories, each also in the desktop list and in the same relative order.
TEST(MethodFamilies, CategoriesInOrder) {
  std::vector<String> desktop, web;
  for (int f : MethodCategories(false)) desktop.push_back(MethodFamilyName(f));
  for (int f : MethodCategories(true)) web.push_back(MethodFamilyName(f));
  EXPECT_EQ(desktop, (std::vector<String>{u"App", u"Form", u"Dialogs", u"FileAndDir", u"String", u"Color",
                                          u"DateTime", u"Random", u"Shell", u"ListItem", u"TreeNode",
                                          u"System", u"Registry", u"VariableList"}));
  EXPECT_EQ(web, (std::vector<String>{u"App", u"Dialogs", u"String", u"Color", u"DateTime", u"Random"}));
}

// Own methods (common methods excluded), desktop and web ones together.
int OwnMethodCount(int family) { return static_cast<int>(GetMethodFamily(family)->methods.size()); }

// All 17 system families have methods of their own, 102 in all. 53 object types have their own
// methods, 282 in all. Only 52 object types take the common methods. Among system families, only
// MenuItem takes them.
TEST(MethodCatalogue, FamilyCounts) {
  int systemMethods = 0, systemFamilies = 0;
  for (int f = -1; f >= -17; --f) {
    int n = OwnMethodCount(f);
    systemMethods += n;
    if (n > 0) ++systemFamilies;
  }
  EXPECT_EQ(systemMethods, 102);
  EXPECT_EQ(systemFamilies, 17);

  int objectMethods = 0, objectFamilies = 0, commonFamilies = 0;
  for (int t = 0; t < kObjectTypeCount; ++t) {
    int n = OwnMethodCount(t);
    objectMethods += n;
    if (n > 0) ++objectFamilies;
    if (HasCommonMethods(t)) ++commonFamilies;
  }
  EXPECT_EQ(objectMethods, 282);
  EXPECT_EQ(objectFamilies, 53);
  EXPECT_EQ(commonFamilies, 52);
  for (int f = -1; f >= -17; --f)
    EXPECT_EQ(HasCommonMethods(f), f == mfMenuItem) << f;
  // These object types have no common methods.
  for (int t : {2, 13, 14, 29, 35, 41, 57, 58, 67, 71}) EXPECT_FALSE(HasCommonMethods(t)) << t;
}

// Common methods are appended after a family's own list, always in the order SetEnabled,
// GetEnabled, SetVisible, GetVisible. Web lists drop desktop-only methods such as Click and
// SetFocus. Some families also have web-only methods, as DBGrid does with NextPage and PriorPage.
// Families with no list of their own, such as TabNotebook and Timer, yield just the four common
// methods.
TEST(MethodCatalogue, ListsFollowTheProjectKind) {
  const std::vector<String> common = {u"SetEnabled", u"GetEnabled", u"SetVisible", u"GetVisible"};
  auto with = [&](std::vector<String> own) {
    own.insert(own.end(), common.begin(), common.end());
    return own;
  };
  EXPECT_EQ(Names(otStandardButton, true), with({u"SetCaption", u"GetCaption"}));
  EXPECT_EQ(Names(otStandardButton, false), with({u"SetCaption", u"GetCaption", u"Click", u"SetFocus"}));
  EXPECT_TRUE(Names(otVariableList, true).empty());
  EXPECT_EQ(Names(otDBGrid, false), with({u"SetFocus"}));
  EXPECT_EQ(Names(otDBGrid, true), with({u"NextPage", u"PriorPage"}));
  EXPECT_EQ(Names(otTabNotebook, false), common);  // no list of its own
  EXPECT_TRUE(Names(otTimer, false).size() == 4 && Names(otTimer, false)[0] == u"SetEnabled");
  EXPECT_EQ(Names(mfMenuItem, true), with({u"SetChecked", u"GetChecked", u"Click"}));
  EXPECT_EQ(Names(mfApp, true), (std::vector<String>{u"ShowModal", u"ShowForm", u"Exit"}));
  EXPECT_EQ(Names(mfDialogs, true), (std::vector<String>{u"MessageDialog"}));
  EXPECT_EQ(Names(mfForm, true), (std::vector<String>{u"Close", u"SetCaption", u"GetCaption", u"GoToForm"}));
  EXPECT_TRUE(Names(mfRegistry, true).empty());
  // DBTable: SetFilter in place of SetSQL and ExecuteSQL.
  auto table = Names(otDBTable, false), query = Names(otDBQuery, false);
  EXPECT_EQ(query.back(), u"ExecuteSQL");
  EXPECT_EQ(table.back(), u"SetFilter");
  EXPECT_EQ(table.size() + 1, query.size());
  // ComboBox: SetText on the desktop, then the ListBox list.
  auto combo = Names(otComboBox, false), list = Names(otListBox, false);
  EXPECT_EQ(combo[0], u"SetText");
  EXPECT_TRUE(std::equal(list.begin(), list.end(), combo.begin() + 1));
  EXPECT_EQ(Names(otComboBox, true), Names(otListBox, true));
}

// A row reads letters, a colon, options between tildes (i followed by an icon number, e followed
// by enumeration values, d for disabled), then "~~" and the title. Object families lead with a
// "vor" row for the object; an unknown method name yields only that row. Web rows can be shorter:
// ShowForm loses Instance and SetBounds loses Width and Height. "close" does not match Close
// because names are matched with case.
TEST(MethodCatalogue, RowsWithObjectRowConditionsAndCommonRows) {
  struct Case {
    int family;
    const char16_t* method;
    bool web;
    std::vector<String> rows;
  } cases[] = {
      {otMemo, u"GetLine", false, {u"vor:~i20~~Memo", u"vsor:~~LineText", u"ior:~~LineIndex"}},
      {otMemo, u"NoSuchMethod", false, {u"vor:~i20~~Memo"}},
      {otMemo, u"SetEnabled", false, {u"vor:~i20~~Memo", u"bor:~~Enabled"}},
      {otMemo, u"GetVisible", false, {u"vor:~i20~~Memo", u"vbor:~~Visible"}},
      {otGroupBox, u"SetVisible", false, {u"vor:~~GroupBox", u"bor:~~Visible"}},
      {otRepExpr, u"Anything", false, {u"vor:~~RepSUM"}},
      {otTimer, u"GetEnabled", false, {u"vor:~i80~~Timer", u"vbor:~~Enabled"}},
      {mfMenuItem, u"GetEnabled", false, {u"vor:~i7~~MenuItem", u"vbor:~~Enabled"}},
      {mfApp, u"ShowForm", false, {u"sor:~~FormName", u"o:~~Instance"}},
      {mfApp, u"ShowForm", true, {u"sor:~~FormName"}},
      {mfApp, u"Exit", false, {}},
      {mfDialogs, u"MessageDialog", true, {u"sor:~~Text"}},
      {mfDialogs, u"MessageDialog", false, {u"sor:~~Text", u"so:~~Caption", u"io:~~Flags", u"vio:~~Result"}},
      {otImage, u"SetBounds", true, {u"vor:~i17~~Image", u"io:~~Left", u"io:~~Top"}},
      {otImage, u"SetBounds", false, {u"vor:~i17~~Image", u"io:~~Left", u"io:~~Top", u"io:~~Width", u"io:~~Height"}},
      {mfFont, u"Assign", false, {u"vor:~i70~~Font", u"vo:~~Source Font"}},
      {mfString, u"Part", false, {u"vsor:~~Arg1(String)", u"ior:~~Arg2(IndexInteger)", u"ior:~~Arg3(CountInteger)"}},
      {mfTreeNode, u"GetChildNode", false, {u"vor:~~TreeNode", u"vor:~~ResultChildNode", u"ior:~~ChildIndex"}},
      {mfForm, u"close", false, {u"vor:~i2~~Form"}},  // names match exactly
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(c.family, c.method, c.web), c.rows) << c.family << " " << ToUtf8(c.method);
}

// With script false the enumeration values stand bare; with script true each is wrapped in double
// quotes, and the parsed enumValues keep those quotes.
TEST(MethodCatalogue, EnumerationRowsAreQuotedInScriptMode) {
  EXPECT_EQ(Rows(mfShell, u"ShellExecute", false, false)[0], u"sor:~eopen,print,explore~~Operation(String)");
  EXPECT_EQ(Rows(mfShell, u"ShellExecute", false, true)[0],
            u"sor:~e\"open\",\"print\",\"explore\"~~Operation(String)");
  auto d = ParseArgumentDescriptor(Rows(mfShell, u"ShellExecute", false, true)[0]);
  EXPECT_EQ(d.enumValues, (std::vector<String>{u"\"open\"", u"\"print\"", u"\"explore\""}));
  // Without special folders on this machine the Id row has no enumeration.
  auto rows = Rows(mfFileAndDir, u"GetSpecialFolder", false, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(StartsWith(rows[0], u"sor:"));
  EXPECT_TRUE(rows[0].ends_with(u"~~Id(String)"));
  EXPECT_EQ(rows[1], u"vsor:~~ResultFolderPath(String)");
}

// FindMethodNoCase ignores case but honours the project kind: a button's Click is not found on the
// web, while the common SetVisible is. A VariableList has no SetVisible. FindMethod matches with
// case, so "click" finds nothing.
TEST(MethodCatalogue, LookupWithoutCaseRespectsAvailability) {
  const MethodDef* m = FindMethodNoCase(mfString, u"part", false);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, u"Part");
  EXPECT_EQ(FindMethodNoCase(otStandardButton, u"click", true), nullptr);
  EXPECT_NE(FindMethodNoCase(otStandardButton, u"click", false), nullptr);
  EXPECT_NE(FindMethodNoCase(otStandardButton, u"setvisible", true), nullptr);
  EXPECT_EQ(FindMethodNoCase(otVariableList, u"SetVisible", false), nullptr);
  EXPECT_EQ(FindMethod(otStandardButton, u"click"), nullptr);
}

// A handler attaches only to an exact method name in a family that lists it. The same name in
// another family, such as MaskEdit's SetText, keeps a null handler. A wrongly cased name or an
// out-of-range family gives false.
TEST(MethodCatalogue, HandlersAttachOnlyToListedMethods) {
  auto handler = +[](MethodCall&) {};
  EXPECT_TRUE(AttachMethodHandler(otEdit, u"SetText", handler));
  EXPECT_EQ(FindMethod(otEdit, u"SetText")->handler, handler);
  EXPECT_EQ(FindMethod(otMaskEdit, u"SetText")->handler, nullptr);
  EXPECT_FALSE(AttachMethodHandler(otEdit, u"settext", handler));
  EXPECT_FALSE(AttachMethodHandler(otTreeView + 100, u"SetText", handler));
  // The catalogue is shared by later tests, so the handler is removed again.
  AttachMethodHandler(otEdit, u"SetText", nullptr);
}

// With no "~i" option the icon is -1. Enumeration values are trimmed and empty ones dropped, so "
// a, ,b ," gives a and b. The title is everything after "~~", even with an unclosed parenthesis.
// Text without a colon is all letters with an empty title, and a leading colon gives empty
// letters.
TEST(ArgumentDescriptor, Parsing) {
  struct Case {
    const char16_t* text;
    const char16_t* letters;
    const char16_t* title;
    bool disabled;
    int icon;
    std::vector<String> values;
  } cases[] = {
      {u"sor:~eopen,print,explore~~Operation(String)", u"sor", u"Operation(String)", false, -1,
       {u"open", u"print", u"explore"}},
      {u":~i6~d~~OnClick", u"", u"OnClick", true, 6, {}},
      {u"vor:~i102~~VariableList", u"vor", u"VariableList", false, 102, {}},
      {u"s:~e a, ,b ,~~T", u"s", u"T", false, -1, {u"a", u"b"}},
      {u"ior:~~Arg2(Count, integer variable", u"ior", u"Arg2(Count, integer variable", false, -1, {}},
      {u"vbr", u"vbr", u"", false, -1, {}},
  };
  for (const auto& c : cases) {
    auto d = ParseArgumentDescriptor(c.text);
    EXPECT_EQ(d.letters, c.letters) << ToUtf8(c.text);
    EXPECT_EQ(d.title, c.title) << ToUtf8(c.text);
    EXPECT_EQ(d.disabled, c.disabled) << ToUtf8(c.text);
    EXPECT_EQ(d.icon, c.icon) << ToUtf8(c.text);
    EXPECT_EQ(d.enumValues, c.values) << ToUtf8(c.text);
  }
  // v makes the row variable-only and r makes it required. The type letters admit pointers and
  // colours here but never arrays or Nil. ReadOnlyInDialog holds for a boolean row and for a
  // disabled row, but not for a plain string row.
  auto d = ParseArgumentDescriptor(u"vsifcdbor:~~Value");
  EXPECT_TRUE(d.VariableOnly() && d.Required());
  EXPECT_TRUE(d.AcceptsType(vtPointer) && d.AcceptsType(vtColor));
  EXPECT_FALSE(d.AcceptsType(vtArray) || d.AcceptsType(vtNil));
  EXPECT_FALSE(ParseArgumentDescriptor(u"sor:~~Text").ReadOnlyInDialog());
  EXPECT_TRUE(ParseArgumentDescriptor(u"bo:~~Bold").ReadOnlyInDialog());
  EXPECT_TRUE(ParseArgumentDescriptor(u"io:~d~~X").ReadOnlyInDialog());
}

// Each variable command has a fixed list of rows. ctLoop has none, since it is not a variable
// command.
TEST(VariableCommandRows, FixedDescriptors) {
  EXPECT_EQ(VariableCommandRows(ctAssign), (std::vector<String>{u"visfbdcor:~~Arg1(Result)", u"vr:~~Arg2"}));
  EXPECT_EQ(VariableCommandRows(ctDiv)[1], u"ifr:~~Arg2");
  EXPECT_EQ(VariableCommandRows(ctStrToDateTime)[2], u"vb:~~Arg3(Success, boolean variable)");
  EXPECT_EQ(VariableCommandRows(ctGreaterOrEqu)[1], u"vifdr:~~Arg2(Integer, float, datetime variable)");
  EXPECT_EQ(VariableCommandRows(ctArrayGetElement).size(), 3u);
  EXPECT_TRUE(VariableCommandRows(ctLoop).empty());
  // Every command from ctAssign through ctArrayGetElement has two or three rows, and the first row
  // is always required.
  for (int c = ctAssign; c <= ctArrayGetElement; ++c) {
    auto rows = VariableCommandRows(static_cast<TCommandType>(c));
    EXPECT_TRUE(rows.size() == 2 || rows.size() == 3) << c;
    EXPECT_TRUE(ParseArgumentDescriptor(rows[0]).Required()) << c;
  }
}

}  // namespace
}  // namespace kv


namespace kv {
namespace {

// Builds a named, typed variable with its other fields left at their defaults.
std::unique_ptr<TVariable> V(const char16_t* name, TVariableType type) {
  auto v = std::make_unique<TVariable>();
  v->VarName = name;
  v->VarType = type;
  return v;
}

TEST(ArgumentOffers, PickListInOrder) {
  TVariable locals;
  locals.ArrayValue.push_back(V(u"s", vtString));
  locals.ArrayValue.push_back(V(u"o", vtPointer));
  locals.ArrayValue.push_back(V(u"b", vtBoolean));
  std::vector<std::unique_ptr<TVariable>> form, app;
  form.push_back(V(u"fs", vtString));
  app.push_back(V(u"as", vtString));
  app.push_back(V(u"ao", vtPointer));
  // The scope holds locals, form variables and application variables, searched in that order, with
  // script naming on.
  ArgumentOfferScope scope{&locals, &form, &app, true};
  using L = std::vector<String>;
  // An optional row offers "~" (omit) first. A boolean row then offers True and False. Then come
  // the variables whose type fits, locals first. A required variable-only row offers no "~".
  // Enumeration values come before the variables.
  EXPECT_EQ(OfferedArgumentValues(u"so:~~Filter", 1, ctCallMethod, scope), (L{u"~", u"s", u"fs", u"as"}));
  EXPECT_EQ(OfferedArgumentValues(u"bo:~~Bold", 1, ctCallMethod, scope), (L{u"~", u"True", u"False", u"b"}));
  EXPECT_EQ(OfferedArgumentValues(u"vbor:~~X", 1, ctCallMethod, scope), (L{u"b"}));
  EXPECT_EQ(OfferedArgumentValues(u"vo:~~Node", 1, ctCallMethod, scope), (L{u"~", u"o", u"ao"}));
  EXPECT_EQ(OfferedArgumentValues(u"sor:~eopen,print~~Op", 0, ctCallMethod, scope),
            (L{u"open", u"print", u"s", u"fs", u"as"}));
  // A disabled row offers nothing, and neither does the object row of an object method call.
  EXPECT_TRUE(OfferedArgumentValues(u"io:~d~~X", 1, ctCallMethod, scope).empty());
  EXPECT_TRUE(OfferedArgumentValues(u"vor:~i20~~Memo", 0, ctCallObjectMethod, scope).empty());
  // In an assignment an object row offers Nil, then the pointer variables.
  EXPECT_EQ(OfferedArgumentValues(u"vor:~~Arg2", 1, ctAssign, scope), (L{u"Nil", u"o", u"ao"}));
  // Without script naming the offered names carry a prefix: "~" for the local and "~~" for the
  // application variable. With formVariables null, no form variables appear.
  scope.scriptMode = false;
  scope.formVariables = nullptr;
  EXPECT_EQ(OfferedArgumentValues(u"sor:~~T", 1, ctCallMethod, scope), (L{u"~s", u"~~as"}));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// Every row of the table is a well-formed descriptor: letters from the
// notation only, a title, and an object row named after its family.
TEST(MethodCatalogue, EveryRowIsWellFormed) {
  // Walks every system family and object type, for both project kinds, calling each listed method
  // with script naming.
  int rowsSeen = 0;
  for (int family = -17; family < kObjectTypeCount; ++family) {
    for (bool web : {false, true}) {
      std::vector<String> names;
      GetObjectMethodNames(family, names, web);
      for (const auto& method : names) {
        std::vector<String> rows;
        GetObjectMethodArguments(rows, family, method, web, true);
        for (size_t r = 0; r < rows.size(); ++r) {
          ++rowsSeen;
          ASSERT_NE(rows[r].find(u"~~"), String::npos) << ToUtf8(rows[r]);
          auto d = ParseArgumentDescriptor(rows[r]);
          // Letters may come only from the notation's letter set; any other letter fails here.
          EXPECT_EQ(d.letters.find_first_not_of(u"vsifcdboar"), String::npos) << ToUtf8(rows[r]);
          EXPECT_FALSE(d.title.empty()) << ToUtf8(rows[r]);
          EXPECT_FALSE(d.disabled) << ToUtf8(rows[r]);
        }
        const MethodFamilyDef* f = GetMethodFamily(family);
        // Where a family has an object row, it comes first and is "vor". Its title is checked
        // against the family name only when the family has a name, since unnamed families such as
        // RepExpr use other titles.
        if (!f->objectRow.empty()) {
          ASSERT_FALSE(rows.empty());
          auto object = ParseArgumentDescriptor(rows[0]);
          EXPECT_EQ(object.letters, u"vor");
          if (!MethodFamilyName(family).empty()) {
            EXPECT_EQ(object.title, MethodFamilyName(family)) << family;
          }
        }
      }
    }
  }
  // A floor on the number of rows seen, so the sweep cannot pass by finding nothing.
  EXPECT_GT(rowsSeen, 900);
}

}  // namespace
}  // namespace kv


namespace kv {
namespace {

// Fakes for this test only: a shell that knows two folders and a file
// system in which only one of them exists.
struct TwoFolderShell : IShell {
  // Any other csidl gives an empty path.
  String SpecialFolderPath(int csidl) override {
    if (csidl == SpecialFolderCsidl(sfPersonal)) return u"C:\\Docs";
    if (csidl == SpecialFolderCsidl(sfWindows)) return u"C:\\Windows";
    return String();
  }
  bool BringWindowToFront(intptr_t) override { return false; }
};
// Only C:\Docs exists as a directory; every other query or change fails.
struct OneFolderFiles : IFileSystem {
  std::unique_ptr<Stream> Open(StringView, FileOpen) override { return nullptr; }
  bool Exists(StringView) override { return false; }
  bool DirectoryExists(StringView path) override { return path == u"C:\\Docs"; }
  bool CreateDirectories(StringView) override { return false; }
  bool Delete(StringView) override { return false; }
  bool Copy(StringView, StringView, bool) override { return false; }
  bool ReplaceAtomically(StringView, StringView) override { return false; }
};

// OfferedSpecialFolderNames keeps only the folders whose path exists, so Windows is left out. With
// no file system installed, the Id row carries no enumeration.
TEST(MethodCatalogue, SpecialFolderRowOffersExistingFolders) {
  ScopedPlatform restore;
  TwoFolderShell shell;
  OneFolderFiles files;
  Platform().shell = &shell;
  Platform().files = &files;
  EXPECT_EQ(OfferedSpecialFolderNames(), std::vector<String>{u"Personal"});
  EXPECT_EQ(Rows(mfFileAndDir, u"GetSpecialFolder", false, true)[0], u"sor:~e\"Personal\"~~Id(String)");
  EXPECT_EQ(Rows(mfFileAndDir, u"GetSpecialFolder", false, false)[0], u"sor:~ePersonal~~Id(String)");
  Platform().files = nullptr;
  EXPECT_EQ(Rows(mfFileAndDir, u"GetSpecialFolder", false, true)[0], u"sor:~~Id(String)");
}

}  // namespace
}  // namespace kv
