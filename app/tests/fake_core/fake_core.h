#pragma once

// The control entries of the fake core library: what each entry answers and what it was asked.
extern "C" {
// Sets the answer of an entry; null makes the entry answer null.
__attribute__((visibility("default"))) void pelko_fake_set_answer(const char* entry, const char* answer);
// The last request the entry received ("" before the first call; "(null)" for a null argument).
__attribute__((visibility("default"))) const char* pelko_fake_last_request(const char* entry);
}
