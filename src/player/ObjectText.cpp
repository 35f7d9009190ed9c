#include "player/ObjectText.h"

#include "actions/Arguments.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "components/VisualEdits.h"
#include "player/BoundText.h"
#include "player/ZephraForm.h"

namespace kv {

String ObjectDisplayText(TVoObject& object) {
  TZephraForm::ReadLive(object);
  ObjectProps* p = PropsOf(object);
  if (auto* x = dynamic_cast<TVoPanelProps*>(p)) return x->Back.Caption;
  if (auto* x = dynamic_cast<TVoTabSheetProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoGroupBoxProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoStandardButtonProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoImageButtonProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoSimpleTextProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoMemoProps*>(p)) return JoinArgumentLines(SplitArgumentLines(x->Lines));
  if (auto* x = dynamic_cast<TVoEditProps*>(p)) return x->Text;
  if (auto* x = dynamic_cast<TVoMaskEditProps*>(p)) return x->Text;
  if (auto* x = dynamic_cast<TVoSpinEditProps*>(p)) return x->Text;
  if (auto* x = dynamic_cast<TVoCheckBoxProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoRadioButtonProps*>(p)) return x->Caption;
  if (auto* x = dynamic_cast<TVoListBoxProps*>(p)) return JoinArgumentLines(SplitArgumentLines(x->Items));
  if (auto* x = dynamic_cast<TVoComboBoxProps*>(p)) return JoinArgumentLines(SplitArgumentLines(x->Items));
  TBoundState bound;
  if (BoundControlState(object, bound)) return bound.text;
  return {};
}

int ObjectCheckedState(TVoObject& object) {
  TZephraForm::ReadLive(object);
  if (auto* x = PropsAs<TVoCheckBoxProps>(object)) return x->Checked ? 1 : 0;
  if (auto* x = PropsAs<TVoRadioButtonProps>(object)) return x->Checked ? 1 : 0;
  TBoundState bound;
  if (BoundControlState(object, bound) && bound.checked) return *bound.checked;
  return -1;
}

int ObjectItemIndex(TVoObject& object) {
  TZephraForm::ReadLive(object);
  if (auto* x = PropsAs<TVoListBoxProps>(object)) return x->ItemIndex;
  if (auto* x = PropsAs<TVoComboBoxProps>(object)) return x->ItemIndex;
  TBoundState bound;
  if (BoundControlState(object, bound) && bound.itemIndex) return *bound.itemIndex;
  return -2;
}

}  // namespace kv
