// The methods of placed objects: each family's implementation checks the
// class of the object in element 0 first (a wrong class does nothing,
// except Button and Label, which raise "The object is not button object."
// and "The object is not label object."), then acts on the property record
// and tells the view. Families that act only on the desktop do nothing in
// a web page.
#pragma once

namespace kv {

// Attaches every placed family's implementation and the common methods.
void RegisterObjectMethods();

// One per file.
void RegisterCommonObjectMethods();  // SetEnabled ... GetVisible; Panel, ScrollBox
void RegisterTextObjectMethods();    // Button, Label, Edit, MaskEdit, Memo
void RegisterChoiceObjectMethods();  // check and radio buttons, lists, value controls
void RegisterOtherObjectMethods();   // Timer, Image, VariableList
void RegisterItemObjectMethods();    // TreeView, ListView, ImageList
void RegisterItemSystemMethods();    // the ListItem and TreeNode families

}  // namespace kv
