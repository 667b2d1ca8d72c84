#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

#include "Foundation/Cancellation.h"
#include "Foundation/Strings.h"
#include "Web/ScreenshotImage.h"

class QKeyEvent;

// Attaches screenshots to a new report or a reply: from the clipboard (a button and Ctrl+V),
// chosen files, files or an image dropped on it, and a screen snip it starts and then waits for on
// the clipboard. It drives one picker item of its host's view and does not own the list: the host's
// source reads, attaches and removes. An image is prepared on the thread pool, so that a large one
// never holds the window; meanwhile the picker says it is being added. UI thread.
class ScreenshotPicker : public QObject {
  Q_OBJECT
 public:
  struct Source {
    std::function<QList<Screenshot>()> Attached;
    // Attaches a prepared screenshot; false when the host takes none now.
    std::function<bool(const Screenshot&)> Attach;
    std::function<void(int)> RemoveAt;
  };
  // The platform's open-file dialog with several files allowed: the chosen paths, empty when the
  // user chose none.
  using FileChooser = std::function<QCoro::Task<QStringList>(QString title, QStringList filters)>;

  // `item` is the view's picker item; the picker leaves with it. The maximum defaults to the
  // core's hunt constant.
  ScreenshotPicker(Strings strings, Source source, QQuickItem* item, FileChooser chooseFiles,
                   std::optional<int> maximum = std::nullopt);
  ~ScreenshotPicker() override;

  // Set by a host that can show a screenshot in full size.
  std::function<void(const QImage&)> OpenScreenshot;

  bool IsFull() const;
  bool CanAttach() const;
  bool Busy() const { return busy_; }
  // How many screenshots the thumbnails were last built from.
  qsizetype Shown() const { return thumbnails_.size(); }
  void Refresh();
  void Relanguage(Strings strings);
  // True when the key was Ctrl+V with an image (and no text) on the clipboard: the paste started.
  bool HandleKey(const QKeyEvent& event);
  QCoro::Task<void> PasteAsync();
  QCoro::Task<void> ChooseFileAsync();
  QCoro::Task<void> SnipAsync();
  QCoro::Task<void> TakeFilesAsync(QStringList files);
  QCoro::Task<void> ReadClipboardAsync(bool imageOnly);
  // Prepares the image off the interface thread and attaches it when it was accepted.
  QCoro::Task<void> TakeAsync(QByteArray bytes);
  void Remove(int index);
  // The picker leaves its view: work in progress ends and nothing more is attached.
  void Leave();

  static int DefaultMaximum();

 Q_SIGNALS:
  void Changed();

 private Q_SLOTS:
  void OnPaste();
  void OnChooseFile();
  void OnSnip();
  void OnRemove(int index);
  void OnOpen(int index);
  void OnFilesDropped(const QVariant& urls);
  void OnImageDropped(const QVariant& bytes);

 private:
  QString Text(const char* key) const;
  void ApplyTexts();
  void SetStatus(const QString& status);
  void Publish();
  // Takes what `image` gives, worked out on the thread pool: the bytes to prepare.
  QCoro::Task<void> TakeFromPool(std::function<QByteArray()> image);
  // Runs `work` with the picker busy, so that no other way in overlaps it.
  QCoro::Task<void> WhileBusy(std::function<QCoro::Task<void>()> work);

  // One screenshot as shown: its bytes, the decoded image the full-size viewer gets and the
  // thumbnail's address. Decoding is the costly part, so a screenshot shown once is not decoded again.
  struct Thumbnail {
    QByteArray Data;
    QImage Image;
    QString Address;
  };
  // Any thread.
  static Thumbnail ThumbnailOf(const QByteArray& data);

  Strings strings_;
  Source source_;
  QPointer<QQuickItem> item_;
  FileChooser chooseFiles_;
  int maximum_;
  bool busy_ = false;
  CancellationSource cancellation_;
  QList<Thumbnail> thumbnails_;
  QString status_;
};
