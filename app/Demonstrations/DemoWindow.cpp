/*
 * Shows the demonstration window and keeps it in step with the session, which holds the selection,
 * the query and the open sections. User input goes to the session, whose Changed signal leads to
 * Render; that refreshes the sidebar each time but replaces the page only when a different one is
 * current. Each page gets its own kit and lesson, which are torn down in a fixed order before the
 * next is built. Closing ends the lesson and stops rendering for good, while the window object
 * lives on until the destructor.
 */
#include "Demonstrations/DemoWindow.h"

#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "Demonstrations/DemoLessons.h"
#include "Look/QmlSurfaces.h"
#include "Windows/VisibleQuestion.h"

// Generated with the module's registration; the reference keeps the module in the program.
void qml_register_types_Pelkovox_Demonstrations();

namespace {

using namespace Qt::StringLiterals;

// Being volatile, the pointer must really be read in the constructor, so the compiler cannot drop
// it along with the reference.
void (*volatile demonstrationsRegistration)() = &qml_register_types_Pelkovox_Demonstrations;

// Keeps an item as wide as its host.
void FitWidth(QQuickItem& item, QQuickItem& host) {
  // The two parents differ: the first owns the item and deletes it with the host, the second
  // places it on screen.
  item.setParent(&host);
  item.setParentItem(&host);
  item.setWidth(host.width());
  QObject::connect(&host, &QQuickItem::widthChanged, &item, [&item, &host] { item.setWidth(host.width()); });
}

}  // namespace

DemoWindow::DemoWindow(Strings strings, Hooks hooks, Catalogue catalogue, const std::optional<QString>& pageId)
    : strings_(std::move(strings)),
      hooks_(std::move(hooks)),
      texts_(strings_),
      window_(std::make_unique<QQuickWindow>()) {
  static_cast<void>(demonstrationsRegistration);
  // The hooks and strings are read from the members, since the parameters have already been moved
  // from.
  session_ = std::make_unique<DemoSession>(std::move(catalogue.Pages), std::move(catalogue.Sections), SmartKeyboardShown(),
                                           DemoSession::LookupIn(strings_));
  // Selected before Changed is connected, so the first Render builds the asked page at once
  // instead of a default one first.
  if (pageId) session_->Select(*pageId);

  surface_ = QmlSurfaces::Create(u"Demonstrations"_s, u"DemoWindow"_s, {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)}});
  surface_->setParent(window_.get());
  surface_->setParentItem(window_->contentItem());
  const auto fit = [this] { surface_->setSize(window_->size()); };
  connect(window_.get(), &QQuickWindow::widthChanged, surface_, fit);
  connect(window_.get(), &QQuickWindow::heightChanged, surface_, fit);
  window_->setTitle(strings_.get_Item(u"demo.title"_s));
  window_->resize(1040, 740);
  window_->setMinimumSize(QSize(860, 620));
  // Sizes the surface even if the resize above reported no change.
  fit();
  connect(surface_, SIGNAL(sectionClicked(QString)), this, SLOT(OnSectionClicked(QString)));
  connect(surface_, SIGNAL(pageClicked(QString)), this, SLOT(OnPageClicked(QString)));
  connect(surface_, SIGNAL(moveClicked(int)), this, SLOT(OnMoveClicked(int)));
  connect(surface_, SIGNAL(closeClicked()), this, SLOT(OnCloseClicked()));
  connect(surface_, SIGNAL(searchEdited(QString)), this, SLOT(OnSearchEdited(QString)));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  window_->installEventFilter(this);
  // Connected only when the surface is complete, because Render writes to it; the call below draws
  // the first state.
  rendering_ = connect(session_.get(), &DemoSession::Changed, this, &DemoWindow::Render);
  Render();
}

DemoWindow::~DemoWindow() {
  // A change in the session must not render into a window that is being taken down. After Closing
  // this and DropLesson find nothing left to do.
  disconnect(rendering_);
  DropLesson();
  // Events the window sends during its own destruction would otherwise reach this half-destroyed
  // object.
  window_->removeEventFilter(this);
}

void DemoWindow::Open() {
  VisibleQuestion::Place(*window_, window_->size());
  window_->show();
}

QQuickItem* DemoWindow::Element(const QString& name) const {
  // findChild looks only at descendants, so the surface itself is compared first. An unknown name
  // gives null.
  if (surface_->objectName() == name) return surface_;
  return surface_->findChild<QQuickItem*>(name);
}

// Without the hook the keyboard counts as available, and its pages are offered.
bool DemoWindow::SmartKeyboardShown() const { return !hooks_.ShowsSmartKeyboard || hooks_.ShowsSmartKeyboard(); }

std::vector<CoreBridge::DemoPage> DemoWindow::VisiblePages() const { return session_->VisiblePages(); }

void DemoWindow::Select(const QString& pageId) { session_->Select(pageId); }

// Ignored while a search is typed: then every section with results is open.
void DemoWindow::ToggleSection(const QString& sectionId) { session_->SetExpanded(!session_->IsExpanded(sectionId), sectionId); }

void DemoWindow::OnSectionClicked(const QString& id) { ToggleSection(id); }

// The search box's own text change sets the query.
void DemoWindow::ClearSearch() { Element(u"demo.search"_s)->setProperty("text", QString()); }

