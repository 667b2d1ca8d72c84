#include <sys/stat.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Foundation/SystemFailureException.h"
#include "Windows/Dpapi.h"
#include "Windows/DpapiSecretStore.h"
#include "Windows/Win32/Desk/DeskShell.h"
#include "Windows/Win32/Win32Constants.h"
#include "Windows/desk_fixture.h"

namespace {

class ProtectedSecretsTest : public DeskTest {
 protected:
  QString Folder() const { return profile.path() + QStringLiteral("/data/secrets"); }
  QString PathOf(const QString& key) const { return Folder() + QLatin1Char('/') + key + QStringLiteral(".dpapi"); }
  static QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static mode_t ModeOf(const QString& path) {
    struct stat status {};
    stat(path.toStdString().c_str(), &status);
    return status.st_mode & 0777;
  }
  template <class Call>
  static SystemFailureException Refusal(Call call) {
    try {
      call();
    } catch (const SystemFailureException& failure) {
      return failure;
    }
    ADD_FAILURE() << "no refusal";
    return SystemFailureException::Refused(QString());
  }

  DpapiSecretStore store{Folder()};
  const QString key = QStringLiteral("account-session-cookies");
};

TEST_F(ProtectedSecretsTest, ASecretComesBackAndNeverLiesInTheClear) {
  const QByteArray secret("session=4f2a9c; path=/");
  store.Write(secret, key);
  EXPECT_EQ(store.Read(key), secret);
  QByteArray onDisk = Contents(PathOf(key));
  EXPECT_FALSE(onDisk.isEmpty());
  EXPECT_FALSE(onDisk.contains("4f2a9c"));
  // Only the user can read the secret, the folder and the key under it.
  EXPECT_EQ(ModeOf(PathOf(key)), 0600u);
  EXPECT_EQ(ModeOf(Folder()), 0700u);
  EXPECT_EQ(ModeOf(profile.path() + QStringLiteral("/profile/user.key")), 0600u);
  EXPECT_EQ(ModeOf(profile.path() + QStringLiteral("/profile")), 0700u);

  const QByteArray empty("");
  store.Write(empty, QStringLiteral("Empty-1"));
  EXPECT_EQ(store.Read(QStringLiteral("Empty-1")), empty);
}

// One bound for both ways: what is written can be read back, and a secret past it is refused
// before anything on disk changes.
TEST_F(ProtectedSecretsTest, ASecretPastTheBoundIsRefusedAtTheWrite) {
  const QByteArray largest(static_cast<qsizetype>(DpapiSecretStore::MaximumBytes - 1024), 's');
  store.Write(largest, key);
  EXPECT_EQ(store.Read(key), largest);

  SystemFailureException refused = Refusal([&] { store.Write(QByteArray(2 * 1024 * 1024, 's'), key); });
  EXPECT_EQ(refused.Kind(), SystemFailureKind::Refused);
  EXPECT_TRUE(refused.Reason().startsWith(QStringLiteral("секрет «account-session-cookies» не записался: "))) << refused.Reason().toStdString();
  EXPECT_EQ(store.Read(key), largest);
  EXPECT_FALSE(QFile::exists(PathOf(key) + QStringLiteral(".tmp")));
}

TEST_F(ProtectedSecretsTest, WritingTwiceKeepsTheSecondAndNoTemporaryFile) {
  store.Write("first", key);
  store.Write("second", key);
  EXPECT_EQ(store.Read(key), QByteArray("second"));
  EXPECT_FALSE(QFile::exists(PathOf(key) + QStringLiteral(".tmp")));
}

TEST_F(ProtectedSecretsTest, AnInterruptedWriteKeepsTheOldSecret) {
  store.Write("old", key);
  // A crash while writing leaves half a temporary file: the secret itself is untouched.
  Put(PathOf(key) + QStringLiteral(".tmp"), "PDP1 half");
  EXPECT_EQ(store.Read(key), QByteArray("old"));
  // A write that cannot finish is refused and leaves the old secret.
  QFile::remove(PathOf(key) + QStringLiteral(".tmp"));
  QDir().mkpath(PathOf(key) + QStringLiteral(".tmp/blocked"));
  SystemFailureException failure = Refusal([&] { store.Write("new", key); });
  EXPECT_EQ(failure.Kind(), SystemFailureKind::Refused);
  EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("секрет «account-session-cookies» не записался: ")));
  EXPECT_EQ(store.Read(key), QByteArray("old"));
}

TEST_F(ProtectedSecretsTest, KeysAreShortLatinIdentifiers) {
  for (QString bad : {QStringLiteral("a b"), QStringLiteral("a.b"), QStringLiteral("../x"), QStringLiteral("a/b"),
                      QStringLiteral("ключ"), QStringLiteral("a\\b"), QString()}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_THROW(store.Write("x", bad), std::invalid_argument);
    EXPECT_THROW(store.Read(bad), std::invalid_argument);
    EXPECT_THROW(store.Remove(bad), std::invalid_argument);
  }
  // Refused before any file is touched, the user's key included.
  EXPECT_FALSE(QFile::exists(Folder()));
  EXPECT_FALSE(QFile::exists(profile.path() + QStringLiteral("/profile")));
  try {
    store.PathFor(QStringLiteral("a.b"));
  } catch (const std::invalid_argument& failure) {
    EXPECT_STREQ(failure.what(),
                 "key: ключ «a.b» не годится: по контракту это короткий опознаватель из латиницы, цифр и дефиса");
  }
  EXPECT_EQ(store.PathFor(key), PathOf(key));
  EXPECT_THROW(store.Write(QByteArray(), key), std::invalid_argument);
}

