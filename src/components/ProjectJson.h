// The JSON form of a project: every setting of the project record, and
// every form decoded down to each object's properties and action lists.
// Converting a project this system wrote to JSON and back gives the same
// bytes (ProjectToJson, then ProjectFromJson and WriteProjectFile).
#pragma once
#include "components/FormModel.h"
#include "components/ObjectJson.h"

namespace kv {

constexpr const char* kProjectJsonFormat = "kestrova-project";
constexpr int kProjectJsonVersion = 1;

Json ObjectToJson(TVoObject& object, int depth = 0);
// Fills a new object (children included) from JSON; parent is its parent
// object (nullptr for the page panel).
void ObjectFromJson(const Json& j, TVoObject& object, TVoObject* parent, TFormModel* form,
                    int depth = 0);
Json FormToJson(TFormModel& form);
void FormFromJson(const Json& j, TFormModel& form);

// The current project (its forms' blocks are read from FormInfoData or the
// project file). Throws on a block that fails to load.
Json ProjectToJson(TZephraProject& project);
// Resets the current project and fills it from JSON; each form gets its
// block in FormInfoData. Throws JsonFormatError or StreamReadError.
void ProjectFromJson(const Json& j, TZephraProject& project);

}  // namespace kv
