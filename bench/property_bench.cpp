// One property set through the property service on a form of 200 objects,
// until the object's view has it: the object found by name as a command
// finds it, the key the type table gives for the colour command, the set
// (live state read, range checked, record written, view told, listener
// called). Natively headless; the view keeps the colour it is told. Target:
// a median at or under 1 ms.
#include <benchmark/benchmark.h>

#include "components/FormModel.h"
#include "components/PropertyService.h"
#include "components/TypeTable.h"

using namespace kv;

namespace {

int32_t g_shown = 0;  // what the last view told shows

// The view of the benchmark: takes the colour it is told.
class ColourView : public IObjectView {
 public:
  explicit ColourView(ObjectProps& props) : props_(props) {}
  void ApplyProperty(const ObjectProps& props, StringView name) override {
    if (name != u"Color") return ApplyProperties(props);
    g_shown = std::get<int32_t>(ReadField(FindField(props_, name)));
  }

 private:
  ObjectProps& props_;
};

class ColourViews : public IObjectViewFactory {
 public:
  std::unique_ptr<IObjectView> CreateView(TVoObject&, ObjectProps& props, TVoObject*, TFormModel*) override {
    return std::make_unique<ColourView>(props);
  }
};

struct Form200 {
  Form200() {
    SetObjectViewFactory(&views);
    model.InitForm(u"Bench", false);
    const TObjectType kinds[] = {otStandardButton, otEdit, otSimpleText, otMemo, otListBox,
                                 otCheckBox,       otPanel, otComboBox,  otDBGrid, otSpinEdit};
    for (int i = 0; i < 200; ++i) {
      auto o = NewVoObject();
      o->ObjectType = kinds[i % 10];
      o->ObjectName = u"Object" + IntToStr(i);
      o->Parent = model.PanelObject.get();
      CreateObjectControl(*o, model.PanelObject.get(), &model, nullptr, ObjectMode::Player);
      model.PanelObject->Objects.push_back(std::move(o));
    }
  }
  ~Form200() { SetObjectViewFactory(nullptr); }
  TVoObject* Find(StringView name) {
    for (auto& o : model.PanelObject->Objects)
      if (o->ObjectName == name) return o.get();
    return nullptr;
  }
  ColourViews views;
  TFormModel model;
};

void SetColourOnAFormOf200(benchmark::State& state) {
  Form200 form;
  ScopedPropertyListener listener([](TVoObject&, StringView) {});  // the designer's changed flag, later
  int32_t colour = 0;
  for (auto _ : state) {
    colour = (colour + 1) & 0xFFFFFF;
    TVoObject* object = form.Find(u"Object198");  // the last but one: a whole search
    const char16_t* key = CommandKey(object->ObjectType, ocColor, false);
    SetProperty(*object, key, colour);
    if (g_shown != colour) state.SkipWithError("the view does not show the colour");
  }
}
BENCHMARK(SetColourOnAFormOf200)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
