// Data on web pages: the query and table methods act on the session's own
// data sets.
#include <thread>

#include <nlohmann/json.hpp>

#include "WebTestSupport.h"
#include "components/ObjectFactory.h"
#include "components/VisualContainers.h"
#include "actions/Interpreter.h"
#include "data/DataSet.h"
#include "data/DbConnection.h"

namespace kv::web::test {
namespace {

// A custom event that sets the caption of a label.
nlohmann::json Event(const char* name, const char* text, const char* label) {
  return {{"Name", name},
          {"Actions", {{{"Command", "ctSetObjectText"}, {"Param1", text}, {"Param2", label}}}}};
}

// A placed object of a page as the project's JSON writes it.
nlohmann::json Placed(const char* name, const char* type, int top, nlohmann::json props, int height = 22) {
  return nlohmann::json{{"Name", name}, {"Type", type}, {"Enable", true}, {"Visible", true},
                        {"Align", "alNone"}, {"Left", 10}, {"Top", top}, {"Width", 200},
                        {"Height", height}, {"Properties", props}};
}

// The demo's project text with one more page, the last: its third page's
// settings under a new name, holding objects.
void AddLastPage(std::string& text, const char* name, nlohmann::json objects) {
  nlohmann::json project = nlohmann::json::parse(text);
  nlohmann::json page = project["Forms"][2];
  page["FormName"] = name;
  page["WebFormCaption"] = name;
  page["Form"]["PagePanel"]["Objects"] = std::move(objects);
  project["Forms"].push_back(page);
  text = project.dump();
}

class WebDataTest : public WebProjectTest {
 protected:
  // A session on the last page (the products, or the stock records when
  // they are loaded) after the login.
  std::shared_ptr<TIWUserSession> OnProducts() {
    auto s = NewSession();
    Login(*s, "demo", "secret");
    Post(*s, "click", Tag(*s, "Last"));
    EXPECT_EQ(s->WebForm->FormIndex, static_cast<int>(ZephraProject().Forms.size()) - 1);
    return s;
  }

  // The demo with a fourth page, the last, of stock records: one control of
  // each editable data-aware kind, and a navigator.
  void LoadStockPage() {
    extraSql_ =
        "create table stock(id integer primary key, product integer, qty integer, fresh text, size text, note text);"
        "insert into stock values (1, 2, 10, 'yes', 'Small', 'first'), (2, 3, 20, 'no', 'Large', 'second');";
    LoadDemo([](std::string& text) {
      // The stock table: a calculated value = qty * 2, and its three events.
      nlohmann::json stock = {{"DatabaseName", "Shop"}, {"TableName", "stock"}, {"Active", true},
                              {"IndexFieldNames", "id"}};
      stock["CalFields"] = {{{"FieldName", "Value"}, {"FieldType", "ftFloat"}, {"FieldSize", 0},
                             {"PlusFields", {{{"Multiply", "2"}, {"FieldName", "qty"}, {"Divide", ""}}}},
                             {"MinusFields", nlohmann::json::array()}}};
      stock["CustomEvents"] = {
          {{"Name", "AfterScroll"}, {"Actions", {{{"Command", "ctAdd"}, {"Param1", "Counter"},
                                                   {"Param2", "Counter"}, {"Param3", "1"}}}}},
          Event("AfterInsert", "inserted", "Status"), Event("OnCalcFields", "calculated", "CalcStatus")};
      AddLastPage(text, "Stock", nlohmann::json::array({
          Placed("Products", "otDBTable", 0, {{"DatabaseName", "Shop"}, {"TableName", "products"}, {"Active", true},
                                              {"IndexFieldNames", "id"}}),
          Placed("Stock", "otDBTable", 0, stock),
          Placed("QtyEdit", "otDBEdit", 10, {{"DataSetName", "Stock"}, {"DataField", "qty"},
                                             {"CustomEvents", {Event("OnChange", "qty changed", "ChangeStatus")}}}),
          Placed("NoteMemo", "otDBMemo", 40, {{"DataSetName", "Stock"}, {"DataField", "note"}}),
          Placed("Fresh", "otDBCheckBox", 70, {{"DataSetName", "Stock"}, {"DataField", "fresh"},
                                               {"ValueChecked", "yes;y"}, {"ValueUnchecked", "no"}}),
          Placed("SizeBox", "otDBComboBox", 100, {{"DataSetName", "Stock"}, {"DataField", "size"},
                                                   {"Items", {"Small", "Large"}}}),
          Placed("SizeRadio", "otDBRadioGroup", 130, {{"DataSetName", "Stock"}, {"DataField", "size"},
                                                       {"Items", {"S", "L"}}, {"Values", {"Small", "Large"}}}),
          Placed("Product", "otDBLookupComboBox", 160, {{"DataSetName", "Stock"}, {"DataField", "product"},
                                                        {"ListDataSetName", "Products"}, {"KeyField", "id"},
                                                        {"ListField", "name"}}),
          Placed("LockedQty", "otDBEdit", 190, {{"DataSetName", "Stock"}, {"DataField", "qty"}, {"ReadOnly", true}}),
          Placed("Nav", "otDBNavigator", 220, nlohmann::json::object({{"DataSetName", "Stock"}})),
          Placed("StockGrid", "otDBGrid", 250, {{"DataSetName", "Stock"}, {"WebRowClick", true}}),
          Placed("Status", "otSimpleText", 280, {{"Caption", ""}}),
          Placed("CalcStatus", "otSimpleText", 300, {{"Caption", ""}}),
          Placed("ChangeStatus", "otSimpleText", 320, {{"Caption", ""}}),
      }));
    });
  }

