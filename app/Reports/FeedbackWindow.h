#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"
#include "Web/BugReportSender.h"

class QQuickItem;
class QQuickWindow;

// A free-text report to the maker: a feature request or a keyboard report. The text becomes a
// report through the core and leaves through the report function. UI thread.
class FeedbackWindow : public QObject {
  Q_OBJECT
 public:
  struct Kind {
    QString Mode;
    QString TitleKey;
    QString PlaceholderKey;
    QString SentKey;
    bool StaysOpenWhileSending = false;
    bool operator==(const Kind&) const = default;

    static Kind FeatureRequest();
    static Kind KeyboardReport();
  };
  using ReportFunction = std::function<QCoro::Task<BugReportSender::Result>(
      QString json, std::optional<BugReportSender::Attachment> audio, CancellationToken)>;
  using Versions = std::function<std::pair<QString, QString>()>;

  FeedbackWindow(Strings strings, Kind kind, ReportFunction report, bool consent,
                 std::function<void(const QString& section, const QString& key)> goToSetting, QString initialText,
                 Versions versions);
  ~FeedbackWindow() override;

  void Show();
  void BringForward();
  // Refused while a keyboard report is on its way.
  bool Close();
  void SetConsent(bool allowed);
  // A new program-made text, put in only when the user has not made the box their own.
  void Offer(const QString& text);
  QCoro::Task<void> SendAsync();

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }
  QString Text() const;
  QString Status() const;
  bool Sending() const { return sending_ != nullptr; }

 Q_SIGNALS:
  void Closed();

 private Q_SLOTS:
  void OnEdited(const QString& text);
  void OnSend();
  void OnConsent();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetText(const QString& text);
  void SetStatus(const QString& text);
  void Finish(const std::shared_ptr<CancellationSource>& source);
  QString Key(const QString& key) const { return strings_.get_Item(key); }

  Strings strings_;
  Kind kind_;
  ReportFunction report_;
  std::function<void(const QString&, const QString&)> goToSetting_;
  Versions versions_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  bool consent_ = false;
  QString offered_;
  bool sent_ = false;
  std::shared_ptr<CancellationSource> sending_;
  bool closed_ = false;
};
