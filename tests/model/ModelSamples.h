// Sample projects for the model tests, the fuzz target and the benchmark:
// every record kind with values other than the defaults. The form blocks
// are made of the shared records (form variables, methods, menus, status
// panels, an object tree framed as object records with empty property
// streams); the project stream never looks inside them.
#pragma once
#include <cstdint>
#include <vector>

#include "model/Project.h"

namespace kv::test {

// A 16 x 16, 32-bit icon file with one image.
std::vector<uint8_t> SampleIconFile();
// A form block-like byte sequence for form number index.
std::vector<uint8_t> SampleFormBlock(int index, int objects = 6);
// Resets the current project and fills it with every record kind; forms
// have their block in FormInfoData.
void FillRichProject(int forms = 3, int objectsPerForm = 6);
// One action list with locals, nested lists, a picture and a font.
void FillSampleActions(TVoActions& list, int depth = 2);
std::unique_ptr<TVariable> SampleVariable(StringView name, TVariableType type, int depth = 1);

}  // namespace kv::test
