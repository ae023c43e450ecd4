/*
 * Clears the numbers and strings in bulk and clamps numbers to their limits; limited_ has to list
 * exactly the indices whose upper limit is not -1, because applyLimits visits nothing else.
 */
#include "engine/script/variable_store.h"

#include <algorithm>

namespace zorv::engine {

void VariableStore::setLimits(int32_t i, int32_t lower, int32_t upper) {
  lower_[i] = lower;
  upper_[i] = upper;
  auto at = std::lower_bound(limited_.begin(), limited_.end(), static_cast<int16_t>(i));
  bool listed = at != limited_.end() && *at == i;
  if (upper != -1 && !listed) limited_.insert(at, static_cast<int16_t>(i));
  if (upper == -1 && listed) limited_.erase(at);
}

void VariableStore::clearLimits() {
  lower_.fill(-1);
  upper_.fill(-1);
  limited_.clear();
}

void VariableStore::applyLimits() {
  for (int16_t i : limited_) {
    int32_t v = num_[i];
    // The lower limit is tested last: with limits 10..5, a 7 becomes 5 and then 10.
    if (v > upper_[i]) v = upper_[i];
    if (v < lower_[i]) v = lower_[i];
    if (v != num_[i]) setNum(i, v);
  }
}

void VariableStore::clearLocals() {
  std::fill(num_.begin(), num_.begin() + kLocalCount, 0);
  for (int32_t i = 0; i < kLocalCount; ++i) str_[i].clear();
  // The fill above bypasses setNum, so the locals have to be marked here.
  numChanges_.markAll();
  strChanges_.markAll();
  rewrittenAll();
}

void VariableStore::clearAll() {
  num_.fill(0);
  for (std::string& s : str_) s.clear();
  numChanges_.markAll();
  strChanges_.markAll();
  rewrittenAll();
}

}  // namespace zorv::engine
