// The spoken-language rows over core rules the test chooses: a language another choice excludes,
// and a checked one the core keeps.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "Subtitles/Windows/SubtitleLanguageControls.h"
#include "Translation/LanguageNames.h"
#include "fake_core/fake_core_control.h"

namespace {

using namespace Qt::StringLiterals;
using Row = SubtitleLanguageControls::SourceRow;

TEST(SubtitleLanguageControlsOverFake, AnExcludedLanguageIsDisabledAndNamesWhatExcludesIt) {
  SetFakeAnswer("pelko_proven_windows_languages", R"(["zh-Hans","zh-Hant"])");
  SetFakeAnswer("pelko_source_language_mutually_excluded_by", R"({"excludedBy":"zh-Hant"})");
  SetFakeAnswer("pelko_source_language_can_uncheck", R"({"canUncheck":false})");
  // No interface texts beside this test: languages go by their codes.
  QTemporaryDir texts;
  for (const char* name : {"Strings.resx", "Windows.resx"}) {
    QFile file(texts.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<root/>");
  }
  const Strings strings = Strings::For(u"en"_s, texts.path());
  SubtitleLanguageControls::Wiring wiring;
  wiring.ReadLook = [] { return CoreBridge::Json{{"sourceLanguages", {"zh-Hant"}}}; };
  const SubtitleLanguageControls controls(strings, std::move(wiring));
  const QString excluder = LanguageNames::Of(u"zh-Hant"_s, strings);
  EXPECT_EQ(controls.SourceRows(),
            (QList<Row>{{u"zh-Hans"_s, LanguageNames::Of(u"zh-Hans"_s, strings) + u" — "_s + excluder, false, false},
                        {u"zh-Hant"_s, excluder, true, false}}));
  SetFakeAnswer("pelko_proven_windows_languages", std::nullopt);
  SetFakeAnswer("pelko_source_language_mutually_excluded_by", std::nullopt);
  SetFakeAnswer("pelko_source_language_can_uncheck", std::nullopt);
}

}  // namespace
