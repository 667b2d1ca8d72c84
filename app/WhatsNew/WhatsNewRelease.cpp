#include "WhatsNew/WhatsNewRelease.h"

#include <QtCore/QFile>

#include <nlohmann/json.hpp>

#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"
#include "Foundation/JsonReader.h"

namespace {

// A manifest holds a few slides; anything this large is no manifest.
constexpr qint64 LargestManifest = 1024 * 1024;

// A required text: present, a JSON string and not empty.
QString ManifestText(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found != object.end() && !found->is_null() && !found->is_string()) {
    throw WhatsNewManifestError(QStringLiteral("поле «") + QString::fromLatin1(key) +
                                QStringLiteral("» манифеста новостей — не текст"));
  }
  if (found == object.end() || found->is_null() || found->get_ref<const std::string&>().empty()) {
    throw WhatsNewManifestError(QStringLiteral("в манифесте новостей нет поля «") + QString::fromLatin1(key) +
                                QStringLiteral("»"));
  }
  return QString::fromStdString(found->get_ref<const std::string&>());
}

bool ManifestFlag(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return false;
  if (!found->is_boolean()) {
    throw WhatsNewManifestError(QStringLiteral("поле «") + QString::fromLatin1(key) +
                                QStringLiteral("» манифеста новостей — не да или нет"));
  }
  return found->get<bool>();
}

bool AllDigits(const QString& text) {
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

WhatsNewRelease WhatsNewRelease::Parse(const QString& text) {
  const nlohmann::json root = JsonReader::Parse(text.toStdString());
  if (root.is_discarded()) throw WhatsNewManifestError(QStringLiteral("манифест новостей — не JSON"));
  if (!root.is_object()) throw WhatsNewManifestError(QStringLiteral("манифест новостей — не объект"));
  WhatsNewRelease release;
  release.Build = ManifestText(root, "build");
  if (!AllDigits(release.Build)) {
    throw WhatsNewManifestError(QStringLiteral("номер сборки «") + release.Build + QStringLiteral("» — не число"));
  }
  const auto slides = root.find("slides");
  if (slides == root.end() || !slides->is_array()) {
    throw WhatsNewManifestError(QStringLiteral("в манифесте новостей нет слайдов"));
  }
  for (const nlohmann::json& element : *slides) {
    if (!element.is_object()) throw WhatsNewManifestError(QStringLiteral("слайд — не объект"));
    WhatsNewSlide slide;
    slide.Id = ManifestText(element, "id");
    for (const WhatsNewSlide& earlier : release.Slides) {
      if (earlier.Id == slide.Id) {
        throw WhatsNewManifestError(QStringLiteral("слайд «") + slide.Id + QStringLiteral("» назван дважды"));
      }
    }
    slide.TitleKey = ManifestText(element, "titleKey");
    slide.BodyKey = ManifestText(element, "bodyKey");
    slide.Visual = ManifestText(element, "visual");
    slide.RequiresSmartKeyboard = ManifestFlag(element, "requiresSmartKeyboard");
    release.Slides.push_back(std::move(slide));
  }
  return release;
}

std::optional<WhatsNewRelease> WhatsNewRelease::Load(const std::optional<QString>& path) {
  try {
    QFile file(path.value_or(ProgramFolder() + QStringLiteral("/WhatsNew.json")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly) || file.size() > LargestManifest) return std::nullopt;
    return Parse(QString::fromUtf8(file.readAll()));
  } catch (const WhatsNewManifestError&) {
    return std::nullopt;
  } catch (const SystemFailureException&) {
    return std::nullopt;
  }
}
