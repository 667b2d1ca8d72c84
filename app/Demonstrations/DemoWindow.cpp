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

void (*volatile demonstrationsRegistration)() = &qml_register_types_Pelkovox_Demonstrations;

// Keeps an item as wide as its host.
void FitWidth(QQuickItem& item, QQuickItem& host) {
  item.setParent(&host);
  item.setParentItem(&host);
  item.setWidth(host.width());
  QObject::connect(&host, &QQuickItem::widthChanged, &item, [&item, &host] { item.setWidth(host.width()); });
}

}  // namespace

DemoWindow::DemoWindow(Strings strings, Hooks hooks, Catalogue catalogue, const std::optional<QString>& pageId)
    : strings_(std::move(strings)),
      hooks_(std::move(hooks)),
      catalogue_(std::move(catalogue)),
      texts_(strings_),
      window_(std::make_unique<QQuickWindow>()) {
  static_cast<void>(demonstrationsRegistration);
  smartKeyboard_ = !hooks_.ShowsSmartKeyboard || hooks_.ShowsSmartKeyboard();
  if (!catalogue_.Sections.empty()) expanded_.insert(catalogue_.Sections.front().Id);
  KeepSelectionVisible();
  if (pageId) Select(*pageId);

  surface_ = QmlSurfaces::Create(u"Demonstrations"_s, u"DemoWindow"_s, {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)}});
  surface_->setParent(window_.get());
  surface_->setParentItem(window_->contentItem());
  const auto fit = [this] { surface_->setSize(window_->size()); };
  connect(window_.get(), &QQuickWindow::widthChanged, surface_, fit);
  connect(window_.get(), &QQuickWindow::heightChanged, surface_, fit);
  window_->setTitle(u"Demo"_s);
  window_->resize(1040, 740);
  window_->setMinimumSize(QSize(860, 620));
  fit();
  connect(surface_, SIGNAL(sectionClicked(QString)), this, SLOT(OnSectionClicked(QString)));
  connect(surface_, SIGNAL(pageClicked(QString)), this, SLOT(OnPageClicked(QString)));
  connect(surface_, SIGNAL(moveClicked(int)), this, SLOT(OnMoveClicked(int)));
  connect(surface_, SIGNAL(closeClicked()), this, SLOT(OnCloseClicked()));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  window_->installEventFilter(this);
  Render();
}

DemoWindow::~DemoWindow() {
  DropLesson();
  window_->removeEventFilter(this);
}

void DemoWindow::Open() {
  VisibleQuestion::Place(*window_, window_->size());
  window_->show();
}

QQuickItem* DemoWindow::Element(const QString& name) const {
  if (surface_->objectName() == name) return surface_;
  return surface_->findChild<QQuickItem*>(name);
}

std::vector<CoreBridge::DemoPage> DemoWindow::VisiblePages() const {
  std::vector<CoreBridge::DemoPage> visible;
  for (const auto& page : catalogue_.Pages) {
    if (smartKeyboard_ || !page.RequiresSmartKeyboard) visible.push_back(page);
  }
  return visible;
}

QStringList DemoWindow::VisibleIds() const {
  QStringList ids;
  for (const auto& page : VisiblePages()) ids << page.Id;
  return ids;
}

const CoreBridge::DemoPage* DemoWindow::Current() const {
  if (!selected_ || !VisibleIds().contains(*selected_)) return nullptr;
  for (const auto& page : catalogue_.Pages) {
    if (page.Id == *selected_) return &page;
  }
  return nullptr;
}

void DemoWindow::KeepSelectionVisible() {
  const QStringList ids = VisibleIds();
  if (selected_ && ids.contains(*selected_)) return;
  selected_ = ids.isEmpty() ? std::nullopt : std::optional(ids.front());
}

void DemoWindow::Select(const QString& pageId) {
  for (const auto& page : VisiblePages()) {
    if (page.Id != pageId) continue;
    selected_ = pageId;
    expanded_.insert(page.Section);
    if (surface_ != nullptr) Render();
    return;
  }
}

void DemoWindow::ToggleSection(const QString& sectionId) {
  if (!expanded_.erase(sectionId)) expanded_.insert(sectionId);
  Render();
}

void DemoWindow::OnSectionClicked(const QString& id) { ToggleSection(id); }

bool DemoWindow::CanMove(int offset) const {
  if (!selected_) return false;
  return CoreBridge::DemoNeighbor(VisibleIds(), *selected_, offset).has_value();
}

