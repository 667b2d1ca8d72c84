#include <gtest/gtest.h>

#include <QtCore/QDir>

#include <exception>

#include "Foundation/CoreRefusedException.h"
#include "Foundation/CoreSettingsFile.h"
#include "Foundation/Stores/DictationMicrophoneStore.h"
#include "Foundation/Stores/StoreFile.h"
#include "test_files.h"

namespace {

using Json = nlohmann::json;

std::optional<StoreFailure> FailureOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const StoreException& failure) {
    return failure.Kind();
  }
  return std::nullopt;
}

TEST(StoreFileReads, TypedReadsSortValuesIntoKinds) {
  const Json stored = Json::parse(R"({"text":"a","yes":true,"small":7,"negative":-3,"big":4294967296,
    "fraction":2.5,"point":3.0,"huge":18446744073709551615,"null":null,"list":[1]})");
  const struct {
    const char* key;
    std::function<void()> read;
    std::optional<StoreFailure> failure;
  } cases[] = {
      {"a text as a text", [&] { EXPECT_EQ(StoreFile::Read<QString>(stored, "text"), QStringLiteral("a")); }, std::nullopt},
      {"absent is none", [&] { EXPECT_EQ(StoreFile::Read<std::int32_t>(stored, "absent"), std::nullopt); }, std::nullopt},
      {"null is none", [&] { EXPECT_EQ(StoreFile::Read<bool>(stored, "null"), std::nullopt); }, std::nullopt},
      {"a negative 32-bit integer", [&] { EXPECT_EQ(StoreFile::Read<std::int32_t>(stored, "negative"), -3); }, std::nullopt},
      {"a 64-bit integer", [&] { EXPECT_EQ(StoreFile::Read<std::int64_t>(stored, "big"), 4294967296); }, std::nullopt},
      {"an integer as a real", [&] { EXPECT_EQ(StoreFile::Read<double>(stored, "small"), 7.0); }, std::nullopt},
      {"a number as a text", [&] { StoreFile::Read<QString>(stored, "small"); }, StoreFailure::WrongKind},
      {"a text as a truth value", [&] { StoreFile::Read<bool>(stored, "text"); }, StoreFailure::WrongKind},
      {"an array as a number", [&] { StoreFile::Read<double>(stored, "list"); }, StoreFailure::WrongKind},
      {"a fraction as an integer", [&] { StoreFile::Read<std::int32_t>(stored, "fraction"); }, StoreFailure::UnfitNumber},
      {"a decimal point as an integer", [&] { StoreFile::Read<std::int64_t>(stored, "point"); }, StoreFailure::UnfitNumber},
      {"beyond 32 bits", [&] { StoreFile::Read<std::int32_t>(stored, "big"); }, StoreFailure::UnfitNumber},
      {"beyond 64 bits", [&] { StoreFile::Read<std::int64_t>(stored, "huge"); }, StoreFailure::UnfitNumber},
      {"tolerant: unfit is none", [&] { EXPECT_EQ(StoreFile::ReadTolerantly<std::int32_t>(stored, "fraction"), std::nullopt); },
       std::nullopt},
      {"tolerant: wrong kind is none", [&] { EXPECT_EQ(StoreFile::ReadTolerantly<bool>(stored, "text"), std::nullopt); },
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.read), c.failure) << c.key;
}

// A feature whose core refuses to decode the text "\"refuse\"" and refuses a clamp of "\"bad\"";
// each step wraps the text it is given, so that the stored and loaded texts show the steps taken.
QString Wrapped(const char* step, const QString& text) { return QStringLiteral("[\"%1\",%2]").arg(QLatin1String(step), text); }

struct Feature {
  int encoded = 0;
  CoreSettingsFile::Family Family() {
    return {
        [] { return QStringLiteral("{\"default\":true}"); },
        [](const QString& text) {
          if (text == QStringLiteral("\"refuse\"")) throw CoreRefusedException(QStringLiteral("decode"), text);
          return Wrapped("decoded", text);
        },
        [](const QString& text) {
          if (text == QStringLiteral("\"bad\"")) throw CoreRefusedException(QStringLiteral("clamp"), text);
          return Wrapped("clamped", text);
        },
        [this](const QString& text) {
          ++encoded;
          return Wrapped("encoded", text);
        },
    };
  }
};

using CoreSettings = InTemporaryFolder;

TEST_F(CoreSettings, RefusedFileIsSetAsideAndTheDefaultUsed) {
  Feature feature;
  const QString path = Path("hover-settings.json");
  CoreSettingsFile store(path, {feature.Family(), QStringLiteral(".tmp")});

  EXPECT_EQ(store.Load(), QStringLiteral("{\"default\":true}"));  // missing: default, and no file made
  EXPECT_FALSE(StoreFile::Exists(path));
  EXPECT_EQ(store.SetAsideBrokenFile(), std::nullopt);

  WriteBytes(path + QStringLiteral(".broken"), "older");
  WriteBytes(path, "\"refuse\"");
  EXPECT_EQ(store.Load(), QStringLiteral("{\"default\":true}"));
  EXPECT_EQ(store.SetAsideBrokenFile(), path + QStringLiteral(".broken"));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("\"refuse\""));
  EXPECT_FALSE(StoreFile::Exists(path));

  EXPECT_EQ(store.Save(QStringLiteral("{}")), QStringLiteral(R"(["encoded",["clamped",{}]])"));
  EXPECT_EQ(ReadBytes(path), QByteArray(R"(["encoded",["clamped",{}]])"));
  EXPECT_EQ(ReadBytes(path + QStringLiteral(".broken")), QByteArray("\"refuse\""));
  EXPECT_EQ(store.Load(), QStringLiteral(R"(["decoded",["encoded",["clamped",{}]]])"));

  WriteBytes(path, "\"refuse\"");
  BlockSetAside(path, StoreFile::EarlierBrokenCopies);  // the move cannot happen
  EXPECT_EQ(store.Load(), QStringLiteral("{\"default\":true}"));
  EXPECT_TRUE(store.SetAsideBrokenFile()->startsWith(QStringLiteral("(отставить не удалось: ")));
  EXPECT_TRUE(store.SetAsideBrokenFile()->endsWith(QLatin1Char(')')));
  EXPECT_EQ(ReadBytes(path), QByteArray("\"refuse\""));
}

