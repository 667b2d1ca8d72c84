#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Foundation/CoreBridge/DemoCatalog.h"
#include "Foundation/Strings.h"

// The model behind a demonstrations sidebar: the sections that are open, the pages that match the
// search, and the selected page. The catalogue, the matching and the neighbours are the core's;
// nothing is stored. Its refusals (CoreRefusedException) reach the caller.
class DemoSession : public QObject {
  Q_OBJECT

 public:
  // A key's text, or none when no table has it.
  using TextLookup = std::function<std::optional<QString>(const QString& key)>;
  using Search = std::function<QStringList(const QString& query, const std::vector<CoreBridge::DemoDocument>&)>;
  using Neighbor = std::function<std::optional<QString>(const QStringList& ids, const QString& selected, std::int32_t offset)>;

  // Without a search or neighbour function, the core's.
  DemoSession(std::vector<CoreBridge::DemoPage> pages, std::vector<CoreBridge::DemoSection> sections,
              bool smartKeyboardOffered, TextLookup lookup, Search search = {}, Neighbor neighbor = {},
              QObject* parent = nullptr);
  // Over the core's catalogue, looking texts up in `strings`.
  static std::unique_ptr<DemoSession> FromCore(bool smartKeyboardOffered, const Strings& strings);
  // A key's text in `strings`, or none when neither its language nor the fallback has it.
  static TextLookup LookupIn(const Strings& strings);

  const QString& Query() const { return query_; }
  void SetQuery(const QString& query);
  const CoreBridge::DemoPage* Current() const;
  // The offered pages that match the query, in catalogue order.
  const std::vector<CoreBridge::DemoPage>& VisiblePages() const { return visible_; }
  // Takes effect at the next Rebuild.
  void SetSmartKeyboardOffered(bool offered) { smartKeyboardOffered_ = offered; }
  // Filters the pages again and keeps the selection on a visible page; does not notify.
  void Rebuild();
  // The sections with at least one visible page, in catalogue order.
  std::vector<CoreBridge::DemoSection> VisibleSections() const;
  std::vector<CoreBridge::DemoPage> PagesOf(const QString& sectionId) const;
  QString SectionTitle(const QString& sectionId) const;
  // Where the page's feature lives in the menus and settings, "A → B".
  QString Path(const CoreBridge::DemoPage& page) const;
  // Ignored while a query is set.
  void SetExpanded(bool expanded, const QString& sectionId);
  void Select(const QString& pageId);
  bool CanMove(std::int32_t offset) const;
  void Move(std::int32_t offset);
  const std::set<QString>& Expanded() const { return expanded_; }
  const std::optional<QString>& SelectedId() const { return selected_; }
  bool IsExpanded(const QString& sectionId) const;

 Q_SIGNALS:
  void Changed();

 private:
  QString TextOf(const QString& key) const;
  QStringList VisibleIds() const;

  std::vector<CoreBridge::DemoPage> pages_;
  std::vector<CoreBridge::DemoSection> sections_;
  bool smartKeyboardOffered_;
  TextLookup lookup_;
  Search search_;
  Neighbor neighbor_;
  std::set<QString> expanded_;
  QString query_ = QStringLiteral("");
  std::vector<CoreBridge::DemoPage> visible_;
  std::optional<QString> selected_;
};