  TDbDataSet& StockOf(TIWUserSession& s) {
    return *s.WebForm->OwnDataSetOf(*s.WebForm->GetVoObjectFromName(u"Stock"));
  }
  String StockField(TIWUserSession& s, const char16_t* name) { return StockOf(s).FieldByName(name).AsString(); }

  // The navigator's button with the values of the page.
  std::string Nav(TIWUserSession& s, int button, const WebInput& input = {}) {
    return Post(s, "nav", Tag(s, "Nav"), input, std::to_string(button));
  }
};

constexpr int kNext = 2, kInsert = 4, kPost = 7, kCancel = 8;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Replaces the click actions of the page's button with calls of methods of
// the object: each entry is a method and its argument lines after the object.
void SetMethodCalls(TIWUserSession& s, const std::string& button, const char16_t* object,
                    std::vector<std::pair<const char16_t*, const char16_t*>> calls) {
  TVoObject* b = s.WebForm->GetVoObjectFromName(FromUtf8(button));
  ASSERT_NE(b, nullptr);
  b->OnClickActions.Actions.clear();
  for (auto& [method, args] : calls) {
    auto a = std::make_unique<TVoAction>();
    a->Command = ctCallObjectMethod;
    a->Param1 = object;
    a->Param2 = method;
    a->Param3 = String(object) + (args[0] ? u"\r\n" + String(args) : String());
    b->OnClickActions.Actions.push_back(std::move(a));
  }
}

TDbDataSet& Products(TIWUserSession& s) {
  TDbDataSet* ds = s.WebForm->OwnDataSetOf(*s.WebForm->GetVoObjectFromName(u"Products"));
  EXPECT_NE(ds, nullptr);
  return *ds;
}

TEST_F(WebDataTest, TableMethodsMoveAndFilterOnlyTheSessionsOwnDataSet) {
  LoadDemo();
  auto a = OnProducts();
  auto b = OnProducts();
  SetMethodCalls(*a, "NextRows", u"Products", {{u"Next", u""}, {u"Next", u""}});
  SetMethodCalls(*b, "NextRows", u"Products", {{u"Last", u""}});
  Post(*a, "click", Tag(*a, "NextRows"));
  Post(*b, "click", Tag(*b, "NextRows"));
  EXPECT_EQ(Products(*a).RecNo(), 3);
  EXPECT_EQ(Products(*b).RecNo(), 7);
  EXPECT_TRUE(Has(a->WebForm->RenderPageBody(), ">Cherry</div>"));

  // A filter in one session: ids 5, 6 and 7 there, all seven in the other.
  SetMethodCalls(*a, "PriorRows", u"Products", {{u"SetFilter", u"\"id > 4\""}, {u"First", u""}});
  Post(*a, "click", Tag(*a, "PriorRows"));
  EXPECT_EQ(Products(*a).RecordCount(), 3);
  EXPECT_EQ(Products(*a).FieldByName(u"name").AsString(), u"Elderberry");
  EXPECT_EQ(Products(*b).RecordCount(), 7);
  EXPECT_EQ(Products(*b).RecNo(), 7);

  // Close and Open through the methods use the session's connection.
  SetMethodCalls(*b, "PriorRows", u"Products", {{u"Close", u""}});
  Post(*b, "click", Tag(*b, "PriorRows"));
  EXPECT_FALSE(Products(*b).Active());
  EXPECT_TRUE(Products(*a).Active());
  SetMethodCalls(*b, "PriorRows", u"Products", {{u"Open", u""}, {u"Next", u""}});
  Post(*b, "click", Tag(*b, "PriorRows"));
  EXPECT_TRUE(Products(*b).Active());
  EXPECT_EQ(Products(*b).RecNo(), 2);
}

// Sessions on worker threads at the same time (the ThreadSanitizer build
// checks that nothing is shared).
TEST_F(WebDataTest, ConcurrentSessionsMoveTheirOwnTables) {
  LoadDemo();
  constexpr int kSessions = 4;
  std::vector<std::shared_ptr<TIWUserSession>> sessions;
  for (int i = 0; i < kSessions; ++i) sessions.push_back(OnProducts());
  std::vector<int64_t> seen(kSessions, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kSessions; ++t) {
    threads.emplace_back([&, t] {
      TIWUserSession& s = *sessions[static_cast<size_t>(t)];
      std::lock_guard<std::mutex> busy(s.Lock);
      SetMethodCalls(s, "NextRows", u"Products", {{u"Next", u""}});
      SetMethodCalls(s, "PriorRows", u"Products", {{u"First", u""}});
      for (int round = 0; round < 20; ++round) {
        Post(s, "click", Tag(s, "PriorRows"));
        for (int i = 0; i < t; ++i) Post(s, "click", Tag(s, "NextRows"));
      }
      seen[static_cast<size_t>(t)] = Products(s).RecNo();
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kSessions; ++t) EXPECT_EQ(seen[static_cast<size_t>(t)], t + 1) << t;
}

// Values typed into the data-aware controls go into the session's data set
// and are posted by the navigator; a new session reads them back.
TEST_F(WebDataTest, EveryEditableControlWritesItsFieldAndPostStoresIt) {
  LoadStockPage();
  auto s = OnProducts();
  ASSERT_EQ(s->WebForm->FormIndex, 3);
  ASSERT_EQ(StockOf(*s).RecNo(), 1);
  WebInput in;
  in.text[Tag(*s, "QtyEdit")] = "15";
  in.text[Tag(*s, "NoteMemo")] = "line one\nline two";
  in.checked[Tag(*s, "Fresh")] = "0";
  in.selected[Tag(*s, "SizeBox")] = "1";
  in.selected[Tag(*s, "Product")] = "6";  // the seventh product: Grape
  std::string answer = Nav(*s, kPost, in);
  EXPECT_FALSE(Has(answer, "msgs")) << answer;
  EXPECT_EQ(StockOf(*s).State(), dsBrowse);

  auto t = OnProducts();
  EXPECT_EQ(StockField(*t, u"qty"), u"15");
  EXPECT_EQ(StockField(*t, u"note"), u"line one\r\nline two");
  EXPECT_EQ(StockField(*t, u"fresh"), u"no");  // the unchecked value
  EXPECT_EQ(StockField(*t, u"size"), u"Large");
  EXPECT_EQ(StockField(*t, u"product"), u"7");
  const std::string html = t->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, "value=\"15\"")) << html;
  EXPECT_TRUE(Has(html, "<option value=\"6\" selected>Grape</option>")) << html;
  EXPECT_TRUE(Has(html, "<option value=\"1\" selected>Large</option>")) << html;
  EXPECT_TRUE(Has(html, "value=\"1\" data-tag=\"" + std::to_string(Tag(*t, "SizeRadio")) + "\" data-in=\"r\" checked"))
      << html;
  // The radio group stores the value line of the chosen button.
  WebInput radio;
  radio.selected[Tag(*t, "SizeRadio")] = "0";
  Nav(*t, kPost, radio);
  EXPECT_EQ(StockField(*t, u"size"), u"Small");
  // The check box checked stores the first of the checked values.
  WebInput check;
  check.checked[Tag(*t, "Fresh")] = "1";
  Nav(*t, kPost, check);
  EXPECT_EQ(StockField(*t, u"fresh"), u"yes");
}

// What the browser sends unchanged does not put the data set in edit mode;
// a move posts what was changed; cancel drops it.
TEST_F(WebDataTest, UnchangedValuesDoNothingAMovePostsAndCancelDrops) {
  LoadStockPage();
  auto s = OnProducts();
  const int qty = Tag(*s, "QtyEdit");
  WebInput same;
  same.text[qty] = "10";
  same.text[Tag(*s, "NoteMemo")] = "first";
  same.checked[Tag(*s, "Fresh")] = "1";
  same.selected[Tag(*s, "SizeBox")] = "0";
  Post(*s, "click", Tag(*s, "Nav"), same);
  EXPECT_EQ(StockOf(*s).State(), dsBrowse);

  WebInput changed;
  changed.text[qty] = "11";
  Nav(*s, kNext, changed);  // leaving the record posts it
  EXPECT_EQ(StockOf(*s).RecNo(), 2);
  EXPECT_EQ(StockField(*OnProducts(), u"qty"), u"11");

  changed.text[qty] = "99";
  const std::string answer = Nav(*s, kCancel, changed);
  EXPECT_EQ(StockOf(*s).State(), dsBrowse);
  EXPECT_EQ(StockField(*s, u"qty"), u"20");
  // The browser's edit shows the stored value again.
  EXPECT_TRUE(Has(answer, "value=\\\"20\\\"")) << answer;
}

// Refused values: the type's message, nothing changed, the event not run.
TEST_F(WebDataTest, RefusedValuesShowTheMessageAndChangeNothing) {
  LoadStockPage();
  auto s = OnProducts();
  struct Case {
    const char* control;
    const char* typed;
    const char* message;
  } cases[] = {
      {"QtyEdit", "abc", "'abc' is not a valid integer value"},
      {"QtyEdit", "1.5", "'1.5' is not a valid integer value"},
      {"LockedQty", "12", "Field 'qty' cannot be modified"},
  };
  for (const Case& c : cases) {
    WebInput in;
    in.text[Tag(*s, c.control)] = c.typed;
    const nlohmann::json answer = nlohmann::json::parse(Nav(*s, kNext, in));
    ASSERT_TRUE(answer.contains("msgs")) << answer;
    EXPECT_EQ(answer["msgs"], nlohmann::json::array({c.message})) << c.typed;
    EXPECT_EQ(StockOf(*s).RecNo(), 1) << c.typed;  // the move did not happen
    EXPECT_EQ(StockOf(*s).State(), dsBrowse) << c.typed;
    EXPECT_EQ(StockField(*s, u"qty"), u"10") << c.typed;
    // The control shows the stored value again.
    ASSERT_TRUE(answer.contains("set")) << answer;
    EXPECT_TRUE(Has(answer["set"].dump(), "value=\\\"10\\\"")) << answer;
  }
  EXPECT_EQ(StockField(*OnProducts(), u"qty"), u"10");
}

TEST_F(WebDataTest, NavigatorInsertsAndRendersItsButtonsByState) {
  LoadStockPage();
  auto s = OnProducts();
  const std::string nav = "data-tag=\"" + std::to_string(Tag(*s, "Nav")) + "\" data-nav=\"";
  std::string html = s->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, nav + "0\" title=\"First\" disabled>")) << html;  // on the first record
  EXPECT_TRUE(Has(html, nav + "2\" title=\"Next\">")) << html;
  EXPECT_TRUE(Has(html, nav + "6\" title=\"Edit\">")) << html;
  // Typed values reach the data set with the click: post is always offered.
  EXPECT_TRUE(Has(html, nav + "7\" title=\"Post\">")) << html;
  Nav(*s, kInsert);
  EXPECT_EQ(StockOf(*s).State(), dsInsert);
  html = s->WebForm->RenderPageBody();
  EXPECT_TRUE(Has(html, nav + "6\" title=\"Edit\" disabled>")) << html;
  EXPECT_TRUE(Has(html, nav + "3\" title=\"Last\" disabled>")) << html;
  WebInput in;
  in.text[Tag(*s, "QtyEdit")] = "30";
  in.text[Tag(*s, "NoteMemo")] = "third";
  Nav(*s, kPost, in);
  EXPECT_EQ(StockOf(*s).State(), dsBrowse);
  auto t = OnProducts();
  EXPECT_EQ(StockOf(*t).RecordCount(), 3);
}

