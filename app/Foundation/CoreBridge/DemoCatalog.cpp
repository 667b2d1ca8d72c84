/*
 * Reads the demonstrations catalogue from the core into sections and pages, and sends searches and
 * paging steps to it. The catalogue is read in two stages: Elements and Element check the JSON
 * kinds, then the fields are copied into records. Search and paging keep no catalogue of their
 * own, so the caller supplies the documents or ids with each call.
 */
#include "Foundation/CoreBridge/DemoCatalog.h"

namespace CoreBridge {
namespace {

// Shared by the catalogue helpers as the entry named in refusals; the entry takes no request, so
// they pass an empty text for it.
const QString catalogEntry = QStringLiteral("pelko_demo_catalog");

// The elements of a list member: absent or null is empty, any other kind but an array refused.
const Json::array_t& Elements(const Json& answer, const char* member) {
  static const Json::array_t none;
  const auto found = answer.find(member);
  if (found == answer.end() || found->is_null()) return none;
  if (!found->is_array()) throw CoreRefusedException(catalogEntry, QString());
  return found->get_ref<const Json::array_t&>();
}

// A catalogue element: an object, or null, which lacks its first field.
const Json* Element(const Json& element) {
  if (element.is_null()) return nullptr;
  if (!element.is_object()) throw CoreRefusedException(catalogEntry, QString());
  return &element;
}

// The reads by pointer must come first: from requiresSmartKeyboard on, the page is dereferenced,
// so a null page must not get that far.
DemoPage PageOf(const Json* page) {
  DemoPage read;
  read.Id = Text(page, QStringLiteral("id"), catalogEntry);
  read.Section = Text(page, QStringLiteral("section"), catalogEntry);
  read.TitleKey = Text(page, QStringLiteral("titleKey"), catalogEntry);
  read.BodyKey = Text(page, QStringLiteral("bodyKey"), catalogEntry);
  read.KeywordsKey = Text(page, QStringLiteral("keywordsKey"), catalogEntry);
  read.Visual = Text(page, QStringLiteral("visual"), catalogEntry);
  read.Settings = Text(page, QStringLiteral("settings"), catalogEntry);
  read.RequiresSmartKeyboard = Optional<bool>(*page, "requiresSmartKeyboard", false, catalogEntry, {});
  // Kept optional, so a page without a feature stays distinct from one whose feature is an empty
  // text.
  read.Feature = detail::Field<QString>(*page, "feature", catalogEntry, {});
  read.PathKeys = Texts(Member(*page, "pathKeys"), catalogEntry);
  read.SearchKeys = Texts(Member(*page, "searchKeys"), catalogEntry);
  return read;
}

}  // namespace

char* pelko_demo_catalog() {
  static EntryCell cell("pelko_demo_catalog");
  return cell.Call();
}

char* pelko_demo_search(const std::string& request) {
  static EntryCell cell("pelko_demo_search");
  return cell.Call(request);
}

char* pelko_demo_neighbor(const std::string& request) {
  static EntryCell cell("pelko_demo_neighbor");
  return cell.Call(request);
}

DemoCatalogRecord DemoCatalog() {
  const Json answer = Answer(pelko_demo_catalog(), catalogEntry, {});
  DemoCatalogRecord catalog;
  for (const Json& element : Elements(answer, "sections")) {
    const Json* section = Element(element);
    catalog.Sections.push_back(
        {Text(section, QStringLiteral("id"), catalogEntry), Text(section, QStringLiteral("titleKey"), catalogEntry)});
  }
  for (const Json& element : Elements(answer, "pages")) catalog.Pages.push_back(PageOf(Element(element)));
  return catalog;
}

QStringList DemoSearch(const QString& query, const std::vector<DemoDocument>& documents) {
  const QString entry = QStringLiteral("pelko_demo_search");
  // Made an array from the start so that a search over no documents sends [] and not null.
  Request list = Request::array();
  for (const auto& document : documents) {
    list.push_back({{"id", Node(document.Id)}, {"title", Node(document.Title)}, {"content", Node(document.Content)}});
  }
  const std::string request = Written(Request{{"query", Node(query)}, {"documents", std::move(list)}});
  const Json answer = Answer(pelko_demo_search(request), entry, request);
  return ToList(RequiredArray(answer, "ids", entry, request), entry, request);
}

// No bounds are checked here; the offset goes to the core as given. With ids a, b, c and b
// selected, offset 1 asks for c, and offset 2 runs past the end and gives none.
std::optional<QString> DemoNeighbor(const QStringList& ids, const QString& selectedID, std::int32_t offset) {
  const QString entry = QStringLiteral("pelko_demo_neighbor");
  const std::string request =
      Written(Request{{"ids", Nodes(ids)}, {"selectedID", Node(selectedID)}, {"offset", offset}});
  return detail::Field<QString>(Answer(pelko_demo_neighbor(request), entry, request), "id", entry, request);
}

}  // namespace CoreBridge
