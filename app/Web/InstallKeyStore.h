#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>

enum class InstallKeyState : std::int32_t { Present = 0, Missing = 1, Broken = 2 };

// The install key's 32-byte seed in a binary value of the current user's registry, protected by
// the user's data protection; the seed is never written in the clear.
class InstallKeyStore {
 public:
  struct ReadResult {
    InstallKeyState State = InstallKeyState::Missing;
    QByteArray Seed;
    QString Problem;
  };

  static constexpr int kSeedBytes = 32;

  InstallKeyStore(QString keyPath, QString valueName);
  // The store the program uses: "Software\Pelkovox", "InstallKey".
  static InstallKeyStore Program();

  // Never throws for registry or data-protection trouble: that is Broken with a Russian problem.
  ReadResult Read() const;
  // The seed, made and stored when there is none. A stored key that cannot be read is never
  // replaced. Two first uses at once make one seed: the later one reads what the earlier stored.
  QByteArray EnsureCreated() const;
  // Replaces the stored seed; a seed of another length than 32 is an argument error.
  void Write(const QByteArray& seed) const;

 private:
  QString keyPath_;
  QString valueName_;
};
