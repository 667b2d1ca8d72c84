// The real program's plain start under states a new user's machine may be in: a system language the
// program has no texts for, a settings file it cannot read, a data folder that cannot be made.
// The start either brings the shell up or ends with a sentence and a non-zero code: never a process
// that holds the single instance with nothing to show.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <functional>

#include <signal.h>
#include <unistd.h>

#include "Shell/SingleInstance.h"
#include "test_files.h"

namespace program_start_test {

using namespace Qt::StringLiterals;

struct Start {
  bool shellUp = false;  // the single-instance listener came up, which the shell's start leads to
  int code = -1;         // how it ended: after SIGTERM when the shell came up
  QString said;
  QString log;
};

class ProgramStartTest : public ::testing::Test {
 protected:
  QString Data() const { return folder.filePath(u"data/Pelkovox"_s); }
  QString InData(const QString& name) const { return Data() + u'/' + name; }

  // A plain start of the program in `language`; as root, without the capabilities that pass over
  // file permissions, so that an unreadable file is one to the program too.
  Start Run(const QString& language) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* unset : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
      environment.remove(QString::fromLatin1(unset));
    }
    environment.insert(u"LANG"_s, language);
    environment.insert(u"XDG_RUNTIME_DIR"_s, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    environment.insert(u"XDG_DATA_HOME"_s, folder.filePath(u"data"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, folder.filePath(u"cache"_s));
    environment.insert(u"QML_DISABLE_DISK_CACHE"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    if (::geteuid() == 0) {
      program.start(u"/usr/sbin/capsh"_s, {u"--drop=cap_dac_override,cap_dac_read_search"_s, u"--"_s, u"-c"_s,
                                           u"exec \"$0\""_s, QStringLiteral(PELKOVOX_PROGRAM)});
    } else {
      program.start(QStringLiteral(PELKOVOX_PROGRAM), {});
    }
    EXPECT_TRUE(program.waitForStarted());
    const QString socket = SingleInstance::SocketPath(SingleInstance::DefaultName);
    QDeadlineTimer deadline(60000);
    while (program.state() == QProcess::Running && !QFile::exists(socket) && !deadline.hasExpired()) {
      program.waitForFinished(50);
    }
    Start start;
    start.shellUp = program.state() == QProcess::Running && QFile::exists(socket);
    if (program.state() == QProcess::Running) ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    if (!program.waitForFinished(30000)) {
      program.kill();
      program.waitForFinished();
    }
    start.code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    start.said = QString::fromUtf8(program.readAllStandardError());
    start.log = QString::fromUtf8(ReadBytes(InData(u"dictation.log"_s)));
    return start;
  }

  // What every start that brought its shell up shows: the launch banner and no failure left
  // behind in the log, and a clean end on SIGTERM.
  static void ExpectShellUp(const Start& start, const std::string& name) {
    EXPECT_TRUE(start.shellUp) << name << ": " << start.said.toStdString() << start.log.toStdString();
    EXPECT_EQ(start.code, 0) << name;
    EXPECT_TRUE(start.log.contains(u"=== Pelkovox "_s) && start.log.contains(u" запущен "_s)) << name;
    EXPECT_FALSE(start.log.contains(u"СБОЙ"_s)) << name << ": " << start.log.toStdString();
  }

  void SetUp() override {
    WriteBytes(InData(u"report-consent.txt"_s), "yes");  // the log is written only with the consent
  }

  OwnRuntimeFolder runtime;
  QTemporaryDir folder;
};

// German and French systems, and a German choice stored, start the shell, in English texts.
TEST_F(ProgramStartTest, ALanguageWithoutTextsStartsTheShell) {
  for (const char* language : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
    const Start start = Run(QString::fromLatin1(language));
    ExpectShellUp(start, language);
    EXPECT_TRUE(start.log.contains(u"строки: текстов языка «"_s)) << language << ": " << start.log.toStdString();
    QFile::remove(InData(u"dictation.log"_s));
  }
  WriteBytes(InData(u"interface-language.txt"_s), "de");
  ExpectShellUp(Run(u"en_US.UTF-8"_s), "de stored");
}

// Each settings file the program cannot read leaves its shell starting; the file stays as it was.
TEST_F(ProgramStartTest, AnUnreadableSettingsFileStartsTheShell) {
  for (const char* name : {"dictation-settings.json", "dictation-microphone.json", "improve-recognition.json",
                           "hover-settings.json", "subtitles.json", "subtitle-hotkey.json", "local-model-keep.json",
                           "history-font.json", "history-filter.json", "pinned-fonts.json", "recognition-threads.json",
                           "translation-style.json", "autokeyboard.json", "meetings.json", "app-update.json",
                           "press-actions.json", "interface-language.txt"}) {
    const QString path = InData(QString::fromLatin1(name));
    WriteBytes(path, path.endsWith(u".txt"_s) ? "ru" : "{}");
    QFile::setPermissions(path, QFileDevice::Permissions());
    ExpectShellUp(Run(u"en_US.UTF-8"_s), name);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadBytes(path), path.endsWith(u".txt"_s) ? QByteArray("ru") : QByteArray("{}")) << name;
    QFile::remove(path);
    QFile::remove(InData(u"dictation.log"_s));
  }
}

// A data folder that cannot be made, in a home the user cannot write in or with a file in its
// place, still brings the shell up (whose start-up problems window says that nothing is kept) and
// says it once on the standard error; once the folder can be made, the next start keeps its log.
TEST_F(ProgramStartTest, ADataFolderThatCannotBeMadeStartsTheShellAndSaysSo) {
  const QString home = folder.filePath(u"data"_s);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> mend;
  };
  const Case cases[] = {
      {"a read-only home", [&] { QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner); },
       [&] { QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }},
      {"a file in its place", [&] { WriteBytes(Data(), "not a folder"); }, [&] { QFile::remove(Data()); }},
  };
  for (const Case& c : cases) {
    QDir(Data()).removeRecursively();
    c.make();
    const Start start = Run(u"en_US.UTF-8"_s);
    c.mend();
    EXPECT_TRUE(start.shellUp) << c.what << ": " << start.said.toStdString();
    EXPECT_EQ(start.code, 0) << c.what;
    EXPECT_EQ(start.said.count(u"nothing of this run is kept"_s), 1) << c.what << ": " << start.said.toStdString();
    EXPECT_FALSE(QFileInfo(Data()).isDir()) << c.what;
  }
  WriteBytes(InData(u"report-consent.txt"_s), "yes");
  ExpectShellUp(Run(u"en_US.UTF-8"_s), "the folder mended");
}

}  // namespace program_start_test
