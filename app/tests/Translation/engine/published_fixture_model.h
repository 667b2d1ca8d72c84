#pragma once

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <map>

#include "test_files.h"
#include "tests/Translation/engine/model_fixtures.h"
#include "tests/Translation/published_translation_model.h"

// The tiny translation model, published by the maker's content host as "test/xx-de": the files it
// installs translate.
inline PublishedTranslationModel PublishedFixtureModel() {
  const QTemporaryDir published;
  const QString source = ModelFixtures::TranslationModel(published.filePath(QStringLiteral("model")));
  std::map<QByteArray, QByteArray> files;
  for (const QString& name : QDir(source).entryList(QDir::Files)) files[name.toUtf8()] = ReadBytes(source + u'/' + name);
  return PublishedTranslationModel(files);
}
