#pragma once

#include "Foundation/CoreBridge.h"

// Demonstrations catalogue, search and paging wrappers.
namespace CoreBridge {

struct DemoSection {
  QString Id;
  QString TitleKey;
  bool operator==(const DemoSection&) const = default;
};

struct DemoPage {
  QString Id;
  QString Section;
  QString TitleKey;
  QString BodyKey;
  QString KeywordsKey;
  QString Visual;
  QString Settings;
  bool RequiresSmartKeyboard = false;
  std::optional<QString> Feature;
  QStringList PathKeys;
  QStringList SearchKeys;
  bool operator==(const DemoPage&) const = default;
};

// One page as the window has rendered it, for searching.
struct DemoDocument {
  QString Id;
  QString Title;
  QString Content;
  bool operator==(const DemoDocument&) const = default;
};

struct DemoCatalogRecord {
  std::vector<DemoSection> Sections;
  std::vector<DemoPage> Pages;
};

char* pelko_demo_catalog();
char* pelko_demo_search(const std::string& request);
char* pelko_demo_neighbor(const std::string& request);

DemoCatalogRecord DemoCatalog();
// The ids of the matching pages, in the documents' order.
QStringList DemoSearch(const QString& query, const std::vector<DemoDocument>& documents);
// The page `offset` places from the selected one; none past either end.
std::optional<QString> DemoNeighbor(const QStringList& ids, const QString& selectedID, std::int32_t offset);

}  // namespace CoreBridge