String Caption(TIWUserSession& s, const char16_t* label) {
  return PropsAs<TVoSimpleTextProps>(*s.WebForm->GetVoObjectFromName(label))->Caption;
}

// The data-set events and a control's change event run in the page with the
// session's variables; calculated values show in the grid.
TEST_F(WebDataTest, DataSetAndChangeEventsRunWithTheSession) {
  LoadStockPage();
  auto s = OnProducts();
  auto counter = [&] { return s->GetGlobalVariable(u"Counter")->IntValue; };
  EXPECT_EQ(Caption(*s, u"CalcStatus"), u"calculated");  // the first record, on opening
  const std::string grid = s->WebForm->RenderControl(Tag(*s, "StockGrid"));
  EXPECT_TRUE(Has(grid, ">Value</th>")) << grid;
  EXPECT_TRUE(Has(grid, ">20</td></tr>") && Has(grid, ">40</td></tr>")) << grid;

  const int32_t before = counter();
  Nav(*s, kNext);
  EXPECT_EQ(counter(), before + 1);
  Post(*s, "row", Tag(*s, "StockGrid"), {}, "1");
  EXPECT_EQ(counter(), before + 2);
  EXPECT_EQ(StockOf(*s).RecNo(), 1);
  // The other session's counter is its own: only its opening scrolled.
  EXPECT_EQ(OnProducts()->GetGlobalVariable(u"Counter")->IntValue, before);

  EXPECT_EQ(Caption(*s, u"Status"), u"");
  Nav(*s, kInsert);
  EXPECT_EQ(Caption(*s, u"Status"), u"inserted");
  Nav(*s, kCancel);

  // A typed value that changes the field runs the edit's change event; the
  // same value again does not.
  WebInput in;
  in.text[Tag(*s, "QtyEdit")] = "12";
  Post(*s, "change", Tag(*s, "QtyEdit"), in);
  EXPECT_EQ(Caption(*s, u"ChangeStatus"), u"qty changed");
  EXPECT_EQ(StockOf(*s).State(), dsEdit);
  Nav(*s, kPost);
  EXPECT_EQ(StockField(*s, u"Value"), u"24");
  EXPECT_TRUE(Has(s->WebForm->RenderControl(Tag(*s, "QtyEdit")), "data-onchange=\"1\""));
}

