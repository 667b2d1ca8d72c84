/*
 * Takes images from the clipboard, files, drops and a screen snip, and leads them through
 * TakeFromPool, which prepares them on the thread pool and then offers them to the host's source.
 * The source holds the list; Refresh rebuilds the thumbnails from it and Publish tells the view
 * item what is possible now. The ways in set busy_ while they run, so that they do not overlap.
 * The picker can leave or be destroyed during a co_await, so the coroutines keep a QPointer or a
 * copied cancellation token and ask it before touching members again.
 */
#include "Reports/ScreenshotPicker.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtConcurrent/QtConcurrent>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "Foundation/CoreBridge/BugHunt.h"
#include "Reports/ReportsPresentation.h"
#include "Windows/ShellOpen.h"
#include "Windows/WindowFront.h"
#include "Windows/WindowsClipboard.h"
#include "Foundation/Unawaited.h"

namespace {

// The wait for a snip lasts up to 90 seconds with a look at the clipboard every 400 ms, so about
// 225 looks.
constexpr qint64 pickerSnipLimitMs = 90'000;
constexpr std::chrono::milliseconds pickerSnipPoll{400};

QByteArray PickerPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The whole file, read in pieces so that a cancellation ends a long read; none when it cannot be
// read or the read was cancelled. Any thread.
std::optional<QByteArray> PickerFileBytes(const QString& path, const CancellationToken& token) {
  // One MiB a piece: a file of 2.5 MiB takes three reads, and a cancellation is noticed before
  // each of them.
  constexpr qint64 piece = 1 << 20;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes;
  while (!file.atEnd()) {
    if (token.IsCancellationRequested()) return std::nullopt;
    const QByteArray read = file.read(piece);
    // An empty read ends the loop even if the end was not reported; the error check below then
    // tells a failed read from a finished one.
    if (read.isEmpty()) break;
    bytes += read;
  }
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace

int ScreenshotPicker::DefaultMaximum() { return CoreBridge::HuntConstant("screenshotMaxCount"); }

ScreenshotPicker::ScreenshotPicker(Strings strings, Source source, QQuickItem* item, FileChooser chooseFiles,
                                   std::optional<int> maximum)
    : strings_(std::move(strings)),
      source_(std::move(source)),
      item_(item),
      chooseFiles_(std::move(chooseFiles)),
      maximum_(maximum ? *maximum : DefaultMaximum()) {
  // The item's own signals are looked up by name at run time, since QQuickItem does not declare
  // them. enabledChanged leads to Publish because CanAttach depends on the item being enabled.
  if (item_) {
    connect(item_, SIGNAL(pasteClicked()), this, SLOT(OnPaste()));
    connect(item_, SIGNAL(chooseFileClicked()), this, SLOT(OnChooseFile()));
    connect(item_, SIGNAL(snipClicked()), this, SLOT(OnSnip()));
    connect(item_, SIGNAL(removeClicked(int)), this, SLOT(OnRemove(int)));
    connect(item_, SIGNAL(openClicked(int)), this, SLOT(OnOpen(int)));
    connect(item_, SIGNAL(filesDropped(QVariant)), this, SLOT(OnFilesDropped(QVariant)));
    connect(item_, SIGNAL(imageDropped(QVariant)), this, SLOT(OnImageDropped(QVariant)));
    connect(item_, &QQuickItem::enabledChanged, this, &ScreenshotPicker::Publish);
  }
  ApplyTexts();
  Refresh();
}

// Leave cancels the token, so a coroutine still waiting finds its copy cancelled and stays away
// from the destroyed picker.
ScreenshotPicker::~ScreenshotPicker() { Leave(); }

void ScreenshotPicker::Relanguage(Strings strings) {
  strings_ = std::move(strings);
  ApplyTexts();
}

void ScreenshotPicker::ApplyTexts() {
  if (!item_) return;
  item_->setProperty("texts", QVariantMap{{QStringLiteral("attach"), Text("reports.screenshot.attach")},
                                          {QStringLiteral("privacy"), Text("reports.screenshot.privacy")},
                                          {QStringLiteral("paste"), Text("reports.screenshot.paste")},
                                          {QStringLiteral("chooseFile"), Text("reports.screenshot.chooseFile")},
                                          {QStringLiteral("snip"), Text("reports.screenshot.snip")},
                                          {QStringLiteral("snipHint"), Text("reports.screenshot.snipHint")},
                                          {QStringLiteral("drop"), Text("reports.screenshot.drop")},
                                          {QStringLiteral("open"), Text("reports.screenshot.open")},
                                          {QStringLiteral("remove"), Text("reports.screenshot.remove")}});
}

QString ScreenshotPicker::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

// Counted from the source, not from the thumbnails, which may be behind it. A list already longer
// than the maximum counts as full too.
bool ScreenshotPicker::IsFull() const { return source_.Attached().size() >= maximum_; }

// Leaves busy_ out on purpose: the work that set busy_ asks this again before it attaches. The
// ways in test busy_ themselves.
bool ScreenshotPicker::CanAttach() const {
  return item_ && item_->isEnabled() && !cancellation_.Token().IsCancellationRequested() && !IsFull();
}

// Final for this picker: the cancellation is not renewed, so CanAttach stays false. Once item_ is
// cleared, the methods that update the view skip it.
void ScreenshotPicker::Leave() {
  cancellation_.Cancel();
  thumbnails_.clear();
  if (item_) disconnect(item_, nullptr, this, nullptr);
  item_.clear();
}

void ScreenshotPicker::SetStatus(const QString& status) {
  status_ = status;
  if (item_) item_->setProperty("status", status_);
}

void ScreenshotPicker::Publish() {
  if (!item_) return;
  item_->setProperty("full", IsFull());
  // The view's buttons also depend on busy_, so every change of busy_ is followed by a Publish.
  item_->setProperty("canAttach", CanAttach() && !busy_);
}

// Uses no member of a picker, so it may run on the pool. Image keeps the full size for the viewer,
// while Address holds a PNG 84 pixels high with the proportions kept: 1680 by 840 becomes 168 by
// 84.
ScreenshotPicker::Thumbnail ScreenshotPicker::ThumbnailOf(const QByteArray& data) {
  // An undecodable screenshot keeps its place (the indexes stay the source's) but shows nothing.
  Thumbnail thumbnail{data, QImage::fromData(data), QString()};
  if (!thumbnail.Image.isNull()) {
    thumbnail.Address = QStringLiteral("data:image/png;base64,") +
                        QString::fromLatin1(PickerPng(thumbnail.Image.scaledToHeight(84, Qt::SmoothTransformation)).toBase64());
  }
  return thumbnail;
}

// Thumbnails are matched by their bytes, not by index. When the first of three screenshots is
// removed, the other two are found again and not decoded anew. The order follows the source, and
// thumbnails without a screenshot drop out.
void ScreenshotPicker::Refresh() {
  QList<Thumbnail> shown;
  QStringList addresses;
  for (const Screenshot& shot : source_.Attached()) {
    const auto known = std::find_if(thumbnails_.cbegin(), thumbnails_.cend(),
                                    [&](const Thumbnail& thumbnail) { return thumbnail.Data == shot.Data; });
    shown.append(known != thumbnails_.cend() ? *known : ThumbnailOf(shot.Data));
    addresses.append(shown.last().Address);
  }
  thumbnails_ = std::move(shown);
  if (item_) item_->setProperty("thumbnails", addresses);
  Publish();
}

QCoro::Task<void> ScreenshotPicker::TakeAsync(QByteArray bytes) {
  const std::function<QByteArray()> given = [bytes] { return bytes; };
  co_await TakeFromPool(given);
}

QCoro::Task<void> ScreenshotPicker::TakeFromPool(std::function<QByteArray()> image) {
  if (!CanAttach()) co_return;
  const QPointer<ScreenshotPicker> alive = this;
  const CancellationToken token = cancellation_.Token();
  // Read here, before the pool starts, because the source belongs to the UI thread. The lambda
  // carries the number and no pointer to the picker.
  const int attached = static_cast<int>(source_.Attached().size());
  SetStatus(Text("reports.screenshot.adding"));
  // The thumbnail of an accepted screenshot is drawn there too: decoding a large one takes a while.
  const std::function<std::pair<ScreenshotImage::Prepared, Thumbnail>()> prepare = [image = std::move(image), attached] {
    ScreenshotImage::Prepared prepared = ScreenshotImage::Prepare(image(), attached);
    // Drawn from the prepared bytes, not the given ones, as Refresh compares thumbnails with the
    // bytes the source holds.
    Thumbnail thumbnail = prepared.Ok() ? ThumbnailOf(prepared.Shot->Data) : Thumbnail{};
    return std::pair(std::move(prepared), std::move(thumbnail));
  };
  const std::pair<ScreenshotImage::Prepared, Thumbnail> done = co_await QtConcurrent::run(prepare);
  const ScreenshotImage::Prepared& prepared = done.first;
  // A picker that left its view meanwhile attaches nothing more.
  if (!alive || token.IsCancellationRequested()) co_return;
  // A refusal leaves its message as the status, with a general message when the result names none.
  // Nothing is attached and Changed is not emitted.
  if (!prepared.Ok()) {
    SetStatus(ReportsPresentation::Formatted(
        strings_.get_Item(prepared.MessageKey.value_or(QStringLiteral("bugReport.error.badScreenshotType"))),
        prepared.MessageArgs));
    Refresh();
    co_return;
  }
  // The host may have stopped taking screenshots while this one was prepared (the report went).
  // Known before the host hears of it: a host that redraws at once finds it drawn; one that takes
  // none drops it with the refresh below.
  thumbnails_.append(done.second);
  const bool taken = CanAttach() && source_.Attach(*prepared.Shot);
  SetStatus(QString());
  Refresh();
  // Comes last, so that a listener finds the status cleared and the thumbnails already matching
  // the source.
  if (taken) Q_EMIT Changed();
}

// The coroutine holds `work` by value, so the callable lives until its task has ended. When the
// picker was destroyed meanwhile, busy_ is left untouched.
QCoro::Task<void> ScreenshotPicker::WhileBusy(std::function<QCoro::Task<void>()> work) {
  const QPointer<ScreenshotPicker> alive = this;
  busy_ = true;
  Publish();
  co_await work();
  if (!alive) co_return;
  busy_ = false;
  Publish();
}

void ScreenshotPicker::Remove(int index) {
  // The index comes from the view and may be out of date, so it is checked against the source's
  // present list.
  if (index < 0 || index >= source_.Attached().size()) return;
  source_.RemoveAt(index);
  SetStatus(QString());
  Refresh();
  Q_EMIT Changed();
}

bool ScreenshotPicker::HandleKey(const QKeyEvent& event) {
  if (event.key() != Qt::Key_V || !(event.modifiers() & Qt::ControlModifier)) return false;
  // Text on the clipboard wins: content copied as both picture and text is left to the ordinary
  // paste. Files without an image are not taken here either, but by the paste button.
  if (!CanAttach() || busy_ || !ClipboardProbe::HasImage() || ClipboardProbe::HasUnicodeText()) return false;
  Unawaited::Run(PasteAsync());
  return true;
}

QCoro::Task<void> ScreenshotPicker::PasteAsync() {
  // Asked again here because the paste button starts this without HandleKey.
  if (!CanAttach() || busy_) co_return;
  const QPointer<ScreenshotPicker> alive = this;
  busy_ = true;
  Publish();
  co_await ReadClipboardAsync(false);
  if (!alive) co_return;
  busy_ = false;
  Publish();
}

// An image comes before files. A snip passes imageOnly, so that files on the clipboard are not
// taken for its result.
QCoro::Task<void> ScreenshotPicker::ReadClipboardAsync(bool imageOnly) {
  WindowsClipboard clipboard;
  if (std::optional<QByteArray> image = clipboard.TryGetImagePng()) {
    co_await TakeAsync(std::move(*image));
    co_return;
  }
  const QString empty = Text("reports.screenshot.clipboardEmpty");
  if (imageOnly) {
    SetStatus(empty);
    co_return;
  }
  const std::optional<QStringList> paths = clipboard.TryGetFiles();
  QStringList files;
  for (const QString& path : paths.value_or(QStringList())) {
    // Folders and paths that no longer exist are dropped; when nothing remains, the clipboard
    // counts as empty.
    if (QFileInfo(path).isFile()) files.append(path);
  }
  if (files.isEmpty()) {
    SetStatus(empty);
    co_return;
  }
  co_await TakeFilesAsync(files);
}

QCoro::Task<void> ScreenshotPicker::ChooseFileAsync() {
  if (!CanAttach() || busy_ || !item_ || !item_->window() || !chooseFiles_) co_return;
  const QPointer<ScreenshotPicker> alive = this;
  // Busy already while the dialog is open, so a paste or drop cannot start behind it. Choosing no
  // file just runs an empty loop below.
  busy_ = true;
  Publish();
  QStringList filters{QStringLiteral("PNG (*.png)"), QStringLiteral("JPEG (*.jpg *.jpeg)")};
  const QStringList files = co_await chooseFiles_(Text("reports.screenshot.chooseFile"), std::move(filters));
  if (!alive) co_return;
  co_await TakeFilesAsync(files);
  if (!alive) co_return;
  busy_ = false;
  Publish();
}

QCoro::Task<void> ScreenshotPicker::TakeFilesAsync(QStringList files) {
  const QPointer<ScreenshotPicker> alive = this;
  const CancellationToken token = cancellation_.Token();
  for (const QString& path : files) {
    // Asked before each file, since the one before may have filled the list: with room for one and
    // three files chosen, the second is not read once the first is attached.
    if (!alive || !CanAttach()) co_return;
    // Read off the interface thread: a large file must not hold the window.
    const std::function<std::optional<QByteArray>()> read = [path, token] { return PickerFileBytes(path, token); };
    const std::optional<QByteArray> bytes = co_await QtConcurrent::run(read);
    if (!alive || token.IsCancellationRequested()) co_return;
    // A file that could not be read is passed over and the next one is tried.
    if (bytes) co_await TakeAsync(*bytes);
  }
}

QCoro::Task<void> ScreenshotPicker::SnipAsync() {
  if (!CanAttach() || busy_ || !item_ || !item_->window()) co_return;
  const QPointer<ScreenshotPicker> alive = this;
  const QPointer<QQuickWindow> window = item_->window();
  const Qt::WindowStates before = window->windowStates();
  // Remembered before the snip starts, so that an image already on the clipboard is not taken for
  // the new one.
  const DWORD sequence = ClipboardProbe::Sequence();
  const CancellationToken token = cancellation_.Token();
  busy_ = true;
  Publish();
  window->showMinimized();
  if (!ShellOpen(QStringLiteral("ms-screenclip:"))) {
    SetStatus(Text("reports.screenshot.snipFailed"));
  } else {
    SetStatus(Text("reports.screenshot.snipHint"));
    QElapsedTimer stopwatch;
    stopwatch.start();
    bool taken = false;
    // CanAttach is part of the condition, so the wait also ends when the item is disabled or the
    // list fills up.
    while (stopwatch.elapsed() < pickerSnipLimitMs && CanAttach()) {
      co_await QCoro::sleepFor(pickerSnipPoll);
      // Must come straight after the sleep: the token is a local copy and can be read even when
      // the picker is gone, while the lines below use members.
      if (token.IsCancellationRequested()) break;
      // Both are needed: text copied during the wait changes the sequence number too, but brings
      // no image, and the wait goes on.
      if (ClipboardProbe::Sequence() != sequence && ClipboardProbe::HasImage()) {
        co_await ReadClipboardAsync(true);
        // Means that an image was found, not that it was accepted. It keeps a refusal's message
        // from being replaced by the empty clipboard text below.
        taken = true;
        break;
      }
    }
    if (!taken && !token.IsCancellationRequested()) SetStatus(Text("reports.screenshot.clipboardEmpty"));
  }
  // A picker that left with its view ends quietly, but the window still comes back.
  if (alive && !token.IsCancellationRequested()) {
    busy_ = false;
    Publish();
  }
  // Brought back only if it was not minimized before the snip and still is now, so a window the
  // user has restored or closed meanwhile is left alone.
  if (window && window->isVisible() && !(before & Qt::WindowMinimized) && (window->windowStates() & Qt::WindowMinimized)) {
    window->setWindowStates(before);
    WindowFront::Restore(*window);
  }
}

void ScreenshotPicker::OnPaste() { Unawaited::Run(PasteAsync()); }

void ScreenshotPicker::OnChooseFile() { Unawaited::Run(ChooseFileAsync()); }

void ScreenshotPicker::OnSnip() { Unawaited::Run(SnipAsync()); }

void ScreenshotPicker::OnRemove(int index) { Remove(index); }

void ScreenshotPicker::OnOpen(int index) {
  // An undecodable screenshot has an empty image, and a host without a viewer sets no
  // OpenScreenshot; a click does nothing in both cases.
  if (OpenScreenshot && index >= 0 && index < thumbnails_.size() && !thumbnails_[index].Image.isNull()) {
    OpenScreenshot(thumbnails_[index].Image);
  }
}

void ScreenshotPicker::OnFilesDropped(const QVariant& urls) {
  if (!CanAttach() || busy_) return;
  QStringList files;
  for (const QVariant& url : urls.toList()) {
    const QString path = url.toUrl().toLocalFile();
    // toLocalFile gives an empty path for an address that is not a local file, so images dragged
    // as web links are passed over here.
    if (!path.isEmpty() && QFileInfo(path).isFile()) files.append(path);
  }
  if (files.isEmpty()) return;
  // The lambda is no coroutine itself, and TakeFilesAsync takes its list by value, so the task
  // does not depend on the captured copy.
  Unawaited::Run(WhileBusy([this, files] { return TakeFilesAsync(files); }));
}

void ScreenshotPicker::OnImageDropped(const QVariant& bytes) {
  if (!CanAttach() || busy_) return;
  // Decoding and encoding a large image is the pool's work too; one that does not decode is refused.
  std::function<QByteArray()> image = [dropped = bytes.toByteArray()] {
    const QImage decoded = QImage::fromData(dropped);
    // Whatever format was dropped, if Qt can decode it, goes on as PNG.
    return decoded.isNull() ? QByteArray() : PickerPng(decoded);
  };
  Unawaited::Run(WhileBusy([this, image] { return TakeFromPool(image); }));
}
