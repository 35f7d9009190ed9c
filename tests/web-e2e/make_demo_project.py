import json
def font(size=9, color="clBlack", style=None):
    return {"Name": "Tahoma", "Color": color, "Size": size, "Charset": 1, "Style": style or []}
def obj(name, typ, left, top, w, h, props=None, onclick=None):
    o = {"Name": name, "Type": typ, "Enable": True, "Visible": True, "Align": "alNone",
         "Left": left, "Top": top, "Width": w, "Height": h, "Properties": props or {}}
    if onclick: o["OnClick"] = {"Actions": onclick}
    return o
def act(cmd, p1=None, p2=None, p3=None, **kw):
    a = {"Command": cmd}
    if p1 is not None: a["Param1"] = p1
    if p2 is not None: a["Param2"] = p2
    if p3 is not None: a["Param3"] = p3
    for k, v in kw.items():
        if k in ("Actions1", "Actions2"): a[k] = {"Actions": v}
        else: a[k] = v
    return a
def label(name, left, top, w, h, caption, **props):
    p = {"Caption": caption, "Font": font()}
    p.update(props)
    return obj(name, "otSimpleText", left, top, w, h, p)
def button(name, left, top, caption, actions, w=110):
    return obj(name, "otStandardButton", left, top, w, 26, {"Caption": caption, "Font": font()}, actions)
def form(name, caption, color, objects):
    return {"FormName": name, "WebFormCaption": caption, "WebFormColor": color,
            "Form": {"Caption": caption, "Width": 640, "Height": 480,
                     "PagePanel": {"Name": "", "Type": "otPanel", "Align": "alClient", "Enable": True, "Visible": True,
                                   "Properties": {"Color": "clBtnFace", "BorderStyle": "bsNone", "Font": font(),
                                                  "Background": {"Caption": ""}},
                                   "Objects": objects}}}