// A page change from inside a data-set event (the data set is still moving)
// shows the new page; the old page's data sets live until the answer.
TEST_F(WebDataTest, PageChangeInsideADataSetEventIsSafe) {
  LoadStockPage();
  auto s = OnProducts();
  TVoActions* scroll =
      FindActionsByName(*PropsOf(*s->WebForm->GetVoObjectFromName(u"Stock"))->CustomEvents(), u"AfterScroll");
  ASSERT_NE(scroll, nullptr);
  scroll->Actions.clear();
  auto go = std::make_unique<TVoAction>();
  go->Command = ctGoToPage;
  go->Param1 = u"Main";
  scroll->Actions.push_back(std::move(go));
  std::string answer = Nav(*s, kNext);
  EXPECT_EQ(s->WebForm->FormIndex, 0);
  EXPECT_FALSE(s->Ended());
  EXPECT_TRUE(Has(answer, "\"title\":\"Kestrova web demo\"")) << answer;
  Post(*s, "click", Tag(*s, "Count"));
  EXPECT_EQ(s->GetGlobalVariable(u"Counter")->IntValue, 2);  // the opening's scroll, then the click
}

// A connection marked connected opened once when the session began; it is
// connected again only when a data set of a page needs it, and counts as
// connected meanwhile.
TEST_F(WebDataTest, ConnectionOpensWhenAPageDataSetFirstNeedsIt) {
  LoadDemo();
  auto s = NewSession();
  Login(*s, "demo", "secret");
  ASSERT_FALSE(s->SessionError);
  ASSERT_EQ(s->DBConnections.size(), 1u);
  EXPECT_FALSE(s->DBConnections[0]->Connected());
  bool connected = false;
  EXPECT_TRUE(s->DatabaseActive(u"Shop", connected));
  EXPECT_TRUE(connected);
  Post(*s, "click", Tag(*s, "Last"));
  EXPECT_TRUE(s->DBConnections[0]->Connected());
  EXPECT_TRUE(Products(*s).Active());
  EXPECT_EQ(Products(*s).RecordCount(), 7);
}

