#pragma once

#include <string>

#include "desk_fixture.h"

// A fresh desk on which each `Field` starts a Notepad whose focused field holds the text, caret at
// its end.
class FieldTest : public DeskTest {
 protected:
  desk::u32 Field(const std::u16string& text, desk::FieldSpec spec = {}) {
    app = driver.Notepad();
    spec.text = text;
    return driver.AddField(app.window, spec);
  }
  desk::App app;
};
