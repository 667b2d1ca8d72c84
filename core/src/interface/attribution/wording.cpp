/*
 * Holds the credit templates in English, Russian and Ukrainian, and the small engine that fills
 * them. A caller takes one table from `wording_for`, chooses a template from it and passes it to
 * `fill` with the values it names. The names in braces are thus a contract between these tables
 * and the callers: a template may use only names that its caller supplies, or `fill` throws. The
 * tables are constants that nothing changes, so the references and views handed out stay valid
 * while the program runs.
 */
#include "interface/attribution/wording.h"

#include <stdexcept>

namespace pelko::attribution {
namespace {

// The texts are matched to the fields of `Wording` by position, sixteen in all. Every field is a
// string view, so two swapped texts compile and show up only as a wrong credit, and a text left
// out at the end leaves its field empty. The bold markers and links are Markdown and must survive
// editing.
const Wording english = {
    "**Speech recognition.** Parakeet TDT 0.6B v3, created by NVIDIA Corporation. Licensed under [CC BY 4.0]({ccBy}). Modified by k2-fsa (sherpa-onnx): converted to ONNX and quantized to int8. Original: [{tdtLabel}]({tdtPage}). Converted snapshot: [sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8]({converted}). This project is not affiliated with or endorsed by NVIDIA Corporation or k2-fsa.",
    "**Speech recognition.** Parakeet TDT 0.6B v3, created by NVIDIA Corporation. Licensed under [CC BY 4.0]({ccBy}). Modified by FluidInference: converted to Core ML. Original: [{tdtLabel}]({tdtPage}). Converted snapshot: [FluidInference/parakeet-tdt-0.6b-v3-coreml]({converted}). This project is not affiliated with or endorsed by NVIDIA Corporation or FluidInference.",
    "**Speech recognition.** Parakeet TDT 0.6B v3, created by NVIDIA Corporation. Licensed under [CC BY 4.0]({ccBy}). Modifications: {modification}. Original: [{tdtLabel}]({tdtPage}). Build: [{buildName}]({converted}).{buildWeights} This project is not affiliated with or endorsed by NVIDIA Corporation or FluidInference.",
    " The weights of this build are the property of Harnwick and are distributed under the application's terms.",
    "**Voice activity detection.** Silero VAD, created by Silero Team. MIT License. The model is used unmodified, in the ONNX format. Source: [{sileroLabel}]({sileroSource}). This project is not affiliated with or endorsed by Silero Team.",
    "**Voice activity detection.** Silero VAD, created by Silero Team. MIT License. Modified by FluidInference: converted to Core ML. Original: [{sileroLabel}]({sileroPage}). Converted snapshot: [FluidInference/silero-vad-coreml]({sileroConverted}). This project is not affiliated with or endorsed by Silero Team or FluidInference.",
    "**Term vocabulary.** Parakeet CTC 110M, created by NVIDIA Corporation. Licensed under [CC BY 4.0]({ccBy}). Modified by FluidInference: converted to Core ML. Original: [{ctcLabel}]({ctcPage}). Converted snapshot: [FluidInference/parakeet-ctc-110m-coreml]({ctcConverted}). This project is not affiliated with or endorsed by NVIDIA Corporation or FluidInference.",
    "**Speaker embeddings.** WeSpeaker CAM++ (VoxCeleb), created by WeSpeaker. Licensed under [CC BY 4.0]({ccBy}). Original: [wenet-e2e/wespeaker]({wespeakerPage}). ONNX snapshot: [sherpa-onnx]({sherpaSpeakerFile}). Distributed file: [speaker-embedding.onnx]({speakerFile}). This project is not affiliated with or endorsed by WeSpeaker or sherpa-onnx.",
    "**Term judge model.** Qwen3-1.7B, created by Alibaba Cloud (Qwen Team). Licensed under [Apache 2.0]({apache}). Modified by Harnwick: fine-tuned (LoRA, merged) to answer whether a word in a dictated phrase is a technical term; quantised to Q8_0. Original: [{qwenPage}]({qwenPage}). Build used: [{judgeBuild}]({judgeBuild}). This project is not affiliated with or endorsed by Alibaba Cloud (Qwen Team).",
    "**Translation models.** OPUS-MT, created by the Language Technology Research Group at the University of Helsinki (Helsinki-NLP). Models used: {modelList}. Licensed under [CC BY 4.0]({ccBy}). Modified by Harnwick: converted to the CTranslate2 format and quantized to int8. The weights were not retrained. The project is not affiliated with the University of Helsinki.",
    "**{modelName}.** {displayName}, created by {creator}. Licensed under {licence}. {details} This project is not affiliated with or endorsed by {creator}.",
    "Local style-rewrite model",
    "Term judge model",
    "Weights were not modified.",
    "Original",
    "Build used",
};

// The entries keep the order of the English table, and the names in braces stay untranslated,
// because `fill` compares them exactly. Within a sentence the places may move as the grammar
// needs, since values are found by name and not by position. The fourth text starts with a space
// because its place follows a full stop directly; without the space the two sentences would run
// together, and with a space in the template instead, an empty value would leave two spaces.
const Wording russian = {
    "**Распознавание речи.** Parakeet TDT 0.6B v3, создано NVIDIA Corporation. Лицензия [CC BY 4.0]({ccBy}). Изменения k2-fsa (sherpa-onnx): конвертация в ONNX и квантование в int8. Оригинал: [{tdtLabel}]({tdtPage}). Конвертированный снимок: [sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8]({converted}). Проект не аффилирован с NVIDIA Corporation или k2-fsa и не одобрен ими.",
    "**Распознавание речи.** Parakeet TDT 0.6B v3, создано NVIDIA Corporation. Лицензия [CC BY 4.0]({ccBy}). Изменения FluidInference: конвертация в Core ML. Оригинал: [{tdtLabel}]({tdtPage}). Конвертированный снимок: [FluidInference/parakeet-tdt-0.6b-v3-coreml]({converted}). Проект не аффилирован с NVIDIA Corporation или FluidInference и не одобрен ими.",
    "**Распознавание речи.** Parakeet TDT 0.6B v3, создано NVIDIA Corporation. Лицензия [CC BY 4.0]({ccBy}). Изменения: {modification}. Оригинал: [{tdtLabel}]({tdtPage}). Сборка: [{buildName}]({converted}).{buildWeights} Проект не аффилирован с NVIDIA Corporation или FluidInference и не одобрен ими.",
    " Веса этой сборки — собственность Harnwick и распространяются на условиях приложения.",
    "**Определение голосовой активности.** Silero VAD, создано Silero Team. Лицензия MIT. Модель используется без изменений, в формате ONNX. Источник: [{sileroLabel}]({sileroSource}). Проект не аффилирован с Silero Team и не одобрен ими.",
    "**Определение голосовой активности.** Silero VAD, создано Silero Team. Лицензия MIT. Изменения FluidInference: конвертация в Core ML. Оригинал: [{sileroLabel}]({sileroPage}). Конвертированный снимок: [FluidInference/silero-vad-coreml]({sileroConverted}). Проект не аффилирован с Silero Team или FluidInference и не одобрен ими.",
    "**Словарь терминов.** Parakeet CTC 110M, создано NVIDIA Corporation. Лицензия [CC BY 4.0]({ccBy}). Изменения FluidInference: конвертация в Core ML. Оригинал: [{ctcLabel}]({ctcPage}). Конвертированный снимок: [FluidInference/parakeet-ctc-110m-coreml]({ctcConverted}). Проект не аффилирован с NVIDIA Corporation или FluidInference и не одобрен ими.",
    "**Отпечатки голоса.** WeSpeaker CAM++ (VoxCeleb), создано WeSpeaker. Лицензия [CC BY 4.0]({ccBy}). Оригинал: [wenet-e2e/wespeaker]({wespeakerPage}). ONNX-снимок: [sherpa-onnx]({sherpaSpeakerFile}). Распространяемый файл: [speaker-embedding.onnx]({speakerFile}). Проект не аффилирован с WeSpeaker или sherpa-onnx и не одобрен ими.",
    "**Модель судьи терминов.** Qwen3-1.7B, создано Alibaba Cloud (Qwen Team). Лицензия [Apache 2.0]({apache}). Изменения Harnwick: дообучена (LoRA, слита с весами) отвечать, является ли слово в надиктованной фразе техническим термином; квантована в Q8_0. Оригинал: [{qwenPage}]({qwenPage}). Использованная сборка: [{judgeBuild}]({judgeBuild}). Проект не аффилирован с Alibaba Cloud (Qwen Team) и не одобрен ею.",
    "**Модели перевода.** OPUS-MT, создано Language Technology Research Group, Хельсинкский университет (Helsinki-NLP). Используются модели {modelList}. Лицензия [CC BY 4.0]({ccBy}). Изменения Harnwick: конвертация в формат CTranslate2 и квантование в int8. Веса не переобучались. Проект не аффилирован с Хельсинкским университетом.",
    "**{modelName}.** {displayName}, создано {creator}. Лицензия {licence}. {details} Проект не аффилирован с {creator} и не одобрен ею.",
    "Локальная модель стилизации",
    "Модель судьи терминов",
    "Веса не изменялись.",
    "Оригинал",
    "Использованная сборка",
};

// A new field in `Wording` needs a text at the same position in all three tables. The last two
// texts are labels without a colon, because the code that builds the links adds ": " after them,
// and the text before them ends with its own full stop because a link sentence follows it.
const Wording ukrainian = {
    "**Розпізнавання мовлення.** Parakeet TDT 0.6B v3, створено NVIDIA Corporation. Ліцензія [CC BY 4.0]({ccBy}). Зміни k2-fsa (sherpa-onnx): конвертація в ONNX та квантування в int8. Оригінал: [{tdtLabel}]({tdtPage}). Конвертований знімок: [sherpa-onnx-nemo-parakeet-tdt-0.6b-v3-int8]({converted}). Проєкт не афілійований з NVIDIA Corporation або k2-fsa і не схвалений ними.",
    "**Розпізнавання мовлення.** Parakeet TDT 0.6B v3, створено NVIDIA Corporation. Ліцензія [CC BY 4.0]({ccBy}). Зміни FluidInference: конвертація у Core ML. Оригінал: [{tdtLabel}]({tdtPage}). Конвертований знімок: [FluidInference/parakeet-tdt-0.6b-v3-coreml]({converted}). Проєкт не афілійований з NVIDIA Corporation або FluidInference і не схвалений ними.",
    "**Розпізнавання мовлення.** Parakeet TDT 0.6B v3, створено NVIDIA Corporation. Ліцензія [CC BY 4.0]({ccBy}). Зміни: {modification}. Оригінал: [{tdtLabel}]({tdtPage}). Збірка: [{buildName}]({converted}).{buildWeights} Проєкт не афілійований з NVIDIA Corporation або FluidInference і не схвалений ними.",
    " Ваги цієї збірки — власність Harnwick і розповсюджуються на умовах застосунку.",
    "**Визначення голосової активності.** Silero VAD, створено Silero Team. Ліцензія MIT. Модель використовується без змін, у форматі ONNX. Джерело: [{sileroLabel}]({sileroSource}). Проєкт не афілійований з Silero Team і не схвалений ними.",
    "**Визначення голосової активності.** Silero VAD, створено Silero Team. Ліцензія MIT. Зміни FluidInference: конвертація у Core ML. Оригінал: [{sileroLabel}]({sileroPage}). Конвертований знімок: [FluidInference/silero-vad-coreml]({sileroConverted}). Проєкт не афілійований з Silero Team або FluidInference і не схвалений ними.",
    "**Словник термінів.** Parakeet CTC 110M, створено NVIDIA Corporation. Ліцензія [CC BY 4.0]({ccBy}). Зміни FluidInference: конвертація у Core ML. Оригінал: [{ctcLabel}]({ctcPage}). Конвертований знімок: [FluidInference/parakeet-ctc-110m-coreml]({ctcConverted}). Проєкт не афілійований з NVIDIA Corporation або FluidInference і не схвалений ними.",
    "**Відбитки голосу.** WeSpeaker CAM++ (VoxCeleb), створено WeSpeaker. Ліцензія [CC BY 4.0]({ccBy}). Оригінал: [wenet-e2e/wespeaker]({wespeakerPage}). ONNX-знімок: [sherpa-onnx]({sherpaSpeakerFile}). Файл розповсюдження: [speaker-embedding.onnx]({speakerFile}). Проєкт не афілійований з WeSpeaker або sherpa-onnx і не схвалений ними.",
    "**Модель судді термінів.** Qwen3-1.7B, створено Alibaba Cloud (Qwen Team). Ліцензія [Apache 2.0]({apache}). Зміни Harnwick: дотренована (LoRA, злита з вагами) відповідати, чи є слово в надиктованій фразі технічним терміном; квантована в Q8_0. Оригінал: [{qwenPage}]({qwenPage}). Використана збірка: [{judgeBuild}]({judgeBuild}). Проєкт не афілійований з Alibaba Cloud (Qwen Team) і не схвалений нею.",
    "**Моделі перекладу.** OPUS-MT, створено Language Technology Research Group, Гельсінський університет (Helsinki-NLP). Використовуються моделі {modelList}. Ліцензія [CC BY 4.0]({ccBy}). Зміни Harnwick: конвертація у формат CTranslate2 та квантування в int8. Ваги не перенавчалися. Проєкт не афілійований з Гельсінським університетом.",
    "**{modelName}.** {displayName}, створено {creator}. Ліцензія {licence}. {details} Проєкт не афілійований з {creator} і не схвалений нею.",
    "Локальна модель стилізації",
    "Модель судді термінів",
    "Ваги не змінювалися.",
    "Оригінал",
    "Використана збірка",
};
}  // namespace

// The match is exact and case-sensitive, so "ru-RU" or "RU" gives English. A further language
// needs both a table above and a line here; without the line its table would never be chosen.
const Wording& wording_for(std::string_view language) {
  if (language == "ru") return russian;
  if (language == "uk") return ukrainian;
  // The fallback means that an unknown or empty language is never an error, and callers need no
  // check of their own.
  return english;
}

// Copies the template from left to right, swapping each name in braces for its value. With "Build:
// {buildName}.{buildWeights} End", the name "x" and empty weights, the result is "Build: x. End".
// The parameter `text` is a view that shrinks from the front as parts are used up; the caller's
// template is not changed.
std::string fill(std::string_view text, Values values) {
  std::string filled;
  // The template's length is only a starting size; the string still grows when the values are
  // longer than their places.
  filled.reserve(text.size());
  while (true) {
    // Searching for single bytes is sound in the Cyrillic templates too: in UTF-8 no byte of a
    // multi-byte character equals an ASCII brace.
    const std::size_t open = text.find('{');
    // This runs before the test for the end on purpose. When no brace is left, `open` is npos and
    // `substr` yields the whole remaining text, so the tail is added before returning.
    filled.append(text.substr(0, open));
    if (open == std::string_view::npos) return filled;
    const std::size_t close = text.find('}', open);
    // The name lies strictly between the braces. In "Build: {buildName}." the braces are at 7 and
    // 17, so the name starts at 8 and is 17 - 7 - 1 = 9 characters long. Spaces inside the braces
    // would become part of the name and prevent a match.
    const std::string_view name = text.substr(open + 1, close - open - 1);
    bool found = false;
    // A linear search is enough for the handful of values a credit has. If a key is given twice,
    // the first one wins. The search starts anew at each place, so one value can fill several, as
    // `creator` does in the local model text.
    for (const auto& [key, value] : values) {
      if (key != name) continue;
      // The value goes only to the output and never back into `text`, which is why braces inside a
      // value are not taken for places. An empty value adds nothing but still counts as found.
      filled.append(value);
      found = true;
      break;
    }
    // A name without a value is a mistake in the program, not in the request, hence a logic error
    // instead of a credit that shows raw braces. The reverse is allowed: a value that the template
    // does not name is ignored without notice.
    if (!found) throw std::logic_error("a credit text names a value it was not given");
    // Drops everything up to and including the closing brace, so the next round starts right after
    // the place. In the example above 18 characters go, and ".{buildWeights} End" remains.
    text.remove_prefix(close + 1);
  }
}

}  // namespace pelko::attribution
