/*
 * Simulates a translated dictation as a small state machine over a fixed table of sentences.
 * Preparation runs from NotPrepared through Preparing to Ready, and a dictation then runs from
 * Idle through Listening and Speaking to Done, from where it can start again. A step called out of
 * turn changes nothing, so callers may forward clicks unchecked. The translation is looked up from
 * the current sentence and target whenever it is needed, and only the output is stored.
 */
#include "Demonstrations/DemoTranslationModel.h"

#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The samples in one language: the two sentences and the first one's paraphrase.
struct SampleRow {
  QString Language;
  QString First;
  QString Second;
  QString Paraphrase;
};

const std::vector<SampleRow>& TranslationSamples() {
  // The order matters: the first row supplies the source sentences and is left out of the targets.
  // A row added after it becomes a new target in Targets without further code.
  static const std::vector<SampleRow> rows = {
      {u"en"_s, u"Can we move our meeting to tomorrow?"_s, u"The meeting starts at 10."_s,
       u"Can we reschedule our meeting for the following day?"_s},
      {u"fr"_s, u"Peut-on reporter notre réunion à demain ?"_s, u"La réunion commence à 10 heures."_s,
       u"Pouvons-nous déplacer notre réunion au jour de demain ?"_s},
      {u"de"_s, u"Können wir unser Treffen auf morgen verschieben?"_s, u"Das Treffen beginnt um 10 Uhr."_s,
       u"Können wir unser Treffen auf den morgigen Tag verlegen?"_s},
      {u"ru"_s, u"Можем перенести нашу встречу на завтра?"_s, u"Встреча начинается в 10."_s,
       u"Можем ли мы перенести нашу встречу на завтрашний день?"_s},
      {u"uk"_s, u"Можемо перенести нашу зустріч на завтра?"_s, u"Зустріч починається о 10."_s,
       u"Чи можемо ми перенести нашу зустріч на завтрашній день?"_s},
      {u"es"_s, u"¿Podemos pasar nuestra reunión a mañana?"_s, u"La reunión empieza a las 10."_s,
       u"¿Podemos trasladar nuestra reunión al día de mañana?"_s},
      {u"it"_s, u"Possiamo spostare la nostra riunione a domani?"_s, u"La riunione inizia alle 10."_s,
       u"Possiamo spostare la nostra riunione al giorno di domani?"_s},
  };
  return rows;
}

const SampleRow* RowOf(const QString& language) {
  for (const SampleRow& row : TranslationSamples()) {
    // The pointer stays valid for the program's life, because the table is static and constant.
    if (row.Language == language) return &row;
  }
  return nullptr;
}

}  // namespace

namespace DemoTranslationSamples {

const QStringList& Languages() {
  static const QStringList languages = [] {
    QStringList codes;
    for (const SampleRow& row : TranslationSamples()) codes << row.Language;
    return codes;
  }();
  return languages;
}

QStringList Sentences() { return {TranslationSamples().front().First, TranslationSamples().front().Second}; }

std::optional<QString> Translation(const QString& heard, const QString& source, const QString& target) {
  if (source == target) return std::nullopt;
  const SampleRow* from = RowOf(source);
  const SampleRow* to = RowOf(target);
  if (from == nullptr || to == nullptr) return std::nullopt;
  const QString text = heard.trimmed();
  if (text == from->Second) return to->Second;
  // From "en" to "de", sample 1 gives "Können wir unser Treffen auf den morgigen Tag verlegen?",
  // the row's Paraphrase and not its First.
  if (text == from->First || text == from->Paraphrase) return to->Paraphrase;
  return std::nullopt;
}

}  // namespace DemoTranslationSamples

QStringList DemoTranslationModel::Targets() { return DemoTranslationSamples::Languages().mid(1); }

void DemoTranslationModel::SetTarget(const QString& target) {
  if (target == target_ || !Targets().contains(target)) return;
  target_ = target;
  // The output is in the former language, so it goes; the preparation is kept and need not be
  // repeated.
  ClearDictation();
}

// The sentence counts as heard only during Speaking; in Listening and again in Done this is empty.
QString DemoTranslationModel::Heard() const { return stage_ == Stage::Speaking ? sentence_ : QString(); }

std::optional<QString> DemoTranslationModel::Translated() const {
  return DemoTranslationSamples::Translation(sentence_, u"en"_s, target_);
}

bool DemoTranslationModel::CanStart() const {
  // Done is not recording, so a finished dictation can be started again. A sentence outside the
  // samples has no translation and blocks the start.
  return preparation_ == Preparation::Ready && !IsRecording() && Translated().has_value();
}

void DemoTranslationModel::Prepare() {
  if (preparation_ == Preparation::NotPrepared) preparation_ = Preparation::Preparing;
}

void DemoTranslationModel::CompletePreparation() {
  if (preparation_ == Preparation::Preparing) preparation_ = Preparation::Ready;
}

void DemoTranslationModel::Start() {
  if (!CanStart()) return;
  output_.clear();
  stage_ = Stage::Listening;
}

void DemoTranslationModel::Speak() {
  if (stage_ != Stage::Listening) return;
  stage_ = Stage::Speaking;
  // In progressive mode the text is there while still speaking; otherwise the output stays empty
  // until Finish.
  if (progressive_) output_ = Translated().value_or(QString());
}

void DemoTranslationModel::Finish() {
  if (stage_ != Stage::Speaking) return;
  output_ = Translated().value_or(QString());
  stage_ = Stage::Done;
}

void DemoTranslationModel::ClearDictation() {
  output_.clear();
  stage_ = Stage::Idle;
}

void DemoTranslationModel::Reset() {
  // Also run by the constructor, so these are the initial values. The target must be one of
  // Targets, and the sentence one with a translation, or CanStart would stay false.
  target_ = u"fr"_s;
  progressive_ = false;
  sentence_ = TranslationSamples().front().First;
  preparation_ = Preparation::NotPrepared;
  ClearDictation();
}
