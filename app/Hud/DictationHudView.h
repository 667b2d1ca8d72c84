#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Foundation/CoreBridge/SettingsRecords.h"
#include "Foundation/Strings.h"
#include "Hud/HudAppearance.h"
#include "Hud/HudControlGroups.h"
#include "Hud/HudDraftLine.h"
#include "Hud/HudLanguageChips.h"
#include "Windows/UiaTextReader.h"

class QAbstractAnimation;
class QMenu;
class QQuickItem;
class HudLevelIndicator;
class TranslationLanguagesModel;

// The capsule that floats over the desktop during a dictation: listening dot, mode button, status
// line, level, inserted count, term preset, secretary pause, style chips, language notice and stop
// button, with an optional live draft line above the row. It decides nothing about the dictation:
// the shell feeds it and it reports clicks through its signals. UI thread only.
class DictationHudView : public QObject {
  Q_OBJECT

 public:
  struct Pause {
    bool Shown = false;
    double Seconds = 0;
  };

  // A reader of the text under a screen point that reads nothing, for callers that take a reader.
  struct NullTextReading {
    UiaTextReader::TextUnderPoint Read(double, double) const { return {}; }
  };

  explicit DictationHudView(Strings strings, QObject* parent = nullptr);
  ~DictationHudView() override;

  // The capsule's item; its children carry the element names as object names.
  QQuickItem* Capsule() const { return capsule_; }
  QQuickItem* Element(const QString& name) const;

  void ApplyAppearance(const HudAppearance& appearance);
  const HudAppearance& Appearance() const { return appearance_; }
  void Rebuild();
  void ShowIndicator(bool listening, bool busy);
  // Positive levels closer than 100 ms to the last forwarded one are dropped.
  void ShowLevel(double level);
  void ShowMode(const QString& modeId);
  // The mode the button shows now.
  QString CurrentMode() const;
  void ShowPause(const Pause& pause);
  void ShowInsertedCount(std::int64_t count);
  QString CountText() const;
  void ShowTermPreset(const std::optional<QString>& title);
  // The style chips and the translation language chips (shown in translated dictation only).
  void ShowChoices(const QStringList& styles, const QString& selectedStyle, const std::vector<HudLanguageChips::Chip>& chips = {},
                   const QString& selectedTarget = {});
  void ShowDraft(bool liveText, const std::optional<DraftLine>& line);
  void ShowDraft(bool liveText, const QString& confirmed, const QString& tail);
  // Whether the capsule's draft area is shown.
  bool DraftAreaShown() const { return Shows(QStringLiteral("DraftViewport")); }
  void ShowLanguageNotice(const QString& text, const QString& actionText, std::function<void()> onClick);
  // A new status text, shown in the default slot.
  void ShowMarquee(const QString& text);
  double NaturalWidth();
  // Lays the capsule out for a width its host holds and answers the natural width.
  double LayOut(std::optional<double> width = std::nullopt);

  // Whether the status text names the dictation's mode (then it hides with the mode button).
  bool StatusIsModeCaption = true;
  // Set while the dictation runs with a toggled press: the mode button offers two choices.
  bool SecretaryModes = false;
  double PauseNow = 0;
  // The tick clock in milliseconds, replaceable for tests.
  std::function<std::int64_t()> Now;
  // The translation languages behind the add and recovery menus; absent in previews.
  std::shared_ptr<TranslationLanguagesModel> LanguagesModel;
  // Reads the focused field of the dictation target kept while the add menu is open.
  UiaTextReader* TargetReader = nullptr;
  // The add chip's menu at a screen point; the target in front gets the focus back when it closes.
  QMenu* OpenAddMenu(const QPointF& at);
  // The download menu of a language chip whose models are missing or failed; none for other chips.
  QMenu* OpenRecoveryMenu(const QString& code, const QPointF& at);
  const HudPanel& Panel() const { return panel_; }
  bool IsRoomy() const { return roomy_; }
  const QString& SelectedStyle() const { return selectedStyle_; }
  bool IsStatusScrolling() const;

 Q_SIGNALS:
  void LayoutChanged();
  void StopAsked();
  void TermPresetsAsked();
  void StyleChosen(const QString& id);
  void TargetChosen(const QString& code);
  void PauseChosen(double seconds);
  void ModeChosen(const QString& modeId);

 public Q_SLOTS:
  // The "Mode" click: shows the next mode and reports it.
  void OnMode();

 private Q_SLOTS:
  void OnStopClicked();
  void OnTermPresetClicked();
  void OnNoticeClicked();
  void OnStyleChipPressed(const QString& id);
  void OnLanguageChipPressed(const QString& code);
  void OnAddChipPressed(double x, double y);
  void OnLanguageChipMenuAsked(const QString& code, double x, double y);
  void OnPauseMoved();
  void OnDraftViewportResized();

 private:
  QMenu* PopUp(const std::vector<HudLanguageChips::MenuItem>& items, const QPointF& at,
              std::function<void(const QString& code)> choose);
  using LanguagesAsk = std::function<QCoro::Task<bool>(TranslationLanguagesModel&)>;
  // What a chip's menu asks of the languages model for a language, run to its end: a failure (a
  // catalogue that could not be read, a download that broke off) is told in the notice line, with
  // a retry that asks the same again.
  void AskLanguages(LanguagesAsk ask, QString code);
  static QCoro::Task<void> AskLanguagesAsync(QPointer<DictationHudView> self, std::shared_ptr<TranslationLanguagesModel> model,
                                             LanguagesAsk ask, QString code);
  void TellLanguagesFailure(LanguagesAsk ask, QString code);
  bool Shows(const QString& name) const;
  void SetShown(const QString& name, bool shown);
  void SetText(const QString& name, const QString& text);
  QString Text(const QString& name) const;
  void SetToolTip(const QString& name, const QString& text);
  QString Localised(const QString& key) const { return strings_.get_Item(key); }
  bool StatusShown() const;
  bool DotOn() const;
  void PlaceDraftLine();
  void ShowPauseValue();
  // Width logic of the capsule.
  void PresentStatus(double slot);
  void SetStatusSlot(double slot);
  double MeasureNatural();
  double MeasuredWidth();
  void DistributeExtra(double extra);
  void Scroll(double natural);
  void StopScrolling();

  Strings strings_;
  QQuickItem* capsule_ = nullptr;
  HudLevelIndicator* level_ = nullptr;
  HudAppearance appearance_;
  bool appearanceApplied_ = false;
  QString status_;
  double naturalStatusWidth_ = 0;
  double statusSlot_ = 280;
  std::unique_ptr<QAbstractAnimation> statusAnimation_;
  bool listening_ = false;
  bool busy_ = false;
  int modeIndex_ = 0;
  bool modeShown_ = false;
  bool pauseShown_ = false;
  std::optional<CoreBridge::DictationSettingsChoicesRecord> pauseChoices_;
  bool pauseGuard_ = false;
  bool countPositive_ = false;
  std::optional<QString> presetTitle_;
  bool presetFullNameShown_ = false;
  bool noticeShown_ = false;
  std::function<void()> noticeClick_;
  QString selectedStyle_;
  int styleCount_ = 0;
  int languageCount_ = 0;
  std::vector<HudLanguageChips::Chip> languageChips_;
  bool liveText_ = false;
  bool draftWired_ = false;
  HudPanel panel_;
  double extra_ = 0;
  bool roomy_ = false;
  std::optional<std::int64_t> lastLevelAt_;
};