TEST_F(ProtectedSecretsTest, MissingSecretsAndFolders) {
  EXPECT_EQ(store.Read(key), std::nullopt);
  store.Remove(key);  // no folder at all
  store.Write("x", QStringLiteral("other"));
  store.Remove(key);  // folder, no file
  store.Remove(QStringLiteral("other"));
  EXPECT_EQ(store.Read(QStringLiteral("other")), std::nullopt);
}

TEST_F(ProtectedSecretsTest, DamagedAndForeignFilesAreRefused) {
  Put(PathOf(key), "");
  SystemFailureException empty = Refusal([&] { store.Read(key); });
  EXPECT_EQ(empty.Reason(), QStringLiteral("секрет «account-session-cookies» пуст — запись испорчена"));

  // A blob another user's key protected: the same store under another profile.
  QTemporaryDir otherProfile;
  driver.SetProfile(otherProfile.path().toStdString());
  store.Write("someone else's", key);
  driver.SetProfile((profile.path() + QStringLiteral("/profile")).toStdString());
  for (const QByteArray& blob : {Contents(PathOf(key)), QByteArray("PDP1 not a box"), QByteArray("plain text")}) {
    Put(PathOf(key), blob);
    SystemFailureException foreign = Refusal([&] { store.Read(key); });
    EXPECT_EQ(foreign.Kind(), SystemFailureKind::Refused);
    EXPECT_EQ(foreign.WindowsCode(), static_cast<std::int32_t>(NTE_BAD_KEY_STATE));
    EXPECT_TRUE(foreign.Reason().startsWith(QStringLiteral("DPAPI не расшифровал «секрет «account-session-cookies»»")));
  }
}

TEST_F(ProtectedSecretsTest, WhatIsNoSecretFileIsRefusedUnread) {
  const QString path = PathOf(key);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a pipe nobody writes to", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
      {"a link to an endless device", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"a file far beyond any secret",
       [&] {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(DpapiSecretStore::MaximumBytes + 1));  // sparse
       }},
  };
  for (const auto& [name, make] : cases) {
    QDir().mkpath(Folder());
    make();
    SystemFailureException refused = Refusal([&] { store.Read(key); });
    EXPECT_EQ(refused.Kind(), SystemFailureKind::Refused) << name;
    EXPECT_TRUE(refused.Reason().endsWith(QStringLiteral("запись испорчена"))) << name << ": " << refused.Reason().toStdString();
    QDir(path).removeRecursively();
    QFile::remove(path);
  }
}

TEST_F(ProtectedSecretsTest, ABrokenUserKeyIsNeverReplaced) {
  Put(profile.path() + QStringLiteral("/profile/user.key"), "short");
  SystemFailureException failure = Refusal([&] { Dpapi::Protect("x", QStringLiteral("проба")); });
  EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("DPAPI не зашифровал «проба»")));
  EXPECT_EQ(Contents(profile.path() + QStringLiteral("/profile/user.key")), QByteArray("short"));
}

// A key that others may read or change, or a link in its place, is no key: the secrets are refused
// and the file is left as it is.
TEST_F(ProtectedSecretsTest, AUserKeyOthersCanReachIsRefused) {
  const QString userKey = profile.path() + QStringLiteral("/profile/user.key");
  const QByteArray bytes(32, 'k');
  const struct {
    const char* name;
    mode_t mode;
    bool linked;
  } cases[] = {{"readable by the group and others", 0644, false}, {"writable by the group", 0620, false},
               {"a link to a private key elsewhere", 0600, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(userKey);
    const QString file = c.linked ? profile.path() + QStringLiteral("/elsewhere.key") : userKey;
    Put(file, bytes);
    ASSERT_EQ(chmod(file.toStdString().c_str(), c.mode), 0);
    if (c.linked) {
      ASSERT_TRUE(QFile::link(file, userKey));
    }
    const SystemFailureException failure = Refusal([&] { Dpapi::Protect("x", QStringLiteral("проба")); });
    EXPECT_TRUE(failure.Reason().startsWith(QStringLiteral("DPAPI не зашифровал «проба»")));
    EXPECT_EQ(Contents(file), bytes);
  }
}

// The temporary file is made anew: a link left in its place is replaced, never written through.
TEST_F(ProtectedSecretsTest, ALinkAtTheTemporaryPathIsNotFollowed) {
  const QString outside = profile.path() + QStringLiteral("/outside.txt");
  Put(outside, "untouched");
  QDir().mkpath(Folder());
  ASSERT_TRUE(QFile::link(outside, PathOf(key) + QStringLiteral(".tmp")));
  store.Write("secret", key);
  EXPECT_EQ(store.Read(key), QByteArray("secret"));
  EXPECT_EQ(Contents(outside), QByteArray("untouched"));
  EXPECT_FALSE(QFileInfo(PathOf(key)).isSymLink());
}

// Without a home in the environment the profile goes to the user's own home, never to a folder
// every user can write to.
TEST(DeskProfile, WithoutHomeIsNeverASharedFolder) {
  const auto saved = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto home = saved("HOME");
  const auto data = saved("XDG_DATA_HOME");
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  const std::string profile = desk::DefaultProfile().string();
  if (home) setenv("HOME", home->c_str(), 1);
  if (data) setenv("XDG_DATA_HOME", data->c_str(), 1);
  EXPECT_FALSE(profile.starts_with("/tmp")) << profile;
  EXPECT_TRUE(profile.empty() || profile.ends_with("/.local/share/pelkovox-desk")) << profile;
}

}  // namespace
