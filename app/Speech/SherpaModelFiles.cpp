/*
 * Turns a folder path into four checked file paths, or throws a failure with a message for the
 * user. Open goes from cheap checks to costly ones: the folder, then for each model its presence,
 * size, first byte and graph, and finally the first line of the token table. The first failed
 * check ends the run, so one problem is reported at a time. IsInstalled runs the same checks and
 * reduces the outcome to a yes or no.
 */
#include "Speech/SherpaModelFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <stdexcept>

#include "Foundation/SystemFailureException.h"
#include "model_graph.h"

// The order is a contract with Open, which matches these names by index to its path fields and
// model roles; reordering here means reordering there.
const QStringList SherpaModelFiles::FileNames = {QStringLiteral("encoder.int8.onnx"),
                                                 QStringLiteral("decoder.int8.onnx"),
                                                 QStringLiteral("joiner.int8.onnx"), QStringLiteral("tokens.txt")};

namespace {

// Anything smaller is refused as a torn download before it is opened; a file of exactly 1024 bytes
// goes on to the next check.
constexpr qint64 kSmallestModel = 1024;

// Absence is reported as NotAvailable, while the content checks use Refused, so a caller can tell
// a model not yet there from a damaged one. A folder with the file's name counts as absent.
void RequireFile(const QString& path, const QString& name) {
  if (!QFileInfo(path).isFile()) {
    throw SystemFailureException::NotAvailable(QStringLiteral("модели распознавания нет: не хватает файла «%1»").arg(name));
  }
}

// An ONNX model's protobuf encoding starts with the tag of its first field, 0x08; a file that
// does is then read through as far as its graph's inputs, outputs and metadata, which must fit the
// file's role.
void CheckOnnx(const QString& path, const QString& name, pelko::sherpa::ModelRole role) {
  RequireFile(path, name);
  const qint64 size = QFileInfo(path).size();
  if (size < kSmallestModel) {
    throw SystemFailureException::Refused(
        QStringLiteral("файл модели «%1» испорчен: всего %2 байт. Похоже на оборванную закачку — модель нужно скачать заново")
            .arg(name)
            .arg(size));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SystemFailureException::Refused(QStringLiteral("файл модели «%1» не читается: %2").arg(name, file.errorString()));
  }
  char first = 0;
  // The read gives -1 on an error and 0 at the end of the file, and each has its own message. The
  // size was taken earlier, so the file may have changed since.
  const qint64 read = file.read(&first, 1);
  if (read < 0) {
    throw SystemFailureException::Refused(QStringLiteral("файл модели «%1» не читается: %2").arg(name, file.errorString()));
  }
  if (read == 0) throw SystemFailureException::Refused(QStringLiteral("файл модели «%1» пуст").arg(name));
  // Plain char may be signed, and a byte such as 0xFF would then be negative and print wrongly. A
  // web page saved by mistake starts with `<` and is reported as 0x3C.
  const auto byte = static_cast<unsigned char>(first);
  if (byte != 0x08) {
    throw SystemFailureException::Refused(
        QStringLiteral("файл модели «%1» — не ONNX: начинается с 0x%2, а должен с 0x08. Скачалось что-то другое")
            .arg(name, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper()));
  }
  // The encoded path is a temporary that lives until check_model returns, so the pointer must not
  // be kept beyond the call.
  switch (pelko::sherpa::check_model(QFile::encodeName(path).constData(), role)) {
    case pelko::sherpa::ModelFault::None:
      return;
    case pelko::sherpa::ModelFault::Unreadable:
      throw SystemFailureException::Refused(QStringLiteral("файл модели «%1» не читается").arg(name));
    case pelko::sherpa::ModelFault::Damaged:
      throw SystemFailureException::Refused(
          QStringLiteral("файл модели «%1» испорчен: это не целая модель ONNX. Похоже на оборванную закачку — модель нужно "
                         "скачать заново")
              .arg(name));
    case pelko::sherpa::ModelFault::OtherModel:
      throw SystemFailureException::Refused(
          QStringLiteral("файл модели «%1» — модель ONNX, но другая: распознаватель её не примет. Модель нужно скачать заново")
              .arg(name));
  }
}

// A token table's lines are a token, a space and its number.
void CheckTokens(const QString& path) {
  const QString name = QStringLiteral("tokens.txt");
  RequireFile(path, name);
  if (QFileInfo(path).size() == 0) throw SystemFailureException::Refused(QStringLiteral("словарь токенов «tokens.txt» пуст"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw SystemFailureException::Refused(QStringLiteral("словарь токенов «tokens.txt» не читается: %1").arg(file.errorString()));
  }
  // Just the first line is examined, which is enough to tell a table from some other download.
  // Line ends are stripped so that they don't show in the message.
  QString line = QString::fromUtf8(file.readLine());
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  bool numbered = false;
  // At least two pieces are needed and the last must be a whole number: `abc 0` passes, while
  // `abc` leaves `numbered` false.
  if (pieces.size() >= 2) pieces.last().trimmed().toLongLong(&numbered);
  if (!numbered) {
    throw SystemFailureException::Refused(
        QStringLiteral("словарь токенов «tokens.txt» не похож на словарь: первая строка «%1», а ожидается «токен номер»").arg(line));
  }
}

}  // namespace

SherpaModelFiles SherpaModelFiles::Open(const QString& directory) {
  if (directory.isEmpty()) throw std::invalid_argument("directory");
  if (!QFileInfo(directory).isDir()) {
    throw SystemFailureException::NotAvailable(
        QStringLiteral("модели распознавания нет: папки «%1» не существует").arg(directory));
  }
  const QDir folder(directory);
  SherpaModelFiles files;
  // Pointers to the fields, in the order of FileNames, let one loop fill them all.
  QString* paths[] = {&files.Encoder, &files.Decoder, &files.Joiner, &files.Tokens};
  for (int i = 0; i < FileNames.size(); ++i) *paths[i] = folder.filePath(FileNames[i]);
  using pelko::sherpa::ModelRole;
  const ModelRole roles[] = {ModelRole::TransducerEncoder, ModelRole::TransducerDecoder, ModelRole::TransducerJoiner};
  for (int i = 0; i < 3; ++i) CheckOnnx(*paths[i], FileNames[i], roles[i]);
  CheckTokens(files.Tokens);
  return files;
}

// This costs as much as Open, graph checks included, so it is no quick presence test. An empty
// directory still throws `std::invalid_argument`, which is not caught here.
bool SherpaModelFiles::IsInstalled(const QString& directory) {
  try {
    Open(directory);
    return true;
  } catch (const SystemFailureException&) {
    return false;
  }
}
