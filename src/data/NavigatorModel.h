// The model of a data navigator: ten buttons (first, prior, next, last,
// insert, delete, edit, post, cancel, refresh), the stored visible set, the
// hints (stored lines, one per button, else the standard ones), each
// button's enabled state from the data set's state, and the click.
#pragma once
#include <functional>

#include "data/DataLink.h"

namespace kv {

enum TNavigateBtn : uint8_t {
  nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh
};
constexpr int kNavigateButtons = 10;

class TDbNavigatorModel {
 public:
  TDbNavigatorModel(uint16_t visibleButtons, StringView hints, bool confirmDelete);

  TDataSetLink& Link() { return link_; }
  void SetDataSet(TDbDataSet* dataSet) { link_.SetDataSet(dataSet); }

  bool Visible(int button) const;
  int VisibleCount() const;
  bool Enabled(int button) const;
  String Hint(int button) const;
  // The button's operation; confirm asks before a delete (when set up to).
  bool Click(int button, const std::function<bool(StringView)>& confirm, String& error);

 private:
  TDataSetLink link_;
  uint16_t visible_;
  std::vector<String> hints_;
  bool confirmDelete_;
};

}  // namespace kv