main = form("Main", "Kestrova web demo", "clWhite", [
    label("Title", 16, 8, 600, 22, "Welcome <b>bold</b> & <script>alert(1)</script>",
          Font=font(12, "clNavy", ["fsBold"]), Transparent=True),
    label("CountLabel", 140, 44, 120, 20, "0"),
    button("Count", 16, 40, "Count", [
        act("ctAdd", "Counter", "Counter", "1"),
        act("ctIntToStr", "CounterText", "Counter"),
        act("ctCallObjectMethod", "CountLabel", "SetCaption", "CountLabel\r\nCounterText")]),
    obj("NameEdit", "otEdit", 16, 78, 200, 22, {"Text": "", "Font": font()}),
    button("Copy", 230, 76, "Copy", [
        act("ctCallObjectMethod", "NameEdit", "GetText", "NameEdit\r\nName"),
        act("ctCallObjectMethod", "Echo", "SetCaption", "Echo\r\nName")]),
    button("SetEdit", 350, 76, "Set edit", [act("ctSetObjectText", "changed by server", "NameEdit")]),
    label("Echo", 16, 108, 400, 20, ""),
    button("Hello", 16, 136, "Message", [
        act("ctMessage", "Hello <i>there</i>", "Greeting", OptionInt=36,
            Actions1=[act("ctSetObjectText", "yes branch ran", "Echo")])]),
    button("Details", 140, 136, "Details", [
        act("ctShowPage", "Details"),
        act("ctSetObjectText", "after show page", "Echo")]),
    button("Next", 264, 136, "Next page", [act("ctNextPage")]),
    button("Last", 388, 136, "Last page", [act("ctLastPage")]),
    obj("Fruit", "otListBox", 16, 172, 120, 70, {"Items": ["Apple", "Banana", "Cherry"], "ItemIndex": -1,
                                                  "Font": font()},
        [act("ctIfThenElse", "Fruit", "1", OptionInt=4,
             Actions1=[act("ctSetObjectText", "Banana chosen", "Choice")],
             Actions2=[act("ctSetObjectText", "Other chosen", "Choice")])]),
    label("Choice", 150, 172, 200, 20, ""),
    obj("Size", "otComboBox", 150, 200, 120, 22, {"Items": ["Small", "Large"], "ItemIndex": 0, "Font": font()},
        [act("ctSetObjectText", "Size changed", "SizeLabel")]),
    label("SizeLabel", 290, 202, 200, 20, ""),
    obj("Agree", "otCheckBox", 16, 252, 200, 20, {"Caption": "I agree <u>", "Font": font()},
        [act("ctIfThenElse", "Agree", OptionInt=4,
             Actions1=[act("ctSetObjectText", "checked", "AgreeLabel")],
             Actions2=[act("ctSetObjectText", "unchecked", "AgreeLabel")])]),
    label("AgreeLabel", 230, 252, 200, 20, ""),
    button("Xss", 16, 284, "Variable text", [
        act("ctAssign", "XssText", "\"<img src=x onerror=alert(1)>\""),
        act("ctCallObjectMethod", "XssLabel", "SetCaption", "XssLabel\r\nXssText")]),
    label("XssLabel", 140, 288, 300, 20, ""),
    obj("Notes", "otMemo", 16, 318, 300, 60, {"Lines": ["</textarea><script>alert(2)</script>"], "Font": font(),
                                             "ScrollBars": "ssVertical"}),
    button("Quit", 16, 390, "Quit", [act("ctExit")]),
    button("Focus", 140, 390, "Focus the edit", [act("ctCallObjectMethod", "NameEdit", "SetFocus", "NameEdit")]),
])
details = form("Details", "Details page", "clYellow", [
    label("DetailsText", 16, 16, 300, 20, "This is the details page"),
    button("Back", 16, 48, "Back", [act("ctClosePage")]),
    button("Next", 140, 48, "Next page", [act("ctNextPage")]),
    button("Previous", 264, 48, "Previous page", [act("ctPreviousPage")]),
    button("First", 388, 48, "First page", [act("ctFirstPage")]),
])
data = form("Data", "Products", "clWhite", [
    obj("Products", "otDBTable", 0, 0, 32, 32, {"DatabaseName": "Shop", "TableName": "products", "Active": True,
                                               "IndexFieldNames": "id"}),
    obj("Grid", "otDBGrid", 16, 16, 420, 120, {"DataSetName": "Products", "WebRowLimit": 3, "WebFromStart": False,
                                              "WebRowCurrentColor": "clYellow", "WebRowClick": True,
                                              "Font": font()}),
    obj("NameText", "otDBText", 16, 144, 300, 20, {"DataSetName": "Products", "DataField": "name", "Font": font()}),
    button("NextRows", 16, 172, "Next rows", [act("ctDBGridNextPage", "Grid")]),
    button("PriorRows", 140, 172, "Prior rows", [act("ctDBGridPriorPage", "Grid")]),
    button("Home", 264, 172, "Main page", [act("ctGoToPage", "Main")]),
    obj("NameEdit", "otDBEdit", 16, 210, 200, 22, {"DataSetName": "Products", "DataField": "name", "Font": font()}),
    obj("PriceEdit", "otDBEdit", 230, 210, 100, 22, {"DataSetName": "Products", "DataField": "price",
                                                   "Font": font()}),
    obj("Nav", "otDBNavigator", 16, 240, 300, 25, {"DataSetName": "Products"}),
])
project = {
    "Format": "kestrova-project", "FormatVersion": 1,
    "Project": {"AppTitle": "Kestrova Web Demo", "AppScriptType": "apstScript", "ApplicationType": "atWebStandAlone",
                "WebPort": 8890, "WebSessionTimeout": 10, "UserName": "demo", "Password": "secret",
                "LoginTitle": "Sign in to the demo", "TerminateMessage": "Good bye."},
    "Variables": [{"Name": "Counter", "Type": "vtInteger", "Int": 0},
                  {"Name": "CounterText", "Type": "vtString", "String": ""},
                  {"Name": "Name", "Type": "vtString", "String": ""},
                  {"Name": "XssText", "Type": "vtString", "String": ""}],
    "CustomMethods": [], "CustomEvents": [],
    "Connections": [{"Name": "Shop", "ConnectionString": "\\web-demo.db", "ConnectionType": "dctAccess",
                     "Timeout": 15, "LoginPrompt": False, "Connected": True}],
    "Forms": [main, details, data],
}
json.dump(project, open("examples/web-demo.json", "w"), indent=1)
