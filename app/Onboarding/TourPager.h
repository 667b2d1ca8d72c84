#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

// The pages of the first-run tour.
enum class TourPage { Secretary, PasteLast, Hover, AutoKeyboard, Meeting };

namespace TourPageNames {

// The page's raw name; empty for a value outside the pages.
QString RawName(TourPage page);
// The page of exactly this raw name (case-sensitive).
std::optional<TourPage> Parse(const QString& text);
// The names without the pages this system never shows, in their order.
QStringList ShownOnWindows(const QStringList& names);
// The key combination a page's body names; empty for the meeting page, which has its own text.
QString ShortcutAction(TourPage page);

}  // namespace TourPageNames

// Marks practice as under way on a tour page, and ends it.
struct TourPracticeGate {
  std::function<void(const QString& rawName)> Begin;
  std::function<void(bool skipped)> End;
  // Through the program's practice mark.
  static TourPracticeGate Default();
};

// Moves through the tour's pages; once finished it stays finished and calls `finished` once.
class TourPager {
 public:
  // Unknown names are dropped, and the smart keyboard's page when it is not available.
  TourPager(const QStringList& names, std::optional<TourPracticeGate> gate, std::function<void(bool skipped)> finished,
            bool smartKeyboardAvailable);

  const QList<TourPage>& Pages() const { return pages_; }
  const QList<TourPage>& Completed() const { return completed_; }
  std::optional<TourPage> Current() const;
  int Index() const { return index_; }
  bool Finished() const { return finished_; }

  void Start();
  // The current page counts as done; then on to the next.
  void Next();
  void Advance();
  void Finish(bool skipped);

 private:
  void BeginCurrent();

  QList<TourPage> pages_;
  QList<TourPage> completed_;
  TourPracticeGate gate_;
  std::function<void(bool)> finished_callback_;
  int index_ = 0;
  bool finished_ = false;
};
