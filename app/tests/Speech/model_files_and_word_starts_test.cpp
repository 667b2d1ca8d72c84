// A recognition model folder is checked before the engine sees it, and the recogniser's tokens
// become words with their start samples.
#include <gtest/gtest.h>

#include "Foundation/SystemFailureException.h"
#include "Speech/SherpaModelFiles.h"
#include "Speech/WordStarts.h"
#include "onnx_bytes.h"
#include "test_files.h"

namespace {

using namespace Qt::StringLiterals;

QByteArray Onnx(int bytes, char first) { return QByteArray(1, first) + QByteArray(bytes - 1, 'm'); }

class ModelFolder : public InTemporaryFolder {
 protected:
  void Write(const char* name, const QByteArray& bytes) { WriteBytes(Path(name), bytes); }
  void WriteValid() {
    for (const char* name : {"encoder.int8.onnx", "decoder.int8.onnx", "joiner.int8.onnx"}) {
      Write(name, onnx_bytes::TransducerFile(QString::fromLatin1(name)));
    }
    Write("tokens.txt", "<blk> 0\n a 1\n");
  }
  QString Refusal() {
    try {
      SherpaModelFiles::Open(Path(""));
    } catch (const SystemFailureException& failure) {
      return failure.Reason();
    }
    return u"(opened)"_s;
  }
};

TEST_F(ModelFolder, RefusalsNameTheFileAndTheFault) {
  WriteValid();
  Write("decoder.int8.onnx", "");  // never looked at: the encoder fails first
  Write("encoder.int8.onnx", Onnx(900, 0x08));
  EXPECT_EQ(Refusal(), u"файл модели «encoder.int8.onnx» испорчен: всего 900 байт. Похоже на оборванную закачку — модель "
                       "нужно скачать заново"_s);
  WriteValid();
  Write("joiner.int8.onnx", Onnx(2048, 0x3C));
  EXPECT_EQ(Refusal(), u"файл модели «joiner.int8.onnx» — не ONNX: начинается с 0x3C, а должен с 0x08. Скачалось что-то другое"_s);
  WriteValid();
  Write("tokens.txt", "<unk>\n");
  EXPECT_EQ(Refusal(), u"словарь токенов «tokens.txt» не похож на словарь: первая строка «<unk>», а ожидается «токен номер»"_s);
  Write("tokens.txt", "");
  EXPECT_EQ(Refusal(), u"словарь токенов «tokens.txt» пуст"_s);
  Write("tokens.txt", "<unk> 0\n");
  EXPECT_EQ(Refusal(), u"(opened)"_s);
  EXPECT_TRUE(SherpaModelFiles::IsInstalled(Path("")));
  QFile::remove(Path("joiner.int8.onnx"));
  EXPECT_EQ(Refusal(), u"модели распознавания нет: не хватает файла «joiner.int8.onnx»"_s);
  EXPECT_FALSE(SherpaModelFiles::IsInstalled(Path("")));
  EXPECT_FALSE(SherpaModelFiles::IsInstalled(Path("nowhere")));
  EXPECT_THROW(SherpaModelFiles::IsInstalled(QString()), std::invalid_argument);
}

// A file that begins like ONNX is read as far as its graph; one the engine would not take, which
// would end the process inside the engine, is refused here in words the user can act on.
TEST_F(ModelFolder, AModelTheEngineCannotTakeCountsAsBroken) {
  using namespace onnx_bytes;
  const QString damaged = u"файл модели «%1» испорчен: это не целая модель ONNX. Похоже на оборванную закачку — модель нужно "
                          "скачать заново"_s;
  const QString other = u"файл модели «%1» — модель ONNX, но другая: распознаватель её не примет. Модель нужно скачать заново"_s;
  const QByteArray encoder = TransducerFile(u"encoder"_s);
  const QByteArray speaker = Model({{"feats", Float, 3}}, {{"embs", Float, 2}}, {{"output_dim", "8"}});
  const struct {
    const char* what;
    const char* file;
    QByteArray bytes;
    QString refusal;
  } cases[] = {
      {"another model as the encoder", "encoder.int8.onnx", speaker, other.arg(u"encoder.int8.onnx"_s)},
      {"an encoder without a model type", "encoder.int8.onnx",
       Model({{"x", Float, 3}, {"x_lens", Int64, 1}}, {{"out", Float, 3}, {"lens", Int64, 1}}, {}), other.arg(u"encoder.int8.onnx"_s)},
      {"the encoder as the decoder", "decoder.int8.onnx", encoder, other.arg(u"decoder.int8.onnx"_s)},
      {"the decoder as the joiner", "joiner.int8.onnx", TransducerFile(u"decoder"_s), other.arg(u"joiner.int8.onnx"_s)},
      {"an encoder cut short", "encoder.int8.onnx", encoder.left(encoder.size() - 10), damaged.arg(u"encoder.int8.onnx"_s)},
      {"a length past the end", "encoder.int8.onnx", Number(1, 8) + Varint((7 << 3) | 2) + Varint(1u << 20) + QByteArray(2000, 'g'),
       damaged.arg(u"encoder.int8.onnx"_s)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteValid();
    Write(c.file, c.bytes);
    EXPECT_EQ(Refusal(), c.refusal);
    EXPECT_FALSE(SherpaModelFiles::IsInstalled(Path("")));
  }
}

TEST(WordStarts, WordsAndStartsFromTokens) {
  const QStringList tokens = {u" hel"_s, u"lo"_s, u" world"_s};
  EXPECT_EQ(WordStarts::Words(tokens), (QStringList{u"hello"_s, u"world"_s}));
  // Single precision on purpose: 0.52 s is sample 8320, not the 8319 of a double product.
  EXPECT_EQ(WordStarts::From(tokens, {0.10f, 0.30f, 0.52f}, 16000), (std::vector<std::int64_t>{1600, 8320}));
  EXPECT_TRUE(WordStarts::From(tokens, {0.1f}, 16000).empty()) << "fewer times than tokens";
  EXPECT_EQ(WordStarts::From({u" a"_s}, {std::nanf("")}, 16000), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(WordStarts::From({u" a"_s}, {1e30f}, 16000), (std::vector<std::int64_t>{INT64_MAX}));

  // A lone space is no word but still a start: the counts differ and the starts stay as they are.
  const QStringList spaced = {u" a"_s, u" "_s};
  EXPECT_EQ(WordStarts::Words(spaced), QStringList{u"a"_s});
  const auto starts = WordStarts::From(spaced, {0.0f, 0.5f}, 16000);
  EXPECT_EQ(WordStarts::CleanUnknown(WordStarts::Words(spaced), starts),
            (std::pair{QStringList{u"a"_s}, std::vector<std::int64_t>{0, 8000}}));

  EXPECT_EQ(WordStarts::CleanUnknown({u"one"_s, u"<unk>"_s, u"two"_s}, {1, 2, 3}),
            (std::pair{QStringList{u"one"_s, u"two"_s}, std::vector<std::int64_t>{1, 3}}));
}

}  // namespace
