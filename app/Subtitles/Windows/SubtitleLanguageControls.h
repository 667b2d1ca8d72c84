#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

#include "Foundation/CoreBridge.h"
#include "Foundation/CoreBridge/TranslationLanguagesAndReadiness.h"
#include "Foundation/Strings.h"

class QMenu;
class QQuickItem;
class TranslationLanguagesModel;

// The choices of what live subtitles show, which spoken languages the recogniser listens for and
// into which language phrases are translated, with that translation's readiness. It keeps no copy
// of the settings: every drawing reads the look and the languages model afresh, and every rule of
// which languages may be chosen is the core's. UI thread only.
class SubtitleLanguageControls : public QObject {
  Q_OBJECT

 public:
  struct Wiring {
    // The subtitle appearance object; an empty object when there is none.
    std::function<CoreBridge::Json()> ReadLook;
    // Replaces one key of the appearance object.
    std::function<void(const QString& key, const CoreBridge::Json& value)> WriteLook;
    // Receives a failure as it was thrown.
    std::function<void(const std::exception& failure)> ReportFailure;
    std::shared_ptr<TranslationLanguagesModel> Languages;
    bool RefreshOnBuild = false;
    // Reads the downloadable catalogue; default `TranslationAvailability::RefreshCatalog`.
    std::function<QCoro::Task<void>()> RefreshCatalog;
    // Brings the stored translation languages in line with a new subtitle target; default the
    // languages store's alignment.
    std::function<void(const QString& target)> AlignTarget;
  };

  struct SourceRow {
    QString Code;
    QString Label;
    bool Checked = false;
    bool Enabled = true;
    bool operator==(const SourceRow&) const = default;
  };

  struct TargetList {
    QStringList Codes;  // the chosen translation languages, in order
    QStringList Items;  // their names, then the add item when a language can be added
    bool HasAdd = false;
    int Index = 0;      // the current target's position, else the first
  };

  SubtitleLanguageControls(const Strings& strings, Wiring wiring, QObject* parent = nullptr);
  ~SubtitleLanguageControls() override;

  QStringList Modes() const;
  int ModeIndex() const;
  void ChooseMode(int index);

  QStringList ChosenLanguages() const;
  QList<SourceRow> SourceRows() const;
  void ToggleSource(const QString& code, bool checked);

  TargetList Targets() const;
  void ChooseTarget(int index);
  void SetTranslationTarget(const QString& code);
  void MoveTranslationTarget(const QStringList& sourceLanguages);
  // The add-language list below the anchor; none when every language is chosen already.
  QMenu* AskAddLanguage(QQuickItem* anchor, std::function<void()> done);
  QCoro::Task<void> AddLanguage(QString code, std::function<void()> done);
  QCoro::Task<void> Refresh();
  // Starts the download of the current target's models, then redraws; its failure is told in the
  // status row.
  void DownloadTarget();

  QString LanguageName(const QString& code) const;
  QString ModeName(const QString& mode) const;
  static bool ShowsIndicator(const CoreBridge::TranslationLanguageReadiness& readiness);

  // The whole popover; `close` none shows no close button. Drawn again by `Redraw`.
  QQuickItem* Popover(std::function<void()> close);
  // The target drop-down with its readiness indicator or status row, for a page of the caller's
  // that lays out the other controls itself. Drawn again by `Redraw`.
  QQuickItem* TargetPicker();
  void Redraw();
  QMenu* AddMenu() const { return menu_.get(); }

 Q_SIGNALS:
  void Changed(const QString& key, const CoreBridge::Json& value);

 private Q_SLOTS:
  void OnMode(int index);
  void OnSource(const QString& code, bool checked);
  void OnTarget(int index);
  void OnStatusAction();
  void OnClose();

 private:
  CoreBridge::Json Look() const;
  QString CurrentTarget() const;
  QString Text(const char* key) const;
  // What shows the target picker: the popover, else the standalone picker; none before either.
  QQuickItem* TargetItem() const;
  void ListenToTarget(QQuickItem& item);
  void DrawTarget(QQuickItem& item);
  void Write(const QString& key, const CoreBridge::Json& value);
  QCoro::Task<void> Guarded(std::function<QCoro::Task<void>()> job, std::function<void()> after);
  // Runs a download the user asked for here, and `after` unless it failed. A failure is told in
  // the status row with a retry (the same download again) until the next download or target.
  QCoro::Task<void> Told(QString code, std::function<QCoro::Task<bool>()> download, std::function<void()> after);

  Strings strings_;
  Wiring wiring_;
  std::function<void()> close_;
  QPointer<QQuickItem> popover_;
  QPointer<QQuickItem> picker_;
  std::unique_ptr<QMenu> menu_;
  std::function<void()> retry_;
};
