#include "Foundation/Stores/HistoryFontStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "Foundation/AppFolders.h"
#include "Foundation/CoreBridge/HistoryWindow.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/Stores/StoreFile.h"

namespace {

constexpr double DefaultSize = 14;

}  // namespace

HistoryFontStore::HistoryFontStore() : HistoryFontStore(AppFolders::InRoot(QStringLiteral("history-font.json"))) {}

HistoryFontStore::HistoryFontStore(QString path) : path_(std::move(path)) {}

double HistoryFontStore::Clamped(double size) {
  try {
    const CoreBridge::LayoutLimits limits = CoreBridge::Layout();
    return std::clamp(size, limits.FontMinimum, std::max(limits.FontMinimum, limits.FontMaximum));
  } catch (const CoreRefusedException&) {
    return size;
  }
}

double HistoryFontStore::LimitOr(double fallback, bool maximum) {
  try {
    const CoreBridge::LayoutLimits limits = CoreBridge::Layout();
    return maximum ? limits.FontMaximum : limits.FontMinimum;
  } catch (const CoreRefusedException&) {
    return fallback;
  }
}

double HistoryFontStore::Load() const {
  double size = DefaultSize;
  try {
    if (StoreFile::Exists(path_)) size = StoreFile::Read<double>(StoreFile::ReadObject(path_), "size").value_or(DefaultSize);
  } catch (const StoreException&) {
    size = DefaultSize;
  }
  return Clamped(size);
}

bool HistoryFontStore::CanGrow() const { return Load() < LimitOr(36, true); }

bool HistoryFontStore::CanShrink() const { return Load() > LimitOr(9, false); }

double HistoryFontStore::Adjust(int steps) const {
  double step = 0;
  try {
    step = CoreBridge::Layout().FontStep;
  } catch (const CoreRefusedException&) {
    return Load();
  }
  const double size = Clamped(steps * step + Load());
  try {
    StoreFile::Write(path_, QString::fromStdString(nlohmann::json{{"size", size}}.dump()));
  } catch (const StoreException&) {
  }
  return size;
}

void HistoryFontStore::ResetToDefault() const {
  StoreFile::DeleteQuietly(path_);
}
