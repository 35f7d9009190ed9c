// Every method of every family called with missing, empty, huge (1 MB),
// negative, NaN and wrong-typed arguments and with nil objects: each call
// ends normally or with one action error carrying a clear message, and no
// typed variable changes its type. "Not available in this version" is no
// pass here: the methods without an implementation are listed apart.
#include <cmath>

#include "methods/MethodCatalogue.h"
#include "methods/MethodFamilies.h"
#include "components/ObjectTypes.h"
#include "data/DataMethods.h"
#include "objmethods/ObjectMethodTestSupport.h"
#include "support/UnimplementedMethods.h"

namespace kv::test {
namespace {

// Files for this test only: reads go to the real file system, every write
// is refused, so that arguments such as "-1" create nothing anywhere.
class ReadOnlyFiles : public IFileSystem {
 public:
  explicit ReadOnlyFiles(IFileSystem* real) : real_(real) {}
  std::unique_ptr<Stream> Open(StringView path, FileOpen mode) override {
    if (mode == FileOpen::Write || mode == FileOpen::Create) return nullptr;
    return real_->Open(path, mode);
  }
  bool Exists(StringView path) override { return real_->Exists(path); }
  bool DirectoryExists(StringView path) override { return real_->DirectoryExists(path); }
  bool CreateDirectories(StringView) override { return false; }
  bool Delete(StringView) override { return false; }
  bool Copy(StringView, StringView, bool) override { return false; }
  bool ReplaceAtomically(StringView, StringView) override { return false; }
  bool ListDirectory(StringView dir, bool folders, std::vector<String>& names) override {
    return real_->ListDirectory(dir, folders, names);
  }
  char16_t PathDelimiter() override { return real_->PathDelimiter(); }

 private:
  IFileSystem* real_;
};

// A shell for this test only: starts nothing.
class InertShell : public IShell {
 public:
  String SpecialFolderPath(int) override { return {}; }
  bool BringWindowToFront(intptr_t) override { return false; }
};

std::string FamilyName(int family) {
  return ToUtf8(family >= 0 ? ObjectTypeName(static_cast<uint8_t>(family)) : MethodFamilyName(family));
}

class MethodsRobustTest : public ObjectMethodTest {
 protected:
  void SetUp() override {
    ObjectMethodTest::SetUp();
    InstallDataMethods();  // the DBQuery, DBTable and grid page methods, as the programs attach them
    files_ = std::make_unique<ReadOnlyFiles>(Platform().files);
    Platform().files = files_.get();
    Platform().shell = &shell_;
    Platform().registry = &registry_;
    Platform().dialogs = nullptr;
    const std::pair<const char16_t*, TVariableType> typed[] = {
        {u"vs", vtString}, {u"vi", vtInteger}, {u"vf", vtFloat}, {u"vb", vtBoolean},
        {u"vd", vtDateTime}, {u"vc", vtColor}, {u"vo", vtPointer}};
    for (const auto& [name, type] : typed) {
      typedVars.push_back(Var(name, type));
      types.push_back(type);
    }
    typedVars[2]->FloatValue = std::nan("");
    typedVars[4]->FloatValue = 1e300;
    Var(u"vn", vtNil);
    Str(u"vh", String(1 << 20, u'x'));
  }

  // One call; the outcome must be normal or one clear action error.
  void Expect(int family, StringView method, const String& text, ObjectRef object, bool web) {
    MethodArguments args;
    if (!args.Build(text, context, !object.IsNil() || family >= 0, object)) return;
    try {
      InvokeObjectMethod(family, method, args.Data(), args.Count(), web, context);
    } catch (const ActionError& e) {
      const String& m = e.Message();
      bool known = false;
      for (const char16_t* prefix :
           {u"Invalid ", u"The object is not ", u"Incompatible", u"List index out of bounds (", u"Failed to ",
            u"Cannot open file \"", u"Cannot create file \"", u"Unknown picture file extension",
            u"Cannot save the picture as ", u"Cannot copy the picture to the clipboard.",
            u"Cannot perform this operation on a closed dataset"})
        known = known || StartsWith(m, prefix);
      EXPECT_TRUE(known) << ToUtf8(MethodFamilyName(family)) << "." << ToUtf8(method) << ": " << ToUtf8(m);
    } catch (const std::exception& e) {
      ADD_FAILURE() << ToUtf8(method) << " threw " << e.what();
    }
    Process().ExitRequested = false;
    for (size_t i = 0; i < typedVars.size(); ++i)
      ASSERT_EQ(typedVars[i]->VarType, types[i]) << ToUtf8(method) << " changed the type of a typed variable";
  }

