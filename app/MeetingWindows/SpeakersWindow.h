#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "Foundation/Strings.h"

class QQuickItem;
class QQuickWindow;
class QWindow;

// The dialog in which the user names a meeting's speakers: a row per speaker with its name box and
// line count, rows to add and remove, and Confirm, which answers every row's trimmed name. Any
// other way of closing answers none. UI thread only.
class SpeakersWindow : public QObject {
  Q_OBJECT

 public:
  static constexpr int Width = 420;
  // Speaker number and its count of lines.
  using Roster = QList<std::pair<int, int>>;
  using Names = QMap<int, QString>;
  using OnOpened = std::function<void(const QRect&)>;

  // A stored meeting's speakers: each number above 0 that a line carries, ascending, with its count
  // of lines, and the name stored for it ("" when none).
  static std::pair<Roster, Names> SpeakersOf(const nlohmann::json& record);

  SpeakersWindow(const Strings& strings, const Roster& roster, const Names& names, QObject* parent = nullptr);
  ~SpeakersWindow() override;

  // Shows the dialog modally over `owner` and answers the names once it has closed, or none when
  // it was not confirmed. `names` must not be null; `onOpened`, when given, hears the dialog's
  // screen rectangle once it has opened.
  static QCoro::Task<std::optional<Names>> AskAsync(QWindow* owner, Strings strings, Roster roster, const Names* names,
                                                    OnOpened onOpened = {});

  // A new row: the speaker's label, its name box, its count of lines and its remove button.
  static QQuickItem* Row(const Strings& strings, int number, int lines, const QString& name);

  // A named element of the dialog ("Headline", "Notice", "Rows", "Empty", "Add", "Cancel", "Confirm");
  // none for an unknown name.
  QQuickItem* Element(const QString& name) const;
  // The rows in their order.
  const QList<QQuickItem*>& Rows() const { return rows_; }
  QQuickWindow& Window() { return *window_; }
  // Set once the dialog has answered: the names when confirmed, none otherwise.
  const std::optional<std::optional<Names>>& Answer() const { return answer_; }

 public Q_SLOTS:
  // A new last row with no lines and no name, numbered after the largest number (1 without rows).
  void AddRow();
  // Answers every row's trimmed name and closes the dialog.
  void Confirm();

 Q_SIGNALS:
  void Answered();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private Q_SLOTS:
  void OnRemove();

 private:
  void Append(int number, int lines, const QString& name);
  void Complete(std::optional<Names> names);
  void ShowEmpty();

  Strings strings_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  QList<QQuickItem*> rows_;
  std::optional<std::optional<Names>> answer_;
};