TEST_F(CoreSettings, SaveFailsBeforeWritingAndKeepsTheOldFile) {
  Feature feature;
  const QString path = Path("subtitles.json");
  CoreSettingsFile store(path, {feature.Family(), QStringLiteral(".tmp")});
  WriteBytes(path, "old");
  EXPECT_THROW(store.Save(QString()), std::invalid_argument);
  EXPECT_THROW(store.Save(QStringLiteral("\"bad\"")), CoreRefusedException);
  EXPECT_EQ(feature.encoded, 0);
  {
    const FileSizeLimit full(1);  // the temporary file cannot be written
    EXPECT_THROW(store.Save(QStringLiteral("{}")), StoreException);
  }
  EXPECT_EQ(ReadBytes(path), QByteArray("old"));
}

TEST_F(CoreSettings, KeepInPlaceLeavesARefusedFileAndEncodesWithoutClamp) {
  Feature feature;
  auto family = feature.Family();
  family.Clamp = nullptr;
  const QString path = Path("translation-style.json");
  CoreSettingsFile store(path, {family, QStringLiteral(".new"), CoreSettingsFile::Refused::KeepInPlace, {}, false});
  WriteBytes(path, "\"refuse\"");
  EXPECT_EQ(store.Load(), QStringLiteral("{\"default\":true}"));
  EXPECT_EQ(ReadBytes(path), QByteArray("\"refuse\""));
  EXPECT_EQ(store.SetAsideBrokenFile(), std::nullopt);
  EXPECT_EQ(store.Save(QString()), QStringLiteral(R"(["encoded",])"));
  EXPECT_EQ(ReadBytes(path), QByteArray(R"(["encoded",])"));
}

TEST_F(CoreSettings, AFailingDefaultForAMissingFileIsAnInputOutputFailureNamingTheFile) {
  auto family = Feature().Family();
  family.Default = []() -> QString { throw CoreRefusedException(QStringLiteral("default"), QString()); };
  const QString path = Path("autokeyboard.json");
  CoreSettingsFile store(path, {family, QStringLiteral(".tmp"), CoreSettingsFile::Refused::SetAside,
                                QStringLiteral("настройки AutoKeyboard «%1» не читаются: ")});
  try {
    store.Load();
    ADD_FAILURE();
  } catch (const StoreException& failure) {
    EXPECT_EQ(failure.Kind(), StoreFailure::Io);
    EXPECT_TRUE(QString::fromStdString(failure.what()).startsWith(QStringLiteral("настройки AutoKeyboard «") + path +
                                                                   QStringLiteral("» не читаются: ")));
    EXPECT_THROW(std::rethrow_if_nested(failure), CoreRefusedException);
  }
}

using Microphone = InTemporaryFolder;

TEST_F(Microphone, LoadReadsTheChoiceAndFallsBackToTheEmptyOne) {
  using Choice = DictationMicrophoneStore::Choice;
  const Choice empty{std::nullopt, std::nullopt, true};
  const struct {
    const char* name;
    const char* file;
    Choice choice;
  } cases[] = {
      {"missing file", nullptr, empty},
      {"empty id, number name, no switch", R"({"id":"","name":5})", empty},
      {"malformed", "{", empty},
      {"an array", "[]", empty},
      {"a full choice", R"({"id":"dev-1","name":"USB","rememberTarget":false})",
       Choice{QStringLiteral("dev-1"), QStringLiteral("USB"), false}},
      {"a switch of another kind", R"({"id":"dev-1","rememberTarget":"no"})", Choice{QStringLiteral("dev-1"), std::nullopt, true}},
  };
  for (const auto& c : cases) {
    const QString path = Path(c.name);
    if (c.file != nullptr) WriteBytes(path, c.file);
    EXPECT_EQ(DictationMicrophoneStore(path).Load(), c.choice) << c.name;
  }
}

TEST_F(Microphone, ChangedIsRaisedOncePerChangeAndNotForAFailedSave) {
  int raised = 0;
  const auto connection = QObject::connect(&DictationMicrophoneStore::Events(), &DictationMicrophoneEvents::Changed,
                                           [&raised] { ++raised; });
  const QString path = Path("sub/dictation-microphone.json");
  const DictationMicrophoneStore store(path);

  store.Save({QStringLiteral("dev-1"), std::nullopt, false});
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(ReadBytes(path), QByteArray(R"({"id":"dev-1","name":null,"rememberTarget":false})"));

  WriteBytes(Path("file"), "x");
  EXPECT_THROW(DictationMicrophoneStore(Path("file/dictation-microphone.json")).Save({}), StoreException);
  EXPECT_EQ(raised, 1);

  store.ResetToDefault();
  EXPECT_EQ(raised, 2);
  store.ResetToDefault();  // nothing to delete: raised all the same
  EXPECT_EQ(raised, 3);
  QObject::disconnect(connection);
}

}  // namespace
