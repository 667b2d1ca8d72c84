/*
 * Shows the reports board in a Qt Quick window by turning the session's state into properties of a
 * root item, and the item's signals into session calls or hooks. A change in the session queues
 * `Render`, which picks a pane, compares a signature with the last one drawn and stops if nothing
 * it tracks has moved. A report to open waits in `pendingOpen_` until `Render` finds the board
 * usable and starts `OpenReportAsync`. Coroutines may resume after the window is closed or
 * destroyed, so they test `self` and `closed_` before touching members. The session is held by
 * reference and must outlive the window, whose destructor still calls it.
 */
#include "Reports/ReportsWindow.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QBuffer>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Reports/ReportsPresentation.h"
#include "Reports/ReportsWindowFrame.h"
#include "Reports/ReportsText.h"
#include "Windows/WindowFront.h"
#include "Foundation/Unawaited.h"

namespace {

using BoardState = ReportsSession::BoardState;

// " · " and the local short date and time of a service time; empty when it cannot be read.
QString ServiceTimeText(const QString& created) {
  if (created.isEmpty()) return QString();
  QDateTime time = QDateTime::fromString(created, Qt::ISODateWithMs);
  if (!time.isValid()) return QString();
  // Qt reads a time without a zone as local, while here it counts as UTC. `setTimeSpec` keeps the
  // clock reading and changes only its meaning, so 10:00 without a zone shows as 12:00 where local
  // time is two hours ahead. A text with "Z" or an offset keeps the zone it names.
  if (time.timeSpec() == Qt::LocalTime && !created.contains(QLatin1Char('Z')) && !created.contains(QLatin1Char('+'))) {
    time.setTimeSpec(Qt::UTC);
  }
  return QStringLiteral(" · ") + QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace

// Draws what the session already holds before asking it to refresh, so the window has content
// while the network work runs. The session's signal is connected before either step, so a change
// during the refresh leads to another `Render`.
ReportsWindow::ReportsWindow(Strings strings, ReportsSession& session, Hooks hooks,
                             std::optional<std::int64_t> pendingOpen)
    : strings_(std::move(strings)),
      session_(session),
      hooks_(std::move(hooks)),
      window_(std::make_unique<QQuickWindow>()),
      pendingOpen_(pendingOpen) {
  root_ = ReportsWindowFrame::Host(*window_, QStringLiteral("ReportsWindow"), {760, 660}, {540, 440});
  ApplyTexts();
  changed_ = connect(&session_, &ReportsSession::Changed, this, &ReportsWindow::OnSessionChanged);
  // These signals are declared by the loaded item and not by `QQuickItem`, so they are connected
  // by name at run time. A misspelt name or a differing argument type still compiles and fails
  // only with a warning when the window is created.
  connect(root_, SIGNAL(rowClicked(double)), this, SLOT(OnRowClicked(double)));
  connect(root_, SIGNAL(retryClicked()), this, SLOT(OnRetry()));
  connect(root_, SIGNAL(backClicked()), this, SLOT(OnBackClicked()));
  connect(root_, SIGNAL(replyOpenClicked()), this, SLOT(OnReplyOpen()));
  connect(root_, SIGNAL(replyEdited(QString)), this, SLOT(OnReplyEdited(QString)));
  connect(root_, SIGNAL(sendReplyClicked()), this, SLOT(OnSendReply()));
  connect(root_, SIGNAL(linkClicked(QString)), this, SLOT(OnLink(QString)));
  connect(root_, SIGNAL(showOnBoardClicked(bool)), this, SLOT(OnShowOnBoard(bool)));
  connect(root_, SIGNAL(escapePressed()), this, SLOT(OnEscape()));
  connect(root_, SIGNAL(consentClicked()), this, SLOT(OnConsent()));
  connect(root_, SIGNAL(signInClicked()), this, SLOT(OnSignIn()));
  connect(root_, SIGNAL(newReportClicked()), this, SLOT(OnNewReport()));
  connect(root_, SIGNAL(nicknameChangeClicked()), this, SLOT(OnNicknameChange()));
  connect(root_, SIGNAL(nicknameSaveClicked(QString)), this, SLOT(OnNicknameSave(QString)));
  connect(root_, SIGNAL(nicknameCancelClicked()), this, SLOT(OnNicknameCancel()));
  connect(root_, SIGNAL(screenshotClicked(int, int)), this, SLOT(OnScreenshotClicked(int, int)));
  connect(root_, SIGNAL(screenshotRetryClicked()), this, SLOT(OnScreenshotRetry()));
  ScreenshotPicker::Source replies;
  // The picker keeps no list of its own for the reply: it reads, appends and removes through these
  // functions, so the session's list is the one that is shown and changed.
  replies.Attached = [this] { return session_.ReplyScreenshots; };
  replies.Attach = [this](const Screenshot& shot) {
    session_.ReplyScreenshots.append(shot);
    return true;
  };
  replies.RemoveAt = [this](int index) { session_.ReplyScreenshots.removeAt(index); };
  replyPicker_ = std::make_unique<ScreenshotPicker>(strings_, std::move(replies), Element(QStringLiteral("ReplyPicker")),
                                                    hooks_.ChooseFiles);
  replyPicker_->OpenScreenshot = [this](const QImage& image) { OpenViewer(image); };
  // The filter sits on the window, so the picker sees a key press before the focused item does.
  // Keys it does not take go on as usual.
  window_->installEventFilter(this);
  // Closing by the title bar only hides the window as far as Qt is concerned; this turns it into a
  // full `Close` with its cancelling and its `Closed` signal.
  connect(window_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Close();
  });
  Render();
  Unawaited::Run(session_.RefreshAsync(QStringLiteral("sectionOpened")));
}

ReportsWindow::~ReportsWindow() { Close(); }

bool ReportsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::KeyPress && !closed_ &&
      root_->property("replyShown").toBool() && session_.Opened() &&
      replyPicker_->HandleKey(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

QString ReportsWindow::Text(const char* key) const { return strings_.get_Item(QString::fromLatin1(key)); }

// Searches breadth first from the root, so with equal names the item nearest the root wins. Gives
// null when no item has the name.
QQuickItem* ReportsWindow::Element(const QString& name) const {
  // Rows made by a repeater and pages inside a scroll view are found only through the item tree.
  QList<QQuickItem*> items{root_};
  while (!items.isEmpty()) {
    QQuickItem* item = items.takeFirst();
    if (item->objectName() == name) return item;
    items.append(item->childItems());
  }
  return nullptr;
}

void ReportsWindow::ApplyTexts() {
  window_->setTitle(Text("reports.window.title"));
  root_->setProperty("texts", QVariantMap{{QStringLiteral("promoTitle"), Text("reports.promo.title")},
                                          {QStringLiteral("promoBody"), Text("reports.promo.body")},
                                          {QStringLiteral("signIn"), Text("account.signIn")},
                                          {QStringLiteral("loading"), Text("reports.loading")},
                                          {QStringLiteral("retry"), Text("reports.retry")},
                                          {QStringLiteral("back"), Text("reports.back")},
                                          {QStringLiteral("newReport"), Text("reports.new")},
                                          {QStringLiteral("empty"), Text("reports.empty")},
                                          {QStringLiteral("nicknameLabel"), Text("reports.nickname.label")},
                                          {QStringLiteral("nicknameChange"), Text("reports.nickname.change")},
                                          {QStringLiteral("nicknameSave"), Text("reports.nickname.save")},
                                          {QStringLiteral("nicknameCancel"), Text("reports.nickname.cancel")},
                                          {QStringLiteral("showOnBoard"), Text("reports.showOnBoard")},
                                          {QStringLiteral("original"), Text("reports.report.original")},
                                          {QStringLiteral("screenshots"), Text("reports.report.screenshots")},
                                          {QStringLiteral("screenshotOpen"), Text("reports.screenshot.open")},
                                          {QStringLiteral("screenshotFailed"), Text("reports.screenshot.loadFailed")},
                                          {QStringLiteral("thread"), Text("reports.report.thread")},
                                          {QStringLiteral("noMessages"), Text("reports.report.noMessages")},
                                          {QStringLiteral("replyPlaceholder"), Text("reports.reply.placeholder")},
                                          {QStringLiteral("send"), Text("bugReport.send")},
                                          {QStringLiteral("consentBanner"), ReportsPresentation::ConsentBannerText(strings_)},
                                          {QStringLiteral("consentAction"), Text("reports.consent.go")}});
}

void ReportsWindow::Show() {
  ReportsWindowFrame::ShowCentred(*window_);
  root_->forceActiveFocus();
}

void ReportsWindow::BringForward() { WindowFront::Restore(*window_); }

void ReportsWindow::Close() {
  if (closed_) return;
  // Set before anything else, because `window_->close()` below makes the window invisible and the
  // `visibleChanged` handler calls `Close` again. That nested call, and the later one from the
  // destructor, return at the test above, so `Closed` is emitted once.
  closed_ = true;
  // Done before `session_.CloseReport()`, so a `Changed` raised by that call does not reach a
  // window that is going away.
  disconnect(changed_);
  replyPicker_->Leave();
  imageTokens_->Cancel();
  CloseViewer();
  session_.CloseReport();
  window_->close();
  Q_EMIT Closed();
}

void ReportsWindow::Relanguage(Strings strings) {
  strings_ = std::move(strings);
  ApplyTexts();
  replyPicker_->Relanguage(strings_);
  // The signature holds keys, numbers and service data but no translated text, so it would look
  // unchanged after a language switch and `Render` would keep the old strings.
  signature_.clear();
  Render();
}

// Remembers the number and lets `Render` open it at once if the board is usable, or at a later
// redraw if it is not. A second call before then replaces the first number.
void ReportsWindow::OpenLater(std::int64_t number) {
  pendingOpen_ = number;
  Render();
}

void ReportsWindow::OnSessionChanged() {
  // Never rendered inside the session's event: the session may be half-way through a change.
  QTimer::singleShot(0, this, [this] { Render(); });
}

// Joins the values whose change calls for a redraw. The session's error key counts only on the
// failed pane, so an error elsewhere does not rebuild the list. A value newly drawn by `Render`
// has to be added here too, or a change in it alone may stay invisible.
QString ReportsWindow::ViewSignature(const QString& pane, bool dimmed, const QString& banners) const {
  QStringList parts{pane, QString::number(dimmed), banners,
                    pane == QLatin1String("failed") ? session_.ErrorKey() : QString(),
                    QString::number(opening_.has_value()), QString::number(openFailed_.has_value()), openFailedKey_};
  const auto& me = session_.Me();
  parts << (me ? QString::number(me->Points) : QString()) << (me ? me->Nickname : QString())
        << (me && me->HunterNumber ? QString::number(*me->HunterNumber) : QString())
        << (me ? QString::number(me->ShowOnBoard) : QString());
  const auto& opened = session_.Opened();
  parts << (opened ? QString::number(opened->Number()) : QString()) << (opened ? opened->Summary.Status : QString())
        << (opened ? QString::number(opened->Messages.size()) : QString())
        << (opened ? QString::number(opened->Screenshots.size()) : QString()) << QString::number(replyExpanded_);
  QStringList reports;
  for (const auto& summary : session_.Reports()) {
    reports << QString::number(summary.Number) + QLatin1Char(',') + summary.Status + QLatin1Char(',') +
                   QString::number(summary.Unread) + QLatin1Char(',') + QString::number(summary.Points);
  }
  parts << reports.join(QLatin1Char(';'));
  return parts.join(QLatin1Char('|'));
}

void ReportsWindow::Render() {
  if (closed_) return;
  const ReportsPresentation::View view =
      ReportsPresentation::Of(session_.State(), session_.Me(), session_.HasConsent());
  using Pane = ReportsPresentation::ViewPane;
  if (!view.Dimmed && view.Pane == Pane::Board && pendingOpen_) {
    const std::int64_t number = *pendingOpen_;
    // Emptied before the open starts, because `OpenReportAsync` calls `Render` itself and would
    // otherwise arrive here again with the same number. That nested call does the drawing, hence
    // the return below.
    pendingOpen_.reset();
    // Every open starts a new visit: its screenshots may renew their addresses once again.
    imageReopened_.reset();
    Unawaited::Run(OpenReportAsync(number));
    return;
  }
  // Without an open report there is nothing to reply to, so the next report starts with its reply
  // box folded.
  if (!session_.Opened()) replyExpanded_ = false;
  QString pane;
  QString failure;
  bool failureBack = false;
  switch (view.Pane) {
    case Pane::SignedOut:
      pane = QStringLiteral("signedOut");
      break;
    case Pane::Loading:
      pane = QStringLiteral("loading");
      break;
    case Pane::Failed:
      pane = QStringLiteral("failed");
      failure = session_.ErrorKey();
      break;
    case Pane::Board:
      // An open in progress or failed covers the board only while it is not dimmed. A dimmed board
      // shows its list or report instead, and `opening_` and `openFailed_` stay set for when it
      // becomes usable again. A failed open also offers the way back, which a failed board does
      // not.
      if (opening_ && !view.Dimmed) {
        pane = QStringLiteral("loading");
      } else if (openFailed_ && !view.Dimmed) {
        pane = QStringLiteral("failed");
        failure = openFailedKey_;
        failureBack = true;
      } else {
        pane = session_.Opened() ? QStringLiteral("report") : QStringLiteral("list");
      }
  }
  QStringList bannerKinds;
  for (const auto banner : view.Banners) bannerKinds << QString::number(static_cast<int>(banner));
  const QString signature = ViewSignature(pane, view.Dimmed, bannerKinds.join(QLatin1Char(',')));
  // Past this point the viewer closes and all thumbnails load anew, so a repeated `Changed` must
  // not get through. The report is compared by pointer, not by content: a freshly fetched copy is
  // drawn even with an equal signature, since its screenshot addresses may differ.
  if (signature == signature_ && session_.Opened() == lastOpened_) return;
  signature_ = signature;
  lastOpened_ = session_.Opened();
  CloseViewer();
  FetchGallery();

  root_->setProperty("consentBanner", view.Banners.contains(ReportsPresentation::BannerKind::Consent));
  root_->setProperty("emailBanner", view.Banners.contains(ReportsPresentation::BannerKind::Email)
                                        ? ReportsPresentation::BannerText(ReportsPresentation::BannerKind::Email,
                                                                          session_.Me(), strings_)
                                        : QString());
  root_->setProperty("dimmed", view.Dimmed);
  // Set on every redraw, whatever the pane. An empty key falls back to the unknown-error text, so
  // a failure without a key never shows as a blank page.
  root_->setProperty("failureText",
                     strings_.get_Item(failure.isEmpty() ? QStringLiteral("hunt.error.unknown") : failure));
  root_->setProperty("failureBack", failureBack);
  QVariant hunter;
  if (const auto& me = session_.Me()) {
    hunter = QVariantMap{{QStringLiteral("name"), ReportsPresentation::BoardName(*me, strings_)},
                         {QStringLiteral("showOnBoard"), me->ShowOnBoard},
                         {QStringLiteral("status"), QString()}};
  }
  root_->setProperty("hunter", hunter);
  QVariantList rows;
  for (const auto& summary : session_.Reports()) {
    const QString title = ReportsPresentation::KindLine(summary, strings_) + QStringLiteral("  «") + summary.Title +
                          QStringLiteral("»");
    const QString status = ReportsPresentation::StatusLine(summary, strings_);
    QStringList accessible{QStringLiteral("№") + QString::number(summary.Number), title, status};
    if (summary.Unread) accessible << Text("reports.unread");
    // Drops empty parts, so a missing status does not leave two commas in a row in the text joined
    // below.
    accessible.removeAll(QString());
    // Passed as a double, the number type of the script side, and turned back in `OnRowClicked`.
    // Whole numbers up to 2^53 survive the round trip exactly.
    rows.append(QVariantMap{{QStringLiteral("number"), static_cast<double>(summary.Number)},
                            {QStringLiteral("title"), title},
                            {QStringLiteral("status"), status},
                            {QStringLiteral("unread"), summary.Unread},
                            {QStringLiteral("accessible"), accessible.join(QStringLiteral(", "))}});
  }
  root_->setProperty("reports", rows);
  root_->setProperty("report", ReportView());
  const auto [label, shownAtOnce] = ReportsPresentation::ReplyControls(session_.ReplyMode());
  root_->setProperty("replyLabel", strings_.get_Item(label));
  root_->setProperty("replyShown", shownAtOnce || replyExpanded_);
  root_->setProperty("replyText", session_.ReplyText);
  root_->setProperty("replySending", replySending_);
  // Set after the data above, so the page it brings up reads the values of this pass and not those
  // of the last one.
  root_->setProperty("pane", pane);
  // A rebuilt view shows the reply's screenshots as the session holds them.
  replyPicker_->Refresh();
}

QVariant ReportsWindow::ReportView() const {
  const auto& opened = session_.Opened();
  if (!opened) return {};
  const auto& summary = opened->Summary;
  QVariantList fields;
  for (const auto& field : opened->Fields) {
    if (field.Text.trimmed().isEmpty()) continue;
    fields.append(QVariantMap{{QStringLiteral("label"), strings_.get_Item(field.Key)},
                              {QStringLiteral("html"), ReportsText::Linked(field.Text)}});
  }
  QVariantList messages;
  for (const auto& message : opened->Messages) {
    const QString author = (message.System ? QStringLiteral("ⓘ ") : QString()) +
                           ReportsPresentation::AuthorText(message, strings_);
    const QString body = message.System ? ReportsPresentation::SystemText(*message.System, strings_) : message.Body;
    messages.append(QVariantMap{{QStringLiteral("author"), author},
                                {QStringLiteral("own"), message.Author == QLatin1String("reporter")},
                                {QStringLiteral("system"), message.System.has_value()},
                                {QStringLiteral("time"), ServiceTimeText(message.CreatedAt).mid(3)},
                                {QStringLiteral("html"), ReportsText::Linked(body)}});
  }
  return QVariantMap{
      {QStringLiteral("heading"), QStringLiteral("№") + QString::number(summary.Number) + QStringLiteral(" · ") +
                                      summary.Title},
      {QStringLiteral("hint"), ReportsPresentation::KindLine(summary, strings_) + QStringLiteral(" · ") +
                                   ReportsPresentation::StatusLine(summary, strings_) + ServiceTimeText(opened->CreatedAt)},
      {QStringLiteral("fields"), fields},
      {QStringLiteral("messages"), messages},
      {QStringLiteral("screenshots"), static_cast<int>(opened->Screenshots.size())},
      {QStringLiteral("screenshotsText"), QString::number(opened->Screenshots.size())}};
}

QCoro::Task<void> ReportsWindow::OpenReportAsync(std::int64_t number) {
  QPointer<ReportsWindow> self(this);
  // Numbers this open. A later open or `Back` raises the counter, and the test after the wait then
  // drops this result: if report 5 is clicked and then report 7, the late answer for 5 changes
  // nothing here.
  const std::int32_t counter = ++openCounter_;
  opening_ = number;
  openFailed_.reset();
  openFailedKey_.clear();
  replyExpanded_ = false;
  // A QCoro task starts running when it is called, so the session has already begun the open when
  // `Render` draws the loading pane. The wait comes after that, otherwise the old pane would stay
  // until the answer.
  auto open = session_.OpenAsync(number);
  Render();
  const bool opened = co_await open;
  // `self` is tested first because the other two are members and may no longer exist after the
  // wait.
  if (!self || closed_ || counter != openCounter_) co_return;
  opening_.reset();
  if (!opened) {
    const BoardState state = session_.State();
    if (state != BoardState::SignedOut && state != BoardState::NeedsConsent) {
      openFailed_ = number;
      openFailedKey_ = session_.ErrorKey();
    } else {
      // Signed out or without consent the open has not failed for good: the number is kept, and
      // `Render` tries it again once the board is usable.
      pendingOpen_ = number;
    }
  }
  Render();
}

void ReportsWindow::Back() {
  // Makes a running open outdated, so its result cannot bring an error or a pending number back
  // after the user has left.
  ++openCounter_;
  imageReopened_.reset();
  pendingOpen_.reset();
  opening_.reset();
  openFailed_.reset();
  openFailedKey_.clear();
  session_.CloseReport();
  Render();
}

void ReportsWindow::OnRowClicked(double number) { OpenLater(static_cast<std::int64_t>(number)); }

void ReportsWindow::OnRetry() {
  // A failed report is retried by itself. Only when no open has failed does the button refresh the
  // whole board.
  if (openFailed_) {
    const std::int64_t number = *openFailed_;
    openFailed_.reset();
    openFailedKey_.clear();
    OpenLater(number);
    return;
  }
  Unawaited::Run(session_.RefreshAsync(QStringLiteral("sectionOpened")));
}

void ReportsWindow::OnBackClicked() { Back(); }

void ReportsWindow::OnReplyOpen() {
  replyExpanded_ = true;
  signature_.clear();
  Render();
}

// Stores each edit in the session, from where `Render` writes it back, so a redraw in the middle
// of typing keeps the text. The text is not in the signature, so typing causes no redraw.
void ReportsWindow::OnReplyEdited(const QString& text) { session_.ReplyText = text; }

void ReportsWindow::OnSendReply() { Unawaited::Run(SendReplyAsync()); }

QCoro::Task<void> ReportsWindow::SendReplyAsync() {
  // One reply at a time: a second click while the first is being sent does nothing, so the text is
  // not sent twice.
  if (replySending_) co_return;
  QPointer<ReportsWindow> self(this);
  replySending_ = true;
  // Set directly, since sending is not part of the signature and `Render` could return before
  // reaching this property.
  root_->setProperty("replySending", true);
  root_->setProperty("replyStatus", Text("bugReport.sending"));
  const ReportsSession::Outcome outcome = co_await session_.SendReplyAsync();
  if (!self || closed_) co_return;
  replySending_ = false;
  root_->setProperty("replySending", false);
  root_->setProperty("replyStatus",
                     outcome.Ok ? Text("reports.reply.sent") : ReportsPresentation::OutcomeText(outcome, strings_));
  if (outcome.Ok) {
    replyExpanded_ = false;
    root_->setProperty("replyText", session_.ReplyText);
    replyPicker_->Refresh();
  }
  signature_.clear();
  Render();
}

void ReportsWindow::OnShowOnBoard(bool show) { Unawaited::Run(ShowOnBoardAsync(show)); }

QCoro::Task<void> ReportsWindow::ShowOnBoardAsync(bool show) {
  const auto& me = session_.Me();
  // Nothing is sent when the session already has the wanted value. While the hunter is unknown the
  // request still goes out.
  if (me && me->ShowOnBoard == show) co_return;
  QPointer<ReportsWindow> self(this);
  QQuickItem* box = Element(QStringLiteral("reports.showOnBoard"));
  box->setEnabled(false);
  const ReportsSession::Outcome outcome = co_await session_.SetShowOnBoardAsync(show);
  if (!self || closed_) co_return;
  // Looked up again, because the pointer from before the wait may belong to an item that has since
  // been replaced.
  box = Element(QStringLiteral("reports.showOnBoard"));
  Element(QStringLiteral("HeaderStatus"))->setProperty("text", ReportsPresentation::OutcomeText(outcome, strings_));
  // Puts the box back to what the session holds, so after a refused change it does not show the
  // clicked value. Without a known hunter the click is simply reversed.
  if (!outcome.Ok) box->setProperty("checked", session_.Me() ? session_.Me()->ShowOnBoard : !show);
  box->setEnabled(true);
}

void ReportsWindow::OnLink(const QString& link) {
  // Tested again at the click, independently of how the link came into the text, so other schemes
  // and addresses with user information never reach the hook.
  if (const std::optional<QUrl> address = ReportsText::OpenableLink(link); address && hooks_.OpenLink) {
    hooks_.OpenLink(*address);
  }
}

void ReportsWindow::OnEscape() {
  // Leaves the report, its loading or its failure first; from the list, Escape closes the window.
  if (session_.Opened() || opening_ || openFailed_) {
    Back();
  } else {
    Close();
  }
}

void ReportsWindow::OnConsent() {
  if (hooks_.GoToConsentSetting) hooks_.GoToConsentSetting(QStringLiteral("general"), QStringLiteral("reportConsent.toggle"));
}

void ReportsWindow::OnSignIn() {
  if (hooks_.SignIn) hooks_.SignIn();
}

void ReportsWindow::OnNewReport() {
  if (hooks_.NewReport) hooks_.NewReport();
}

void ReportsWindow::OnNicknameChange() {
  const auto& me = session_.Me();
  root_->setProperty("nicknameText", me ? me->Nickname : QString());
  root_->setProperty("nicknameEditing", true);
}

void ReportsWindow::OnNicknameCancel() {
  root_->setProperty("nicknameStatus", QString());
  root_->setProperty("nicknameEditing", false);
}

void ReportsWindow::OnNicknameSave(const QString& nickname) { Unawaited::Run(SaveNicknameAsync(nickname)); }

QCoro::Task<void> ReportsWindow::SaveNicknameAsync(QString nickname) {
  // The property is both the view's busy mark and the guard against a second save, so it must be
  // cleared on each path that leaves the window open.
  if (root_->property("nicknameSaving").toBool()) co_return;
  QPointer<ReportsWindow> self(this);
  root_->setProperty("nicknameSaving", true);
  const ReportsSession::Outcome outcome = co_await session_.SetNicknameAsync(std::move(nickname));
  if (!self || closed_) co_return;
  root_->setProperty("nicknameSaving", false);
  root_->setProperty("nicknameStatus", ReportsPresentation::OutcomeText(outcome, strings_));
  if (outcome.Ok) root_->setProperty("nicknameEditing", false);
}

void ReportsWindow::FetchGallery() {
  // Downloads of the view before never touch this one.
  imageTokens_->Cancel();
  imageTokens_ = std::make_unique<CancellationSource>();
  galleries_.clear();
  const auto& opened = session_.Opened();
  if (opened && session_.HasConsent()) {
    // Gallery 0 holds the report's own screenshots and gallery n + 1 those of message n, so two
    // messages give galleries 0, 1 and 2. A message without screenshots still takes its place with
    // an empty list; skipping it would shift the numbers that clicks and downloads use.
    QList<QStringList> addresses{opened->Screenshots};
    for (const auto& message : opened->Messages) addresses.append(message.Screenshots);
    for (int gallery = 0; gallery < addresses.size(); ++gallery) {
      // The placeholders are in place before the downloads start, because a download that ends at
      // once writes into its slot straight away.
      galleries_.append(QList<GalleryShot>(addresses[gallery].size(), {QStringLiteral("loading"), QImage()}));
      for (int index = 0; index < addresses[gallery].size(); ++index) {
        Unawaited::Run(FetchThumbnailAsync(gallery, index, addresses[gallery][index], imageTokens_->Token()));
      }
    }
  }
  ShowGallery();
}

void ReportsWindow::ShowGallery() {
  QVariantList galleries;
  for (const QList<GalleryShot>& gallery : galleries_) {
    QVariantList shown;
    for (const GalleryShot& shot : gallery) {
      QString source;
      if (shot.State == QLatin1String("ready")) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Only the preview is scaled, with its proportions kept: 800 by 600 becomes 128 by 96. The
        // full image stays in `galleries_` for the viewer.
        shot.Image.scaledToHeight(96, Qt::SmoothTransformation).save(&buffer, "PNG");
        source = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
      }
      shown.append(QVariantMap{{QStringLiteral("state"), shot.State}, {QStringLiteral("source"), source}});
    }
    galleries.append(QVariant(shown));
  }
  root_->setProperty("galleries", galleries);
}

QCoro::Task<void> ReportsWindow::FetchThumbnailAsync(int gallery, int index, QString address,
                                                     CancellationToken token) {
  QPointer<ReportsWindow> self(this);
  QByteArray bytes;
  if (hooks_.FetchImage) {
    // A copy held by the coroutine, so the function being run stays alive even if the window and
    // its hooks are destroyed during the wait.
    const auto fetch = hooks_.FetchImage;
    bytes = co_await fetch(std::move(address), token);
  }
  // A cancelled token means that the galleries were rebuilt, perhaps for another report with the
  // same indices, and this image would land in the wrong slot.
  if (!self || closed_ || token.IsCancellationRequested() || gallery >= galleries_.size() ||
      index >= galleries_[gallery].size()) {
    co_return;
  }
  QImage image;
  if (!bytes.isEmpty()) image = QImage::fromData(bytes);
  if (!image.isNull()) {
    galleries_[gallery][index] = {QStringLiteral("ready"), std::move(image)};
    ShowGallery();
    co_return;
  }
  galleries_[gallery][index] = {QStringLiteral("failed"), QImage()};
  ShowGallery();
  // Once per visit the report is fetched anew: its screenshot addresses may have expired.
  const auto& opened = session_.Opened();
  if (opened && imageReopened_ != opened->Number()) {
    // Recorded before the new open, which does not clear it. If the fresh addresses fail too, the
    // numbers match and no further open follows, so there is no endless loop. With several failed
    // thumbnails the first one starts the open and the others just show as failed.
    imageReopened_ = opened->Number();
    const std::int64_t number = opened->Number();
    // Through the window's own open, so that the open still running for this view ends unseen.
    QTimer::singleShot(0, this, [this, number, token] {
      if (!closed_ && !token.IsCancellationRequested()) Unawaited::Run(OpenReportAsync(number));
    });
  }
}

void ReportsWindow::OnScreenshotRetry() {
  // Leaves `imageReopened_` alone, so if the images fail again after an automatic attempt, the
  // user's retry is not followed by another automatic one.
  if (const auto& opened = session_.Opened()) Unawaited::Run(OpenReportAsync(opened->Number()));
}

void ReportsWindow::OnScreenshotClicked(int gallery, int index) {
  if (gallery < 0 || gallery >= galleries_.size() || index < 0 || index >= galleries_[gallery].size()) return;
  // A thumbnail still loading or failed has a null image, which `OpenViewer` ignores.
  OpenViewer(galleries_[gallery][index].Image);
}

void ReportsWindow::OpenViewer(const QImage& image) {
  if (closed_ || image.isNull()) return;
  CloseViewer();
  viewer_ = std::make_unique<QQuickWindow>();
  QQuickItem* surface = ReportsWindowFrame::Host(*viewer_, QStringLiteral("ScreenshotViewer"), {320, 240}, {320, 240});
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  surface->setProperty("source", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
  connect(surface, SIGNAL(escapePressed()), viewer_.get(), SLOT(close()));
  connect(viewer_.get(), &QWindow::visibleChanged, this, [this](bool visible) {
    // The window must not be destroyed inside its own signal, so this waits for the event loop. By
    // then `viewer_` may hold a newer, visible window, which the second test spares.
    if (!visible && viewer_) QTimer::singleShot(0, this, [this] { if (viewer_ && !viewer_->isVisible()) viewer_.reset(); });
  });
  const QScreen* screen = window_->screen();
  const int screenWidth = screen ? screen->geometry().width() : 1600;
  const int screenHeight = screen ? screen->geometry().height() : 900;
  // The image plus a margin of 40, at most nine tenths of the screen and at least 320 by 240. On a
  // 1920 by 1080 screen, a 3000 by 150 image gets 1728 by 240: the width is cut from 3040 and the
  // height raised from 190.
  const int width = std::max(320, std::min(image.width() + 40, screenWidth * 9 / 10));
  const int height = std::max(240, std::min(image.height() + 40, screenHeight * 9 / 10));
  viewer_->setTransientParent(window_.get());
  viewer_->setTitle(Text("reports.report.screenshots"));
  viewer_->resize(width, height);
  const QRect owner = window_->geometry();
  viewer_->setPosition(owner.center().x() - width / 2, owner.center().y() - height / 2);
  viewer_->show();
  surface->forceActiveFocus();
}

void ReportsWindow::CloseViewer() {
  if (!viewer_) return;
  // Empties `viewer_` before closing, so the `visibleChanged` handler finds no viewer and queues
  // nothing. The local pointer destroys the window when this function ends.
  auto closing = std::move(viewer_);
  closing->close();
}
