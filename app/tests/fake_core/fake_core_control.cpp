/*
 * Drives the fake core from a test: finds its control entries by name in the loaded library,
 * passes answers in, reads requests back, and turns a raised refusal into text that can be
 * compared. The handle is opened on first use and shared by later calls.
 */
#include "fake_core/fake_core_control.h"

#include <dlfcn.h>

#include <stdexcept>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/ProgramFolder.h"

namespace {

// The same library the bridge binds: opening it again gives the loaded one.
void* FakeCore() {
  // If the open throws, the static stays unset and the next call tries again.
  static void* handle = [] {
    const std::string path = (ProgramFolder() + QStringLiteral("/libpelko_core.so")).toStdString();
    void* opened = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) throw std::runtime_error(dlerror());
    return opened;
  }();
  return handle;
}

template <class Signature>
Signature Control(const char* name) {
  return reinterpret_cast<Signature>(dlsym(FakeCore(), name));
}

}  // namespace

void SetFakeAnswer(const char* entry, std::optional<std::string> answer) {
  // No value becomes a null pointer; an empty string still goes in as a non-null one.
  Control<void (*)(const char*, const char*)>("pelko_fake_set_answer")(entry, answer ? answer->c_str() : nullptr);
}

std::string FakeLastRequest(const char* entry) {
  return Control<const char* (*)(const char*)>("pelko_fake_last_request")(entry);
}

QString RefusalOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CoreRefusedException& refusal) {
    return refusal.Message();
  }
  return QStringLiteral("(no refusal)");
}
