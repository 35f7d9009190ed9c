// The listed methods this version has no implementation of, written out.
// The list can only shrink: a method that gets its implementation must
// leave it, and a listed method without one cannot appear unnoticed. Each
// of them fails loudly (an action error naming it), never as a silent
// success.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actions/ActionError.h"
#include "actions/Arguments.h"
#include "components/ObjectTypes.h"
#include "methods/MethodCatalogue.h"
#include "methods/MethodFamilies.h"
#include "player/CoreServices.h"
#include "support/TestSupport.h"
#include "support/UnimplementedMethods.h"

namespace kv::test {
namespace {

std::string FamilyName(int family) {
  return ToUtf8(family >= 0 ? ObjectTypeName(static_cast<uint8_t>(family)) : MethodFamilyName(family));
}

// Every listed method, desktop and web, with the implementations the
// programs install.
std::set<std::string> WithoutImplementation() {
  InstallCoreServices();
  std::set<std::string> missing;
  for (int family = kFirstSystemFamily; family < kObjectTypeCount; ++family) {
    const MethodFamilyDef* f = GetMethodFamily(family);
    if (f == nullptr) continue;
    for (const MethodDef& m : f->methods)
      if (m.handler == nullptr) missing.insert(FamilyName(family) + "." + ToUtf8(m.name));
  }
  return missing;
}

TEST(UnimplementedMethods, ExactlyTheWrittenList) {
  const std::set<std::string> missing = WithoutImplementation();
  for (const std::string& name : missing)
    EXPECT_TRUE(kUnimplementedMethods.count(name)) << name << " has no implementation and is not in the list";
  for (const std::string& name : kUnimplementedMethods)
    EXPECT_TRUE(missing.count(name)) << name << " has an implementation now: take it off the list";
}

// Each of them, called on the desktop with no arguments, is an action error
// naming it.
TEST(UnimplementedMethods, EachFailsWithItsName) {
  InstallCoreServices();
  ScopedRecordingUi ui;
  for (int family = kFirstSystemFamily; family < kObjectTypeCount; ++family) {
    const MethodFamilyDef* f = GetMethodFamily(family);
    if (f == nullptr) continue;
    for (const MethodDef& m : f->methods) {
      if (!kUnimplementedMethods.count(FamilyName(family) + "." + ToUtf8(m.name))) continue;
      const bool web = m.availability == MethodAvailability::WebOnly;
      MethodArguments args;
      ActionContext context;
      ASSERT_TRUE(args.Build(u"~", context, false, {}));
      try {
        InvokeObjectMethod(family, m.name, args.Data(), args.Count(), web, context);
        ADD_FAILURE() << FamilyName(family) << "." << ToUtf8(m.name) << " passed silently";
      } catch (const ActionError& e) {
        EXPECT_EQ(e.Message(), u"The method is not available in this version: \"" + m.name + u"\".");
      }
    }
  }
}

}  // namespace
}  // namespace kv::test