void DemoWindow::Move(int offset) {
  if (!selected_) return;
  if (const auto neighbour = CoreBridge::DemoNeighbor(VisibleIds(), *selected_, offset)) Select(*neighbour);
}

void DemoWindow::RefreshAvailability() {
  if (closed_) return;
  smartKeyboard_ = !hooks_.ShowsSmartKeyboard || hooks_.ShowsSmartKeyboard();
  KeepSelectionVisible();
  Render();
}

QString DemoWindow::SectionTitle(const QString& sectionId) const {
  for (const auto& section : catalogue_.Sections) {
    if (section.Id == sectionId) return strings_.get_Item(section.TitleKey);
  }
  return QString();
}

QString DemoWindow::PathOf(const CoreBridge::DemoPage& page) const {
  QStringList parts;
  for (const QString& key : page.PathKeys) {
    const QString text = strings_.get_Item(key);
    if (!text.isEmpty() && text != key) parts << text;
  }
  return parts.join(u" → "_s);
}

void DemoWindow::Render() {
  if (closed_) return;
  surface_->setProperty("canPrevious", CanMove(-1));
  surface_->setProperty("canNext", CanMove(1));
  RenderSidebar();
  const CoreBridge::DemoPage* page = Current();
  if (page != nullptr && shown_ == page->Id) return;  // the page and its lesson stay as they are
  if (page == nullptr && page_ != nullptr && !shown_) return;
  ShowPage(page);
}

void DemoWindow::RenderSidebar() {
  QVariantList sections;
  const auto visible = VisiblePages();
  for (const auto& section : catalogue_.Sections) {
    QVariantList pages;
    for (const auto& page : visible) {
      if (page.Section != section.Id) continue;
      pages.append(QVariantMap{{u"id"_s, page.Id},
                               {u"title"_s, strings_.get_Item(page.TitleKey)},
                               {u"selected"_s, selected_ == page.Id}});
    }
    if (pages.isEmpty()) continue;
    sections.append(QVariantMap{{u"id"_s, section.Id},
                                {u"title"_s, SectionTitle(section.Id)},
                                {u"open"_s, expanded_.contains(section.Id)},
                                {u"pages"_s, pages}});
  }
  if (surface_->property("sections").toList() != sections) surface_->setProperty("sections", sections);
}

void DemoWindow::DropLesson() {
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
    page_ = QmlSurfaces::Create(u"Demonstrations"_s, u"PageContent"_s,
                                {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)},
                                 {u"title"_s, strings_.get_Item(u"demo.noResults"_s)},
                                 {u"body"_s, strings_.get_Item(u"demo.noResults.body"_s)}});
    FitWidth(*page_, *host);
    return;
  }
  kit_ = std::make_unique<DemoLessonKit>(hooks_.ShortcutFor, strings_);
  lesson_ = DemoLessons::Make(*kit_, page->Visual, hooks_.BuiltInTerms);
  page_ = QmlSurfaces::Create(u"Demonstrations"_s, u"PageContent"_s,
                              {{u"texts"_s, QVariant::fromValue<QObject*>(&texts_)},
                               {u"section"_s, SectionTitle(page->Section)},
                               {u"title"_s, strings_.get_Item(page->TitleKey)},
                               {u"hasLesson"_s, lesson_ != nullptr},
                               {u"body"_s, strings_.get_Item(page->BodyKey)},
                               {u"hasFeature"_s, page->Feature.has_value()},
                               {u"path"_s, PathOf(*page)},
                               {u"settingsId"_s, page->Settings}});
  connect(page_, SIGNAL(settingsClicked(QString)), this, SLOT(OnSettingsClicked(QString)));
  FitWidth(*page_, *host);
  if (lesson_) FitWidth(*lesson_->View(), *page_->findChild<QQuickItem*>(u"LessonSlot"_s));
  if (auto* view = Element(u"PageScroll"_s)->property("contentItem").value<QObject*>()) view->setProperty("contentY", 0);
}

void DemoWindow::OnSettingsClicked(const QString& id) {
  if (hooks_.OpenSettings) hooks_.OpenSettings(id);
}

void DemoWindow::OnCloseClicked() { window_->close(); }

bool DemoWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && !closed_) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      window_->close();
      return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate) {
      RefreshAvailability();
      if (kit_) kit_->RefreshShortcuts();
    }
  }
  return QObject::eventFilter(watched, event);
}

void DemoWindow::Closing() {
  if (closed_) return;
  closed_ = true;
  DropLesson();
  Q_EMIT Ended();
}
