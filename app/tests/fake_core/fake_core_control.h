#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>
#include <string>

// Tells the fake core library beside the test program what to answer, and reads what it was asked.
void SetFakeAnswer(const char* entry, std::optional<std::string> answer);
std::string FakeLastRequest(const char* entry);

// The message of the core refusal that `call` raises, or "(no refusal)".
QString RefusalOf(const std::function<void()>& call);