  std::vector<String> Variants() {
    std::vector<String> out = {u""};  // no argument lines at all
    auto all = [](StringView line) {
      String t;
      for (int i = 0; i < 9; ++i) t += (i ? u"\r\n" : u"") + String(line);
      return t;
    };
    for (StringView line : {u"", u"~", u"-1", u"-2147483648", u"2147483647", u"NaN", u"1e308", u"$FFFFFFFF",
                            u"'text'", u"true", u"nil", u"vs", u"vi", u"vf", u"vb", u"vd", u"vc", u"vo", u"vn",
                            u"vh"})
      out.push_back(all(line));
    out.push_back(u"vo\r\nvn\r\nvs\r\nvi\r\nvf\r\nvb\r\nvd\r\nvc\r\nvh");
    out.push_back(u"vn\r\nvi\r\nvs\r\n-7\r\nvb\r\nvf\r\nvc\r\nvd\r\nvo");
    out.push_back(u"'" + String(1 << 20, u'y') + u"'\r\n~\r\n~");
    return out;
  }

  std::vector<TVariable*> typedVars;
  std::vector<TVariableType> types;
  std::unique_ptr<ReadOnlyFiles> files_;
  InertShell shell_;
  class NoRegistry : public IRegistry {
   public:
    std::optional<String> ReadString(StringView, StringView) override { return std::nullopt; }
    bool WriteString(StringView, StringView, StringView) override { return false; }
    bool DeleteValue(StringView, StringView) override { return false; }
  } registry_;
  ScopedPlatform restore_;
  ScopedRecordingUi ui_;
};

TEST_F(MethodsRobustTest, EveryMethodOfEveryFamily) {
  const std::vector<String> variants = Variants();
  std::vector<int> families;
  for (int f = -1; f >= kFirstSystemFamily; --f) families.push_back(f);
  for (int t = 0; t < kObjectTypeCount; ++t) families.push_back(t);
  int calls = 0;
  for (int family : families) {
    std::vector<String> names;
    GetObjectMethodNames(family, names, false);
    GetObjectMethodNames(family, names, true);
    names.push_back(u"NoSuchMethod");
    // A live object of the family's own type, and one of another type.
    TVoObject* own = nullptr;
    if (family >= 0 && family != otTabSheet && NewObjectProps(static_cast<TObjectType>(family)))
      own = &Place(static_cast<TObjectType>(family));
    TVoObject& other = Place(family == otEdit ? otMemo : otEdit);
    for (const String& method : names) {
      // The methods without an implementation fail by name; their own test
      // lists them (UnimplementedMethods.h).
      if (kUnimplementedMethods.count(FamilyName(family) + "." + ToUtf8(method))) continue;
      for (size_t i = 0; i < variants.size(); ++i) {
        const String& v = variants[i];
        // The 1 MB texts on the desktop only; the web pass repeats the others.
        const bool huge = i + 1 == variants.size() || v.find(u"vh") != String::npos;
        for (bool web : {false, true}) {
          if (huge && web) continue;
          Expect(family, method, v, {}, web);  // ctCallMethod: element 0 from the lines
          if (family >= 0 || family == mfApp) {
            if (!huge && !web) Expect(family, method, u"Obj\r\n" + v, ControlHandle(other), web);
            if (own) Expect(family, method, u"Obj\r\n" + v, ControlHandle(*own), web);
          }
          calls += 1;
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(calls, 5000);
}

}  // namespace
}  // namespace kv::test
