/*
 * Hands out the table by value under its mutex, so a reader never touches it while Replace is
 * moving new texts in.
 */
#include "Foundation/SharedStrings.h"

SharedStrings::SharedStrings(Strings strings) : table_(std::make_shared<Table>(std::move(strings))) {}

Strings SharedStrings::Current() const {
  const std::lock_guard<std::mutex> held(table_->Lock);
  return table_->Texts;
}

void SharedStrings::Replace(Strings strings) {
  const std::lock_guard<std::mutex> held(table_->Lock);
  table_->Texts = std::move(strings);
}
