/*
 * Implements the navigator model: which buttons show (one bit per button in the stored mask), each
 * button's hint, whether it is enabled for the linked data set, and what a click does. Click
 * checks Enabled first, so clicking a disabled button, or clicking with no data set, does nothing
 * and reports success.
 */
#include "data/NavigatorModel.h"

#include "actions/Arguments.h"

namespace kv {
namespace {

const char16_t* const kDefaultHints[kNavigateButtons] = {
    u"First record", u"Prior record", u"Next record", u"Last record", u"Insert record",
    u"Delete record", u"Edit record", u"Post edit", u"Cancel edit", u"Refresh data"};

}  // namespace

TDbNavigatorModel::TDbNavigatorModel(uint16_t visibleButtons, StringView hints, bool confirmDelete)
    : visible_(visibleButtons), hints_(SplitArgumentLines(String(hints))), confirmDelete_(confirmDelete) {}

bool TDbNavigatorModel::Visible(int button) const {
  // Bit b of the mask is button b: a mask of 5 (binary 101) shows First and Next only.
  return button >= 0 && button < kNavigateButtons && (visible_ >> button & 1) != 0;
}

int TDbNavigatorModel::VisibleCount() const {
  int n = 0;
  for (int b = 0; b < kNavigateButtons; ++b) n += Visible(b);
  return n;
}

String TDbNavigatorModel::Hint(int button) const {
  if (button < 0 || button >= kNavigateButtons) return {};
  // A missing or empty hint line falls back to the standard hint for that button.
  if (button < static_cast<int>(hints_.size()) && !hints_[button].empty()) return hints_[button];
  return kDefaultHints[button];
}

bool TDbNavigatorModel::Enabled(int button) const {
  TDbDataSet* ds = link_.DataSet();
  if (!ds || !ds->Active()) return false;
  bool editing = link_.Editing();
  bool canModify = !ds->ReadOnly;
  switch (button) {
    case nbFirst:
    case nbPrior:
      // Outside edit mode First and Prior follow Bof; while editing they follow the current index
      // instead, enabled from the second record on.
      return !editing ? !ds->Bof() : ds->CurrentIndex() > 0;
    case nbNext:
    case nbLast:
      return !ds->Eof() && !(ds->State() == dsInsert);
    case nbInsert: return canModify;
    // Delete needs a record to act on: the one being inserted, or a current record whose number is
    // above 0.
    case nbDelete: return canModify && (ds->State() == dsInsert || ds->RecNo() > 0);
    case nbEdit: return canModify && !editing;
    case nbPost:
    case nbCancel: return canModify && editing;
    case nbRefresh: return !editing;
    default: return false;
  }
}

bool TDbNavigatorModel::Click(int button, const std::function<bool(StringView)>& confirm, String& error) {
  TDbDataSet* ds = link_.DataSet();
  if (!ds || !Enabled(button)) return true;
  // Not editing counts as posted. Otherwise a failed post returns false with error set, and the
  // move or insert does not run.
  auto posted = [&] { return !link_.Editing() || link_.Post(error); };
  switch (button) {
    case nbFirst: return posted() && link_.Run([](TDbDataSet& d) { d.First(); }, error);
    case nbPrior: return posted() && link_.Run([](TDbDataSet& d) { d.Prior(); }, error);
    case nbNext: return posted() && link_.Run([](TDbDataSet& d) { d.Next(); }, error);
    case nbLast: return posted() && link_.Run([](TDbDataSet& d) { d.Last(); }, error);
    case nbInsert: return posted() && link_.Run([](TDbDataSet& d) { d.Insert(); }, error);
    case nbDelete:
      // A refused confirmation returns true with nothing deleted; a pending edit is not posted
      // first.
      if (confirmDelete_ && confirm && !confirm(u"Delete record?")) return true;
      return link_.Run([](TDbDataSet& d) { d.Delete(); }, error);
    case nbEdit: return link_.Run([](TDbDataSet& d) { d.Edit(); }, error);
    case nbPost: return link_.Post(error);
    case nbCancel: link_.Cancel(); return true;
    case nbRefresh: return link_.Run([](TDbDataSet& d) { d.Refresh(); }, error);
    default: return true;
  }
}

}  // namespace kv
