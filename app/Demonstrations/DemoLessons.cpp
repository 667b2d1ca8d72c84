/*
 * Maps a page's visual name to a newly made lesson that the caller owns, testing the names in turn
 * and ending with null when none matches.
 */
#include "Demonstrations/DemoLessons.h"

#include "Demonstrations/DemoDictationLesson.h"
#include "Demonstrations/DemoFeedbackLesson.h"
#include "Demonstrations/DemoHudLesson.h"
#include "Demonstrations/DemoKeyboardLesson.h"
#include "Demonstrations/DemoPasteLastLesson.h"
#include "Demonstrations/DemoTermsLesson.h"
#include "Demonstrations/DemoTranslationLesson.h"

namespace DemoLessons {

using namespace Qt::StringLiterals;

std::unique_ptr<IDemoLesson> Make(DemoLessonKit& kit, const QString& visual, const std::optional<QString>& builtInTerms) {
  if (visual == u"hold"_s || visual == u"secretary"_s) {
    // Both names share one lesson class; the flag is true for "secretary" and false for "hold".
    return std::make_unique<DemoDictationLesson>(kit, visual == u"secretary"_s);
  }
  if (visual == u"hud"_s || visual == u"indicators"_s || visual == u"liveDictation"_s) {
    return std::make_unique<DemoHudLesson>(kit, visual);
  }
  if (visual == u"terms"_s) return std::make_unique<DemoTermsLesson>(kit, builtInTerms);
  if (visual == u"pasteLast"_s) return std::make_unique<DemoPasteLastLesson>(kit);
  if (visual == u"translatedDictation"_s) return std::make_unique<DemoTranslationLesson>(kit);
  // Built once, on the first call that gets this far. The lesson receives the name itself, since
  // one class serves the whole list.
  static const QStringList keyboard = {u"lastWord"_s,      u"exclusions"_s,    u"keyboardUndo"_s,   u"abbreviations"_s,
                                       u"keyboardTypos"_s, u"keyboardLayout"_s, u"transformations"_s};
  if (keyboard.contains(visual)) return std::make_unique<DemoKeyboardLesson>(kit, visual);
  if (visual == u"feedbackIdea"_s || visual == u"feedbackKeyboard"_s || visual == u"feedbackDictation"_s) {
    return std::make_unique<DemoFeedbackLesson>(kit, visual);
  }
  // Null is an ordinary answer here, so a caller has to test the pointer before using it.
  return nullptr;
}

}  // namespace DemoLessons
