#include "Onboarding/TourPager.h"

#include "Foundation/OnboardingPractice.h"

namespace {

using namespace Qt::StringLiterals;

struct TourPageRow {
  TourPage Page;
  QString RawName;
  QString ShortcutAction;
};

const QList<TourPageRow>& TourPageRows() {
  static const QList<TourPageRow> rows{
      {TourPage::Secretary, u"secretary"_s, u"secretary"_s},
      {TourPage::PasteLast, u"pasteLast"_s, u"copyLastDictation"_s},
      {TourPage::Hover, u"hover"_s, u"hover"_s},
      {TourPage::AutoKeyboard, u"autoKeyboard"_s, u"autoKeyboardUndo"_s},
      {TourPage::Meeting, u"meeting"_s, QString()},
  };
  return rows;
}

}  // namespace

namespace TourPageNames {

QString RawName(TourPage page) {
  for (const TourPageRow& row : TourPageRows()) {
    if (row.Page == page) return row.RawName;
  }
  return {};
}

std::optional<TourPage> Parse(const QString& text) {
  for (const TourPageRow& row : TourPageRows()) {
    if (row.RawName == text) return row.Page;
  }
  return std::nullopt;
}

QStringList ShownOnWindows(const QStringList& names) {
  QStringList shown;
  for (const QString& name : names) {
    if (name != u"hover"_s) shown.append(name);
  }
  return shown;
}

QString ShortcutAction(TourPage page) {
  for (const TourPageRow& row : TourPageRows()) {
    if (row.Page == page) return row.ShortcutAction;
  }
  return {};
}

}  // namespace TourPageNames

TourPracticeGate TourPracticeGate::Default() {
  return {[](const QString& rawName) { OnboardingPractice::Begin(rawName); },
          [](bool) { OnboardingPractice::End(); }};
}

TourPager::TourPager(const QStringList& names, std::optional<TourPracticeGate> gate,
                     std::function<void(bool skipped)> finished, bool smartKeyboardAvailable)
    : gate_(gate ? std::move(*gate) : TourPracticeGate::Default()), finished_callback_(std::move(finished)) {
  for (const QString& name : names) {
    const std::optional<TourPage> page = TourPageNames::Parse(name);
    if (!page || (*page == TourPage::AutoKeyboard && !smartKeyboardAvailable)) continue;
    pages_.append(*page);
  }
}

std::optional<TourPage> TourPager::Current() const {
  if (index_ < 0 || index_ >= pages_.size()) return std::nullopt;
  return pages_[index_];
}

void TourPager::BeginCurrent() {
  if (const std::optional<TourPage> page = Current()) gate_.Begin(TourPageNames::RawName(*page));
}

void TourPager::Start() {
  if (finished_) return;
  if (Current()) BeginCurrent();
  else Finish(true);
}

void TourPager::Next() {
  const std::optional<TourPage> page = Current();
  if (finished_ || !page) return;
  if (!completed_.contains(*page)) completed_.append(*page);
  Advance();
}

void TourPager::Advance() {
  if (index_ + 1 >= pages_.size()) {
    Finish(completed_.isEmpty());
    return;
  }
  ++index_;
  BeginCurrent();
}

void TourPager::Finish(bool skipped) {
  finished_ = true;
  gate_.End(skipped);
  if (finished_callback_) finished_callback_(skipped);
}
