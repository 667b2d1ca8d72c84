#include "Onboarding/OnboardingWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "Foundation/AppLog.h"
#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreBridge/Onboarding.h"
#include "Foundation/InterfaceLanguageRules.h"
#include "Foundation/OnboardingPractice.h"
#include "Foundation/SystemFailureException.h"
#include "Foundation/Stores/AccountStore.h"
#include "Look/QmlSurfaces.h"
#include "Settings/LaunchAtLoginControl.h"
#include "Onboarding/LogoGeometry.h"
#include "Onboarding/OnboardingPages.h"
#include "Onboarding/OnboardingScreens.h"
#include "Translation/ChosenTranslationLanguages.h"
#include "Windows/MeetingAudioPlayer.h"
#include "Windows/VisibleQuestion.h"
#include "Windows/SmartKeyboardAvailabilityStore.h"
#include "Foundation/Unawaited.h"

// Generated with the module's registration; the reference keeps the module in the program.
void qml_register_types_Pelkovox_Onboarding();

namespace {

using namespace Qt::StringLiterals;


void (*volatile onboardingRegistration)() = &qml_register_types_Pelkovox_Onboarding;

OnboardingWindow::Environment WithEnvironmentDefaults(OnboardingWindow::Environment environment) {
  if (!environment.Microphone) environment.Microphone = [] { return WindowsPermissions().MicrophoneState(); };
  if (!environment.Model) environment.Model = [] { return RecognitionModelInstaller::Shared().Current(); };
  if (!environment.VadPresent) {
    environment.VadPresent = [] { return QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/silero_vad.onnx"_s); };
  }
  if (!environment.SignedInBefore) {
    environment.SignedInBefore = [] { return !AccountStore().Read(u"email"_s).isEmpty(); };
  }
  if (!environment.OpenSettingsPage) environment.OpenSettingsPage = &WindowsPermissions::OpenSettingsPage;
  if (!environment.EnsureModel) environment.EnsureModel = [] {};
  if (!environment.SendAboutAnswers) environment.SendAboutAnswers = &OnboardingAboutStep::SendAboutAnswersAsync;
  if (environment.MeetingSample.isEmpty()) {
    environment.MeetingSample = QCoreApplication::applicationDirPath() + u"/Onboarding/meeting-sample.m4a"_s;
  }
  if (!environment.SmartKeyboardAvailable) {
    environment.SmartKeyboardAvailable = [] {
      return SmartKeyboardAvailabilityStore::Shared().Current().HasRussianOrUkrainianLayout();
    };
  }
  if (!environment.LaunchAtLogin) {
    environment.LaunchAtLogin = [](QQuickItem& toggle, QQuickItem& note, const Strings& strings) {
      LaunchAtLoginControl::Bind(toggle, note, strings);
    };
  }
  return environment;
}

// Keeps the surface as large as the window.
void FillWindow(QQuickWindow& window, QQuickItem& surface) {
  surface.setParent(&window);
  surface.setParentItem(window.contentItem());
  const auto fit = [&window, &surface] { surface.setSize(window.size()); };
  QObject::connect(&window, &QQuickWindow::widthChanged, &surface, fit);
  QObject::connect(&window, &QQuickWindow::heightChanged, &surface, fit);
  fit();
}

}  // namespace

OnboardingWindow::OnboardingWindow(Strings strings, OnboardingStore store, Environment environment)
    : strings_(std::move(strings)),
      store_(std::move(store)),
      environment_(WithEnvironmentDefaults(std::move(environment))),
      window_(std::make_unique<QQuickWindow>()),
      autoAdvance_(environment_.Later ? environment_.Later : OnboardingAutoAdvance::UiTimer(this)) {
  static_cast<void>(onboardingRegistration);
  surface_ = QmlSurfaces::Create(u"Onboarding"_s, u"OnboardingWindow"_s);
  window_->resize(680, 600);
  window_->setMinimumSize(QSize(560, 460));
  FillWindow(*window_, *surface_);
  window_->setTitle(strings_.get_Item(u"onboarding.window.title"_s));
  Element(u"NextButton"_s)->setProperty("text", strings_.get_Item(u"onboarding.next"_s));
  QQuickItem* mark = Element(u"Mark"_s);
  mark->setProperty("stem", LogoGeometry::Stem(0.5));
  mark->setProperty("drawingHeight", LogoGeometry::Bottom(0.5));
  mark->setProperty("leaves", LogoGeometry::Leaves());
  connect(surface_, SIGNAL(nextClicked()), this, SLOT(Advance()));
  connect(Element(u"LanguageSlot"_s), SIGNAL(chosen(QString)), this, SIGNAL(InterfaceLanguageChanged(QString)));
  connect(window_.get(), SIGNAL(closing(QQuickCloseEvent*)), this, SLOT(Closing()));
  dictationWatch_.setInterval(300);
  connect(&dictationWatch_, &QTimer::timeout, this, &OnboardingWindow::WatchTick);
  microphonePoll_.setInterval(1000);
  connect(&microphonePoll_, &QTimer::timeout, this, &OnboardingWindow::PollMicrophone);
  Show(store_.Load());
}

OnboardingWindow::~OnboardingWindow() = default;

QPoint OnboardingWindow::MiddleOf(const QRect& area, const QSize& size) {
  return {area.left() + std::max(0, (area.width() - size.width()) / 2),
          area.top() + std::max(0, (area.height() - size.height()) / 2)};
}

void OnboardingWindow::Open() {
  if (const QScreen* screen = VisibleQuestion::ScreenUnderPointer()) {
    window_->setPosition(MiddleOf(screen->availableGeometry(), window_->size()));
  }
  window_->show();
  if (HasHooks() && current_ != u"account"_s) environment_.EnsureModel();
  BeginUnpackIfInstalled();
  ObserveOnboardingScreen(environment_.Microphone());
}

QQuickItem* OnboardingWindow::Element(const QString& name) const {
  if (surface_->objectName() == name) return surface_;
  return surface_->findChild<QQuickItem*>(name);
}

void OnboardingWindow::Closing() {
  if (closed_) return;
  closed_ = true;
  if (current_ == u"tryout"_s) EndTryoutDictation();
  microphonePoll_.stop();
  dictationWatch_.stop();
  autoAdvance_.Cancel();
  OnboardingPractice::End();
  StopTourMeetingPlayback();
  if (environment_.Telemetry && !replacing_) environment_.Telemetry->Leave(u"abandoned"_s);
  Q_EMIT Ended();
}

void OnboardingWindow::Take(const QString& rawStep) {
  const CoreBridge::OnboardingProgressRecord progress = CoreBridge::OnboardingProgress(rawStep);
  current_ = progress.Current;
  next_ = progress.Next;
  skippable_ = progress.Skippable;
}

void OnboardingWindow::Show(const QString& rawStep) {
  Take(rawStep);
  const QStringList steps = CoreBridge::OnboardingSteps();
  const PermissionState microphone = environment_.Microphone();
  const bool permissionsShown = permissionsSeen_ || microphone == PermissionState::Denied;
  const QString landing = OnboardingScreens::Landing(steps, current_, permissionsShown, true);
  if (!landing.isEmpty() && landing != current_) {
    AppLog::Note(u"onboarding: step "_s + current_ + u" hidden, skipped"_s);
    Take(landing);
  }
  const bool ready = TryoutReadiness(environment_.Model()) == u"ready"_s;
  const QString resume = OnboardingScreens::ResumeAfterTryout(steps, current_, ready);
  if (resume != current_) Take(resume);
  permissionsSeen_ = permissionsSeen_ || current_ == u"permissions"_s;
  store_.Save(current_);
  autoAdvance_.Cancel();
  StepChanged(steps, permissionsShown);
  RefreshLanguageMenu();

  QQuickItem* next = Element(u"NextButton"_s);
  next->setVisible(current_ != u"usage"_s);
  next->setEnabled(current_ != u"tryout"_s);
  next->setProperty("text", strings_.get_Item(current_ == u"done"_s ? u"onboarding.done.finish"_s : u"onboarding.next"_s));
  QQuickItem* consent = Element(u"ConsentActions"_s);
  for (QQuickItem* child : consent->childItems()) delete child;
  consent->setVisible(!next->isVisible());
  Element(u"BrandSlot"_s)->setVisible(current_ != u"account"_s && current_ != u"done"_s);
  surface_->setProperty("account", current_ == u"account"_s);
  FillBody(microphone);
  // An account signed in before, or from the tray's sign-in window, counts as this form's entry.
  if (current_ == u"account"_s && !entrySucceeded_ && environment_.SignedInBefore()) {
    ShowEntryResult(strings_.get_Item(u"onboarding.account.signedInPlain"_s), u"OkBrush"_s);
  }
  RefreshAccountControls();
  if (current_ == u"tryout"_s) TryoutShown();
  // Each step opens at its top; the scrolled position is the scroll view's flickable's.
  if (auto* view = Element(u"StepScroll"_s)->property("contentItem").value<QObject*>()) view->setProperty("contentY", 0);
  if (window_->isVisible()) ObserveOnboardingScreen(microphone);
}

void OnboardingWindow::StepChanged(const QStringList& steps, bool permissionsShown) {
  dictationWatch_.stop();
  OnboardingPractice::End();
  // Each showing of the tour starts with a pager of its own, and the sample ends with its page.
  tourPager_.reset();
  StopTourMeetingPlayback();
  if (current_ == u"permissions"_s) microphonePoll_.start();
  else microphonePoll_.stop();
  const auto [index, total] = OnboardingScreens::Position(steps, current_, permissionsShown);
  window_->setTitle(strings_.get_Item(u"onboarding.window.titleWithStep"_s)
                        .arg(strings_.get_Item(u"onboarding.window.title"_s))
                        .arg(index)
                        .arg(total));
  QQuickItem* dots = Element(u"DotsSlot"_s);
  dots->setProperty("total", total);
  dots->setProperty("current", index);
}

void OnboardingWindow::RefreshLanguageMenu() {
  QQuickItem* slot = Element(u"LanguageSlot"_s);
  const bool shown = current_ == u"account"_s;
  slot->setVisible(shown);
  if (!shown) return;
  // The button names the language the pages are in, also for a system language without texts.
  const QString pages = InterfaceLanguageRules::ShownIn(strings_.get_Language());
  QVariantList choices;
  for (const QString& code : InterfaceLanguageRules::Offered()) {
    choices.append(QVariantMap{{u"code"_s, code},
                               {u"name"_s, InterfaceLanguageRules::NativeName(code)},
                               {u"current"_s, code == pages}});
  }
  slot->setProperty("choices", choices);
  slot->setProperty("text", InterfaceLanguageRules::NativeName(pages));
  slot->setProperty("toolTip", strings_.get_Item(u"settings.general.languagePicker"_s));
}

void OnboardingWindow::SetConsentActions(QQuickItem* actions) {
  QQuickItem* consent = Element(u"ConsentActions"_s);
  actions->setParent(consent);
  actions->setParentItem(consent);
}

void OnboardingWindow::FillBody(PermissionState microphone) {
  QQuickItem* body = Element(u"Body"_s);
  body->setProperty("spacing", current_ == u"tryout"_s ? 9 : current_ == u"account"_s || current_ == u"done"_s ? 12 : 14);
  // The frame holds the keys while the old page goes (a deleted item must not keep the focus) and
  // after, unless a control of the new page takes them; Return then finds the default button.
  surface_->forceActiveFocus();
  for (QQuickItem* child : body->childItems()) delete child;
  for (QQuickItem* block : OnboardingPages::Blocks(*this, current_, microphone)) {
    block->setParent(body);
    block->setParentItem(body);
    block->setWidth(body->width());
    connect(body, &QQuickItem::widthChanged, block, [block, body] { block->setWidth(body->width()); });
  }
}

bool OnboardingWindow::CanAdvance() const {
  if (current_ == u"tryout"_s) return CanAdvance(CurrentTryoutView(environment_.Model()));
  return CanAdvance(OnboardingTryoutView{});
}

bool OnboardingWindow::CanAdvance(const OnboardingTryoutView& view) const {
  if (current_ == u"tryout"_s) return view.CanPractise;
  return skippable_ || OnboardingScreens::Satisfied(current_, IsSignedIn());
}

bool OnboardingWindow::IsSignedIn() const { return entrySucceeded_ || environment_.SignedInBefore(); }

void OnboardingWindow::Advance() {
  if (closed_ || busy_) return;
  if (!CanAdvance()) {
    if (current_ == u"account"_s) ShowEntryResult(strings_.get_Item(u"onboarding.account.headline"_s), u"DangerBrush"_s);
    return;
  }
  RecordOnboardingPass();
  if (current_ == u"tryout"_s) EndTryoutDictation();
  if (current_ == u"languages"_s) PrepareSelectedLanguages();
  if (!next_.isEmpty()) {
    Show(next_);
    return;
  }
  store_.Save(OnboardingStore::kFinished);
  Q_EMIT Finished();
  window_->close();
  Closing();
}

void OnboardingWindow::AdvanceLater() {
  QMetaObject::invokeMethod(this, [target = QPointer(this), from = current_] {
    if (target && target->current_ == from) target->Advance();
  }, Qt::QueuedConnection);
}

QString OnboardingWindow::Named(PermissionState state) {
  switch (state) {
    case PermissionState::Granted:
      return u"granted"_s;
    case PermissionState::NotAsked:
    case PermissionState::Unknown:
      return u"notDetermined"_s;
    default:
      return u"denied"_s;
  }
}

QString OnboardingWindow::RowState(PermissionState state) const {
  const double seconds = settingsOpenedAt_ ? settingsOpenedAt_->msecsTo(QDateTime::currentDateTimeUtc()) / 1000.0 : 0;
  try {
    return CoreBridge::PermissionRowState(Named(state), seconds);
  } catch (const CoreRefusedException&) {
    return u"denied"_s;
  }
}

void OnboardingWindow::RequestMicrophone() {
  const QString action = CoreBridge::PermissionAction(u"microphone"_s, Named(environment_.Microphone()), promptedThisSession_);
  if (action == u"doNothing"_s) return;
  promptedThisSession_ = true;
  settingsOpenedAt_ = QDateTime::currentDateTimeUtc();
  environment_.OpenSettingsPage(u"ms-settings:privacy-microphone"_s);
}

void OnboardingWindow::PollMicrophone() {
  if (!window_->isVisible() || current_ != u"permissions"_s) return;
  const PermissionState state = environment_.Microphone();
  const QString row = RowState(state);
  if (environment_.Telemetry) environment_.Telemetry->ObserveMicrophone(state, row == u"needsRestart"_s);
  if (row == lastRowState_) return;
  lastRowState_ = row;
  Show(u"permissions"_s);
  if (state == PermissionState::Granted) {
    window_->requestActivate();
    microphonePoll_.stop();
  }
}

TourPager& OnboardingWindow::TourPagerOfPage() {
  if (!tourPager_) tourPager_ = BuildTourPager();
  return *tourPager_;
}

std::unique_ptr<TourPager> OnboardingWindow::BuildTourPager() {
  const auto finished = [target = QPointer(this)](bool) {
    if (target) target->AdvanceLater();
  };
  return std::make_unique<TourPager>(TourPageNames::ShownOnWindows(CoreBridge::OnboardingTourPages()), std::nullopt,
                                     finished, environment_.SmartKeyboardAvailable());
}

std::shared_ptr<MeetingAudioPlayer> OnboardingWindow::OpenMeetingSample(const QString& path) {
  StopTourMeetingPlayback();
  if (!QFileInfo::exists(path)) return nullptr;
  meetingSample_ = std::make_shared<MeetingAudioPlayer>();
  Unawaited::Run(LoadMeetingSampleAsync(meetingSample_, path));
  return meetingSample_;
}

QCoro::Task<void> OnboardingWindow::LoadMeetingSampleAsync(std::shared_ptr<MeetingAudioPlayer> player, QString path) {
  const QPointer<OnboardingWindow> target(this);
  try {
    QCoro::Task<void> opening = player->OpenAsync(path);
    co_await opening;
  } catch (const SystemFailureException& failure) {
    if (target) Q_EMIT target->Trouble(failure.Message());
  }
}

void OnboardingWindow::StartSampleTimer(QObject* context, std::function<void()> tick) {
  sampleTimer_ = std::make_unique<QTimer>();
  sampleTimer_->setInterval(250);
  connect(sampleTimer_.get(), &QTimer::timeout, context, std::move(tick));
  sampleTimer_->start();
}

void OnboardingWindow::StopTourMeetingPlayback() {
  sampleTimer_.reset();
  if (meetingSample_) meetingSample_->Close();
  meetingSample_.reset();
}

std::shared_ptr<ChosenTranslationLanguages> OnboardingWindow::TranslationLanguages() {
  if (environment_.Languages) return environment_.Languages;
  try {
    environment_.Languages = std::make_shared<ChosenTranslationLanguages>(ChosenTranslationLanguages::Wiring{});
  } catch (const CoreRefusedException& refusal) {
    Q_EMIT Trouble(refusal.LogMessage());
  }
  return environment_.Languages;
}

void OnboardingWindow::PrepareSelectedLanguages() { Unawaited::Run(PrepareSelectedLanguagesAsync()); }

QCoro::Task<void> OnboardingWindow::PrepareSelectedLanguagesAsync() {
  const std::shared_ptr<ChosenTranslationLanguages> languages = TranslationLanguages();
  if (!languages) co_return;
  const QPointer<OnboardingWindow> target(this);
  try {
    co_await languages->PrepareSelectedAsync();
  } catch (const CoreRefusedException& refusal) {
    if (target) Q_EMIT target->Trouble(refusal.LogMessage());
  } catch (const SystemFailureException& failure) {
    if (target) Q_EMIT target->Trouble(failure.Message());
  }
}