// A data-aware image shows the picture in its field of the session's
// record: served as stored with its type, another one after a move, none
// for bytes that are no picture.
TEST_F(WebDataTest, DataImageShowsThePictureOfTheRecord) {
  // The rows' bytes, as the statement below writes them in hex.
  const std::string gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, ';'};
  const std::string png = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 0, 0, 0, 0};
  extraSql_ =
      "create table photos(id integer primary key, pic blob);"
      "insert into photos values (1, X'4749463839610100010000003B'), (2, X'89504E470D0A1A0A00000000'),"
      " (3, X'00112233');";
  LoadDemo([](std::string& text) {
    AddLastPage(text, "Photos", nlohmann::json::array({
        Placed("Photos", "otDBTable", 0, {{"DatabaseName", "Shop"}, {"TableName", "photos"}, {"Active", true},
                                          {"IndexFieldNames", "id"}}, 24),
        Placed("Photo", "otDBImage", 10, {{"DataSetName", "Photos"}, {"DataField", "pic"}}, 90),
        Placed("Nav", "otDBNavigator", 110, nlohmann::json::object({{"DataSetName", "Photos"}}), 25),
    }));
  });
  // The HTML an answer brings: a new page or the changed controls.
  auto html = [](const std::string& answer) {
    const nlohmann::json a = nlohmann::json::parse(answer);
    std::string text = a.contains("page") ? a["page"]["html"].get<std::string>() : std::string();
    if (a.contains("set"))
      for (const auto& change : a["set"]) text += change[0].get<std::string>() + change[1].get<std::string>();
    return text;
  };
  auto s = NewSession();
  Login(*s, "demo", "secret");
  const std::string shown = html(Post(*s, "click", Tag(*s, "Last")));
  const int tag = Tag(*s, "Photo");
  ASSERT_GE(tag, 0);
  const std::string address = "/pic?t=" + std::to_string(tag) + "&amp;v=";
  EXPECT_TRUE(Has(shown, address)) << shown;
  std::string mime, bytes;
  ASSERT_TRUE(s->WebForm->Picture(tag, mime, bytes));
  EXPECT_EQ(mime, "image/gif");
  EXPECT_EQ(bytes, gif);

  // The next record: the image changes (a new address) and serves the PNG.
  const std::string moved = html(Nav(*s, kNext));
  EXPECT_TRUE(Has(moved, "kv-o" + std::to_string(tag))) << moved;
  ASSERT_TRUE(s->WebForm->Picture(tag, mime, bytes));
  EXPECT_EQ(mime, "image/png");
  EXPECT_EQ(bytes, png);

  // Bytes that are no picture: the frame without a picture, nothing served.
  const std::string last = html(Nav(*s, kNext));
  EXPECT_TRUE(Has(last, "kv-o" + std::to_string(tag))) << last;
  EXPECT_FALSE(Has(last, "/pic?t=" + std::to_string(tag))) << last;
  EXPECT_FALSE(s->WebForm->Picture(tag, mime, bytes));
}

}  // namespace
}  // namespace kv::web::test
