/*
 * Holds the state of the demonstration browser: the query, the visible pages, the selected page
 * and the open sections. Rebuild filters the catalog's pages, has them searched and repairs the
 * selection; it runs at construction and after a changed query. The other queries read its result,
 * `visible_`, so sections, neighbours and the current page agree with one another. Changed is
 * emitted by SetQuery, SetExpanded and Select, while Move works through Select.
 */
#include "DemoParts/DemoSession.h"

#include <QtCore/QSet>

#include "DemoParts/DemoPages.h"

// An empty search or neighbour function is replaced by the core's. The first Rebuild emits
// nothing, as nobody can be connected yet.
DemoSession::DemoSession(std::vector<CoreBridge::DemoPage> pages, std::vector<CoreBridge::DemoSection> sections,
                         bool smartKeyboardOffered, TextLookup lookup, Search search, Neighbor neighbor, QObject* parent)
    : QObject(parent),
      pages_(std::move(pages)),
      sections_(std::move(sections)),
      smartKeyboardOffered_(smartKeyboardOffered),
      lookup_(std::move(lookup)),
      search_(search ? std::move(search) : Search(&CoreBridge::DemoSearch)),
      neighbor_(neighbor ? std::move(neighbor) : Neighbor(&CoreBridge::DemoNeighbor)) {
  if (!sections_.empty()) expanded_.insert(sections_.front().Id);
  Rebuild();
}

std::unique_ptr<DemoSession> DemoSession::FromCore(bool smartKeyboardOffered, const Strings& strings) {
  CoreBridge::DemoCatalogRecord catalog = CoreBridge::DemoCatalog();
  return std::make_unique<DemoSession>(std::move(catalog.Pages), std::move(catalog.Sections), smartKeyboardOffered,
                                       LookupIn(strings));
}

DemoSession::TextLookup DemoSession::LookupIn(const Strings& strings) {
  // The lambda keeps its own copy of `strings`, so it does not depend on the caller's object
  // staying alive.
  return [strings](const QString& key) -> std::optional<QString> {
    if (!strings.Has(key)) return std::nullopt;
    return strings.get_Item(key);
  };
}

QString DemoSession::TextOf(const QString& key) const { return lookup_(key).value_or(QStringLiteral("")); }

void DemoSession::Rebuild() {
  std::vector<CoreBridge::DemoPage> offered;
  std::vector<CoreBridge::DemoDocument> documents;
  for (const CoreBridge::DemoPage& page : pages_) {
    if (!DemoPages::IsShown(page, smartKeyboardOffered_)) continue;
    QStringList content;
    const auto add = [&content](const QString& text) {
      if (!text.isEmpty()) content.append(text);
    };
    // The section's title is part of the searched text, so its words can lead to the pages in it.
    add(SectionTitle(page.Section));
    add(TextOf(page.BodyKey));
    add(TextOf(page.KeywordsKey));
    for (const QString& key : page.PathKeys) add(TextOf(key));
    for (const QString& key : page.SearchKeys) add(TextOf(key));
    documents.push_back({page.Id, TextOf(page.TitleKey), content.join(QLatin1Char('\n'))});
    offered.push_back(page);
  }
  const QStringList answered = search_(query_, documents);
  // The answer serves only as a set of ids: the visible pages keep the catalog's order, whatever
  // order the search returns.
  const QSet<QString> matching(answered.begin(), answered.end());
  visible_.clear();
  for (CoreBridge::DemoPage& page : offered) {
    if (matching.contains(page.Id)) visible_.push_back(std::move(page));
  }
  // A selection that is still visible stays. With b selected among a, b and c, a query that leaves
  // a and c selects a; clearing it later does not bring b back.
  if (!Current()) {
    selected_ = visible_.empty() ? std::nullopt : std::optional<QString>(visible_.front().Id);
  }
}

void DemoSession::SetQuery(const QString& query) {
  // QString treats null and empty as equal, so a null query changes nothing when the query is
  // already empty.
  if (query == query_) return;
  query_ = query.isNull() ? QStringLiteral("") : query;
  Rebuild();
  Q_EMIT Changed();
}

// The pointer leads into `visible_` and is valid only until the next Rebuild.
const CoreBridge::DemoPage* DemoSession::Current() const {
  if (!selected_) return nullptr;
  for (const CoreBridge::DemoPage& page : visible_) {
    if (page.Id == *selected_) return &page;
  }
  return nullptr;
}

std::vector<CoreBridge::DemoSection> DemoSession::VisibleSections() const {
  std::vector<CoreBridge::DemoSection> shown;
  for (const CoreBridge::DemoSection& section : sections_) {
    if (!PagesOf(section.Id).empty()) shown.push_back(section);
  }
  return shown;
}

std::vector<CoreBridge::DemoPage> DemoSession::PagesOf(const QString& sectionId) const {
  std::vector<CoreBridge::DemoPage> pages;
  for (const CoreBridge::DemoPage& page : visible_) {
    if (page.Section == sectionId) pages.push_back(page);
  }
  return pages;
}

QString DemoSession::SectionTitle(const QString& sectionId) const {
  for (const CoreBridge::DemoSection& section : sections_) {
    if (section.Id == sectionId) return TextOf(section.TitleKey);
  }
  // An unknown section has no title, and Rebuild leaves the empty text out of the document.
  return QString();
}

QString DemoSession::Path(const CoreBridge::DemoPage& page) const {
  QStringList parts;
  for (const QString& key : page.PathKeys) {
    if (const QString text = TextOf(key); !text.isEmpty()) parts.append(text);
  }
  return parts.join(QStringLiteral(" → "));
}

bool DemoSession::IsExpanded(const QString& sectionId) const {
  // While a query is typed, all sections count as open, but `expanded_` is not touched, so
  // clearing the query restores what was open before. Blanks alone are no query here.
  return !query_.trimmed().isEmpty() || expanded_.count(sectionId) > 0;
}

void DemoSession::SetExpanded(bool expanded, const QString& sectionId) {
  // During a search the sections are open anyway; a change stored now would show only after the
  // query is cleared.
  if (!query_.trimmed().isEmpty()) return;
  const bool changed = expanded ? expanded_.insert(sectionId).second : expanded_.erase(sectionId) > 0;
  if (changed) Q_EMIT Changed();
}

// An id that is not visible is ignored without a signal. Choosing the selected page again does
// emit Changed.
void DemoSession::Select(const QString& pageId) {
  for (const CoreBridge::DemoPage& page : visible_) {
    if (page.Id != pageId) continue;
    selected_ = pageId;
    // Opens the section so that the chosen page can be seen in the list; a search shows it open
    // already.
    if (query_.trimmed().isEmpty()) expanded_.insert(page.Section);
    Q_EMIT Changed();
    return;
  }
}

QStringList DemoSession::VisibleIds() const {
  QStringList ids;
  for (const CoreBridge::DemoPage& page : visible_) ids.append(page.Id);
  return ids;
}

bool DemoSession::CanMove(std::int32_t offset) const {
  // Neighbours are sought among the visible pages, so moving skips those the query has filtered
  // out.
  return selected_ && neighbor_(VisibleIds(), *selected_, offset).has_value();
}

void DemoSession::Move(std::int32_t offset) {
  if (!selected_) return;
  // Without a neighbour at that offset the selection stays where it is and nothing is emitted.
  if (const std::optional<QString> next = neighbor_(VisibleIds(), *selected_, offset)) Select(*next);
}
