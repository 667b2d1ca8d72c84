/*
 * Keeps a QML sidebar in step with a demonstration session. User actions go one way, from the QML
 * signals through the slots into the session; the session's Changed signal then makes Render
 * rebuild the rows and the current page from scratch. The slots never touch the view themselves,
 * so the session stays the only source of what is shown.
 */
#include "WhatsNew/CatalogDemonstration.h"

#include <QtQuick/QQuickItem>

#include "Look/QmlSurfaces.h"

CatalogDemonstration::CatalogDemonstration(Strings strings, bool smartKeyboardOffered)
    : strings_(std::move(strings)), session_(DemoSession::FromCore(smartKeyboardOffered, strings_)) {
  // Selected before Changed is connected, as there is no view to fill yet; the Render call at the
  // end draws this first state.
  session_->Select(QStringLiteral("liveDictation"));
  view_ = QmlSurfaces::Create(QStringLiteral("WhatsNew"), QStringLiteral("CatalogDemonstration"),
                              {{QStringLiteral("searchPlaceholder"), strings_.get_Item(QStringLiteral("demo.search"))},
                               {QStringLiteral("menuPath"), strings_.get_Item(QStringLiteral("demo.menuPath"))},
                               {QStringLiteral("noResults"), strings_.get_Item(QStringLiteral("demo.noResults"))}});
  // These signals are declared in QML and have no C++ address, so they are matched by text at run
  // time. A renamed signal or changed parameter type compiles but no longer connects.
  connect(view_, SIGNAL(queryEdited(QString)), this, SLOT(OnQueryEdited(QString)));
  connect(view_, SIGNAL(headingClicked(QString)), this, SLOT(OnHeadingClicked(QString)));
  connect(view_, SIGNAL(pageClicked(QString)), this, SLOT(OnPageClicked(QString)));
  changed_ = connect(session_.get(), &DemoSession::Changed, this, &CatalogDemonstration::Render);
  Render();
}

CatalogDemonstration::~CatalogDemonstration() = default;

// Cuts only the link from the session to Render. Clicks still reach the session afterwards, but
// the view keeps its last rows.
void CatalogDemonstration::Stop() { disconnect(changed_); }

void CatalogDemonstration::OnQueryEdited(const QString& text) { session_->SetQuery(text); }

void CatalogDemonstration::OnHeadingClicked(const QString& id) {
  // The first argument is the new state: an id not yet in the expanded set gives a count of 0,
  // hence true, and opens.
  session_->SetExpanded(session_->Expanded().count(id) == 0, id);
}

void CatalogDemonstration::OnPageClicked(const QString& id) { session_->Select(id); }

void CatalogDemonstration::Render() {
  // The QPointer turns null once the item is destroyed, which can happen before this object goes.
  if (!view_) return;
  QVariantList rows;
  for (const CoreBridge::DemoSection& section : session_->VisibleSections()) {
    const bool expanded = session_->IsExpanded(section.Id);
    rows.append(QVariantMap{{QStringLiteral("heading"), true},
                            {QStringLiteral("id"), section.Id},
                            {QStringLiteral("selected"), false},
                            {QStringLiteral("text"), (expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) +
                                                         session_->SectionTitle(section.Id)}});
    // A collapsed section adds its heading row and none of its pages.
    if (!expanded) continue;
    for (const CoreBridge::DemoPage& page : session_->PagesOf(section.Id)) {
      rows.append(QVariantMap{{QStringLiteral("heading"), false},
                              {QStringLiteral("id"), page.Id},
                              {QStringLiteral("selected"), session_->SelectedId() == page.Id},
                              {QStringLiteral("text"), strings_.get_Item(page.TitleKey)}});
    }
  }
  view_->setProperty("rows", rows);
  const CoreBridge::DemoPage* current = session_->Current();
  view_->setProperty("hasCurrent", current != nullptr);
  view_->setProperty("currentTitle", current ? strings_.get_Item(current->TitleKey) : QString());
  view_->setProperty("currentBody", current ? strings_.get_Item(current->BodyKey) : QString());
}
