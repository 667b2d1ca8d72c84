#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/Strings.h"
#include "Reports/ReportsSession.h"
#include "Reports/ScreenshotPicker.h"

class QQuickItem;
class QQuickWindow;

// The window of the user's own reports in the bug hunt. It renders the shared reports session and
// writes nothing itself: every action goes to the session or to its owner's hooks. UI thread.
class ReportsWindow : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void()> SignIn;
    // The settings section and the setting to reveal.
    std::function<void(const QString& section, const QString& key)> GoToConsentSetting;
    std::function<void()> NewReport;
    // An https address the user clicked in a report's text.
    std::function<void(const QUrl&)> OpenLink;
    ScreenshotPicker::FileChooser ChooseFiles;
    // One screenshot of a report by its address; empty bytes when it could not be had.
    std::function<QCoro::Task<QByteArray>(QString address, CancellationToken)> FetchImage;
  };

  ReportsWindow(Strings strings, ReportsSession& session, Hooks hooks, std::optional<std::int64_t> pendingOpen);
  ~ReportsWindow() override;

  void Show();
  void BringForward();
  void Close();
  void Relanguage(Strings strings);
  // Rebuilds the view when what it shows changed.
  void Render();
  // Opens the report as soon as the board shows undimmed.
  void OpenLater(std::int64_t number);
  QCoro::Task<void> OpenReportAsync(std::int64_t number);
  void Back();

  QQuickWindow& Window() const { return *window_; }
  QQuickItem* Root() const { return root_; }
  QQuickItem* Element(const QString& name) const;
  const QString& Signature() const { return signature_; }
  ScreenshotPicker& ReplyPicker() const { return *replyPicker_; }
  QCoro::Task<void> SaveNicknameAsync(QString nickname);
  // The one full-size screenshot window; none while none is open.
  QQuickWindow* Viewer() const { return viewer_.get(); }
  void OpenViewer(const QImage& image);
  void CloseViewer();

 protected:
  // Ctrl+V with an image on the clipboard goes to the reply's screenshots.
  bool eventFilter(QObject* watched, QEvent* event) override;

 Q_SIGNALS:
  void Closed();

 private Q_SLOTS:
  void OnSessionChanged();
  void OnRowClicked(double number);
  void OnRetry();
  void OnBackClicked();
  void OnReplyOpen();
  void OnReplyEdited(const QString& text);
  void OnSendReply();
  void OnLink(const QString& link);
  void OnShowOnBoard(bool show);
  void OnEscape();
  void OnConsent();
  void OnSignIn();
  void OnNewReport();
  void OnNicknameChange();
  void OnNicknameSave(const QString& nickname);
  void OnNicknameCancel();
  void OnScreenshotClicked(int gallery, int index);
  void OnScreenshotRetry();

 private:
  void ApplyTexts();
  QString Text(const char* key) const;
  QString ViewSignature(const QString& pane, bool dimmed, const QString& banners) const;
  QVariant ReportView() const;
  QCoro::Task<void> SendReplyAsync();
  QCoro::Task<void> ShowOnBoardAsync(bool show);
  void FetchGallery();
  QCoro::Task<void> FetchThumbnailAsync(int gallery, int index, QString address, CancellationToken token);
  void ShowGallery();

  Strings strings_;
  ReportsSession& session_;
  Hooks hooks_;
  std::unique_ptr<QQuickWindow> window_;
  QQuickItem* root_ = nullptr;
  std::optional<std::int64_t> pendingOpen_;
  std::optional<std::int64_t> opening_;
  std::optional<std::int64_t> openFailed_;
  QString openFailedKey_;
  std::int32_t openCounter_ = 0;
  bool replyExpanded_ = false;
  bool replySending_ = false;
  bool closed_ = false;
  QString signature_;
  std::shared_ptr<const CoreBridge::HuntReportDetail> lastOpened_;
  QMetaObject::Connection changed_;
  std::unique_ptr<ScreenshotPicker> replyPicker_;
  std::unique_ptr<CancellationSource> imageTokens_ = std::make_unique<CancellationSource>();
  // The report already fetched anew once because one of its screenshots failed.
  std::optional<std::int64_t> imageReopened_;
  struct GalleryShot {
    QString State;
    QImage Image;
  };
  // The report's own screenshots, then each message's.
  QList<QList<GalleryShot>> galleries_;
  std::unique_ptr<QQuickWindow> viewer_;
};