bool DemoWindow::CanMove(int offset) const { return session_->CanMove(offset); }

void DemoWindow::Move(int offset) { session_->Move(offset); }

void DemoWindow::RefreshAvailability() {
  if (closed_) return;
  session_->SetSmartKeyboardOffered(SmartKeyboardShown());
  session_->Rebuild();
  // Drawn even if the session reports no change; repeating it is cheap, as the same page is left
  // alone.
  Render();
}

void DemoWindow::Render() {
  if (closed_) return;
  surface_->setProperty("query", session_->Query());
  surface_->setProperty("canPrevious", CanMove(-1));
  surface_->setProperty("canNext", CanMove(1));
  RenderSidebar();
  const CoreBridge::DemoPage* page = session_->Current();
  // Rebuilding here would restart the lesson at each keystroke in the search box that leaves the
  // current page the same.
  if (page != nullptr && shown_ == page->Id) return;  // the page and its lesson stay as they are
  // The "no results" page is already up. On the very first call page_ is still null, so that page
  // gets built even though shown_ is empty.
  if (page == nullptr && page_ != nullptr && !shown_) return;
  ShowPage(page);
}

void DemoWindow::RenderSidebar() {
  QVariantList sections;
  for (const auto& section : session_->VisibleSections()) {
    QVariantList pages;
    for (const auto& page : session_->PagesOf(section.Id)) {
      pages.append(QVariantMap{{u"id"_s, page.Id},
                               {u"title"_s, strings_.get_Item(page.TitleKey)},
                               {u"selected"_s, session_->SelectedId() == page.Id}});
    }
    sections.append(QVariantMap{{u"id"_s, section.Id},
                                {u"title"_s, session_->SectionTitle(section.Id)},
                                {u"open"_s, session_->IsExpanded(section.Id)},
                                {u"pages"_s, pages}});
  }
  // A render that changes nothing in the sidebar leaves the QML property untouched.
  if (surface_->property("sections").toList() != sections) surface_->setProperty("sections", sections);
}

void DemoWindow::DropLesson() {
  // The order counts. The lesson goes before the kit it was made with, and before the page,
  // because its view is a child of the page's slot: deleting the page first would delete the view
  // too, and the lesson would then delete it again.
  if (lesson_) lesson_->Stop();
  lesson_.reset();
  kit_.reset();
  delete page_;
  page_ = nullptr;
}

void DemoWindow::ShowPage(const CoreBridge::DemoPage* page) {
  DropLesson();
  shown_ = page != nullptr ? std::optional(page->Id) : std::nullopt;
  QQuickItem* host = Element(u"PageHost"_s);
  if (page == nullptr) {
    page_ = QmlSurfaces::Create(u"Demonstrations"_s, u"NoResults"_s, {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)}});
    connect(page_, SIGNAL(clearClicked()), this, SLOT(ClearSearch()));
    FitWidth(*page_, *host);
    return;
  }
  kit_ = std::make_unique<DemoLessonKit>(DemoLessonKit::Combinations{hooks_.ShortcutFor, hooks_.TakenShortcutFor}, strings_);
  // Made before the page, which has to know whether there is a lesson; a page may have none.
  lesson_ = DemoLessons::Make(*kit_, page->Visual, hooks_.BuiltInTerms);
  page_ = QmlSurfaces::Create(u"Demonstrations"_s, u"PageContent"_s,
                              {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)},
                               {u"section"_s, session_->SectionTitle(page->Section)},
                               {u"title"_s, strings_.get_Item(page->TitleKey)},
                               {u"hasLesson"_s, lesson_ != nullptr},
                               {u"body"_s, strings_.get_Item(page->BodyKey)},
                               {u"hasFeature"_s, page->Feature.has_value()},
                               {u"path"_s, session_->Path(*page)},
                               {u"settingsId"_s, page->Settings}});
  connect(page_, SIGNAL(settingsClicked(QString)), this, SLOT(OnSettingsClicked(QString)));
  FitWidth(*page_, *host);
  if (lesson_) FitWidth(*lesson_->View(), *page_->findChild<QQuickItem*>(u"LessonSlot"_s));
  // The scroll area outlives the pages, so the former page's position would otherwise carry over
  // to the new one.
  if (auto* view = Element(u"PageScroll"_s)->property("contentItem").value<QObject*>()) view->setProperty("contentY", 0);
}

void DemoWindow::OnSettingsClicked(const QString& id) {
  if (hooks_.OpenSettings) hooks_.OpenSettings(id);
}

// Goes through the window's closing signal, as Escape and the title bar do, so that Closing does
// the cleanup for all of them.
void DemoWindow::OnCloseClicked() { window_->close(); }

bool DemoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && !closed_) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      window_->close();
      return true;
    }
    // Settings may have changed while another window was active, so availability and shortcuts are
    // read again on return. The kit is looked up after the refresh, which can replace it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate) {
      RefreshAvailability();
      if (kit_) kit_->RefreshShortcuts();
    }
  }
  return QObject::eventFilter(watched, event);
}

void DemoWindow::Closing() {
  // A second closing signal ends here, so Ended is emitted once.
  if (closed_) return;
  closed_ = true;
  disconnect(rendering_);
  DropLesson();
  Q_EMIT Ended();
}
