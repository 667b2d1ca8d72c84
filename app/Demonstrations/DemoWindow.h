#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DemoParts/DemoSession.h"
#include "Demonstrations/DemoLessonKit.h"
#include "Demonstrations/IDemoLesson.h"
#include "Foundation/CoreBridge/DemoCatalog.h"
#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;

// The program's guide to its own features: a searchable sidebar of demonstration pages by section,
// the selected page with its lesson, and previous and next in the core's order. The pages come in
// as given (the catalogue the shell reads); the navigation model offers those this program can
// play and hides those that need the smart keyboard while it is not available. UI thread only.
class DemoWindow : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<QString(const QString& action)> ShortcutFor;
    std::function<QString(const QString& action)> TakenShortcutFor;
    std::function<void(const QString& section)> OpenSettings;
    std::function<bool()> ShowsSmartKeyboard;
    std::optional<QString> BuiltInTerms;  // the terms lesson's built-in presets folder
  };
  struct Catalogue {
    std::vector<CoreBridge::DemoSection> Sections;
    std::vector<CoreBridge::DemoPage> Pages;
  };

  DemoWindow(Strings strings, Hooks hooks, Catalogue catalogue, const std::optional<QString>& pageId = std::nullopt);
  ~DemoWindow() override;

  void Open();
  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Element(const QString& name) const;
  bool Closed() const { return closed_; }

  const std::optional<QString>& SelectedId() const { return session_->SelectedId(); }
  // The page whose lesson is in the host, and that lesson.
  const std::optional<QString>& ShownId() const { return shown_; }
  IDemoLesson* Lesson() const { return lesson_.get(); }
  std::vector<CoreBridge::DemoPage> VisiblePages() const;
  void Select(const QString& pageId);
  void ToggleSection(const QString& sectionId);
  // What the search box holds; every change filters the pages at once.
  const QString& Query() const { return session_->Query(); }
  bool CanMove(int offset) const;
  void Move(int offset);
  // The smart keyboard's availability changed; nothing after the window closed.
  void RefreshAvailability();

 public Q_SLOTS:
  // Empties the search box, which clears the query.
  void ClearSearch();

 Q_SIGNALS:
  void Ended();

 private Q_SLOTS:
  void OnSectionClicked(const QString& id);
  void OnPageClicked(const QString& id) { Select(id); }
  void OnMoveClicked(int offset) { Move(offset); }
  void OnCloseClicked();
  void OnSettingsClicked(const QString& id);
  void OnSearchEdited(const QString& text) { session_->SetQuery(text); }
  void Closing();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Render();
  void RenderSidebar();
  void ShowPage(const CoreBridge::DemoPage* page);
  void DropLesson();
  bool SmartKeyboardShown() const;

  Strings strings_;
  Hooks hooks_;
  DemoTexts texts_;
  std::unique_ptr<DemoSession> session_;
  QMetaObject::Connection rendering_;
  std::optional<QString> shown_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* surface_ = nullptr;
  QQuickItem* page_ = nullptr;
  std::unique_ptr<DemoLessonKit> kit_;
  std::unique_ptr<IDemoLesson> lesson_;
  bool closed_ = false;
};
