/*
 * Decides by fixed tables which lesson a demonstration page gets and whether the page is offered
 * at all. IsShown builds on KindOf, so a new visual has to be entered in the table before its
 * pages can appear.
 */
#include "DemoParts/DemoPages.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

DemoLessonKind DemoPages::KindOf(const QString& visual) {
  // Built on the first call and kept for the later ones. Several visuals share one lesson, as
  // "hold" and "secretary" do.
  static const QHash<QString, DemoLessonKind> kinds = {
      {QStringLiteral("hold"), DemoLessonKind::Dictation},
      {QStringLiteral("secretary"), DemoLessonKind::Dictation},
      {QStringLiteral("hud"), DemoLessonKind::Hud},
      {QStringLiteral("indicators"), DemoLessonKind::Hud},
      {QStringLiteral("liveDictation"), DemoLessonKind::Hud},
      {QStringLiteral("terms"), DemoLessonKind::Terms},
      {QStringLiteral("pasteLast"), DemoLessonKind::PasteLast},
      {QStringLiteral("translatedDictation"), DemoLessonKind::Translation},
      {QStringLiteral("lastWord"), DemoLessonKind::Keyboard},
      {QStringLiteral("keyboardLayout"), DemoLessonKind::Keyboard},
      {QStringLiteral("keyboardTypos"), DemoLessonKind::Keyboard},
      {QStringLiteral("keyboardUndo"), DemoLessonKind::Keyboard},
      {QStringLiteral("abbreviations"), DemoLessonKind::Keyboard},
      {QStringLiteral("transformations"), DemoLessonKind::Keyboard},
      {QStringLiteral("exclusions"), DemoLessonKind::Keyboard},
      {QStringLiteral("feedbackIdea"), DemoLessonKind::Feedback},
      {QStringLiteral("feedbackKeyboard"), DemoLessonKind::Feedback},
      {QStringLiteral("feedbackDictation"), DemoLessonKind::Feedback},
  };
  // None doubles as the answer for an unknown visual, which IsShown takes as a refusal.
  return kinds.value(visual, DemoLessonKind::None);
}

bool DemoPages::IsShown(const CoreBridge::DemoPage& page, bool smartKeyboardOffered) {
  // Each of these would embed a window or control that exists here only on its own.
  static const QStringList neverOffered = {
      QStringLiteral("languages"),     QStringLiteral("hover"),   QStringLiteral("hoverAI"),
      QStringLiteral("meeting"),       QStringLiteral("liveRecording"), QStringLiteral("subtitles"),
      QStringLiteral("subtitleAppearance"), QStringLiteral("meetingAudio"), QStringLiteral("history")};
  // This list goes by the page's id, the next test by its visual, so a listed page stays out even
  // when its visual has a lesson.
  if (neverOffered.contains(page.Id, Qt::CaseSensitive)) return false;
  if (KindOf(page.Visual) == DemoLessonKind::None) return false;
  // Only a page that requires the smart keyboard is held back, and only while the keyboard is not
  // offered.
  return smartKeyboardOffered || !page.RequiresSmartKeyboard;
}
