/*
 * Checks the layer between the program and the core library from the bottom up. The first tests
 * load the library and look up entries, also from several threads and from a folder that lacks it.
 * The frame tests then hand made-up answers to the readers, which turn them into Qt values or
 * throw CoreRefusedException, and check how requests are written as JSON text. The last tests
 * cover two value types: Endpoint, which builds addresses from a template, and Frame, which goes
 * to JSON and back.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QtCore/QTemporaryDir>

#include <cmath>
#include <cstring>
#include <atomic>
#include <thread>

#include "Foundation/CoreBridge/BugReportAndLog.h"
#include "Foundation/Frame.h"
#include "Foundation/NativeModule.h"
#include "Foundation/ProgramFolder.h"
#include "Foundation/SystemFailureException.h"

namespace {

using Json = CoreBridge::Json;

// An answer as the core hands it over: memory that pelko_string_free releases.
char* CoreAnswer(const char* text) { return strdup(text); }

// The readers put this name into their refusal messages; the answers themselves are made by the
// tests.
const QString entry = QStringLiteral("pelko_test");

TEST(CoreBridge, BindsTheRealCoreFromTheProgramFolder) {
  EXPECT_EQ(CoreBridge::LogLimits(), (CoreBridge::LogLimitsRecord{5242880, 20000}));

  QStringList lines;
  for (int i = 0; i < 250; ++i) lines.append(QStringLiteral("строка %1").arg(i));
  const Json page = CoreBridge::DebugLogPage(lines, 200);
  EXPECT_EQ(page["nextOffset"], 250);
  EXPECT_EQ(page["hasMore"], false);
  ASSERT_EQ(page["lines"].size(), 50u);
  EXPECT_EQ(page["lines"][0], "строка 49");
}

TEST(CoreBridge, FreshEntryBindsSafelyFromManyThreads) {
  std::vector<std::thread> threads;
  // The threads only count right answers, and the main thread compares the total. The counter is
  // atomic because all eight may raise it at once.
  std::atomic<int> right{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      if (CoreBridge::LogLimits().KeepLines == 20000) ++right;
    });
  }
  // Joining first makes the total final; destroying a thread that is still joinable would end the
  // program.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(right, 8);
}

TEST(NativeModule, MapsModuleNamesToLibraryFiles) {
  // A ".dll" ending is replaced and a bare name is extended, so both spellings lead to a "lib….so"
  // file.
  EXPECT_EQ(NativeModule::FileName(QStringLiteral("pelko_core.dll")), QStringLiteral("libpelko_core.so"));
  EXPECT_EQ(NativeModule::FileName(QStringLiteral("pelko_llama")), QStringLiteral("libpelko_llama.so"));
}

TEST(NativeModule, NeverLoadsALibraryOutsideItsFolder) {
  // The test environment puts a library named like the core on the system's search path.
  const std::string planted = PELKO_FAKE_CORE_FOLDER "/libpelko_core.so";
  // Without the planted folder on the search path the checks below would pass without proving
  // anything, so the test stops here.
  ASSERT_TRUE(std::getenv("LD_LIBRARY_PATH") && std::strstr(std::getenv("LD_LIBRARY_PATH"), PELKO_FAKE_CORE_FOLDER));
  QTemporaryDir emptyFolder;
  // The folder is empty, so the only library of this name the loader could find is the planted
  // one.
  NativeModule module(QStringLiteral("pelko_core.dll"), emptyFolder.path());
  EXPECT_THROW(module.Entry("pelko_log_limits"), NativeLoadError);
  // RTLD_NOLOAD opens nothing new and gives a handle only for a library already in the process.
  // Null therefore proves that the planted file was never mapped.
  EXPECT_EQ(dlopen(planted.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

  // A missing entry fails too, and the next call tries again.
  NativeModule programs(QStringLiteral("pelko_core.dll"), ProgramFolder());
  // The same module object serves both calls, so a failed lookup must not spoil the ones after it.
  EXPECT_THROW(programs.Entry("pelko_no_such_entry"), NativeLoadError);
  EXPECT_NE(programs.Entry("pelko_log_limits"), nullptr);
}

TEST(CoreBridgeFrame, TakeRefusesNullAndCopiesTheText) {
  // The exception is caught by hand because its message and request are checked too. FAIL covers
  // the case where nothing is thrown.
  try {
    CoreBridge::Take(nullptr, QStringLiteral("pelko_menu_lists"), {});
    FAIL();
  } catch (const CoreRefusedException& refusal) {
    // The message ends with the request, which is empty here, hence the bare colon and space.
    EXPECT_EQ(refusal.Message(), QStringLiteral("Ядро отказалось разбирать запрос к pelko_menu_lists: "));
    EXPECT_TRUE(refusal.Request().isEmpty());
  }
  EXPECT_EQ(CoreBridge::Take(CoreAnswer(R"({"a":"б"})"), entry, "{}"), R"({"a":"б"})");
}

TEST(CoreBridgeFrame, AnswerArrayAndToList) {
  // A null inside the array is skipped, while a null in place of the whole array is refused below,
  // as are other kinds, a number among the texts and broken JSON.
  EXPECT_EQ(CoreBridge::AnswerArray(CoreAnswer(R"(["a",null,"b"])"), entry, "{}"),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  for (const char* answer : {"null", "{}", R"("a")", "[1]", "not json"}) {
    EXPECT_THROW(CoreBridge::AnswerArray(CoreAnswer(answer), entry, "{}"), CoreRefusedException) << answer;
  }
}

TEST(CoreBridgeFrame, TextAnswerForm) {
  // Unlike in the list reader, a null answer is valid here and gives an empty text.
  EXPECT_EQ(CoreBridge::Text(CoreAnswer("null"), entry, "{}"), QString());
  EXPECT_EQ(CoreBridge::Text(CoreAnswer(R"("слово")"), entry, "{}"), QStringLiteral("слово"));
  try {
    CoreBridge::Text(CoreAnswer("not json"), entry, "{}");
    FAIL();
  } catch (const CoreRefusedException& refusal) {
    // Broken JSON is reported as a missing field «text», so the message does not tell the two
    // cases apart.
    EXPECT_EQ(refusal.Message(), QStringLiteral("В ответе pelko_test нет поля «text»"));
  }
  EXPECT_THROW(CoreBridge::Text(CoreAnswer("{}"), entry, "{}"), CoreRefusedException);
}

TEST(CoreBridgeFrame, TextFieldForm) {
  const Json object = Json::parse(R"({"empty":"","word":"w","number":1,"nothing":null})");
  // An empty text counts as present. Absent, null and numeric values are refused alike.
  EXPECT_EQ(CoreBridge::Text(&object, QStringLiteral("empty"), entry), QStringLiteral(""));
  EXPECT_EQ(CoreBridge::Text(&object, QStringLiteral("word"), entry), QStringLiteral("w"));
  for (const char* key : {"absent", "nothing", "number"}) {
    EXPECT_THROW(CoreBridge::Text(&object, QString::fromUtf8(key), entry), CoreRefusedException) << key;
  }
  EXPECT_THROW(CoreBridge::Text(nullptr, QStringLiteral("word"), entry), CoreRefusedException);
}

TEST(CoreBridgeFrame, TextsSkipsNullAndEmptyTexts) {
  const Json array = Json::parse(R"(["a","",null,"b"])");
  EXPECT_EQ(CoreBridge::Texts(&array, entry), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  // This reader is lenient: anything other than an array, a null pointer included, gives an empty
  // list, where AnswerArray would throw.
  for (const Json& other : {Json(3), Json::object(), Json()}) EXPECT_TRUE(CoreBridge::Texts(&other, entry).isEmpty());
  EXPECT_TRUE(CoreBridge::Texts(nullptr, entry).isEmpty());
}

TEST(CoreBridgeFrame, RequestValues) {
  // The last number is 2^53 + 1, which a double cannot hold, so it survives only if the values
  // stay integers all the way.
  EXPECT_EQ(CoreBridge::Numbers({-1, 0, 9007199254740993}).dump(), "[-1,0,9007199254740993]");
  // A null QString becomes JSON null and an empty one becomes "". This is one place where the
  // difference, which QString's own comparison hides, must be kept.
  EXPECT_EQ(CoreBridge::Nodes({QStringLiteral("a"), QString(), QStringLiteral(""), QStringLiteral("«")}).dump(),
            R"(["a",null,"","«"])");
}

TEST(CoreBridgeFrame, WrittenRequestsKeepTheirOrderAndWriteRealsShortest) {
  using Request = CoreBridge::Request;
  // The keys z, a, m must come out as they went in, not sorted. Whole reals lose their fraction
  // (3.0 gives 3) but -0 keeps its sign, large and tiny values take an exponent, and NaN, which
  // JSON cannot express, becomes null.
  const struct {
    Request request;
    const char* text;
  } cases[] = {
      {Request{{"z", 1}, {"a", Request{{"y", true}, {"b", nullptr}}}, {"m", Request::array({2, "x"})}},
       R"({"z":1,"a":{"y":true,"b":null},"m":[2,"x"]})"},
      {Request{{"whole", 3.0}, {"negative", -20.0}, {"fraction", 0.1}, {"zero", -0.0}}, R"({"whole":3,"negative":-20,"fraction":0.1,"zero":-0})"},
      {Request{{"big", 1e21}, {"small", 1.5e-7}, {"seconds", 1767225600.0}}, R"({"big":1e+21,"small":1.5e-07,"seconds":1767225600})"},
      {Request{{"nan", std::nan("")}, {"text", "«\"\n»"}}, R"({"nan":null,"text":"«\"\n»"})"},
      {Request(3.0), "3"},
  };
  for (const auto& c : cases) EXPECT_EQ(CoreBridge::Written(c.request), c.text) << c.text;
  // A caller's own JSON value goes out by the same rule, in its own key order.
  EXPECT_EQ(CoreBridge::Written(Json::parse(R"({"b":2.0,"a":[1.0]})")), R"({"a":[1],"b":2})");
  // A frame's keys in the order the core reads them.
  EXPECT_EQ(CoreBridge::Written(Frame{1, 2.5, 300, 40}.ToJson()), R"({"x":1,"y":2.5,"width":300,"height":40})");
}

TEST(CoreBridgeFrame, FieldRules) {
  const Json answer = Json::parse(R"({"n":5,"big":5000000000,"neg":-3,"f":1.5,"t":true,"s":"x","z":null})");
  EXPECT_EQ(CoreBridge::Required<std::int32_t>(answer, "n", entry, {}), 5);
  EXPECT_EQ(CoreBridge::Required<std::int64_t>(answer, "big", entry, {}), 5000000000);
  EXPECT_EQ(CoreBridge::Required<std::int32_t>(answer, "neg", entry, {}), -3);
  // A whole number may be read as a real, but the reverse is refused below: 1.5 is not cut to 1.
  EXPECT_EQ(CoreBridge::Required<double>(answer, "n", entry, {}), 5.0);
  EXPECT_EQ(CoreBridge::Required<bool>(answer, "t", entry, {}), true);
  // An optional field that is null takes the fallback just like an absent one; the same null is
  // refused when the field is required.
  EXPECT_EQ(CoreBridge::Optional<QString>(answer, "z", QStringLiteral("fb"), entry, {}), QStringLiteral("fb"));
  EXPECT_EQ(CoreBridge::Optional<std::int32_t>(answer, "absent", 7, entry, {}), 7);
  EXPECT_EQ(CoreBridge::Optional<QString>(answer, "s", QString(), entry, {}), QStringLiteral("x"));

  // 5000000000 is above the 32-bit maximum of 2147483647 and is refused rather than wrapped.
  EXPECT_THROW(CoreBridge::Required<std::int32_t>(answer, "big", entry, {}), CoreRefusedException);
  EXPECT_THROW(CoreBridge::Required<std::int64_t>(answer, "f", entry, {}), CoreRefusedException);
  EXPECT_THROW(CoreBridge::Required<QString>(answer, "z", entry, {}), CoreRefusedException);
  EXPECT_THROW(CoreBridge::Required<bool>(answer, "s", entry, {}), CoreRefusedException);
  // The fallback covers absence only. A present value of the wrong kind is still refused.
  EXPECT_THROW(CoreBridge::Optional<QString>(answer, "n", QString(), entry, {}), CoreRefusedException);
}

TEST(CoreBridgeFrame, RepairedReplacesOnlyUnpairedSurrogates) {
  // This character lies outside the 16-bit range, so QString stores it as two surrogates, which
  // must pass untouched.
  const QString pair = QStringLiteral("a") + QString::fromUcs4(U"😀") + QStringLiteral("b");
  EXPECT_EQ(CoreBridge::Repaired(pair), pair);
  const QChar high(0xD83D);
  const QChar low(0xDE00);
  EXPECT_EQ(CoreBridge::Repaired(QStringLiteral("ab") + high), QStringLiteral("ab\uFFFD"));
  EXPECT_EQ(CoreBridge::Repaired(low + QStringLiteral("ab")), QStringLiteral("\uFFFDab"));
  // With a letter between them the halves form no pair. Each is replaced by one character, so the
  // length stays 3.
  EXPECT_EQ(CoreBridge::Repaired(QString(high) + QStringLiteral("x") + low).size(), 3);
}

TEST(Endpoint, FormsAddresses) {
  const Endpoint endpoint{QStringLiteral("h.test"), QStringLiteral("translation/{model}/{file}"), QStringLiteral("GET"),
                          QStringLiteral("models")};
  // Given only a scheme, the template is not filled: the braces stay and are percent-encoded.
  EXPECT_EQ(endpoint.At(QStringLiteral("https")).toString(QUrl::FullyEncoded),
            QStringLiteral("https://h.test/translation/%7Bmodel%7D/%7Bfile%7D"));
  EXPECT_EQ(endpoint.At({{QStringLiteral("model"), QStringLiteral("en-ru")}, {QStringLiteral("file"), QStringLiteral("a.bin")}},
                        QStringLiteral("https")),
            QUrl(QStringLiteral("https://h.test/translation/en-ru/a.bin")));
  // A placeholder without a value is refused. The message shows the half-filled path, so the
  // remaining {file} can be seen.
  try {
    endpoint.At({{QStringLiteral("model"), QStringLiteral("en-ru")}}, QStringLiteral("https"));
    FAIL();
  } catch (const SystemFailureException& failure) {
    EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
    EXPECT_EQ(failure.Message(),
              QStringLiteral("система отказала: в адресе осталась незаполненная подстановка: translation/en-ru/{file}"));
  }
  const Endpoint twice{QStringLiteral("h.test"), QStringLiteral("r/{number}/m/{number}"), QStringLiteral("GET"),
                       QStringLiteral("hunt")};
  // One value fills every occurrence of its placeholder.
  EXPECT_EQ(twice.At(QStringLiteral("number"), QStringLiteral("42"), QStringLiteral("https")),
            QUrl(QStringLiteral("https://h.test/r/42/m/42")));
}

TEST(Endpoint, ValuesStayOneSegment) {
  const Endpoint endpoint{QStringLiteral("h.test"), QStringLiteral("r/{id}/m"), QStringLiteral("GET"),
                          QStringLiteral("hunt")};
  // Separators inside a value are percent-encoded, so it cannot add path segments, a query or a
  // fragment. In the third case the value contains "{id}" itself, which must be treated as text
  // and not filled again.
  const struct {
    const char16_t* value;
    const char* address;
  } cases[] = {
      {u"../../admin", "https://h.test/r/..%2F..%2Fadmin/m"},
      {u"7?all=1#top", "https://h.test/r/7%3Fall%3D1%23top/m"},
      {u"a b%{id}", "https://h.test/r/a%20b%25%7Bid%7D/m"},
      {u"ё", "https://h.test/r/%D1%91/m"},
  };
  for (const auto& c : cases) {
    const QString value = QString::fromUtf16(c.value);
    const QUrl one = endpoint.At(QStringLiteral("id"), value, QStringLiteral("https"));
    EXPECT_EQ(one.toString(QUrl::FullyEncoded), QString::fromUtf8(c.address)) << value.toStdString();
    EXPECT_FALSE(one.hasQuery() || one.hasFragment());
    // Both overloads must build the same address.
    EXPECT_EQ(endpoint.At({{QStringLiteral("id"), value}}, QStringLiteral("https")), one);
  }
}

TEST(Frame, JsonForms) {
  const Frame frame{-10.5, -20, 300, 0.25};
  EXPECT_EQ(Frame::FromJson(frame.ToJson()), frame);
  // In turn: zero width, a number written as text, a missing x, a null x, an array and a bare
  // null. All give nullopt instead of an exception.
  for (const char* node : {R"({"x":10,"y":20,"width":0,"height":100})", R"({"x":"10","y":20,"width":1,"height":1})",
                           R"({"y":20,"width":1,"height":1})", R"({"x":null,"y":20,"width":1,"height":1})",
                           R"([10,20,1,1])", "null"}) {
    EXPECT_EQ(Frame::FromJson(Json::parse(node)), std::nullopt) << node;
  }
}

}  // namespace
