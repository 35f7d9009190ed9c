/*
 * Builds one flat table pairing a path string with a pointer to each action list of a form: the
 * form's show and close lists, its custom methods and events, its main-menu items, and every
 * object's fixed events, custom events, props lists and popup-menu items. Lookup by path walks
 * this table. ProjectFormActionList loads a private copy of a project form, finds one list in it,
 * and writes the whole form back on Store. The pointers point into the loaded form and stay valid
 * only while it lives.
 */
#include "components/FormActionLists.h"

namespace kv {
namespace {

using Lists = std::vector<std::pair<String, TVoActions*>>;

void MenuLists(const String& prefix, std::vector<std::unique_ptr<TMenuItemData>>& items, Lists& out,
               int depth) {
  // Stops descending past the depth limit, so deeper items get no entry.
  if (depth > NestingGuard::kMaxDepth) return;
  for (auto& item : items) {
    // The item is keyed by its Hint.
    out.emplace_back(prefix + item->Hint + u"/click", &item->OnClickActions);
    // Sub-items get the same prefix, so a nested item's path is as flat as a top-level one.
    MenuLists(prefix, item->Items, out, depth + 1);
  }
}

void GroupLists(const String& prefix, TVoActionsGroup& group, Lists& out) {
  for (auto& list : group.ActionsGroup) out.emplace_back(prefix + list->StringParam, list.get());
}

void ObjectLists(TVoObject& object, Lists& out, int depth) {
  // Objects allow four times the menu depth before children are ignored.
  if (depth > NestingGuard::kMaxDepth * 4) return;
  for (auto& child : object.Objects) {
    TVoObject& o = *child;
    String p = u"object:" + o.ObjectName + u"/";
    out.emplace_back(p + u"click", &o.OnClickActions);
    out.emplace_back(p + u"dblclick", &o.OnDblClickActions);
    out.emplace_back(p + u"enter", &o.OnEnterActions);
    out.emplace_back(p + u"leave", &o.OnLeaveActions);
    out.emplace_back(p + u"mousedown", &o.OnMouseDownActions);
    out.emplace_back(p + u"mouseup", &o.OnMouseUpActions);
    // Objects without props contribute only the six fixed event lists.
    if (ObjectProps* props = PropsOf(o)) {
      if (TVoActionsGroup* events = props->CustomEvents()) GroupLists(p + u"event:", *events, out);
      Lists inner;
      props->NamedActionLists(inner);
      for (auto& [name, list] : inner) out.emplace_back(p + name, list);
    }
    if (o.PopupMenu) MenuLists(p + u"popup:", o.PopupMenu->Items, out, 0);
    // Children's paths also begin with "object:NAME/", not under their parent's path, so objects
    // of any depth share one namespace.
    ObjectLists(o, out, depth + 1);
  }
}

}  // namespace

std::vector<std::pair<String, TVoActions*>> FormActionLists(TFormModel& form) {
  Lists out;
  out.emplace_back(u"show", &form.OnShowActions);
  out.emplace_back(u"close", &form.OnCloseActions);
  GroupLists(u"method:", form.CustomMethods, out);
  GroupLists(u"event:", form.CustomEvents, out);
  MenuLists(u"menu:", form.MainMenu, out, 0);
  ObjectLists(*form.PanelObject, out, 0);
  return out;
}

TVoActions* FindFormActionList(TFormModel& form, StringView path) {
  // The table is rebuilt on every call; with two equal names (ignoring case) the earlier entry
  // wins.
  for (auto& [name, list] : FormActionLists(form))
    if (SameText(name, path)) return list;
  return nullptr;
}

bool ProjectFormActionList::Open(StringView fullPath, String& error) {
  if (!StartsWithText(fullPath, u"form:")) {
    error = u"A path starts with \"form:\" and the form's name.";
    return false;
  }
  // Skips the five characters of "form:".
  StringView rest = fullPath.substr(5);
  size_t slash = rest.find(u'/');
  String formName(rest.substr(0, slash));
  // A path with no '/' gives an empty list path, which names no list unless some entry's name is
  // empty.
  String listPath = slash == StringView::npos ? String() : String(rest.substr(slash + 1));
  TZephraProject& project = ZephraProject();
  FormIndex = FindFormIndexNoCase(formName);
  if (FormIndex < 0) {
    error = u"No form named \"" + formName + u"\".";
    return false;
  }
  // A new copy is loaded in designer mode; a failed load keeps FormIndex set but leaves List null.
  Form = std::make_unique<TFormModel>();
  Form->Mode = ObjectMode::Designer;
  if (!Form->LoadFromFormData(*project.Forms[FormIndex], false)) {
    error = u"The form \"" + formName + u"\" could not be read.";
    return false;
  }
  List = FindFormActionList(*Form, listPath);
  if (!List) {
    error = u"No action list \"" + listPath + u"\" in form \"" + formName + u"\".";
    return false;
  }
  return true;
}

bool ProjectFormActionList::Store() {
  TZephraProject& project = ZephraProject();
  // The index is checked again, against the current number of project forms, before the write.
  if (!Form || FormIndex < 0 || FormIndex >= static_cast<int>(project.Forms.size())) return false;
  if (!Form->SaveToFormData(*project.Forms[FormIndex])) return false;
  // The project is marked modified only after the form was saved.
  project.Modified = true;
  return true;
}

}  // namespace kv
